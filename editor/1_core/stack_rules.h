// The Stack panel's rules, free of any window: the two orderings of the
// stack, where a dragged row drops and where its insertion line goes, the
// auto-scroll zones, one tick of the rows' glide, the Hide and Solo
// toggles, the trigger marker, the panel's menus and how elements are
// appended from another flare or the element clipboard.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/flare_document.h"

// --- orderings

// Element type codes in sort order, ended by 0: the element names in
// alphabetical order, with the codes 13 and 10 (no element) in between.
extern const int32_t TypeSortOrder[15];

// Position of `type` in TypeSortOrder; -1 for a code not in it, which
// therefore comes before every listed type.
int TypeSortRank(int32_t type);

// The stack's element list sorted in place by type or by name (ASCII
// letters compared without case). Empty slots go to the end.
void SortByType(std::vector<std::unique_ptr<FlareElement>>* elements);
void SortByName(std::vector<std::unique_ptr<FlareElement>>* elements);

// --- rows: geometry, dragging and gliding

constexpr int32_t kStackRowHeight = 50;
// A press must move further than this before the row drags.
constexpr int32_t kDragThreshold = 10;
// Rows glide one pixel per this many milliseconds.
constexpr int32_t kGlideMsPerPixel = 3;

// The slot a row dropped at content y lands in: the row boundary nearest
// the pointer, held inside the content and at most `elementCount`.
int32_t DropSlot(int32_t y, int32_t contentHeight, int32_t elementCount);

// Where the element at `index` goes when dropped into `slot`: its new
// index, or -1 when the drop moves nothing (its own slot or the one right
// after it).
int32_t DropDestination(int32_t index, int32_t slot);

// Moves the element at `from` to `to` (both indices of the list as it is),
// shifting the ones between; false when either index is outside the list.
bool MoveElement(std::vector<std::unique_ptr<FlareElement>>* elements, int32_t from, int32_t to);

// Top of the 3-pixel insertion line for a pointer at content y: just above
// the row boundary nearest the pointer, never above the content's top.
int32_t InsertionLineTop(int32_t y, int32_t contentHeight);

// Which way a drag at viewport y `pointerY` scrolls a viewport `viewHeight`
// high: the top and bottom fifths scroll, the middle stops.
enum class AutoScroll { kUp, kNone, kDown };
AutoScroll AutoScrollZone(int32_t pointerY, int32_t viewHeight);

// The content point one auto-scroll tick brings into view (a 50-pixel item,
// so the view moves by 5 pixels), or -1 when the content is at that end.
// `offset` is how far the content is scrolled (minus its top).
int32_t AutoScrollTarget(bool up, int32_t offset, int32_t viewHeight, int32_t contentHeight);

// Pixels a glide tick moves at `nowMs`, the previous tick having been at
// `lastTickMs`.
int32_t GlideStepPixels(double nowMs, double lastTickMs);

// One row as the glide sees it: its top, its height, and whether it is an
// orphan (its element has gone; it stays out of the stacking).
struct GlideRow {
  int32_t y = 0;
  int32_t height = kStackRowHeight;
  bool orphan = false;
};

// One glide tick: every live row moves `step` pixels towards its slot (the
// sum of the live rows' heights above it), starting at most one row height
// away. Returns whether any row moved; `*totalHeight` is the height of all
// rows, orphans included.
bool GlideRows(std::vector<GlideRow>* rows, int32_t step, int32_t* totalHeight);

// A row of `width` pixels shows the Brightness slider and its icon, and
// the Scale slider and its icon, only when it is wide enough.
bool RowShowsBrightness(int32_t width);
bool RowShowsScale(int32_t width);

// --- element flags and markers

// Hide flips hidden and, when now hidden, clears solo; Solo flips solo and
// clears hidden. Neither ever leaves both set.
void ToggleHidden(FlareElement* element);
void ToggleSolo(FlareElement* element);

// The element's "Preview Trigger" is there and on (none: false).
bool PreviewTriggerOn(const FlareElement* element);

// The red marker of a row: the element's trigger is enabled, covers a
// region and changes something. Parameters the element lacks count as 0.
bool ShowsTriggerMarker(const FlareElement* element);

// --- menus

struct StackMenuItem {
  const char* label;
  int id;  // 0: a separator
  bool enabled;
};
enum StackMenuCommand : int {
  kStackSortByType = 1,
  kStackSortByName = 2,
  kStackClearAll = 3,
  kStackCopyObject = 4,
  kStackPasteObject = 5,
  kStackDuplicateObject = 6,
};
enum RowMenuCommand : int {
  kRowSaveCustomObject = 1,
  kRowCopySettings = 2,
  kRowDuplicateObject = 3,
};
std::vector<StackMenuItem> StackMenuItems(bool hasSelection, bool clipboardFull);
std::vector<StackMenuItem> RowMenuItems();

// --- document changes

// Appends a copy of `source` (flags, parameter list and name) as a new
// element of its type; null, and nothing added, for a type that makes no
// element (the global set's 100 among them) or a full stack.
FlareElement* AppendElementCopy(Flare* document, const FlareElement& source);

// Appends copies of every element of `source` in order; returns the first
// one added (null when none was).
FlareElement* AppendFlareElements(Flare* document, const Flare& source);

// Global parameters back to their defaults, with the blend mode Screen
// when `screenBlend` (the "default blend Screen" preference).
void ResetGlobalParams(Flare* document, bool screenBlend);

// The global "Blend Mode" value (0 Add, 1 Screen; 0 without one).
int32_t BlendModeOf(const Flare* document);
