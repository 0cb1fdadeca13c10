// The About and System Info texts: the GPU status in words, the facts taken
// from the system's answers (bounded, cut between characters), and the
// report that goes to the clipboard.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editor/1_core/system_report.h"

namespace {

// Answers with fixed objects per class; a class it does not hold fails.
class FakeSystemQuery : public SystemQuery {
 public:
  std::map<std::string, std::vector<std::map<std::string, std::string>>> classes;
  uint64_t memory = 0;

  std::vector<std::vector<std::string>> Objects(const char* className,
                                                const std::vector<const char*>& properties) override {
    std::vector<std::vector<std::string>> result;
    const auto found = classes.find(className);
    if (found == classes.end()) return result;
    for (const auto& object : found->second) {
      std::vector<std::string> values;
      for (const char* p : properties) {
        const auto value = object.find(p);
        values.push_back(value == object.end() ? "" : value->second);
      }
      result.push_back(values);
    }
    return result;
  }
  uint64_t TotalPhysicalMemory() override { return memory; }
};

TEST(SystemReportTest, GpuStatusInWords) {
  const struct {
    int32_t status;
    const char* text;
  } cases[] = {{-1, "Disabled"},   {-100, "Disabled"},          {0, "Supported"},
               {1, "Not Supported"}, {12, "Not Supported"},      {999, "Not Supported"},
               {1000, "Disabled"},  {1004, "Disabled"},          {2000, "Disabled"},
               {3000, "Disabled"}};
  for (const auto& c : cases) EXPECT_STREQ(GpuStatusText(c.status), c.text) << c.status;
}

TEST(SystemReportTest, ReportFromTheSystemsAnswersLineByLine) {
  FakeSystemQuery query;
  query.memory = 17179869184ull;  // 16 GiB
  // Two processors: the last one's name is kept.
  query.classes["Win32_Processor"] = {{{"Name", "First CPU"}}, {{"Name", "Zweiter Prozessor \xC3\xBC"}}};
  query.classes["Win32_OperatingSystem"] = {
      {{"Caption", "Caf\xC3\xA9 OS"}, {"OSArchitecture", "64-bit"}, {"Version", "10.0.19045"}}};
  // The first controller without a driver version is passed over.
  query.classes["Win32_VideoController"] = {{{"Name", "none"}}, {{"DriverVersion", "31.0.15.3623"}},
                                            {{"DriverVersion", "later"}}};
  SystemFacts facts;
  GatherSystemFacts(query, facts);
  facts.glVendor = "Mesa";
  facts.glRenderer = "llvmpipe";
  facts.gpuStatus = -1;

  EXPECT_EQ(FormatSystemReport(facts),
            "Build: Lumivane x64 1.3.8 (168)\r\n"
            "OS: Caf\xC3\xA9 OS 64-bit 10.0.19045\r\n"
            "CPU: Zweiter Prozessor \xC3\xBC\r\n"
            "RAM: 16384MB\r\n"
            "GPU Vendor: Mesa\r\n"
            "GPU: llvmpipe\r\n"
            "GPU Driver: 31.0.15.3623\r\n"
            "GPU Status: Disabled\r\n"
            "GPU Code: -1\r\n");

  // The window shows the same facts, the memory with a space before MB.
  const auto rows = SystemInfoRows(facts);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"Build:", "Lumivane x64 1.3.8 (168)"}));
  EXPECT_EQ(rows[3], (std::pair<std::string, std::string>{"RAM:", "16384 MB"}));
  EXPECT_EQ(rows[7], (std::pair<std::string, std::string>{"GPU Status:", "Disabled"}));
  EXPECT_EQ(rows[8], (std::pair<std::string, std::string>{"GPU Code:", "-1"}));
}

// A 200-byte caption (two-byte characters, so 127 falls inside one) is cut
// to whole characters within 127 bytes; so is a long processor name.
TEST(SystemReportTest, LongTextsAreCutBetweenCharacters) {
  std::string caption;
  for (int i = 0; i < 100; ++i) caption += "\xC3\xA9";  // 200 bytes
  FakeSystemQuery query;
  query.classes["Win32_OperatingSystem"] = {{{"Caption", caption}, {"OSArchitecture", "64-bit"}}};
  query.classes["Win32_Processor"] = {{{"Name", std::string(300, 'x')}}};
  SystemFacts facts;
  GatherSystemFacts(query, facts);
  EXPECT_EQ(facts.osName, caption.substr(0, 126));
  EXPECT_EQ(facts.cpuName, std::string(127, 'x'));
}

// Classes that cannot be queried leave their texts empty; the operating
// system still reads as its two separators, and the report has every line.
TEST(SystemReportTest, NothingAnsweredLeavesEmptyValues) {
  FakeSystemQuery query;
  SystemFacts facts;
  facts.cpuName = "stale";
  facts.driverVersion = "stale";
  GatherSystemFacts(query, facts);
  EXPECT_EQ(facts.osName, "  ");
  EXPECT_EQ(facts.cpuName, "");
  EXPECT_EQ(facts.driverVersion, "");
  EXPECT_EQ(facts.ramMb, 0);
  const std::string report = FormatSystemReport(facts);
  EXPECT_NE(report.find("\r\nCPU: \r\nRAM: 0MB\r\n"), std::string::npos) << report;
  const std::string last = "\r\nGPU Code: 0\r\n";
  ASSERT_GE(report.size(), last.size());
  EXPECT_EQ(report.substr(report.size() - last.size()), last);
}

}  // namespace
