// The editor window as the effect controls open it: built over a host
// window, run modally, ended by the messages a user or the host sends.
#include <string>

#include "editor/editor_api.h"
#include "engine/flare_document.h"
#include "wintk_fixture.h"

using namespace wintk_test;

namespace {

HWND FindEditor() { return FindWindowW(L"TWWINDOW", L"Lumivane Options"); }

// Holds Control down (as GetKeyState reports it) while in scope.
class ControlKeyDown {
 public:
  ControlKeyDown() {
    GetKeyboardState(saved_);
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
  }
  ~ControlKeyDown() { SetKeyboardState(saved_); }

 private:
  BYTE saved_[256];
};

struct CloseCase {
  const char* name;
  void (*close)(HWND editor);
  int expected;
};

const CloseCase kCloseCases[] = {
    {"command IDOK", [](HWND w) { PostMessageW(w, WM_COMMAND, IDOK, 0); }, 0},
    {"command IDCANCEL", [](HWND w) { PostMessageW(w, WM_COMMAND, IDCANCEL, 0); }, 1},
    {"close box", [](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); }, 1},
    {"Escape", [](HWND w) { SendMessageW(w, WM_KEYDOWN, VK_ESCAPE, 0); }, 1},
    {"Ctrl+Enter",
     [](HWND w) {
       ControlKeyDown control;
       SendMessageW(w, WM_KEYDOWN, VK_RETURN, 0);
     },
     0},
};

class EditorWindowTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    hostWindow_ = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 50, 50, 1200, 900, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hostWindow_, nullptr);
    parent_ = TWWindow::WrapNative(hostWindow_);
  }
  void TearDown() override {
    delete parent_;
    DestroyWindow(hostWindow_);
  }

  // Opens the editor; `close` runs from a thread timer inside its modal loop.
  int RunEditor(void (*close)(HWND editor), HWND* seen = nullptr) {
    struct Context {
      void (*close)(HWND);
      HWND editor;
      bool hostDisabled;
    } context{close, nullptr, false};
    ThreadTimer timer(
        60,
        [](void* p) {
          auto* c = static_cast<Context*>(p);
          c->editor = FindEditor();
          c->hostDisabled = !IsWindowEnabled(GetWindow(c->editor, GW_OWNER));
          if (c->editor) c->close(c->editor);
        },
        &context);
    Watchdog watchdog("RunFlareEditor", 20);
    EditorSession session;
    session.parent = parent_;
    session.document = &flare_;
    const int result = RunFlareEditor(session);
    EXPECT_TRUE(timer.fired());
    EXPECT_NE(context.editor, nullptr) << "no window titled \"Lumivane Options\"";
    EXPECT_TRUE(context.hostDisabled) << "the host window stays usable under a modal editor";
    if (seen) *seen = context.editor;
    return result;
  }

  HWND hostWindow_ = nullptr;
  TWWindow* parent_ = nullptr;
  Flare flare_;
};

TEST_F(EditorWindowTest, EachWayOfClosingGivesItsResultAndLeavesNothingBehind) {
  for (const CloseCase& c : kCloseCases) {
    SCOPED_TRACE(c.name);
    HWND editor = nullptr;
    EXPECT_EQ(RunEditor(c.close, &editor), c.expected);
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_TRUE(IsWindowEnabled(hostWindow_));
    EXPECT_TRUE(KeyHookWindows.empty());
  }
}

}  // namespace
