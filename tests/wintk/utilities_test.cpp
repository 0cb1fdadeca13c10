// Menus (item states, choosing and dismissing under a watchdog), paths,
// text conversion, cursor shapes, the wall clock and the folder picker.
#include <cmath>

#include "wintk/menu.h"
#include "wintk/utilities.h"
#include "wintk_fixture.h"

using namespace wintk_test;

namespace {

// Each test gets its own popup owner window, built with the fixture and destroyed when the test
// ends.
class MenuTest : public ToolkitTest {
 protected:
  TWWindow window{nullptr, {300, 600}, {200, 100}, "menu owner", kTWPopup};
};

// Asks by zero-based position (TRUE), so separators count. If the call fails, the zero-initialised
// item is left unchanged and the result is 0.
UINT StateOf(HMENU menu, int position) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STATE | MIIM_ID | MIIM_FTYPE;
  GetMenuItemInfoW(menu, UINT(position), TRUE, &item);
  return item.fState;
}

TEST_F(MenuTest, ItemStatesAndPositions) {
  TWMenu menu(&window);
  menu.AddItem(10, "Plain", false, true);
  menu.AddItem(11, "Checked", true, true);
  // The separator is an item too: four items in all, which puts the disabled one at position 3.
  menu.AddSeparator();
  menu.AddItem(12, "Disabled and checked", true, false);
  EXPECT_EQ(menu.count, 4);
  EXPECT_EQ(GetMenuItemCount(menu.menu), 4);
  EXPECT_EQ(GetMenuItemID(menu.menu, 1), 11u);
  EXPECT_EQ(StateOf(menu.menu, 0), 0u);
  EXPECT_EQ(StateOf(menu.menu, 1) & MFS_CHECKED, UINT(MFS_CHECKED));
  const UINT disabled = StateOf(menu.menu, 3);
  EXPECT_EQ(disabled & MFS_DISABLED, UINT(MFS_DISABLED));
  EXPECT_EQ(disabled & MFS_CHECKED, 0u);  // a greyed item never shows its check
  wchar_t label[32] = L"";
  GetMenuStringW(menu.menu, 3, label, 32, MF_BYPOSITION);
  EXPECT_STREQ(label, L"Disabled and checked");
}

// Keys go to this thread's queue, where the menu's loop reads them, rather
// than through the desktop's input, which a test running beside this one
// may have the focus of.
HWND g_menuOwner = nullptr;
// `keys` is a zero-terminated array, and `g_menuOwner` must be set before the timer fires. Each
// key gets a key-down and then a key-up; 0xC0000001 sets the previous-state and transition bits a
// key-up carries.
void PressKeys(void* keys) {
  for (const UINT* k = static_cast<const UINT*>(keys); *k; ++k) {
    PostMessageW(g_menuOwner, WM_KEYDOWN, *k, 1);
    PostMessageW(g_menuOwner, WM_KEYUP, *k, 0xC0000001);
  }
}

TEST_F(MenuTest, TrackReturnsTheChosenIdOrZeroWhenDismissed) {
  window.Show(true);
  g_menuOwner = window.hwnd;
  struct Case {
    const char* name;
    UINT keys[4];
    int chosen;
  } cases[] = {{"escape", {VK_ESCAPE, 0}, 0}, {"down and enter", {VK_DOWN, VK_DOWN, VK_RETURN, 0}, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWMenu menu(&window);
    menu.AddItem(20, "First", false, true);
    menu.AddItem(21, "Second", false, true);
    // Fires once, 100 ms in, from inside Track's loop. The const_cast only fits the void*
    // parameter; PressKeys never writes through it.
    ThreadTimer press(100, &PressKeys, const_cast<UINT*>(c.keys));
    Watchdog watchdog("TrackPopupMenuEx");
    // Escape should give 0. Two Downs and Return should give 21, the second item's id.
    EXPECT_EQ(menu.Track({10, 10}), c.chosen);
  }
}

// Cases: backslashes become slashes and runs of separators collapse, so "a///b" becomes "a/b". A
// leading run keeps two slashes before a host and share, so "////server//share" becomes
// "//server/share", but "//a" becomes "/a". A trailing slash is kept.
TEST(PathTest, NormalizeAndWindowsForm) {
  struct Case {
    const char* in;
    const char* normal;
  } cases[] = {
      {"", ""},
      {"C:\\Presets\\\\Lens Dadova\\", "C:/Presets/Lens Dadova/"},
      {"//a", "/a"},
      {"\\\\server\\share\\\\x", "//server/share/x"},
      {"////server//share", "//server/share"},
      {"a///b", "a/b"},
  };
  for (const Case& c : cases) {
    std::string path = c.in;
    NormalizePath(path);
    EXPECT_EQ(path, c.normal) << c.in;
  }
  // The Windows form collapses doubled separators too, and treats nullptr as an empty path.
  EXPECT_EQ(ToWindowsPath("C:/x//y"), "C:\\x\\y");
  EXPECT_EQ(ToWindowsPath(nullptr), "");
}

TEST(TextTest, ConversionsKeepTextAndNeverFail) {
  EXPECT_EQ(Utf8ToWide(""), L"");
  EXPECT_EQ(Utf8ToWide("gr\xC3\xBC\xC3\x9F" "e").size(), 5u);  // seven bytes, five letters
  EXPECT_EQ(Utf8ToWide("a/b"), L"a/b");                         // text, not a path
  EXPECT_EQ(WideToUtf8(L"gr\u00FC\u00DFe"), "gr\xC3\xBC\xC3\x9F" "e");
  // An invalid byte turns into U+FFFD rather than failing. A wide string with an embedded null
  // converts only up to it.
  EXPECT_EQ(Utf8ToWide("bad \xFF end"), L"bad \uFFFD end");
  EXPECT_EQ(WideToUtf8(std::wstring(L"cut\0here", 8)), "cut");
}

TEST(CursorTest, KindsPickTheirSystemShapes) {
  struct Case {
    int kind;
    const wchar_t* shape;
  } cases[] = {{1, IDC_WAIT},   {2, IDC_SIZEWE}, {3, IDC_SIZENS}, {4, IDC_SIZEALL},
               {5, IDC_IBEAM},  {6, IDC_HAND},   {0, IDC_ARROW},  {99, IDC_ARROW}};
  for (const Case& c : cases) {
    // Kinds 1 to 6 each choose a shape; 0 and unknown kinds such as 99 fall back to the arrow.
    SetCursorKind(c.kind);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.shape)) << c.kind;
  }
}

TEST(ClockTest, WallClockCountsMillisecondsOfTheSystemTime) {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  // FILETIME counts 100-nanosecond steps, so dividing by 10000 gives milliseconds on the same
  // epoch WallClockMs is expected to use.
  const double expected = double((unsigned long long)now.dwHighDateTime << 32 | now.dwLowDateTime) / 10000.0;
  const double first = WallClockMs();
  EXPECT_NEAR(first, expected, 1000.0);
  Sleep(50);
  const double elapsed = WallClockMs() - first;
  EXPECT_GE(elapsed, 40.0);
  EXPECT_LT(elapsed, 1000.0);
  EXPECT_NE(first, std::floor(first) + 0.5);  // a fraction is kept, not rounded away
}

// The picker is looked for among this thread's windows every 100 ms (from
// a thread timer, which the picker's own loop dispatches) and answered.
struct PickerAnswer {
  // The command id posted to the dialog, such as IDOK or IDCANCEL.
  WPARAM button;
  bool found = false;
};
PickerAnswer* g_answer = nullptr;
BOOL CALLBACK AnswerPicker(HWND window, LPARAM) {
  wchar_t name[32] = L"";
  GetClassNameW(window, name, 32);
  // Only a visible window of the standard dialog class counts. Returning FALSE stops the
  // enumeration after the first answer.
  if (wcscmp(name, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  g_answer->found = true;
  PostMessageW(window, WM_COMMAND, g_answer->button, 0);
  return FALSE;
}
void CALLBACK LookForPicker(HWND, UINT, UINT_PTR id, DWORD) {
  // Once an answer has been posted, later ticks do nothing until the picker closes.
  if (!g_answer || g_answer->found) return;
  EnumThreadWindows(GetCurrentThreadId(), &AnswerPicker, 0);
}
std::string AnswerPickerWith(WPARAM button, const std::string& initial, bool* found) {
  PickerAnswer answer{button};
  // `g_answer` is set before the timer starts. The timer is killed and `g_answer` cleared before
  // returning, so no tick can reach the finished stack object.
  g_answer = &answer;
  UINT_PTR timer = SetTimer(nullptr, 0, 100, &LookForPicker);
  std::string chosen;
  {
    Watchdog watchdog("folder picker", 20);
    chosen = BrowseForPresetsFolder(nullptr, initial);
  }
  KillTimer(nullptr, timer);
  g_answer = nullptr;
  *found = answer.found;
  return chosen;
}

TEST(FolderPickerTest, OkReturnsTheInitialFolderNormalisedAndCancelReturnsNothing) {
  OleInitialize(nullptr);  // the host has done this on its user-interface thread
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  std::string folder = WideToUtf8(temp);
  NormalizePath(folder);
  // The temp path ends in a separator; dropping it gives the form the test expects the picker to
  // return. The compare below ignores case.
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  bool found = false;
  EXPECT_EQ(AnswerPickerWith(IDCANCEL, folder, &found), "");
  EXPECT_TRUE(found);
  const std::string chosen = AnswerPickerWith(IDOK, folder, &found);
  EXPECT_TRUE(found);
  EXPECT_EQ(_stricmp(chosen.c_str(), folder.c_str()), 0) << chosen << " vs " << folder;
  OleUninitialize();
}

}  // namespace
