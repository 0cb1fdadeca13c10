/*
 * Implements the docking area's windows: titled panels that arm a drag from their title strip,
 * sashes that move a split's divider, and the manager that lays out the tree and runs both kinds
 * of drag. The manager creates a fixed pool of sashes up front and, on each layout, hands them out
 * in order to the sash placements the tree reports. A drag begins by snapshotting the area and
 * hiding every shown child with its redraw suspended; the manager's OnPaint then draws the
 * snapshot plus a preview, and RestoreChildren shows again exactly the children whose suspend
 * count marks them as hidden. Panel drags hold capture on the manager, sash drags on the sash, and
 * losing capture ends either drag.
 */
#include "editor/4_panels/docking.h"

#include <algorithm>

#include "editor/2_controls/button_pictures.h"
#include "editor/2_controls/picture_button.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"
#include "wintk/sizer.h"
#include "wintk/utilities.h"

namespace {

// Presses with a y below 30 in a panel's client area arm a panel drag.
constexpr int kTitleStrip = 30;
// Squared distance a press in the title strip must travel to start a drag.
constexpr int kDragStartSquared = 80;
constexpr TWColor kAreaColor{10, 10, 10, 255};
constexpr TWColor kSashPreviewColor{70, 100, 170, 255};
constexpr TWColor kDraggedOutline{70, 100, 170, 128};
constexpr TWColor kEdgeZoneColor{170, 100, 70, 128};
constexpr TWColor kPanelZoneColor{70, 100, 170, 128};
constexpr int kArrowCursor = 0;

// Invalidates and paints at once instead of waiting for the message loop, so drag previews follow
// the cursor.
void RedrawNow(TWObject* object) { RedrawWindow(object->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

bool HoldsCapture(TWObject* object) { return GetCapture() == object->hwnd; }

}  // namespace

// Reads the cursor position at the time of the call rather than the position carried by the mouse
// message.
TWPoint CursorIn(TWObject* object) {
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(object->hwnd, &p);
  return {p.x, p.y};
}

// --- LVPanel

LVPanel::LVPanel(LVPanelManager* panelManager, int panelId, const std::string& panelTitle)
    : TWPanel(panelManager, {0, 0}, {100, 100}), title(panelTitle), manager(panelManager) {
  id = panelId;
}

void LVPanel::SetContent(TWObject* panelContent, bool hasMenu, TWMouseHandler callback) {
  content = panelContent;
  menuCallback = hasMenu ? callback : nullptr;
  // Each call drops any earlier menu button, so calling SetContent again never leaves a stale
  // button in the strip.
  delete menuButton;
  menuButton = nullptr;
  // The content sits below the 31-pixel title strip and 2 pixels inside the
  // other edges; the menu button, when there is one, in the strip's top
  // right corner.
  auto* column = new TWSizer(true);
  if (menuCallback) {
    menuButton = new LVButton(this, nullptr, {0, 0}, kMenuButtonPng, kMenuButtonPngBytes, kMenuButtonPressedPng,
                              kMenuButtonPressedPngBytes, kMenuButtonPng, kMenuButtonPngBytes);
    menuButton->mouseHandler = menuCallback;
    // The callback is handed the content as its owner, not this frame, so the content's static
    // handler can cast it back.
    menuButton->handlerOwner = content;
    menuButton->id = 0;
    auto* strip = new TWSizer(false);
    strip->AddGap(true);
    strip->AddObject(menuButton);
    column->AddSpacer(2);
    column->AddSizer(strip);
    column->AddSpacer(1);
  } else {
    column->AddSpacer(31);
  }
  column->AddObject(content, true);
  column->AddSpacer(2);
  auto* row = new TWSizer(false);
  row->AddSpacer(2);
  row->AddSizer(column, true);
  row->AddSpacer(2);
  SetSizer(row);
  sizer->Layout(GetClientSize());
}

DockSize LVPanel::LeafCurrentSize() {
  const TWSize size = GetMinSize();
  return {size.width, size.height};
}

void LVPanel::SetLeafCurrentSize(DockSize size) { SetMinSize({size.width, size.height}); }

void LVPanel::PlaceLeaf(DockPoint origin, DockSize size) {
  SetPosition({origin.x, origin.y});
  // Negative sizes from a cramped layout are clamped, e.g. a width of -3 becomes 0.
  SetClientSize({std::max(size.width, 0), std::max(size.height, 0)});
}

void LVPanel::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor({20, 20, 20, 255});
  painter.FillRect(0, 0, size.width, size.height);
  painter.SetOutlineColor({30, 31, 34, 255});
  painter.DrawRect(0, 0, size.width - 1, size.height - 1);
  painter.SetFont("Verdana", 11, kTWBold);
  painter.SetTextColor({223, 227, 231, 255});
  painter.DrawText(title, 20, 9, 0, 0, 0);
}

void LVPanel::OnMouse(int code) {
  // A double click counts as a press, so a quick second press on the title still arms a drag.
  if (code == kTWLeftDown || code == kTWLeftDoubleClick) {
    pressPoint = CursorIn(this);
    dragArmed = pressPoint.y < kTitleStrip;
  } else if ((code == kTWMouseMove || code == kTWMouseLeave) && dragArmed) {
    const TWPoint at = CursorIn(this);
    const int dx = at.x - pressPoint.x, dy = at.y - pressPoint.y;
    // The distance is compared squared: dx=8, dy=4 gives 80 and does not start a drag, dx=9, dy=0
    // gives 81 and does.
    if (dx * dx + dy * dy > kDragStartSquared) {
      dragArmed = false;
      manager->BeginPanelDrag(this);
    } else if (code == kTWMouseLeave) {
      // Leaving the frame before the threshold disarms, so re-entering later cannot start a drag
      // from the old press point.
      dragArmed = false;
    }
  } else if (code == kTWLeftUp) {
    dragArmed = false;
  }
}

// --- LVSash

LVSash::LVSash(LVPanelManager* panelManager) : TWPanel(panelManager, {0, 0}, {0, 0}), manager(panelManager) {
  // A sash stays disabled and hidden until LayoutAll gives it a node.
  EnableWindow(hwnd, FALSE);
  Show(false);
}

void LVSash::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor({15, 15, 15, 255});
  painter.FillRect(0, 0, size.width, size.height);
}

void LVSash::OnMouse(int code) {
  // Without a node the sash is unused, or it lost capture and waits for the next layout.
  if (!node) return;
  const bool heights = SplitsHeights(node->kind);
  switch (code) {
    case kTWMouseEnter:
      SetCursorKind(heights ? kTWCursorSizeNS : kTWCursorSizeWE);
      break;
    case kTWMouseLeave:
      // While dragging, the resize cursor stays even when the pointer leaves the thin sash.
      if (!dragging) SetCursorKind(kArrowCursor);
      break;
    case kTWLeftDown:
    case kTWLeftDoubleClick:
      dragging = true;
      grabPoint = CursorIn(this);
      manager->BeginSashDrag(this);
      // Taken once the panels and sashes are hidden, so hiding this sash
      // cannot take it away.
      SetCapture(hwnd);
      break;
    case kTWMouseMove: {
      // Moves after capture was lost are ignored, since OnCaptureChanged has already ended the
      // drag.
      if (!dragging || !HoldsCapture(this)) break;
      const TWPoint cursor = CursorIn(this);
      const int32_t offset = heights ? cursor.y - grabPoint.y : cursor.x - grabPoint.x;
      // The preview shows the clamped offset, while the release below passes the raw movement.
      const int32_t d = ClampSashOffset(node, offset);
      const TWPoint at = GetPosition();
      manager->sashPreviewPosition = heights ? TWPoint{at.x, at.y + d} : TWPoint{at.x + d, at.y};
      RedrawNow(manager);
      break;
    }
    case kTWLeftUp: {
      if (!dragging || !HoldsCapture(this)) break;
      // Cleared before LayoutAll releases capture, so the resulting OnCaptureChanged does not call
      // EndSashDrag a second time.
      dragging = false;
      manager->EndSashDrag();
      const TWPoint cursor = CursorIn(this);
      // The raw movement: the layout holds every panel at its minimum.
      ReleaseSash(node, {cursor.x - grabPoint.x, cursor.y - grabPoint.y});
      manager->LayoutAll();
      // LayoutAll may already have released capture while resetting every sash.
      if (HoldsCapture(this)) ReleaseCapture();
      break;
    }
    default:
      break;
  }
}

void LVSash::OnCaptureChanged() {
  // Capture lost mid-drag still shows the hidden panels again.
  if (dragging) manager->EndSashDrag();
  dragging = false;
  node = nullptr;  // the next layout gives it back
  SetCursorKind(kArrowCursor);
}

// --- LVPanelManager

LVPanelManager::LVPanelManager(TWObject* parent) : TWPanel(parent, {0, 0}, {10, 10}) {
  // All kSashCount sashes exist for the manager's whole life; layouts only reassign them.
  for (LVSash*& sash : sashes) sash = new LVSash(this);
}

LVPanelManager::~LVPanelManager() { DeleteTree(nullptr); }

void LVPanelManager::DeleteTree(LayoutNode* node) {
  if (!node) {
    tree.Clear();
    return;
  }
  // A subtree is deleted through a tree that holds it alone.
  DockTree subtree;
  subtree.root = {node, nullptr};
}

void LVPanelManager::OnSize() { LayoutAll(); }

void LVPanelManager::LayoutAll() {
  // Redraw is suspended so the reset and the reassignment below repaint once.
  SuspendRedraw();
  for (LVSash* sash : sashes) {
    // Every sash is reset first, so a sash with no placement in this layout ends hidden, disabled
    // and without a node.
    if (HoldsCapture(sash)) ReleaseCapture();
    EnableWindow(sash->hwnd, FALSE);
    sash->SetPosition({0, 0});
    sash->SetClientSize({0, 0});
    sash->node = nullptr;
    sash->Show(false);
  }
  nextSash = 0;
  std::vector<SashPlacement> placements;
  const TWSize area = GetClientSize();
  tree.LayoutArea({area.width, area.height}, &placements);
  for (const SashPlacement& p : placements) {
    if (nextSash >= kSashCount) break;  // four panels make three splits
    LVSash* sash = sashes[size_t(nextSash++)];
    sash->node = p.node;
    sash->SetPosition({p.position.x, p.position.y});
    sash->SetClientSize({p.size.width, p.size.height});
    sash->Show(true);
    EnableWindow(sash->hwnd, TRUE);
  }
  ResumeRedraw();
}

void LVPanelManager::HideChildrenForDrag() {
  // The snapshot is taken before anything is hidden, so it shows the panels as they were.
  CaptureBitmap(snapshot, GetClientSize());
  for (TWObject* child : children) {
    // Only shown children are hidden; their raised suspend count is what RestoreChildren and the
    // drop candidates look for.
    if (child->shown) {
      child->SuspendRedraw();
      child->Show(false);
    }
  }
}

void LVPanelManager::RestoreChildren() {
  for (TWObject* child : children) {
    if (child->redrawSuspendCount <= 0) continue;
    child->ResumeRedraw();
    child->Show(true);
  }
}

// Requires capture too, so a drag whose capture was taken away stops counting as running.
bool LVPanelManager::PanelDragging() { return draggedPanel && HoldsCapture(this); }

void LVPanelManager::BeginSashDrag(LVSash* sash) {
  HideChildrenForDrag();
  sashDragging = true;
  sashPreviewPosition = sash->GetPosition();
  sashPreviewSize = sash->GetClientSize();
  RedrawNow(this);
}

void LVPanelManager::EndSashDrag() {
  RestoreChildren();
  sashDragging = false;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void LVPanelManager::BeginPanelDrag(LVPanel* panel) {
  HideChildrenForDrag();
  // The previous drag's zone is cleared so it is not painted before the first move.
  drop = DropSpot{};
  draggedPanel = panel;
  // Capture on the manager makes moves and the release arrive here although the panels under the
  // cursor are hidden.
  SetCapture(hwnd);
  SetCursorKind(kTWCursorSizeAll);
  RedrawNow(this);
}

void LVPanelManager::OnMouse(int code) {
  if (!PanelDragging()) return;
  const TWPoint cursor = CursorIn(this);
  if (code == kTWMouseMove) {
    dragCursor = cursor;
    // Candidates: the panels shown when the drag began, but the dragged one.
    std::vector<DropCandidate> candidates;
    for (DockLeaf* leaf : tree.enteredLeaves) {
      auto* panel = static_cast<LVPanel*>(leaf);
      // A positive suspend count marks panels hidden at the drag's start; panels not shown then
      // are never drop targets.
      if (panel == draggedPanel || panel->redrawSuspendCount <= 0) continue;
      const TWPoint at = panel->GetPosition();
      const TWSize size = panel->GetClientSize();
      candidates.push_back({panel, {at.x, at.y, size.width, size.height}});
    }
    const TWSize area = GetClientSize();
    drop = FindDropSpot({cursor.x, cursor.y}, {area.width, area.height}, candidates);
    SetCursorKind(kTWCursorSizeAll);
    RedrawNow(this);
  } else if (code == kTWLeftUp) {
    // Copied before ReleaseCapture, because the capture change it causes runs OnCaptureChanged,
    // which clears draggedPanel and drop.
    LVPanel* dragged = draggedPanel;
    const DropSpot spot = drop;
    draggedPanel = nullptr;
    drop = DropSpot{};
    ReleaseCapture();
    RestoreChildren();
    // The area is laid out again only when the tree reports that the drop changed it.
    if (spot.kind != DropTargetKind::kNone && tree.Drop(dragged, spot)) LayoutAll();
    SetCursorKind(kArrowCursor);
    InvalidateRect(hwnd, nullptr, FALSE);
  }
}

void LVPanelManager::OnCaptureChanged() {
  draggedPanel = nullptr;
  drop = DropSpot{};
  RestoreChildren();
  InvalidateRect(hwnd, nullptr, FALSE);
  SetCursorKind(kArrowCursor);
}

void LVPanelManager::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor(kAreaColor);
  painter.FillRect(0, 0, size.width, size.height);
  if (sashDragging) {
    // A sash drag paints the snapshot and a solid bar at the clamped position, then returns before
    // the panel-drag drawing.
    painter.DrawImage(snapshot.get(), {0, 0}, {0, 0});
    painter.SetFillColor(kSashPreviewColor);
    painter.FillRect(sashPreviewPosition.x, sashPreviewPosition.y, sashPreviewSize.width, sashPreviewSize.height);
    return;
  }
  if (!PanelDragging()) return;
  painter.DrawImage(snapshot.get(), {0, 0}, {0, 0});
  const TWPoint at = draggedPanel->GetPosition();
  const TWSize dragged = draggedPanel->GetClientSize();
  Gdiplus::Pen outline(Gdiplus::Color(ColorWord(kDraggedOutline)), 2.0f);
  // The dragged panel's outline stays at its original place; only the drop zone follows the
  // cursor.
  painter.graphics->DrawRectangle(&outline, at.x, at.y, dragged.width - 1, dragged.height - 1);
  if (drop.kind == DropTargetKind::kNone) return;
  // Zones at the area's edge and zones over another panel get different colors.
  painter.SetFillColor(drop.kind == DropTargetKind::kAreaEdge ? kEdgeZoneColor : kPanelZoneColor);
  painter.FillRect(drop.zone.x, drop.zone.y, drop.zone.width, drop.zone.height);
}
