// The editor's docking area driven as a user drives it: the pointer placed
// with SetCursorPos and the mouse messages sent to the window under it (or
// the one holding the capture). The default layout at 1010 x 730, the
// panels bar, panel drags and drops, the sash's stop, "Reset Window
// Layout", and a picture of a layout after a drop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/1_core/editor_api.h"
#include "editor/2_controls/picture_button.h"
#include "editor/4_panels/bars.h"
#include "editor/4_panels/browser_window.h"
#include "editor/4_panels/docking.h"
#include "editor/6_window/dadova_interface.h"
#include "editor_fixture.h"
#include "engine/flare_document.h"
#include "golden_picture.h"
#include "tree_shape.h"
#include "wintk/painter.h"
#include "wintk_fixture.h"

using namespace wintk_test;

namespace {

std::string Shape(LayoutChild child) {
  return TreeShape(child, [](DockLeaf* leaf) { return static_cast<LVPanel*>(leaf)->title; });
}

const char* const kDefaultShape = "((Preview/Stack)|(Editor/Browser))";

struct Rect {
  int x, y, width, height;
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
Rect RectOf(TWObject* object) {
  const TWPoint p = object->GetPosition();
  const TWSize s = object->GetClientSize();
  return {p.x, p.y, s.width, s.height};
}

class DockingTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    hostWindow_ = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 1200, 900, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    parent_.reset(TWWindow::WrapNative(hostWindow_));
    // The pointer waits outside the editor's window, so that nothing in it
    // opens hovered where an earlier test left the pointer.
    editor_test::PointerTo(hostWindow_, 1150, 850);
    EditorSession session;
    session.parent = parent_.get();
    session.document = &flare_;
    editor_ = std::make_unique<DadovaInterface>(session);
    editor_->SetPosition({0, 0});
    editor_->Show(true);
    Pump(30);
    manager_ = editor_->panelManager;
  }
  void TearDown() override {
    if (GetCapture()) ReleaseCapture();
    editor_.reset();
    parent_.reset();
    DestroyWindow(hostWindow_);
  }

  LVPanel* Panel(int id) { return editor_->panels[size_t(id - 1)]; }

  // Puts the pointer at `at` (in `object`'s client coordinates) and sends
  // `message` to the window holding the capture, or else to `object`.
  void Mouse(TWObject* object, TWPoint at, UINT message) {
    POINT screen{at.x, at.y};
    ClientToScreen(object->hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    HWND to = GetCapture() ? GetCapture() : object->hwnd;
    POINT client = screen;
    ScreenToClient(to, &client);
    const WPARAM buttons = message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE ? MK_LBUTTON : 0;
    SendMessageW(to, message, buttons, MAKELPARAM(client.x, client.y));
  }
  // The point `at` of the manager in `object`'s client coordinates.
  TWPoint InManager(TWObject* object, TWPoint at) {
    POINT p{at.x, at.y};
    MapWindowPoints(manager_->hwnd, object->hwnd, &p, 1);
    return {p.x, p.y};
  }

  // Drags `panel` by its title strip to `to` (manager coordinates).
  void DragPanel(LVPanel* panel, TWPoint to) {
    Watchdog watchdog("panel drag", 10);
    Mouse(panel, {60, 12}, WM_LBUTTONDOWN);
    Mouse(panel, {70, 12}, WM_MOUSEMOVE);
    ASSERT_EQ(GetCapture(), manager_->hwnd) << "the drag did not start";
    Mouse(manager_, to, WM_MOUSEMOVE);
    Mouse(manager_, to, WM_LBUTTONUP);
    EXPECT_EQ(GetCapture(), nullptr);
  }

  void ExpectAllPanelsShownInside() {
    for (LVPanel* panel : editor_->panels) {
      EXPECT_TRUE(IsWindowVisible(panel->hwnd)) << panel->title;
      const Rect r = RectOf(panel);
      EXPECT_GE(r.x, 0) << panel->title;
      EXPECT_GE(r.y, 0) << panel->title;
      EXPECT_LE(r.x + r.width, 1010) << panel->title;
      EXPECT_LE(r.y + r.height, 668) << panel->title;
    }
  }

  void ExpectDefaultLayout() {
    EXPECT_EQ(Shape(manager_->tree.root), kDefaultShape);
    EXPECT_EQ(RectOf(Panel(kPanelPreview)), (Rect{2, 2, 516, 355}));
    EXPECT_EQ(RectOf(Panel(kPanelStack)), (Rect{2, 361, 516, 305}));
    EXPECT_EQ(RectOf(Panel(kPanelEditor)), (Rect{522, 2, 486, 330}));
    EXPECT_EQ(RectOf(Panel(kPanelBrowser)), (Rect{522, 336, 486, 330}));
    ASSERT_EQ(manager_->nextSash, 3);
    EXPECT_EQ(RectOf(manager_->sashes[0]), (Rect{-2, 357, 520, 4}));
    EXPECT_EQ(RectOf(manager_->sashes[1]), (Rect{518, 332, 490, 4}));
    EXPECT_EQ(RectOf(manager_->sashes[2]), (Rect{518, -2, 4, 668}));
    for (int i = 0; i < LVPanelManager::kSashCount; ++i) {
      LVSash* sash = manager_->sashes[size_t(i)];
      EXPECT_EQ(IsWindowVisible(sash->hwnd) != FALSE, i < 3) << "sash " << i;
      EXPECT_EQ(IsWindowEnabled(sash->hwnd) != FALSE, i < 3) << "sash " << i;
    }
  }

  HWND hostWindow_ = nullptr;
  std::unique_ptr<TWWindow> parent_;
  Flare flare_;
  std::unique_ptr<DadovaInterface> editor_;
  LVPanelManager* manager_ = nullptr;
};

TEST_F(DockingTest, DefaultLayoutAtTheFirstWindowSize) {
  EXPECT_EQ(manager_->GetClientSize(), (TWSize{1010, 668}));
  ExpectDefaultLayout();
  for (LVPanel* panel : editor_->panels) {
    // The content sits below the title strip, 2 pixels inside the frame.
    const Rect content = RectOf(panel->content);
    EXPECT_EQ(content.x, 2) << panel->title;
    EXPECT_EQ(content.y, 31) << panel->title;
    EXPECT_EQ(content.width, panel->GetClientSize().width - 4) << panel->title;
  }
}

TEST_F(DockingTest, PanelsBarHidesAndShowsPanels) {
  LVPanelsBar* bar = editor_->panelsBar;
  const auto toggle = [&](int panelId) {
    const BarItem& item = bar->toggles[size_t(panelId - 1)];
    Mouse(bar, {item.position.x + 20, item.position.y + 10}, WM_LBUTTONDOWN);
    Mouse(bar, {item.position.x + 20, item.position.y + 10}, WM_LBUTTONUP);
  };
  toggle(kPanelStack);
  EXPECT_FALSE(IsWindowVisible(Panel(kPanelStack)->hwnd));
  EXPECT_EQ(RectOf(Panel(kPanelPreview)), (Rect{2, 2, 516, 664}));
  EXPECT_EQ(manager_->nextSash, 2);
  toggle(kPanelStack);
  ExpectDefaultLayout();

  for (int id = kPanelPreview; id <= kPanelBrowser; ++id) toggle(id);
  EXPECT_EQ(manager_->nextSash, 0) << "no sash without panels";
  for (LVPanel* panel : editor_->panels) EXPECT_FALSE(IsWindowVisible(panel->hwnd)) << panel->title;
  // Shown again, in the same tree (the sizes are those the last layouts
  // left, as each column had the whole area for a while).
  for (int id = kPanelPreview; id <= kPanelBrowser; ++id) toggle(id);
  EXPECT_EQ(Shape(manager_->tree.root), kDefaultShape);
  EXPECT_EQ(manager_->nextSash, 3);
  ExpectAllPanelsShownInside();
}

TEST_F(DockingTest, ADragStartsOnlyBeyondEightPixelsFromAPressInTheTitleStrip) {
  LVPanel* browser = Panel(kPanelBrowser);
  Watchdog watchdog("drag start", 10);
  Mouse(browser, {60, 12}, WM_LBUTTONDOWN);
  Mouse(browser, {68, 12}, WM_MOUSEMOVE);  // 64 squared pixels
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(browser->dragArmed);
  Mouse(browser, {69, 12}, WM_MOUSEMOVE);  // 81
  EXPECT_EQ(GetCapture(), manager_->hwnd);
  EXPECT_EQ(manager_->draggedPanel, browser);
  for (LVPanel* panel : editor_->panels) EXPECT_FALSE(IsWindowVisible(panel->hwnd)) << "hidden behind the picture";
  // Released where nothing takes it: the layout stays.
  Mouse(manager_, {260, 180}, WM_MOUSEMOVE);  // the middle of the Preview
  EXPECT_EQ(manager_->drop.kind, DropTargetKind::kNone);
  Mouse(manager_, {260, 180}, WM_LBUTTONUP);
  EXPECT_EQ(GetCapture(), nullptr);
  ExpectDefaultLayout();
  for (LVPanel* panel : editor_->panels) EXPECT_TRUE(IsWindowVisible(panel->hwnd)) << panel->title;

  // A press below the title strip arms nothing.
  Mouse(browser, {60, 40}, WM_LBUTTONDOWN);
  EXPECT_FALSE(browser->dragArmed);
  Mouse(browser, {90, 40}, WM_LBUTTONUP);
}

struct DropCase {
  const char* what;
  int dragged;
  TWPoint to;  // in the manager
  const char* shape;
};

TEST_F(DockingTest, DropsOnAnEdgeAZoneAndTheDraggedPanelsSibling) {
  const DropCase cases[] = {
      {"Browser on the right edge", kPanelBrowser, {1000, 300}, "(((Preview/Stack)|Editor)|Browser)"},
      {"Preview on the Editor's top zone", kPanelPreview, {700, 30}, "(Stack|((Preview/Editor)/Browser))"},
      {"Stack on its sibling Preview's left zone", kPanelStack, {40, 200}, "((Stack|Preview)|(Editor/Browser))"},
      {"Editor on its sibling Browser's bottom zone", kPanelEditor, {700, 640}, "((Preview/Stack)|(Browser/Editor))"},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.what);
    editor_->ResetWindowLayout();
    DragPanel(Panel(c.dragged), c.to);
    EXPECT_EQ(Shape(manager_->tree.root), c.shape);
    ExpectAllPanelsShownInside();
    EXPECT_EQ(manager_->nextSash, 3);
  }
  // The first case's layout in detail: the Browser along the whole right edge.
  editor_->ResetWindowLayout();
  DragPanel(Panel(kPanelBrowser), {1000, 300});
  const Rect browser = RectOf(Panel(kPanelBrowser));
  EXPECT_EQ(browser.y, 2);
  EXPECT_EQ(browser.height, 664);
  EXPECT_EQ(browser.x + browser.width, 1008);
}

TEST_F(DockingTest, ResetWindowLayoutFromTheViewMenuAfterADrop) {
  DragPanel(Panel(kPanelPreview), {700, 30});
  ASSERT_NE(Shape(manager_->tree.root), kDefaultShape);
  Panel(kPanelEditor)->Show(false);
  editor_->SetPosition({30, 20});
  // View > "Reset Window Layout", chosen with the keyboard the menu reads.
  Watchdog watchdog("View menu", 10);
  LVMenuBar* menu = editor_->menuBar;
  const BarItem& view = menu->items[2];
  editor_test::ReadPendingEvents();
  {
    editor_test::MenuKeys walk(editor_->hwnd, {VK_DOWN, VK_RETURN});
    Mouse(menu, {view.position.x + 10, view.position.y + 10}, WM_LBUTTONDOWN);
    EXPECT_TRUE(walk.Finish()) << "the menu ended before it read its keys";
  }
  Mouse(menu, {view.position.x + 10, view.position.y + 10}, WM_LBUTTONUP);
  ExpectDefaultLayout();
  for (LVPanel* panel : editor_->panels) EXPECT_TRUE(IsWindowVisible(panel->hwnd)) << panel->title;
  EXPECT_EQ(editor_->GetPosition(), (TWPoint{30, 20})) << "the window's own geometry stays";
}

TEST_F(DockingTest, SashStopsAtTheStacksMinimumAndReleaseGivesItThatHeight) {
  LVSash* sash = manager_->sashes[0];
  ASSERT_NE(sash->node, nullptr);
  Watchdog watchdog("sash drag", 10);
  Mouse(sash, {258, 2}, WM_LBUTTONDOWN);
  EXPECT_TRUE(manager_->sashDragging);
  EXPECT_EQ(GetCapture(), sash->hwnd);
  Mouse(sash, {258, 202}, WM_MOUSEMOVE);
  EXPECT_EQ(manager_->sashPreviewPosition.y, 357 + 145) << "the preview line stops after 145 pixels";
  EXPECT_EQ(manager_->sashPreviewPosition.x, -2);
  Mouse(sash, {258, 202}, WM_LBUTTONUP);
  EXPECT_FALSE(manager_->sashDragging);
  EXPECT_EQ(GetCapture(), nullptr);
  // Released at 160 and 555, then laid out: the rectangles are 160 and 508
  // high, and the panels keep what they were given.
  EXPECT_EQ(Panel(kPanelStack)->GetMinSize().height, 156);
  EXPECT_EQ(Panel(kPanelPreview)->GetMinSize().height, 504);
  EXPECT_EQ(RectOf(Panel(kPanelPreview)).height, 504);
  EXPECT_EQ(RectOf(Panel(kPanelStack)), (Rect{2, 510, 516, 156}));
  EXPECT_EQ(RectOf(manager_->sashes[0]).y, 508 - 2);
  for (LVPanel* panel : editor_->panels) EXPECT_TRUE(IsWindowVisible(panel->hwnd)) << panel->title;
}

// The items of this thread's open popup menu, read from a thread timer
// inside the menu's loop, which it then dismisses.
struct MenuSeen {
  std::vector<std::wstring> items;  // separators as ""
  static void Read(void* context) {
    auto* seen = static_cast<MenuSeen*>(context);
    HWND menuWindow = editor_test::OwnMenuWindow();
    if (!menuWindow) return;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      wchar_t text[64] = L"";
      GetMenuStringW(menu, UINT(i), text, 64, MF_BYPOSITION);
      seen->items.push_back(text);
    }
    PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
  }
};

TEST_F(DockingTest, TheStackAndEditorPanelsMenuButtonsOpenTheirMenus) {
  struct Case {
    int panel;
    const wchar_t* firstItem;
  } cases[] = {{kPanelStack, L"Sort by Type"}, {kPanelEditor, L"Save Custom Object"}};
  for (const Case& c : cases) {
    LVPanel* panel = Panel(c.panel);
    SCOPED_TRACE(panel->title);
    ASSERT_NE(panel->menuButton, nullptr);
    // 28 x 28 in the title strip's top right corner, 2 pixels inside.
    const TWSize size = panel->GetClientSize();
    EXPECT_EQ(RectOf(panel->menuButton), (Rect{size.width - 2 - 28, 2, 28, 28}));
    MenuSeen seen;
    {
      Watchdog watchdog("a panel's menu", 10);
      ThreadTimer timer(60, &MenuSeen::Read, &seen);
      Mouse(panel->menuButton, {14, 14}, WM_LBUTTONDOWN);
      EXPECT_TRUE(timer.fired()) << "no menu opened";
      Mouse(panel->menuButton, {14, 14}, WM_LBUTTONUP);
    }
    ASSERT_FALSE(seen.items.empty());
    EXPECT_EQ(seen.items[0], c.firstItem);
    EXPECT_EQ(editor_test::OwnMenuWindow(), nullptr);
  }
  // The Preview and the Browser have no menu: their content starts right
  // under the strip.
  for (int id : {kPanelPreview, kPanelBrowser}) {
    EXPECT_EQ(Panel(id)->menuButton, nullptr);
    EXPECT_EQ(RectOf(Panel(id)->content).y, 31);
  }
  EXPECT_EQ(RectOf(Panel(kPanelStack)->content).y, 31) << "the button's row is as high as the strip";
}

TEST_F(DockingTest, LayoutAfterADropMatchesItsGoldenPicture) {
  DragPanel(Panel(kPanelBrowser), {500, 660});  // along the bottom edge
  ASSERT_EQ(Shape(manager_->tree.root), "(((Preview/Stack)|Editor)/Browser)");
  // The browser draws its thumbnails from a timer: all of them, for a
  // picture that does not depend on how many ticks have passed.
  editor_->browserWindow->RenderShownThumbnails();
  TWBitmap shot;
  RenderWindowBitmap(editor_.get(), shot);
  ASSERT_TRUE(shot);
  ExpectMatchesGolden(*shot, std::string(LV_SCREENSHOT_DIR) + "/editor_layout_after_drop.png",
                      std::string(LV_EDITOR_GOLDEN_DIR) + "/editor_layout_after_drop.png");
}

}  // namespace
