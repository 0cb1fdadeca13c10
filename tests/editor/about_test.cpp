// The splash, the About window and System Info: shown over a host window,
// closed and opened by real clicks under a watchdog, System Info's facts
// from a scripted system (and once from the real WMI), the clipboard's
// report, and the windows' pictures with their texts masked.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/1_core/editor_api.h"
#include "editor/1_core/system_report.h"
#include "editor/6_window/about_window.h"
#include "editor/6_window/splash_window.h"
#include "editor/6_window/system_info.h"
#include "editor/6_window/wmi_query_win32.h"
#include "editor_fixture.h"
#include "engine/render/renderer.h"
#include "fxhost/dialog_closer.h"
#include "masked_picture.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"
#include "wintk/utilities.h"
#include "wintk_fixture.h"

using namespace wintk_test;
using editor_test::ExpectMaskedMatchesGolden;

namespace {

// A system with one of everything; the caption is long and not ASCII.
class ScriptedSystem : public SystemQuery {
 public:
  std::vector<std::vector<std::string>> Objects(const char* className,
                                                const std::vector<const char*>& properties) override {
    const std::map<std::string, std::map<std::string, std::string>> answers = {
        {"Win32_Processor", {{"Name", "Scripted CPU @ 3.20GHz"}}},
        {"Win32_OperatingSystem",
         {{"Caption", "Syst\xC3\xA8me d\xE2\x80\x99" "essai \xE2\x80\x94 \xC3\xA9" "dition Famille"},
          {"OSArchitecture", "64-bit"},
          {"Version", "10.0.19045"}}},
        {"Win32_VideoController", {{"DriverVersion", "31.0.15.3623"}}},
    };
    const auto found = answers.find(className);
    if (found == answers.end()) return {};
    std::vector<std::string> values;
    for (const char* p : properties) {
      const auto value = found->second.find(p);
      values.push_back(value == found->second.end() ? "" : value->second);
    }
    return {values};
  }
  uint64_t TotalPhysicalMemory() override { return 17179869184ull; }
};

// The windows stand over a shown host window, with a renderer whose GPU is
// switched off.
class AboutTest : public editor_test::EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    ShowWindow(hostWindow_, SW_SHOW);
    renderer_.gpu.status = -1;
    renderer_.gpu.glVendor = "Scripted Vendor";
    renderer_.gpu.glRenderer = "Scripted Renderer";
  }

  FlareRenderer renderer_;
};

// The centre of `window`'s client area on the screen.
POINT ClientCentre(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(window, &p);
  return p;
}

// The centre of `window`'s frame on the screen.
POINT FrameCentre(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}


void PostClick(HWND window, UINT down, UINT up, int x, int y) {
  PostMessageW(window, down, down == WM_LBUTTONDOWN ? MK_LBUTTON : down == WM_RBUTTONDOWN ? MK_RBUTTON : MK_MBUTTON,
               MAKELPARAM(x, y));
  PostMessageW(window, up, 0, MAKELPARAM(x, y));
}

// The splash: shown and painted before ShowSplashScreen returns, centred on
// the host window, gone after CloseSplashScreen; and its picture.
TEST_F(AboutTest, SplashShowsOverTheHostWindowUntilClosed) {
  void* splash = ShowSplashScreen(hostWindow_);
  ASSERT_NE(splash, nullptr);
  HWND shown = fxhost::FindShownWindow(L"Lumivane", nullptr);
  ASSERT_NE(shown, nullptr) << "no splash on the screen";
  RECT client{};
  GetClientRect(shown, &client);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 360);
  const POINT splashCentre = ClientCentre(shown), hostCentre = FrameCentre(hostWindow_);
  EXPECT_LE(std::abs(splashCentre.x - hostCentre.x), 2);
  EXPECT_LE(std::abs(splashCentre.y - hostCentre.y), 2);
  EXPECT_EQ(GetWindowLongPtrW(shown, GWL_STYLE) & WS_CAPTION, 0) << "the splash has no frame";

  TWBitmap shot;
  RenderWindowBitmap(TWObject::FromWindow(shown), shot);
  ASSERT_TRUE(shot);
  // The texts' pixels depend on the font rasteriser.
  ExpectMaskedMatchesGolden(*shot, "splash.png", {{15, 310, 140, 36}});

  CloseSplashScreen(splash);
  EXPECT_EQ(fxhost::FindShownWindow(L"Lumivane", nullptr), nullptr);
  EXPECT_FALSE(IsWindow(shown));
  CloseSplashScreen(nullptr);
}

// Any mouse button pressed on the About window closes it.
TEST_F(AboutTest, AClickOnTheAboutWindowClosesIt) {
  const struct {
    const char* name;
    UINT down, up;
  } cases[] = {{"right", WM_RBUTTONDOWN, WM_RBUTTONUP}, {"left", WM_LBUTTONDOWN, WM_LBUTTONUP}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DadovaAbout about(parent_.get(), &renderer_);
    about.makeQuery = [] { return std::unique_ptr<SystemQuery>(new ScriptedSystem); };
    struct Press {
      HWND window;
      UINT down, up;
    } press{about.hwnd, c.down, c.up};
    ThreadTimer timer(
        50, [](void* context) {
          auto* p = static_cast<Press*>(context);
          PostClick(p->window, p->down, p->up, 320, 100);
        },
        &press);
    Watchdog watchdog("the About window closed by a click");
    about.RunModal();
    EXPECT_TRUE(timer.fired());
    EXPECT_EQ(fxhost::FindShownWindow(L"System Info", nullptr), nullptr);
    EXPECT_TRUE(IsWindowEnabled(hostWindow_));
  }
}

// What the System Info window holds once "More Info" opened it, read from
// inside its modal loop.
struct InfoSeen {
  HWND aboutWindow = nullptr;
  bool aboutGone = false;
  bool shown = false;
  SystemFacts facts;
  std::wstring unicodeText;
  std::string ansiText;
  bool ownerIsWindow = false;
  TWBitmap picture;
};

// Clicks "More Info", then (once System Info shows) "COPY", reads the
// clipboard, takes the picture and closes System Info by its frame.
void CALLBACK DriveMoreInfo(HWND, UINT, UINT_PTR id, DWORD);
InfoSeen* g_seen = nullptr;
int g_step = 0;

void CALLBACK DriveMoreInfo(HWND, UINT, UINT_PTR, DWORD) {
  InfoSeen& seen = *g_seen;
  if (g_step == 0) {
    HWND button = FindWindowExW(seen.aboutWindow, nullptr, nullptr, nullptr);
    if (button) PostClick(button, WM_LBUTTONDOWN, WM_LBUTTONUP, 5, 5);
    g_step = 1;
    return;
  }
  HWND info = fxhost::FindShownWindow(L"System Info", nullptr);
  if (!info) return;
  auto* window = dynamic_cast<SystemInfo*>(TWObject::FromWindow(info));
  if (!window) return;
  if (g_step == 1) {
    seen.shown = true;
    seen.aboutGone = !IsWindow(seen.aboutWindow);
    seen.facts = window->facts;
    HWND copy = FindWindowExW(info, nullptr, nullptr, nullptr);
    if (copy) PostClick(copy, WM_LBUTTONDOWN, WM_LBUTTONUP, 5, 5);
    g_step = 2;
    return;
  }
  if (g_step == 2) {
    if (OpenClipboard(nullptr)) {
      seen.ownerIsWindow = GetClipboardOwner() == info;
      if (HANDLE unicode = GetClipboardData(CF_UNICODETEXT))
        if (auto* text = static_cast<const wchar_t*>(GlobalLock(unicode))) {
          seen.unicodeText = text;
          GlobalUnlock(unicode);
        }
      if (HANDLE ansi = GetClipboardData(CF_TEXT))
        if (auto* text = static_cast<const char*>(GlobalLock(ansi))) {
          seen.ansiText = text;
          GlobalUnlock(ansi);
        }
      CloseClipboard();
    }
    RenderWindowBitmap(window, seen.picture);
    PostMessageW(info, WM_CLOSE, 0, 0);
    g_step = 3;
  }
}

TEST_F(AboutTest, MoreInfoOpensSystemInfoWhoseCopyFillsTheClipboard) {
  DadovaAbout about(parent_.get(), &renderer_);
  about.makeQuery = [] { return std::unique_ptr<SystemQuery>(new ScriptedSystem); };

  // The About window's own picture first, the GPU switched off.
  {
    TWBitmap shot;
    RenderWindowBitmap(&about, shot);
    ASSERT_TRUE(shot);
    ExpectMaskedMatchesGolden(*shot, "about.png", {{15, 285, 140, 30}, {50, 321, 70, 22}});
  }

  InfoSeen seen;
  seen.aboutWindow = about.hwnd;
  g_seen = &seen;
  g_step = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 60, &DriveMoreInfo);
  {
    Watchdog watchdog("More Info and System Info");
    about.RunModal();
  }
  KillTimer(nullptr, timer);
  g_seen = nullptr;

  ASSERT_TRUE(seen.shown) << "System Info did not show";
  EXPECT_TRUE(seen.aboutGone) << "the About window stays under System Info";
  EXPECT_TRUE(IsWindowEnabled(hostWindow_));
  EXPECT_EQ(seen.facts.cpuName, "Scripted CPU @ 3.20GHz");
  EXPECT_EQ(seen.facts.ramMb, 16384);
  EXPECT_EQ(seen.facts.gpuStatus, -1);
  EXPECT_EQ(seen.facts.glVendor, "Scripted Vendor");

  const std::string report = FormatSystemReport(seen.facts);
  EXPECT_TRUE(seen.ownerIsWindow) << "the clipboard was opened without the window";
  EXPECT_EQ(WideToUtf8(seen.unicodeText), report);
  EXPECT_NE(report.find("GPU Status: Disabled\r\nGPU Code: -1\r\n"), std::string::npos);
  EXPECT_NE(report.find("RAM: 16384MB\r\n"), std::string::npos);
  // The code-page text carries every ASCII line as it is.
  EXPECT_NE(seen.ansiText.find("CPU: Scripted CPU @ 3.20GHz\r\nRAM: 16384MB\r\n"), std::string::npos);

  ASSERT_TRUE(seen.picture);
  // The values' column is text; the labels and the button stay.
  ExpectMaskedMatchesGolden(*seen.picture, "system_info.png",
                            {{0, 8, 102, 190}, {103, 8, 347, 190}, {185, 220, 80, 35}});
}

// Under Wine the real WMI answers with the processor and the system, within
// the bounded waits.
TEST_F(AboutTest, RealWmiNamesTheProcessorAndTheSystem) {
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<SystemQuery> query = MakeWmiQuery();
  SystemFacts facts;
  GatherSystemFacts(*query, facts);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("WMI gathered in %.0f ms: CPU '%s', OS '%s', %d MB\n", ms, facts.cpuName.c_str(), facts.osName.c_str(),
              int(facts.ramMb));
  EXPECT_FALSE(facts.cpuName.empty());
  EXPECT_NE(facts.osName, "  ");
  EXPECT_GT(facts.ramMb, 0);
  EXPECT_LE(facts.cpuName.size(), kSystemTextBytes);
  EXPECT_LE(facts.osName.size(), kSystemTextBytes);
}

}  // namespace
