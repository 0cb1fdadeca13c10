// Messages reaching objects: each message kind to its handler, the key-hook
// walk, mouse entry and exit, the `pressed` bookkeeping, the wheel, the
// modal loop (closed from thread timers under a watchdog) and centring.
#include <string>

#include "wintk_fixture.h"

using namespace wintk_test;

namespace {

// TearDown empties KeyHookWindows, a global list that several tests fill, so no hook carries into
// the next test.
class DispatchTest : public ToolkitTest {
 protected:
  void TearDown() override { KeyHookWindows.clear(); }
};

TEST_F(DispatchTest, EachMessageKindReachesItsHandler) {
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
    const char* calls;
    LRESULT result;  // of the dispatcher: 0 handled, 1 not handled, else a message result
  } cases[] = {
      {"size", WM_SIZE, 0, "size", 0},
      {"activate", WM_ACTIVATE, WA_ACTIVE, "first-activate", 1},
      {"activate again", WM_ACTIVATE, WA_ACTIVE, "", 1},
      {"set focus", WM_SETFOCUS, 0, "set-focus", 1},
      {"kill focus", WM_KILLFOCUS, 0, "kill-focus", 1},
      {"erase", WM_ERASEBKGND, 0, "", 0},
      {"dialog code", WM_GETDLGCODE, 0, "", DLGC_WANTALLKEYS},
      {"char accepted", WM_CHAR, 'a', "char:97", 1},
      {"capture", WM_CAPTURECHANGED, 0, "capture-changed", 0},
      {"leave", WM_MOUSELEAVE, 0, "mouse:12", 1},
      {"right down", WM_RBUTTONDOWN, 0, "mouse:4", 0},
      {"right up", WM_RBUTTONUP, 0, "mouse:5", 0},
      {"wheel", WM_MOUSEWHEEL, MAKEWPARAM(0, 120), "mouse:10", 0},
      {"other", WM_USER + 5, 0, "", 1},
  };
  Recorder rec;
  TWWindow window(nullptr, {0, 0}, {200, 100}, "dispatch", 0);
  auto* panel = new RecordingPanel(&window, &rec);
  panel->hovering = true;  // so mouse messages are not entries
  // The cases share one panel, so order matters: the second WM_ACTIVATE records nothing because
  // the first already made the first-activate call.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rec.calls.clear();
    // The result comes from the dispatcher: WM_GETDLGCODE returns DLGC_WANTALLKEYS itself, while
    // an accepted WM_CHAR returns 1.
    EXPECT_EQ(DispatchToolkitMessage(panel, panel->hwnd, c.message, c.wParam, 0), c.result);
    EXPECT_EQ(rec.Joined(), c.calls);
  }
  rec.calls.clear();
  panel->acceptChars = false;
  // With acceptChars false, the same kind of message returns 0 instead of the accepted case's 1.
  EXPECT_EQ(DispatchToolkitMessage(panel, panel->hwnd, WM_CHAR, 'b', 0), 0);
}

TEST_F(DispatchTest, PaintRunsOnPaintOnceAndValidates) {
  Recorder rec;
  // A popup at (-2000, -2000), so it paints off screen.
  TWWindow window(nullptr, {-2000, -2000}, {200, 100}, "paint", kTWPopup);
  auto* panel = new RecordingPanel(&window, &rec);
  window.Show(true);
  // Pumps the first paint caused by Show, so the paint recorded below is the one from
  // InvalidateRect.
  Pump();
  rec.calls.clear();
  InvalidateRect(panel->hwnd, nullptr, TRUE);
  UpdateWindow(panel->hwnd);
  EXPECT_EQ(rec.Joined(), "paint");
  RECT update{};
  // OnPaint's pass validates the region, leaving no update rectangle behind.
  EXPECT_FALSE(GetUpdateRect(panel->hwnd, &update, FALSE));
  // Nothing to paint: no OnPaint.
  rec.calls.clear();
  // A WM_PAINT with nothing invalid does not call OnPaint.
  SendMessageW(panel->hwnd, WM_PAINT, 0, 0);
  EXPECT_EQ(rec.Joined(), "");
}

void CountClick(TWObject* owner, int code) {
  static_cast<FakeObject*>(owner)->id += 1;  // counts reports in the owner's id
}

TEST_F(DispatchTest, LeftButtonUpWithoutItsPressIsDropped) {
  Recorder rec;
  TWWindow window(nullptr, {0, 0}, {200, 100}, "press", 0);
  auto* panel = new RecordingPanel(&window, &rec);
  FakeObject owner(nullptr);
  panel->mouseHandler = &CountClick;
  panel->handlerOwner = &owner;
  panel->id = 42;
  panel->hovering = true;
  // An up with no recorded press is dropped before both OnMouse and the handler.
  SendMessageW(panel->hwnd, WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(rec.Joined(), "");
  EXPECT_EQ(owner.id, 0);
  SendMessageW(panel->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_TRUE(panel->pressed);
  SendMessageW(panel->hwnd, WM_LBUTTONUP, 0, 0);
  EXPECT_FALSE(panel->pressed);
  EXPECT_NE(rec.Joined().find("mouse:1 mouse:2"), std::string::npos) << rec.Joined();
  // The handler runs for both the press and the release, so owner.id goes from 0 to 2; it also
  // sees the panel and its id 42 as the sender.
  EXPECT_EQ(owner.id, 2);
  EXPECT_EQ(owner.lastSender, panel);
  EXPECT_EQ(owner.lastSenderId, 42);
  // While any window holds the capture nothing is dropped and `pressed` is
  // left alone.
  rec.calls.clear();
  // While the capture is held, the release is delivered even though pressed is already false.
  SetCapture(panel->hwnd);
  SendMessageW(panel->hwnd, WM_LBUTTONUP, 0, 0);
  ReleaseCapture();
  EXPECT_NE(rec.Joined().find("mouse:2"), std::string::npos) << rec.Joined();
  EXPECT_FALSE(panel->pressed);
}

TEST_F(DispatchTest, MouseEntersAndLeaves) {
  Recorder rec;
  // A topmost popup at (600, 300), so the real cursor moved onto it is over this panel.
  TWWindow window(nullptr, {600, 300}, {200, 100}, "hover", kTWPopup | kTWTopmost);
  auto* panel = new RecordingPanel(&window, &rec, {0, 0}, {200, 100});
  // Registered as a key hook so the hook's calls appear in rec as well.
  KeyHookWindows.push_back(panel);
  window.Show(true);
  Pump();
  POINT inside{50, 50};
  ClientToScreen(panel->hwnd, &inside);
  // Leave tracking looks at the real cursor.
  SetCursorPos(inside.x, inside.y);
  rec.calls.clear();
  SendMessageW(panel->hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
  EXPECT_TRUE(panel->hovering);
  // The hook sees the entering move twice; OnMouse sees entry, then the move.
  EXPECT_EQ(rec.Joined(), "hook:0=0 mouse:11 hook:0=0 mouse:0");
  rec.calls.clear();
  // (5, 5) lies well outside the window placed at (600, 300).
  SetCursorPos(5, 5);
  const DWORD end = GetTickCount() + 2000;
  while (panel->hovering && GetTickCount() < end) Pump(20);
  EXPECT_FALSE(panel->hovering);
  EXPECT_NE(rec.Joined().find("hook:12=0 mouse:12"), std::string::npos) << rec.Joined();
}

TEST_F(DispatchTest, KeyHooksAreWalkedNewestFirstSkippingDisabledWindows) {
  Recorder recA, recB, recTarget;
  TWWindow first(nullptr, {0, 0}, {100, 80}, "hook A", 0);
  TWWindow second(nullptr, {0, 0}, {100, 80}, "hook B", 0);
  auto* hookA = new RecordingPanel(&first, &recA);
  auto* hookB = new RecordingPanel(&second, &recB);
  auto* target = new RecordingPanel(&first, &recTarget);
  // hookB is the later entry in the list.
  KeyHookWindows = {hookA, hookB};

  SendMessageW(target->hwnd, WM_KEYDOWN, VK_F5, 0);
  // 116 is the VK_F5 key code the message carried.
  EXPECT_EQ(recB.Joined(), "hook:13=116");
  EXPECT_EQ(recA.Joined(), "hook:13=116");

  // The newer hook swallows: the older one and the target see nothing.
  recA.calls.clear();
  recB.calls.clear();
  hookB->swallow = true;
  SendMessageW(target->hwnd, WM_CHAR, 'x', 0);
  // 120 is the code of 'x'. With B swallowing, A sees nothing, so B, the later entry, is walked
  // before A.
  EXPECT_EQ(recB.Joined(), "hook:14=120");
  EXPECT_EQ(recA.Joined(), "");
  EXPECT_EQ(recTarget.Joined(), "");

  // A disabled hook (under a modal dialog) is skipped.
  recB.calls.clear();
  EnableWindow(hookB->hwnd, FALSE);
  SendMessageW(target->hwnd, WM_KEYUP, VK_F5, 0);
  EXPECT_EQ(recB.Joined(), "");
  // The disabled hook is passed over, so A now receives the key-up.
  EXPECT_EQ(recA.Joined(), "hook:15=116");

  // A swallowed left press changes no focus and reaches neither OnMouse nor
  // the handler.
  EnableWindow(hookB->hwnd, TRUE);
  // B is enabled again and still swallows.
  recTarget.calls.clear();
  SetFocus(first.hwnd);
  SendMessageW(target->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_NE(GetFocus(), target->hwnd);
  EXPECT_FALSE(target->pressed);
  EXPECT_EQ(recTarget.Joined(), "");

  // Deleting an object removes it from the list.
  delete hookB;
  EXPECT_EQ(KeyHookWindows, std::vector<TWObject*>{hookA});
}

TEST_F(DispatchTest, WheelOverAPanelStaysThere) {
  Recorder recOuter, recInner;
  TWWindow window(nullptr, {0, 0}, {200, 100}, "wheel", 0);
  auto* outer = new RecordingPanel(&window, &recOuter, {0, 0}, {200, 100});
  auto* inner = new RecordingPanel(outer, &recInner, {10, 10}, {50, 50});
  // inner is hovered and is the only hook.
  inner->hovering = true;
  KeyHookWindows = {inner};
  SendMessageW(inner->hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(20, 20));
  // The hook's value follows the delta: 120 gives 840, and -240 below gives -1680.
  EXPECT_EQ(recInner.Joined(), "hook:10=840 mouse:10");
  // The wheel is not passed on to the outer panel.
  EXPECT_EQ(recOuter.Joined(), "");
  recInner.calls.clear();
  SendMessageW(inner->hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-240)), 0);
  EXPECT_EQ(recInner.Joined(), "hook:10=-1680 mouse:10");
}

// --- Modal loop

struct ModalCase {
  TWWindow* dialog;
  TWWindow* owner;
  HWND messageWindow;
  // Written by the timer callback while RunModal is still running.
  bool ownerWasDisabled = false;
};

class RefusingWindow : public TWWindow {
 public:
  using TWWindow::TWWindow;
  // Refuses to close until allowClose is set.
  bool CanClose() override { return allowClose; }
  bool allowClose = false;
};

TEST_F(DispatchTest, ModalLoopReturnsTheResultItsHandlerStored) {
  TWWindow owner(nullptr, {0, 0}, {300, 200}, "owner", 0);
  auto* dialog = new TWWindow(&owner, {-2000, -2000}, {100, 80}, "dialog", 0);
  ModalCase c{dialog, &owner, nullptr};
  // ThreadTimer calls this with &c after 30 ms, while RunModal is pumping messages.
  ThreadTimer close(30, [](void* p) {
    auto* m = static_cast<ModalCase*>(p);
    m->ownerWasDisabled = !IsWindowEnabled(m->owner->hwnd);
    m->dialog->result = 7;
    m->dialog->Close();
  }, &c);
  Watchdog watchdog("RunModal closed by its handler");
  EXPECT_EQ(dialog->RunModal(), 7);
  // The owner was disabled during the loop and is enabled again after it.
  EXPECT_TRUE(c.ownerWasDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner.hwnd));
  EXPECT_FALSE(dialog->modal);
  // The loop ends with the dialog's window destroyed and modal cleared; the test still deletes the
  // object itself.
  EXPECT_FALSE(IsWindow(dialog->hwnd));
  delete dialog;
}

TEST_F(DispatchTest, CloseBoxReturnsOneUnlessTheWindowRefuses) {
  RefusingWindow dialog(nullptr, {-2000, -2000}, {100, 80}, "refusing", 0);
  ThreadTimer ask(20, [](void* p) {
    auto* d = static_cast<RefusingWindow*>(p);
    // SendMessageW handles the close before it returns, so the checks below see the refusal at
    // once.
    SendMessageW(d->hwnd, WM_CLOSE, 0, 0);  // refused
    EXPECT_TRUE(IsWindow(d->hwnd));
    EXPECT_EQ(d->result, 0);
    d->allowClose = true;
    // Posted, so it reaches the window through RunModal's own loop.
    PostMessageW(d->hwnd, WM_CLOSE, 0, 0);
  }, &dialog);
  Watchdog watchdog("RunModal closed by the close box");
  EXPECT_EQ(dialog.RunModal(), 1);
}

TEST_F(DispatchTest, QuitEndsTheModalLoopAndIsPostedAgain) {
  TWWindow dialog(nullptr, {-2000, -2000}, {100, 80}, "quit", 0);
  ThreadTimer quit(20, [](void*) { PostQuitMessage(5); }, nullptr);
  {
    // Scoped so the watchdog ends before the queue is checked.
    Watchdog watchdog("RunModal with WM_QUIT");
    dialog.RunModal();
  }
  MSG msg;
  // The quit ends the loop and is posted again with its code 5.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
  EXPECT_FALSE(dialog.modal);
}

TEST_F(DispatchTest, NoMessageIsLostWhenTheLoopEnds) {
  HWND sink = CreateWindowExW(0, L"STATIC", L"sink", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
  auto* dialog = new TWWindow(nullptr, {-2000, -2000}, {100, 80}, "lossless", 0);
  ModalCase c{dialog, nullptr, sink};
  ThreadTimer close(20, [](void* p) {
    auto* m = static_cast<ModalCase*>(p);
    // Posted before Close, so it is already in the queue when the loop ends.
    PostMessageW(m->messageWindow, WM_APP + 1, 11, 0);
    m->dialog->Close();
  }, &c);
  {
    Watchdog watchdog("RunModal with a message behind the close");
    EXPECT_EQ(dialog->RunModal(), 0);
  }
  MSG msg;
  // The message is still in the queue for the sink; the loop did not consume it.
  ASSERT_TRUE(PeekMessageW(&msg, sink, WM_APP + 1, WM_APP + 1, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 11u);
  delete dialog;
  DestroyWindow(sink);
}

// A loop whose window is gone ends as that window's cancel: 1 for a window
// of the default answers, 0 for one whose 1 means OK.
TEST_F(DispatchTest, ModalLoopOfAWindowThatDoesNotExistEndsAsItsCancel) {
  for (int cancel : {1, 0}) {
    SCOPED_TRACE(cancel);
    TWWindow dialog(nullptr, {0, 0}, {100, 80}, "gone", 0);
    dialog.cancelResult = cancel;
    DestroyWindow(dialog.hwnd);  // as Windows does with an owner's children
    Watchdog watchdog("RunModal without a window");
    // RunModal on a window that is already destroyed returns cancelResult.
    EXPECT_EQ(dialog.RunModal(), cancel);
  }
}

TEST_F(DispatchTest, CenterOnParentCentresTheClientAreaInsideTheWorkArea) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  TWWindow parent(nullptr, {100, 100}, {600, 400}, "parent", 0);
  auto* child = new TWWindow(&parent, {0, 0}, {200, 100}, "child", 0);
  child->CenterOnParent();
  RECT p{};
  GetWindowRect(parent.hwnd, &p);
  // Centres within the parent's window rectangle: for one 600 wide starting at x 100, the child's
  // x is 100 + (600 - 200) / 2 = 300.
  EXPECT_EQ(child->GetPosition(), (TWPoint{p.left + (p.right - 200 - p.left) / 2, p.top + (p.bottom - 100 - p.top) / 2}));

  auto* tall = new TWWindow(&parent, {0, 0}, {200, int32_t(work.bottom - work.top) + 100}, "tall", 0);
  tall->CenterOnParent();
  // A window taller than the work area is clamped to one pixel below the work area's top.
  EXPECT_EQ(tall->GetPosition().y, work.top + 1);
}

}  // namespace
