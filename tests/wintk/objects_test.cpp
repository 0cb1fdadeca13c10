// The object tree and its native windows: ownership and deletion order,
// closing once, the host window wrapper, window styles from flags, and the
// geometry calls that must not touch Win32 when nothing changes.
#include <string>

#include "wintk/text_control.h"
#include "wintk_fixture.h"

using namespace wintk_test;

namespace {

// Records its own deletion, in order, into a shared log.
class LoggedObject : public TWObject {
 public:
  // Keeps only a pointer to the caller's log. The log must outlive every object made with it, so
  // each test declares it above the objects.
  LoggedObject(TWObject* parent, std::string name, std::vector<std::string>* log)
      : TWObject(parent), name_(std::move(name)), log_(log) {}
  ~LoggedObject() override { log_->push_back(name_); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

class ObjectsTest : public ToolkitTest {};

// Deleting only the root must delete the whole tree. The expected order is pre-order: each subtree
// is finished before its next sibling, and siblings go in the order they were added.
TEST_F(ObjectsTest, ParentDeletesChildrenFirstToLastDepthFirst) {
  std::vector<std::string> log;
  auto* root = new LoggedObject(nullptr, "root", &log);
  auto* a = new LoggedObject(root, "a", &log);
  new LoggedObject(a, "a1", &log);
  new LoggedObject(a, "a2", &log);
  new LoggedObject(root, "b", &log);
  auto* c = new LoggedObject(root, "c", &log);
  new LoggedObject(c, "c1", &log);
  delete root;
  // A destructor's body runs before the base destructor deletes children.
  EXPECT_EQ(log, (std::vector<std::string>{"root", "a", "a1", "a2", "b", "c", "c1"}));
}

// root is on the stack, so its destructor deletes b when the test ends. Deleting a must first
// remove it from root.children, or root would later delete it again.
TEST_F(ObjectsTest, DeletedChildLeavesItsParent) {
  std::vector<std::string> log;
  LoggedObject root(nullptr, "root", &log);
  auto* a = new LoggedObject(&root, "a", &log);
  auto* b = new LoggedObject(&root, "b", &log);
  delete a;
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_EQ(root.children[0], b);
  EXPECT_EQ(b->parent, &root);
}

// A panel made after two suspends starts at 2. Each resume on the window also lowers the child's
// count, so two resumes bring both to 0.
TEST_F(ObjectsTest, ChildInheritsItsParentsRedrawSuspension) {
  TWWindow window(nullptr, {0, 0}, {200, 100}, "suspend", 0);
  window.SuspendRedraw();
  window.SuspendRedraw();
  auto* panel = new TWPanel(&window, {0, 0}, {50, 50});
  EXPECT_EQ(panel->redrawSuspendCount, 2);
  window.ResumeRedraw();
  window.ResumeRedraw();
  EXPECT_EQ(panel->redrawSuspendCount, 0);
  EXPECT_EQ(window.redrawSuspendCount, 0);
  // An unpaired resume does not push the count below 0.
  window.ResumeRedraw();
  EXPECT_EQ(panel->redrawSuspendCount, 0);
}

// Close destroys the native window at once and runs OnDestroy. The second Close and the later
// delete must both find destroyed set and add nothing, so the log holds one entry.
TEST_F(ObjectsTest, CloseDestroysTheWindowAndCallsOnDestroyOnce) {
  Recorder rec;
  TWWindow window(nullptr, {0, 0}, {200, 100}, "close", 0);
  auto* panel = new RecordingPanel(&window, &rec);
  HWND native = panel->hwnd;
  ASSERT_TRUE(IsWindow(native));
  EXPECT_EQ(TWObject::FromWindow(native), panel);
  panel->Close();
  EXPECT_FALSE(IsWindow(native));
  EXPECT_TRUE(panel->destroyed);
  panel->Close();
  delete panel;  // no second OnDestroy from the destructor either
  EXPECT_EQ(rec.Joined(), "destroy");
}

// Deleting the top window destroys all three native windows, yet the recorder stays empty:
// OnDestroy overrides run for Close, not for destruction through delete.
TEST_F(ObjectsTest, DestructorDestroysTheNativeWindowsWithoutOnDestroyOverrides) {
  Recorder rec;
  auto* window = new TWWindow(nullptr, {0, 0}, {200, 100}, "tree", 0);
  auto* panel = new RecordingPanel(window, &rec);
  auto* text = new TWTextControl(panel, {0, 0}, {80, 20}, "x");
  HWND windows[] = {window->hwnd, panel->hwnd, text->hwnd};
  for (HWND w : windows) ASSERT_TRUE(IsWindow(w));
  delete window;
  for (HWND w : windows) EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(rec.Joined(), "");
}

// The host is a plain STATIC window that the wrapper only borrows. Neither Close nor delete on the
// wrapper may destroy it, so the test destroys it itself at the end.
TEST_F(ObjectsTest, WrappedHostWindowIsNeverDestroyed) {
  HWND host = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(host);
  TWWindow* wrapper = TWWindow::WrapNative(host);
  EXPECT_EQ(wrapper->hwnd, host);
  EXPECT_EQ(TWObject::FromWindow(host), nullptr);  // it receives no messages
  auto* child = new TWWindow(wrapper, {0, 0}, {100, 50}, "child", 0);
  // A top-level TWWindow under a wrapped parent gets the host as its owner.
  EXPECT_EQ(GetWindow(child->hwnd, GW_OWNER), host);
  delete child;
  wrapper->Close();
  EXPECT_TRUE(IsWindow(host));
  delete wrapper;
  EXPECT_TRUE(IsWindow(host));
  DestroyWindow(host);
}

TEST_F(ObjectsTest, WindowStylesFollowTheFlags) {
  // Each case lists bits that must all be set and bits that must all be clear, for both GWL_STYLE
  // and GWL_EXSTYLE. A 0 field checks nothing, since x & 0 is always 0.
  struct Case {
    unsigned flags;
    DWORD wanted;
    DWORD unwanted;
    DWORD wantedEx;
    DWORD unwantedEx;
  } cases[] = {
      {0, WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, WS_THICKFRAME | WS_POPUP | WS_VISIBLE | WS_MINIMIZEBOX,
       WS_EX_DLGMODALFRAME, WS_EX_TOPMOST},
      {kTWResizable, WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX, WS_POPUP, WS_EX_DLGMODALFRAME, 0},
      {kTWMinimizeBox, WS_CAPTION | WS_MINIMIZEBOX, WS_THICKFRAME, 0, WS_EX_DLGMODALFRAME},
      {kTWPopup | kTWResizable, WS_POPUP | WS_CLIPCHILDREN, WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX, 0,
       WS_EX_DLGMODALFRAME},
      {kTWPopup | kTWTopmost, WS_POPUP, WS_CAPTION, WS_EX_TOPMOST, WS_EX_DLGMODALFRAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("flags " + std::to_string(c.flags));
    TWWindow window(nullptr, {10, 10}, {300, 200}, "flags", c.flags);
    const DWORD style = DWORD(GetWindowLongPtrW(window.hwnd, GWL_STYLE));
    const DWORD exStyle = DWORD(GetWindowLongPtrW(window.hwnd, GWL_EXSTYLE));
    EXPECT_EQ(style & c.wanted, c.wanted);
    EXPECT_EQ(style & c.unwanted, 0u);
    EXPECT_EQ(exStyle & c.wantedEx, c.wantedEx);
    EXPECT_EQ(exStyle & c.unwantedEx, 0u);
    EXPECT_EQ(window.GetClientSize(), (TWSize{300, 200}));
  }
}

// The minimum track size must equal the outer rectangle the window first got. That rectangle is
// wider than the 300 client pixels because of the frame.
TEST_F(ObjectsTest, WindowCannotBeTrackedSmallerThanItsFirstOuterSize) {
  TWWindow window(nullptr, {0, 0}, {300, 200}, "min", kTWResizable);
  RECT outer{};
  GetWindowRect(window.hwnd, &outer);
  MINMAXINFO info{};
  SendMessageW(window.hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, outer.right - outer.left);
  EXPECT_EQ(info.ptMinTrackSize.y, outer.bottom - outer.top);
  EXPECT_GT(info.ptMinTrackSize.x, 300);
}

// Counts the position changes the system makes to one window.
struct MoveCounter {
  // These are static because a hook procedure is a plain function with no context pointer. The
  // test sets them before each measured step.
  static HWND watched;
  static int moves;
  static LRESULT CALLBACK Hook(int code, WPARAM w, LPARAM l) {
    auto* call = reinterpret_cast<CWPSTRUCT*>(l);
    // A negative code must be passed on untouched. A window about to be moved or sized receives
    // WM_WINDOWPOSCHANGING, so each SetWindowPos the toolkit makes counts once.
    if (code >= 0 && call->hwnd == watched && call->message == WM_WINDOWPOSCHANGING) ++moves;
    return CallNextHookEx(nullptr, code, w, l);
  }
};
HWND MoveCounter::watched = nullptr;
int MoveCounter::moves = 0;

TEST_F(ObjectsTest, PanelGeometryWithTheCurrentValueMakesNoMove) {
  TWWindow window(nullptr, {0, 0}, {300, 200}, "geometry", 0);
  auto* panel = new TWPanel(&window, {10, 20}, {100, 50});
  EXPECT_EQ(panel->GetPosition(), (TWPoint{10, 20}));
  EXPECT_EQ(panel->GetClientSize(), (TWSize{100, 50}));
  // The hook sees only messages within this thread, where these windows were created. It is
  // removed at the end of the test.
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &MoveCounter::Hook, nullptr, GetCurrentThreadId());
  MoveCounter::watched = panel->hwnd;
  MoveCounter::moves = 0;
  panel->SetPosition({10, 20});
  panel->SetClientSize({100, 50});
  // Setting the current position and size must make no Win32 move at all, and each real change
  // must make exactly one.
  EXPECT_EQ(MoveCounter::moves, 0);
  panel->SetPosition({30, 40});
  panel->SetClientSize({60, 70});
  EXPECT_EQ(MoveCounter::moves, 2);
  EXPECT_EQ(panel->GetPosition(), (TWPoint{30, 40}));
  EXPECT_EQ(panel->GetClientSize(), (TWSize{60, 70}));
  // A window always moves.
  MoveCounter::watched = window.hwnd;
  MoveCounter::moves = 0;
  window.SetPosition(window.GetPosition());
  EXPECT_EQ(MoveCounter::moves, 1);
  // (A dialog cannot shrink below its first size, so it grows here.)
  window.SetClientSize({340, 260});
  EXPECT_EQ(window.GetClientSize(), (TWSize{340, 260}));
  UnhookWindowsHookEx(hook);
}

TEST_F(ObjectsTest, ShowOnAVisibleWindowOnlyUpdatesIt) {
  // Placed at -2000, -2000 and made with kTWPopup, so it starts hidden and, once shown, stays off
  // screen.
  TWWindow window(nullptr, {-2000, -2000}, {100, 80}, "show", kTWPopup);
  EXPECT_FALSE(IsWindowVisible(window.hwnd));
  window.Show(true);
  EXPECT_TRUE(window.shown);
  EXPECT_TRUE(IsWindowVisible(window.hwnd));
  window.Show(true);
  EXPECT_TRUE(IsWindowVisible(window.hwnd));
  window.Show(false);
  EXPECT_FALSE(window.shown);
  EXPECT_FALSE(IsWindowVisible(window.hwnd));
}

TEST_F(ObjectsTest, PanelsAreVisibleFromTheStart) {
  TWWindow window(nullptr, {0, 0}, {100, 80}, "panel", 0);
  auto* panel = new TWPanel(&window, {0, 0}, {10, 10});
  EXPECT_TRUE(panel->shown);
  EXPECT_TRUE(GetWindowLongPtrW(panel->hwnd, GWL_STYLE) & WS_VISIBLE);
  wchar_t name[32] = L"";
  GetClassNameW(panel->hwnd, name, 32);
  EXPECT_STREQ(name, L"TWPANEL");
  GetClassNameW(window.hwnd, name, 32);
  EXPECT_STREQ(name, L"TWWINDOW");
}

TEST_F(ObjectsTest, GetTextReadsTheWindowTextAsUtf8) {
  // The title is UTF-8. It must come back byte for byte after passing through the wide window
  // text.
  TWWindow window(nullptr, {0, 0}, {100, 80}, "Gr\xC3\xBC\xC3\x9F" "e", 0);
  EXPECT_EQ(window.GetText(), "Gr\xC3\xBC\xC3\x9F" "e");
}

}  // namespace
