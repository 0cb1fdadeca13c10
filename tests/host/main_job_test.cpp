// The main job (scripts/main.sh) at a small size: `fxhost render` of the
// built-in flare with the job's options, through the real plug-in, against a
// golden picture of the whole default flare. Set LV_UPDATE_GOLDEN=1 to write
// the picture anew after an intended change of the drawing.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/png_io.h"

namespace {

std::wstring Beside(const wchar_t* name) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring path(self);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// Runs a command line and returns its exit status; -1 when it did not start
// or did not end within a minute.
int RunProgram(std::wstring command) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
  const DWORD waited = WaitForSingleObject(pi.hProcess, 60000);
  if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return waited == WAIT_OBJECT_0 ? static_cast<int>(code) : -1;
}

TEST(MainJob, TheDefaultFlareMatchesItsGoldenPicture) {
  wchar_t folder[MAX_PATH] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
  const std::wstring picture = std::wstring(folder) + L"lumivane_main_job.png";
  DeleteFileW(picture.c_str());
  // The options of scripts/main.sh, at 160 x 90.
  ASSERT_EQ(RunProgram(L"\"" + Beside(L"fxhost.exe") +
                L"\" render --size 160x90 --depth 16 --mode on-black --light 0.3,0.3 --out \"" + picture + L"\""),
            0);
  char narrow[MAX_PATH * 3] = {};
  WideCharToMultiByte(CP_UTF8, 0, picture.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr);
  RgbaImage got;
  ASSERT_TRUE(ReadPngRgba8(narrow, &got));
  DeleteFileW(picture.c_str());

  const std::string golden = std::string(LV_TEST_DATA_DIR) + "/host/main_job_160x90.png";
  const char* update = std::getenv("LV_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::vector<uint8_t> argb(got.pixels.size());
    for (size_t i = 0; i < argb.size(); i += 4) {
      argb[i] = got.pixels[i + 3];
      for (int c = 0; c < 3; ++c) argb[i + 1 + c] = got.pixels[i + c];
    }
    ASSERT_TRUE(WritePngArgb8(golden, argb.data(), got.width, got.height, got.width * 4));
    GTEST_SKIP() << "golden picture written to " << golden;
  }
  RgbaImage expected;
  ASSERT_TRUE(ReadPngRgba8(golden, &expected)) << golden;
  ASSERT_EQ(got.width, expected.width);
  ASSERT_EQ(got.height, expected.height);
  int worst = 0, lit = 0;
  for (size_t i = 0; i < got.pixels.size(); ++i) {
    worst = std::max(worst, std::abs(static_cast<int>(got.pixels[i]) - static_cast<int>(expected.pixels[i])));
    lit += i % 4 == 0 && expected.pixels[i] > 0;
  }
  // A step or two of 8 bits: the last bits of the driver's and the C
  // library's functions.
  EXPECT_LE(worst, 2);
  EXPECT_GT(lit, 160 * 90 / 4) << "the golden picture should show the flare";
}

}  // namespace
