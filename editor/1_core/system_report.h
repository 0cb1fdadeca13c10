// What the About and System Info windows say about the build, the machine
// and the renderer: the build texts, the GPU status in words, the facts
// gathered from the system, and the report the "COPY" button puts on the
// clipboard. Portable: the system is asked through SystemQuery, which the
// Windows build answers from WMI and tests answer themselves.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The build the windows show. The host registers the plug-in with its own
// version word (1.3.0, build 168); the windows show this one.
constexpr int kDisplayVersion[3] = {1, 3, 8};
constexpr int kBuildNumber = 168;
constexpr char kBuildPlatform[] = "x64";

// "1.3.8".
std::string DisplayVersionText();

// The renderer's GPU status in words: below 0 "Disabled", 0 "Supported",
// 1 to 999 "Not Supported", 1000 and above "Disabled".
const char* GpuStatusText(int32_t gpuStatus);

// Each system text keeps at most this many bytes of UTF-8, cut between
// characters: the windows lay out one line per fact.
constexpr size_t kSystemTextBytes = 127;

// Where the machine's facts come from.
class SystemQuery {
 public:
  virtual ~SystemQuery() = default;
  // The values of `properties` (UTF-8; "" for a property an object lacks or
  // that is not a string) of every object of the management class
  // `className`, in the order the system lists them; nothing when the class
  // cannot be queried.
  virtual std::vector<std::vector<std::string>> Objects(const char* className,
                                                        const std::vector<const char*>& properties) = 0;
  // Installed physical memory in bytes; 0 when unknown.
  virtual uint64_t TotalPhysicalMemory() = 0;
};

// What the System Info window shows and copies.
struct SystemFacts {
  std::string osName;         // caption, architecture and version, single spaces between
  std::string cpuName;        // the last processor's name
  std::string driverVersion;  // the first graphics driver version there is
  int32_t ramMb = 0;
  std::string glVendor, glRenderer;
  int32_t gpuStatus = 0;
};

// Asks `query` for the processor, the operating system, the graphics driver
// and the memory; the GPU fields are left to the caller.
void GatherSystemFacts(SystemQuery& query, SystemFacts& facts);

// The window's rows: label and value ("16384 MB").
std::vector<std::pair<std::string, std::string>> SystemInfoRows(const SystemFacts& facts);

// The clipboard report: one line per fact, each ended by CR LF
// ("RAM: 16384MB").
std::string FormatSystemReport(const SystemFacts& facts);
