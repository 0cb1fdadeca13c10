#include "editor/1_core/system_report.h"

#include <cstdio>

#include "editor/1_core/label_text.h"

std::string DisplayVersionText() {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d.%d", kDisplayVersion[0], kDisplayVersion[1], kDisplayVersion[2]);
  return text;
}

const char* GpuStatusText(int32_t gpuStatus) {
  if (gpuStatus < 0) return "Disabled";
  if (gpuStatus == 0) return "Supported";
  if (gpuStatus < 1000) return "Not Supported";
  return "Disabled";
}

namespace {

// The value of property `index` of the last object of `className`; "" when
// there is none.
std::string LastValue(const std::vector<std::vector<std::string>>& objects, size_t index) {
  for (auto object = objects.rbegin(); object != objects.rend(); ++object)
    if (index < object->size()) return (*object)[index];
  return std::string();
}

std::string BuildText() {
  return std::string("Lumivane ") + kBuildPlatform + " " + DisplayVersionText() + " (" +
         std::to_string(kBuildNumber) + ")";
}

}  // namespace

void GatherSystemFacts(SystemQuery& query, SystemFacts& facts) {
  facts.ramMb = int32_t(query.TotalPhysicalMemory() >> 20);

  facts.cpuName = CutUtf8(LastValue(query.Objects("Win32_Processor", {"Name"}), 0), kSystemTextBytes);

  // A system that cannot be asked still shows the two separators.
  const auto systems = query.Objects("Win32_OperatingSystem", {"Caption", "OSArchitecture", "Version"});
  const std::string os = LastValue(systems, 0) + " " + LastValue(systems, 1) + " " + LastValue(systems, 2);
  facts.osName = CutUtf8(os, kSystemTextBytes);

  facts.driverVersion.clear();
  for (const auto& controller : query.Objects("Win32_VideoController", {"DriverVersion"}))
    if (!controller.empty() && !controller[0].empty()) {
      facts.driverVersion = CutUtf8(controller[0], kSystemTextBytes);
      break;
    }
}

namespace {

// The window and the report list the same facts under the same labels; only
// the memory reads "16384 MB" in the window and "16384MB" in the report.
std::vector<std::pair<std::string, std::string>> Rows(const SystemFacts& facts, const char* megabytes) {
  return {
      {"Build:", BuildText()},
      {"OS:", facts.osName},
      {"CPU:", facts.cpuName},
      {"RAM:", std::to_string(facts.ramMb) + megabytes},
      {"GPU Vendor:", facts.glVendor},
      {"GPU:", facts.glRenderer},
      {"GPU Driver:", facts.driverVersion},
      {"GPU Status:", GpuStatusText(facts.gpuStatus)},
      {"GPU Code:", std::to_string(facts.gpuStatus)},
  };
}

}  // namespace

std::vector<std::pair<std::string, std::string>> SystemInfoRows(const SystemFacts& facts) {
  return Rows(facts, " MB");
}

std::string FormatSystemReport(const SystemFacts& facts) {
  std::string report;
  for (const auto& row : Rows(facts, "MB")) report += row.first + " " + row.second + "\r\n";
  return report;
}
