// The Stack panel's list of elements: the viewport LVObjectStack, the
// scrolled LVObjectPanel holding the rows, and the row LVStackObject with
// its thumbnail, name, two quick sliders, Hide, Solo and delete buttons and
// its menu.
//
// The list never rebuilds itself: after every change the stack panel calls
// SyncRows, which keeps the rows of surviving elements, makes rows for new
// ones and orphans the rows of vanished ones (hidden, bound to nothing)
// until the glide has brought every other row to rest and deletes them.
// Rows can be dragged to reorder the stack. The arithmetic is in
// stack_rules.h.
#pragma once

#include <vector>

#include "editor/1_core/stack_rules.h"
#include "editor/2_controls/control_base.h"
#include "wintk/bitmap.h"
#include "wintk/timer.h"
#include "wintk/tw_object.h"

class LVPanelOwner;
class LVButton;
class LVControlFloat;
class LVPreviewWindow;
class LVScrollBar;
class LVStackObject;
class LVStackWindow;
class LVText;
struct Flare;
struct FlareElement;

// The scrolled content: the rows in stack order, then the orphans (and,
// during a drag, the insertion line).
class LVObjectPanel : public TWPanel {
 public:
  explicit LVObjectPanel(TWObject* viewport);
  ~LVObjectPanel() override;

  std::vector<LVStackObject*> Rows();
  // One glide tick at `nowMs` (the timer passes the wall clock).
  void GlideTick(double nowMs);

  void OnTimer(int timerId) override;
  void OnSize() override;

  TWTimer glideTimer{this, 0};
  double lastTick = 0;
};

class LVObjectStack : public TWPanel {
 public:
  LVObjectStack(TWObject* parent, LVPanelOwner* editorWindow, LVPreviewWindow* preview, LVStackWindow* stackPanel,
                Flare* document);
  ~LVObjectStack() override;

  // Brings the rows in line with the document: with `fullRebuild` every row
  // goes first; otherwise surviving rows are kept and glide to their slots.
  void SyncRows(bool fullRebuild);
  // A row is being dragged with the pointer at content y.
  void DragOver(int y);
  // A row is released at content y: its element moves to the nearest slot.
  void Drop(FlareElement* element, int y);
  // A drag ends without a drop (its row went): the insertion line goes and
  // the auto-scroll stops.
  void EndDrag();
  // The live row showing `element`, or null.
  LVStackObject* RowOf(const FlareElement* element);

  void OnSize() override;
  void OnTimer(int timerId) override;  // auto-scroll

  LVPanelOwner* editor;
  LVPreviewWindow* previewWindow;
  LVStackWindow* stackWindow;
  Flare* flare;
  LVObjectPanel* content = nullptr;
  LVScrollBar* scrollBar = nullptr;
  TWPanel* insertionLine = nullptr;
  TWTimer autoScrollTimer{this, 0};
  bool autoScrollUp = false;
};

// Shows a menu of the stack's items at a client point of `owner` and
// returns the chosen id (0: none).
int TrackStackMenu(TWObject* owner, const std::vector<StackMenuItem>& items, TWPoint at);

// Ids of a row's buttons.
enum StackRowButton : int { kRowHide = 1, kRowSolo = 2, kRowDelete = 3 };

class LVStackObject : public TWPanel, public LVParent {
 public:
  LVStackObject(TWObject* contentPanel, LVPanelOwner* editorWindow, LVPreviewWindow* preview,
                LVStackWindow* stackPanel, FlareElement* shown);
  ~LVStackObject() override;

  // The element rendered alone into the thumbnail (live, shown rows only).
  void RenderThumbnail();
  // Removes the row's element from the document: the row stays behind,
  // hidden and bound to nothing, until the glide deletes it.
  void DeleteElement();
  // Leaves the row bound to nothing, hidden, until the glide deletes it.
  void Orphan();
  bool IsOrphan() const { return element == nullptr; }
  // The sliders, the Hide and Solo buttons and the name's width follow the
  // element as it is now (a pasted parameter list may have moved).
  void FollowElement();
  // Sliders and icons for a row `width` pixels wide.
  void ShowSlidersFor(int width);
  // A command of the row's menu.
  void RunMenuCommand(int command);
  // Hide (1), Solo (2) or delete (3), as a press on that button.
  void PressButton(int buttonId);

  // The mouse handler of the three buttons.
  static void OnButton(TWObject* owner, int code);
  void OnPaint() override;
  void OnMouse(int code) override;
  void OnCaptureChanged() override;
  void OnTimer(int timerId) override;
  void PaintChildBackground(TWPainter& childPainter, TWPoint childPosition, TWSize childSize) override;

  FlareElement* element;
  LVPanelOwner* editor;
  LVPreviewWindow* previewWindow;
  LVStackWindow* stackWindow;
  LVButton* hideButton = nullptr;
  LVButton* soloButton = nullptr;
  LVButton* deleteButton = nullptr;
  LVControlFloat* brightnessSlider = nullptr;
  LVControlFloat* scaleSlider = nullptr;
  LVText* nameLabel = nullptr;
  TWBitmap brightnessIcon;
  TWBitmap scaleIcon;
  TWBitmap thumbnail;
  TWPoint pressPoint;
  bool selected = false;
  bool dragArmed = false;
  TWTimer thumbnailTimer{this, 0};

 private:
  TWPoint PointerInRow();
  int TopInContent();
  void ShowFlagButtons();
};
