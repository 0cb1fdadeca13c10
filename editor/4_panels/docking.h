// The docking area of the editor window: a tree of splits whose leaves are
// the four titled panels (editor/1_core/dock_layout.h holds the tree and its
// arithmetic), the sashes between the halves of each split, and the drags
// that move a sash or carry a panel by its title strip to another place.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "editor/1_core/dock_layout.h"
#include "wintk/tw_object.h"

// Panel ids, in panel order.
enum EditorPanelId : int { kPanelPreview = 1, kPanelStack = 2, kPanelEditor = 3, kPanelBrowser = 4 };

class LVButton;
class LVPanelManager;

// A titled frame around one content panel. Its current size (what the
// layout gave it last and would like to keep) is the object's minSize;
// `minimumSize` is the least the layout gives it.
class LVPanel : public TWPanel, public DockLeaf {
 public:
  LVPanel(LVPanelManager* panelManager, int panelId, const std::string& panelTitle);

  // Puts `panelContent` into the frame below its 31-pixel title strip. With
  // `hasMenu` a menu button in the strip's top right corner reports its
  // clicks to `menuCallback` with the content as the owner.
  void SetContent(TWObject* panelContent, bool hasMenu, TWMouseHandler menuCallback);
  bool IsShown() const { return shown; }
  void OnPaint() override;
  // A press in the title strip arms a drag; moving more than 80 squared
  // pixels away starts it.
  void OnMouse(int code) override;

  bool LeafShown() override { return shown; }
  bool LeafRedrawSuspended() override { return redrawSuspendCount > 0; }
  DockSize LeafCurrentSize() override;
  void SetLeafCurrentSize(DockSize size) override;
  DockSize LeafMinimumSize() override { return {minimumSize.width, minimumSize.height}; }
  void PlaceLeaf(DockPoint origin, DockSize size) override;

  std::string title;
  TWObject* content = nullptr;
  LVPanelManager* manager;
  TWSize minimumSize;
  TWPoint pressPoint;
  bool dragArmed = false;
  TWMouseHandler menuCallback = nullptr;
  LVButton* menuButton = nullptr;  // a child; none without a menu
};

// A splitter between the two halves of a split.
class LVSash : public TWPanel {
 public:
  explicit LVSash(LVPanelManager* panelManager);
  void OnPaint() override;
  void OnCaptureChanged() override;
  void OnMouse(int code) override;

  LVPanelManager* manager;
  LayoutNode* node = nullptr;  // none while not in use
  TWPoint grabPoint;
  bool dragging = false;
};

class LVPanelManager : public TWPanel {
 public:
  static constexpr int kSashCount = 10;

  explicit LVPanelManager(TWObject* parent);
  ~LVPanelManager() override;

  // Lays the whole tree out in the client area and puts the sashes in use
  // over the gaps.
  void LayoutAll();
  // Deletes the subtree under `node` (none: the whole tree).
  void DeleteTree(LayoutNode* node);
  // A node over two children, entering their panels among the drop
  // candidates; the caller puts it in the tree.
  LayoutNode* MakeNode(LayoutChild a, LayoutChild b, int kind) { return tree.MakeNode(a, b, kind); }

  void OnPaint() override;
  void OnCaptureChanged() override;
  void OnMouse(int code) override;
  void OnSize() override;

  // Drags. While one runs the shown panels and sashes are hidden (their
  // redraw suspended) behind a picture of the area.
  void BeginSashDrag(LVSash* sash);
  void EndSashDrag();
  void BeginPanelDrag(LVPanel* panel);

  bool sashDragging = false;
  std::array<LVSash*, kSashCount> sashes{};
  int nextSash = 0;
  TWPoint sashPreviewPosition;
  TWSize sashPreviewSize;
  DockTree tree;
  TWBitmap snapshot;
  LVPanel* draggedPanel = nullptr;
  DropSpot drop;
  TWPoint dragCursor;
  std::vector<LVPanel*> panels;  // in panel order; children of the manager

 private:
  void HideChildrenForDrag();
  // Shows again every child hidden for a drag.
  void RestoreChildren();
  bool PanelDragging();
};

// The cursor position in `object`'s client coordinates.
TWPoint CursorIn(TWObject* object);
