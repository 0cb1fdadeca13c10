/*
 * Runs the layer stack's list. LVObjectStack is the viewport; inside it LVObjectPanel holds one
 * LVStackObject row per flare element, ordered in its child list as the document's elements are.
 * After a change, SyncRows matches rows to elements: it makes rows for new elements, reorders the
 * child list, and orphans the rows whose element is gone. The panel's glide timer then slides the
 * rows toward their slots and deletes the orphans once the rest are still. Pressing a row selects
 * its element and arms a drag. Moves past a threshold show an insertion line and may auto-scroll,
 * and the release drops the element at the slot under the pointer. Each row keeps sliders bound to
 * its element's brightness and scale parameters, and renders a thumbnail of that element alone.
 */
#include "editor/4_panels/stack_rows.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "editor/1_core/edit_history.h"
#include "editor/1_core/stack_rules.h"
#include "editor/2_controls/button_pictures.h"
#include "editor/2_controls/control_float.h"
#include "editor/2_controls/picture_button.h"
#include "editor/2_controls/scroll_bar.h"
#include "editor/2_controls/text_entry.h"
#include "editor/4_panels/flare_bitmap.h"
#include "editor/4_panels/panel_owner.h"
#include "editor/4_panels/parameter_panel.h"
#include "editor/4_panels/stack_window.h"
#include "engine/flare_document.h"
#include "wintk/dispatch.h"
#include "wintk/menu.h"
#include "wintk/painter.h"
#include "wintk/sizer.h"
#include "wintk/utilities.h"

namespace {

constexpr int kGlideTickMs = 30;
constexpr int kAutoScrollTickMs = 20;
constexpr int kThumbnailDelayMs = 250;
constexpr TWSize kThumbnailSize{81, 36};
constexpr TWColor kListColor{26, 26, 26, 255};
constexpr TWColor kRowColor{30, 31, 34, 255};
constexpr TWColor kSelectedRowColor{20, 100, 150, 255};
constexpr TWColor kInsertionLineColor{0, 153, 255, 255};

void RedrawNow(TWObject* object) {
  RedrawWindow(object->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

}  // namespace

// An item with id 0 becomes a separator. The result is whatever Track returns for the chosen item.
int TrackStackMenu(TWObject* owner, const std::vector<StackMenuItem>& items, TWPoint at) {
  TWMenu menu(owner);
  for (const StackMenuItem& item : items) {
    if (item.id == 0)
      menu.AddSeparator();
    else
      menu.AddItem(item.id, item.label, false, item.enabled);
  }
  return menu.Track(at);
}

// --- LVObjectPanel: the scrolled rows and their glide

LVObjectPanel::LVObjectPanel(TWObject* viewport) : TWPanel(viewport, {0, 0}, {10, 10}) {
  SetBackgroundColor(kListColor);
}

LVObjectPanel::~LVObjectPanel() {
  glideTimer.Stop();
}

// Keeps only the row children, in child-list order, leaving out other children such as the
// insertion line.
std::vector<LVStackObject*> LVObjectPanel::Rows() {
  std::vector<LVStackObject*> rows;
  for (TWObject* child : children)
    if (auto* row = dynamic_cast<LVStackObject*>(child)) rows.push_back(row);
  return rows;
}

void LVObjectPanel::OnTimer(int) {
  GlideTick(WallClockMs());
}

void LVObjectPanel::GlideTick(double nowMs) {
  // A lastTick of 0 marks the first tick of a glide, which measures its step from itself.
  if (lastTick == 0) lastTick = nowMs;
  const int32_t step = GlideStepPixels(nowMs, lastTick);
  const std::vector<LVStackObject*> rows = Rows();
  std::vector<GlideRow> glide;
  // One snapshot per row, in child order, is what GlideRows moves and what it totals into the new
  // height.
  for (LVStackObject* row : rows) glide.push_back({row->GetPosition().y, row->GetClientSize().height, row->IsOrphan()});
  int32_t total = 0;
  bool moved = GlideRows(&glide, step, &total);
  for (size_t i = 0; i < rows.size(); ++i) {
    const TWPoint at = rows[i]->GetPosition();
    // Orphaned rows are never moved; they only wait to be deleted.
    if (!glide[i].orphan && glide[i].y != at.y) rows[i]->SetPosition({at.x, glide[i].y});
  }
  // Orphans go once every other row has come to rest; one more tick follows.
  if (!moved) {
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      if (!(*it)->IsOrphan()) continue;
      delete *it;
      moved = true;
    }
  }
  const TWSize size = GetClientSize();
  // The content's height follows the total that GlideRows computed.
  if (size.height != total) {
    SetClientSize({size.width, total});
    // A shorter list may leave the view scrolled past its end.
    if (auto* stack = dynamic_cast<LVObjectStack*>(parent); stack && stack->scrollBar) stack->scrollBar->ScrollBy(0);
  }
  RedrawNow(this);
  // While anything moved, the time is kept so the next step measures the real gap. Once everything
  // is still, the timer stops and lastTick returns to 0 for the next glide.
  if (moved) {
    lastTick = nowMs;
  } else {
    glideTimer.Stop();
    lastTick = 0;
  }
}

void LVObjectPanel::OnSize() {
  const int width = GetClientSize().width;
  // Every row takes the content's width, and its sliders appear or hide by the width rules.
  for (LVStackObject* row : Rows()) {
    row->ShowSlidersFor(width);
    row->SetClientSize({width, kStackRowHeight});
  }
}

// --- LVObjectStack: the viewport, syncing, dragging

LVObjectStack::LVObjectStack(TWObject* parent, LVPanelOwner* editorWindow, LVPreviewWindow* preview,
                             LVStackWindow* stackPanel, Flare* document)
    : TWPanel(parent, {0, 0}, {450, 200}),
      editor(editorWindow),
      previewWindow(preview),
      stackWindow(stackPanel),
      flare(document) {
  SetBackgroundColor(kListColor);
}

LVObjectStack::~LVObjectStack() {
  autoScrollTimer.Stop();
}

// Searches by element address in a linear pass. Orphans hold a null element, so they never match.
LVStackObject* LVObjectStack::RowOf(const FlareElement* element) {
  if (!content || !element) return nullptr;
  for (LVStackObject* row : content->Rows())
    if (row->element == element) return row;
  return nullptr;
}

void LVObjectStack::SyncRows(bool fullRebuild) {
  if (!content) return;
  const int width = content->GetClientSize().width;
  std::vector<LVStackObject*> before = content->Rows();
  if (fullRebuild) {
    // Every row goes, the dragged one too (an undo during a drag).
    EndDrag();
    for (LVStackObject* row : before) delete row;
    before.clear();
    content->SetClientSize({width, 0});
  } else {
    // Redraw is suspended for every row; only the rows that are kept resume it below.
    for (LVStackObject* row : before) row->SuspendRedraw();
    // The glide timer slides the kept rows from their old places to their new slots.
    content->glideTimer.Start(kGlideTickMs, false);
  }
  std::vector<LVStackObject*> kept;
  // Walks the elements from last to first, skipping null ones.
  for (size_t i = flare->elements.size(); i-- > 0;) {
    FlareElement* element = flare->elements[i].get();
    if (!element) continue;
    LVStackObject* row = RowOf(element);
    if (row) {
      row->ResumeRedraw();
      row->FollowElement();
      kept.push_back(row);
    } else {
      row = new LVStackObject(content, editor, previewWindow, stackWindow, element);
      // A new row is placed straight at its slot, i rows down, so it does not glide in, and the
      // content grows by one row.
      row->SetPosition({0, kStackRowHeight * int(i)});
      row->SetClientSize({width, kStackRowHeight});
      row->ShowSlidersFor(width);
      const TWSize size = content->GetClientSize();
      content->SetClientSize({size.width, size.height + kStackRowHeight});
    }
    // Each row goes to the front of the child list. Because the loop runs backwards, elements [A,
    // B, C] end up ordered A, B, C, followed by the rows that were not kept.
    auto& order = content->children;
    order.erase(std::find(order.begin(), order.end(), row));
    order.insert(order.begin(), row);
  }
  // Rows whose element has gone keep their suspension, and are bound to
  // nothing: a new element that happens to get a freed element's address
  // must not take over a row whose sliders point into freed memory.
  for (LVStackObject* row : before)
    if (std::find(kept.begin(), kept.end(), row) == kept.end()) row->Orphan();
  // After a full rebuild no immediate redraw is forced here.
  if (!fullRebuild) RedrawNow(content);
}

void LVObjectStack::DragOver(int y) {
  // The content panel's y is negative when scrolled, so adding it turns a content y into a
  // viewport y. Scrolled 100 pixels, content y 350 becomes 250.
  const int p = y + content->GetPosition().y;
  const int h = GetClientSize().height;
  switch (AutoScrollZone(p, h)) {
    case AutoScroll::kUp:
      autoScrollUp = true;
      autoScrollTimer.Start(kAutoScrollTickMs, false);
      break;
    case AutoScroll::kNone:
      autoScrollTimer.Stop();
      break;
    case AutoScroll::kDown:
      autoScrollUp = false;
      autoScrollTimer.Start(kAutoScrollTickMs, false);
      break;
  }
  const TWSize contentSize = content->GetClientSize();
  // The insertion line is made on the first drag move, 3 pixels tall and content-wide. It starts
  // at y -10, out of view, until it is placed.
  if (!insertionLine) {
    insertionLine = new TWPanel(content, {0, -10}, {contentSize.width, 3});
    insertionLine->SetBackgroundColor(kInsertionLineColor);
  }
  // InsertionLineTop places the line from the pointer's content y and the content's height.
  insertionLine->SetPosition({0, InsertionLineTop(y, contentSize.height)});
  RedrawNow(insertionLine);
}

void LVObjectStack::OnTimer(int) {
  // The offset is how far the view is scrolled down. A negative target means nothing to scroll to.
  const int offset = -content->GetPosition().y;
  const int target = AutoScrollTarget(autoScrollUp, offset, GetClientSize().height, content->GetClientSize().height);
  if (target >= 0 && scrollBar) scrollBar->ScrollTo(target, true);
  RedrawNow(content);
}

void LVObjectStack::EndDrag() {
  // Auto-scroll stops on every call, even when no insertion line exists.
  autoScrollTimer.Stop();
  if (!insertionLine) return;
  delete insertionLine;
  insertionLine = nullptr;
  RedrawNow(content);
}

void LVObjectStack::Drop(FlareElement* element, int y) {
  EndDrag();
  const int32_t count = int32_t(flare->elements.size());
  const int32_t slot = DropSlot(y, content->GetClientSize().height, count);
  // The destination comes from the element's current index and the slot under the pointer. A
  // negative result moves nothing and notifies no change.
  const int32_t to = DropDestination(StackPosition(flare, element), slot);
  if (to < 0) return;
  MoveElement(&flare->elements, StackPosition(flare, element), to);
  editor->NotifyChanged(true, true);
}

void LVObjectStack::OnSize() {
  // The content takes the viewport's width and keeps its own height, which the glide sets.
  if (content) content->SetClientSize({GetClientSize().width, content->GetClientSize().height});
}

// --- LVStackObject: one row

LVStackObject::LVStackObject(TWObject* contentPanel, LVPanelOwner* editorWindow, LVPreviewWindow* preview,
                             LVStackWindow* stackPanel, FlareElement* shown)
    : TWPanel(contentPanel, {0, 0}, {445, kStackRowHeight}),
      element(shown),
      editor(editorWindow),
      previewWindow(preview),
      stackWindow(stackPanel) {
  // The name field is bound to the element's name and sits right of the thumbnail.
  nameLabel = new LVText(this, this, editor, {103, 5}, element->name, 160);

  const auto button = [this](int buttonId, const unsigned char* normal, size_t normalBytes, const unsigned char* on,
                             size_t onBytes, const unsigned char* hover, size_t hoverBytes) {
    auto* b = new LVButton(this, this, {0, 0}, normal, normalBytes, on, onBytes, hover, hoverBytes);
    // The id lets OnButton tell the three buttons apart through lastSenderId.
    b->id = buttonId;
    b->mouseHandler = &LVStackObject::OnButton;
    b->handlerOwner = this;
    return b;
  };
  hideButton =
      button(kRowHide, kHidePng, kHidePngBytes, kHideOnPng, kHideOnPngBytes, kHideHoverPng, kHideHoverPngBytes);
  soloButton =
      button(kRowSolo, kSoloPng, kSoloPngBytes, kSoloOnPng, kSoloOnPngBytes, kSoloHoverPng, kSoloHoverPngBytes);
  deleteButton = button(kRowDelete, kDeletePng, kDeletePngBytes, kDeletePressedPng, kDeletePressedPngBytes,
                        kDeleteHoverPng, kDeleteHoverPngBytes);
  // The flag buttons and sliders are bound before the layout runs.
  FollowElement();

  // The thumbnail starts as a blank 81 x 36 bitmap until the first render.
  CreateSolidBitmap(thumbnail, kThumbnailSize.width, kThumbnailSize.height);
  LoadBitmapFromMemory(brightnessIcon, kBrightnessIconPng, kBrightnessIconPngBytes);
  LoadBitmapFromMemory(scaleIcon, kScaleIconPng, kScaleIconPngBytes);

  // The buttons sit 6 pixels above the bottom edge and 10 from the right.
  auto* buttons = new TWSizer(false);
  buttons->AddGap(true);
  buttons->AddObject(hideButton);
  buttons->AddSpacer(10);
  buttons->AddObject(soloButton);
  buttons->AddSpacer(10);
  buttons->AddObject(deleteButton);
  buttons->AddSpacer(10);
  auto* column = new TWSizer(true);
  column->AddGap(true);
  column->AddSizer(buttons);
  column->AddSpacer(6);
  SetSizer(column);
  sizer->Layout(GetClientSize());

  // The first thumbnail renders 250 ms after the row is made, not in the constructor.
  thumbnailTimer.Start(kThumbnailDelayMs, true);
}

LVStackObject::~LVStackObject() {
  thumbnailTimer.Stop();
  // The list may be going too: letting go of the mouse here ends no drag.
  dragArmed = false;
  if (GetCapture() == hwnd) ReleaseCapture();
}

void LVStackObject::FollowElement() {
  if (!element) return;
  ShowFlagButtons();
  // The name is not refitted while being edited, so typing is left undisturbed.
  if (nameLabel && !nameLabel->IsEditing()) nameLabel->FitToText();
  const auto bind = [this](LVControlFloat*& slider, int32_t id, TWPoint at) {
    FlareParam* p = FindParam(element, id);
    // When the parameter is missing or not a float, the slider is deleted and its pointer cleared.
    if (!p || p->kind != kParamFloat) {
      delete slider;
      slider = nullptr;
      return;
    }
    if (!slider) {
      // One decimal whatever the parameter's own unit; not a Tab stop.
      slider = new LVControlFloat(this, editor, this, false, at, &p->value.f, p->def.f.minValue, p->def.f.maxValue,
                                  kUnitOneDecimal, &p->disabledMask, 0xFF);
      return;
    }
    // An existing slider is pointed at the current parameter's value, range and mask, so it never
    // keeps pointing at a previous parameter's value.
    slider->value = &p->value.f;
    slider->minValue = p->def.f.minValue;
    slider->maxValue = p->def.f.maxValue;
    slider->disabledMask = &p->disabledMask;
  };
  bind(brightnessSlider, pid::kBrightness, {122, 23});
  bind(scaleSlider, pid::kScale, {193, 23});
}

void LVStackObject::ShowSlidersFor(int width) {
  if (brightnessSlider) brightnessSlider->Show(RowShowsBrightness(width));
  if (scaleSlider) scaleSlider->Show(RowShowsScale(width));
}

void LVStackObject::ShowFlagButtons() {
  if (!element) return;
  // The toggle buttons show the element's hidden and solo flags as their selected state.
  hideButton->selected = element->hidden ? 1 : 0;
  soloButton->selected = element->solo ? 1 : 0;
  InvalidateRect(hideButton->hwnd, nullptr, FALSE);
  InvalidateRect(soloButton->hwnd, nullptr, FALSE);
}

void LVStackObject::Orphan() {
  // The order matters. The capture is released and any drag ended, the element is dropped, then
  // every child holding a pointer into the element is deleted. The row is then hidden until
  // GlideTick deletes it.
  if (GetCapture() == hwnd) ReleaseCapture();
  // Its element went while the row was pressed or dragged (Delete): the
  // drag ends with it.
  if (dragArmed && stackWindow && stackWindow->rowList) stackWindow->rowList->EndDrag();
  dragArmed = false;
  element = nullptr;
  thumbnailTimer.Stop();
  // Nothing of the row may reach the element's memory any more.
  delete nameLabel;
  nameLabel = nullptr;
  delete brightnessSlider;
  brightnessSlider = nullptr;
  delete scaleSlider;
  scaleSlider = nullptr;
  Show(false);
}

void LVStackObject::RenderThumbnail() {
  // No render is made without an element, while the row is hidden, or while its redraw is
  // suspended.
  if (!element || !shown || redrawSuspendCount > 0) return;
  // The element alone, in a flare of its own with default globals. The
  // flare holds a copy: it owns what it holds, and the document's element
  // must not be freed with it. Without memory for the copy the row keeps
  // the picture it has; the next change draws it again.
  Flare alone;
  try {
    alone.elements.push_back(std::make_unique<FlareElement>(*element));
  } catch (const std::bad_alloc&) {
    return;
  }
  // The render goes through the preview window's buffer into this row's thumbnail.
  RenderFlareBitmap(previewWindow, &thumbnail, &alone, true);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void LVStackObject::OnTimer(int) {
  RenderThumbnail();
}

void LVStackObject::DeleteElement() {
  FlareElement* gone = element;
  if (!gone) return;
  Flare* document = stackWindow->flare;
  // The position is read before Orphan clears the element. An element no longer in the document
  // leaves only the row orphaned.
  const int at = StackPosition(document, gone);
  Orphan();
  if (at < 0) return;
  // Out of the list first, freed last: the selection moves while the
  // element (whose "Preview Trigger" Select reads) still exists.
  std::unique_ptr<FlareElement> owned = std::move(document->elements[size_t(at)]);
  document->elements.erase(document->elements.begin() + at);
  // The selection moves to the element just above, or to none when the first element goes.
  // Deleting index 2, for example, selects the one now at index 1.
  if (stackWindow->selectedElement == gone)
    stackWindow->Select(at > 0 ? document->elements[size_t(at) - 1].get() : nullptr, false, false);
  owned.reset();
  editor->NotifyChanged(true, true);
}

void LVStackObject::PressButton(int buttonId) {
  if (!element) return;
  switch (buttonId) {
    case kRowHide:
    case kRowSolo:
      // Hide and Solo toggle the element's flag, refresh both buttons and record an undoable
      // change.
      buttonId == kRowHide ? ToggleHidden(element) : ToggleSolo(element);
      ShowFlagButtons();
      editor->NotifyChanged(true, true);
      return;
    case kRowDelete:
      DeleteElement();
      return;
    default:
      return;
  }
}

void LVStackObject::OnButton(TWObject* owner, int code) {
  // A double-click is a second press: Hide clicked twice quickly toggles twice.
  if (code != kTWLeftDown && code != kTWLeftDoubleClick) return;
  // lastSenderId carries the id given to the button in the constructor.
  static_cast<LVStackObject*>(owner)->PressButton(owner->lastSenderId);
}

void LVStackObject::RunMenuCommand(int command) {
  if (!element) return;
  switch (command) {
    case kRowSaveCustomObject:
      editor->editorWindow->SaveCustomObject(element);
      return;
    case kRowCopySettings:
      // The clipboard keeps a copy of the element's settings and is marked full for pasting.
      AssignElement(&editor->elementClipboard, element);
      editor->elementClipboardFull = true;
      return;
    case kRowDuplicateObject:
      // DuplicateElement takes no element, so this row's element is selected first.
      stackWindow->Select(element, false, false);
      editor->DuplicateElement();
      return;
    default:
      return;
  }
}

// Gives the pointer in the row's coordinates, which still works when a capture holds it outside
// the row.
TWPoint LVStackObject::PointerInRow() {
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(hwnd, &p);
  return {p.x, p.y};
}

// The row's top within the content panel; adding it to a row y gives a content y.
int LVStackObject::TopInContent() {
  return GetPosition().y;
}

void LVStackObject::OnMouse(int code) {
  if (!element) return;
  LVObjectStack* list = stackWindow->rowList;
  switch (code) {
    case kTWLeftDown:
    case kTWLeftDoubleClick:
      // A press selects the element, arms the drag, remembers where it was pressed and captures
      // the mouse, so the moves and the release come here even outside the row.
      stackWindow->Select(element, false, false);
      selected = true;
      dragArmed = true;
      pressPoint = PointerInRow();
      SetCapture(hwnd);
      return;
    case kTWMouseMove: {
      if (!dragArmed) return;
      const TWPoint p = PointerInRow();
      // Vertical moves within kDragThreshold of the press neither start a drag nor show a line.
      if (std::abs(p.y - pressPoint.y) <= kDragThreshold) return;
      pressPoint.y = -10000;  // dragging: every later move passes
      // DragOver takes the pointer in content coordinates.
      list->DragOver(p.y + TopInContent());
      return;
    }
    case kTWLeftUp: {
      // A press whose capture was taken away has ended already: its
      // release drops nothing.
      if (!dragArmed) return;
      const TWPoint p = PointerInRow();
      dragArmed = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      // The cursor goes back to the normal kind before the drop.
      SetCursorKind(0);
      // A click without a drag drops the element where it is.
      list->Drop(element, p.y + TopInContent());
      return;
    }
    case kTWRightUp:
      // The row's menu opens at the pointer, and the chosen id is run as a command.
      RunMenuCommand(TrackStackMenu(this, RowMenuItems(), PointerInRow()));
      return;
    default:
      return;
  }
}

void LVStackObject::OnCaptureChanged() {
  // Another window took the mouse (Alt+Tab, a window of the host) while
  // the row was pressed or dragged: the drag ends without a drop, its
  // insertion line and auto-scroll with it. Our own release clears
  // dragArmed first, so it never comes here.
  if (!dragArmed) return;
  dragArmed = false;
  SetCursorKind(0);
  if (stackWindow && stackWindow->rowList) stackWindow->rowList->EndDrag();
}

void LVStackObject::PaintChildBackground(TWPainter& childPainter, TWPoint, TWSize childSize) {
  // Children such as the buttons paint the row's colour, so they follow the selection.
  childPainter.SetFillColor(selected ? kSelectedRowColor : kRowColor);
  childPainter.FillRect(0, 0, childSize.width, childSize.height);
}

void LVStackObject::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  const int w = size.width;
  const int h = size.height;
  painter.SetFillColor(selected ? kSelectedRowColor : kRowColor);
  painter.FillRect(0, 0, w, h - 1);
  painter.SetOutlineColor({20, 20, 20, 255});
  painter.DrawLine(0, h - 1, w + 1, h - 1);
  // The icons show only where the width rules show their sliders.
  if (RowShowsBrightness(w) && brightnessIcon) painter.DrawImage(brightnessIcon.get(), {105, 25}, {0, 0});
  if (RowShowsScale(w) && scaleIcon) painter.DrawImage(scaleIcon.get(), {175, 24}, {0, 0});
  painter.SetOutlineColor({128, 128, 128, 255});
  painter.DrawLine(10, 5, 90, 5);
  if (thumbnail) painter.DrawImage(thumbnail.get(), {10, 6}, {0, 0});
  // Elements that need the trigger marker get a red strip 7 pixels wide along the right edge.
  if (element && ShowsTriggerMarker(element)) {
    painter.SetOutlineColor({190, 110, 110, 255});
    painter.DrawLine(w - 7, 0, w, 0);
    painter.SetFillColor({150, 75, 75, 255});
    painter.FillRect(w - 7, 1, 7, 48);
  }
}
