// The text entry: characters filtered by OnChar and the key hooks before the
// Edit control sees them, editing keys, selection with Shift, the keys it
// asks the dialog manager for, and focus reports.
#include "wintk/text_control.h"
#include "wintk_fixture.h"

using namespace wintk_test;

namespace {

class DigitsOnly : public TWTextControl {
 public:
  using TWTextControl::TWTextControl;
  bool OnChar(int c) override { return c < 32 || (c >= '0' && c <= '9'); }
  void OnSetFocus() override { focusLog += "+"; }
  void OnKillFocus() override { focusLog += "-"; }
  std::string focusLog;
};

class SwallowX : public TWObject {
 public:
  explicit SwallowX(HWND window) : TWObject(nullptr) { hwnd = window; }
  ~SwallowX() override { hwnd = nullptr; }
  void OnKeyHook(TWKeyEvent& e) override {
    if (e.code == kTWCharacter && e.value == '5') e.pass = false;
  }
};

// Whether focus reports are what real focus changes give: a gain first,
// then gains and losses by turns. The bench's display is shared with other
// test programs, and a window one of them maps takes the activation, and
// with it the focus, at a moment no test chooses: a loss can come early.
bool ReportsAlternate(const std::string& log) {
  if (log.empty() || log[0] != '+') return false;
  for (size_t i = 1; i < log.size(); ++i)
    if (log[i] == log[i - 1]) return false;
  return true;
}

class TextControlTest : public ToolkitTest {
 protected:
  void TearDown() override { KeyHookWindows.clear(); }
  void Type(const char* text) {
    for (const char* c = text; *c; ++c) SendMessageW(edit->hwnd, WM_CHAR, WPARAM(*c), 1);
  }
  void Key(UINT vk, bool shift = false) {
    BYTE saved[256], keys[256];
    GetKeyboardState(saved);
    std::copy(saved, saved + 256, keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    SendMessageW(edit->hwnd, WM_KEYDOWN, vk, 1);
    SendMessageW(edit->hwnd, WM_KEYUP, vk, 0xC0000001);
    SetKeyboardState(saved);
  }
  TWWindow window{nullptr, {-2000, -2000}, {200, 60}, "text", kTWPopup};
  DigitsOnly* edit = new DigitsOnly(&window, {10, 10}, {150, 22}, "");
};

TEST_F(TextControlTest, EditingKeysAndRefusedCharacters) {
  window.Show(true);
  edit->SetFocus();
  Pump();
  EXPECT_TRUE(ReportsAlternate(edit->focusLog)) << edit->focusLog;
  Type("12a3");
  EXPECT_EQ(edit->GetText(), "123");
  Key(VK_LEFT);
  Type("9");
  EXPECT_EQ(edit->GetText(), "1293");
  Key(VK_HOME);
  Key(VK_DELETE);
  EXPECT_EQ(edit->GetText(), "293");
  Key(VK_END);
  Type("\b");
  EXPECT_EQ(edit->GetText(), "29");
  // Shift+Home selects to the start; typing replaces the selection.
  Key(VK_HOME, true);
  Type("7");
  EXPECT_EQ(edit->GetText(), "7");

  // A key hook sees characters first and may swallow them.
  SwallowX hook(window.hwnd);
  KeyHookWindows.push_back(&hook);
  Type("456");
  EXPECT_EQ(edit->GetText(), "746");

  SetFocus(window.hwnd);
  EXPECT_TRUE(ReportsAlternate(edit->focusLog) && edit->focusLog.back() == '-') << edit->focusLog;
}

TEST_F(TextControlTest, AsksForTheKeysTheDialogManagerWouldTake) {
  struct Case {
    WPARAM key;
    bool wantsAll;
  } cases[] = {{VK_TAB, true}, {VK_RETURN, true}, {VK_ESCAPE, true}, {VK_OEM_PERIOD, true}, {'A', false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.key));
    MSG msg{edit->hwnd, WM_KEYDOWN, c.key, 0, 0, {0, 0}};
    LRESULT code = SendMessageW(edit->hwnd, WM_GETDLGCODE, c.key, reinterpret_cast<LPARAM>(&msg));
    EXPECT_EQ((code & DLGC_WANTALLKEYS) != 0, c.wantsAll);
  }
}

TEST_F(TextControlTest, InitialTextAndUtf8) {
  auto* other = new TWTextControl(&window, {0, 0}, {100, 20}, "Caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(other->GetText(), "Caf\xC3\xA9 \xE2\x82\xAC");
  wchar_t name[16] = L"";
  GetClassNameW(other->hwnd, name, 16);
  EXPECT_EQ(_wcsicmp(name, L"Edit"), 0);
}

}  // namespace
