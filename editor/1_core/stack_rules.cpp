/*
 * Rules of the element stack apart from drawing. They cover sorting and reordering the document's
 * element list, placing a dragged row and its insertion line, auto-scrolling near the view's
 * edges, gliding rows to their slots, toggling visibility, the context menus, and copying elements
 * into a document. Sorting works on the owning vector of unique_ptrs, with empty slots moved to
 * its end. A drop is resolved in three steps: DropSlot gives a gap between rows, DropDestination
 * turns that gap into an index, and MoveElement performs the move.
 */
#include "editor/1_core/stack_rules.h"

#include <algorithm>
#include <cstdlib>

#include "engine/element_factory.h"
#include "engine/render/element_params.h"

// A type's rank is its position here; the final 0 ends TypeSortRank's search.
const int32_t TypeSortOrder[15] = {12, 8, 1, 7, 15, 13, 14, 4, 6, 5, 9, 11, 10, 2, 0};

int TypeSortRank(int32_t type) {
  // Unlisted types, 0 included, rank -1 and so sort before every listed type.
  for (int i = 0; TypeSortOrder[i] != 0; ++i)
    if (TypeSortOrder[i] == type) return i;
  return -1;
}

namespace {

using ElementList = std::vector<std::unique_ptr<FlareElement>>;

// Orders the live elements by `before` and keeps empty slots at the end, so
// the comparison never sees a null.
template <typename Before>
void SortElements(ElementList* elements, Before before) {
  // Both steps are stable, so equal elements and empty slots keep their relative order.
  const auto firstEmpty = std::stable_partition(elements->begin(), elements->end(),
                                                [](const std::unique_ptr<FlareElement>& e) { return e != nullptr; });
  std::stable_sort(
      elements->begin(), firstEmpty,
      [&](const std::unique_ptr<FlareElement>& a, const std::unique_ptr<FlareElement>& b) { return before(*a, *b); });
}

int FoldAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Byte by byte with ASCII capitals folded, within the 64-byte name buffers
// (a name without its NUL ends at the buffer's end).
int CompareNamesNoCase(const char* a, const char* b) {
  // Example: "Glow" against "glow2" agrees up to the first name's NUL, then 0 against '2' gives a
  // negative result.
  for (size_t i = 0; i < kNameBytes; ++i) {
    const int ca = FoldAscii(static_cast<unsigned char>(a[i]));
    const int cb = FoldAscii(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
    if (ca == 0) return 0;
  }
  return 0;
}

}  // namespace

void SortByType(ElementList* elements) {
  SortElements(elements, [](const FlareElement& a, const FlareElement& b) {
    // Elements of the same type never come before each other, so the stable sort keeps their
    // current order.
    return a.type != b.type && TypeSortRank(a.type) < TypeSortRank(b.type);
  });
}

void SortByName(ElementList* elements) {
  SortElements(elements,
               [](const FlareElement& a, const FlareElement& b) { return CompareNamesNoCase(a.name, b.name) < 0; });
}

int32_t DropSlot(int32_t y, int32_t contentHeight, int32_t elementCount) {
  // Rounds to the nearest row boundary, so the upper half of a row drops above it; the result
  // stays within 0..elementCount.
  const int32_t held = std::min(std::max(y, 0), std::max(contentHeight, 0));
  return std::min((held + kStackRowHeight / 2) / kStackRowHeight, std::max(elementCount, 0));
}

int32_t DropDestination(int32_t index, int32_t slot) {
  // The slots directly above and below the dragged element leave it in place (-1). Moving down
  // removes the element first, so the index is one less: index 2 to slot 5 gives 4.
  if (index < 0 || slot == index || slot == index + 1) return -1;
  return index < slot ? slot - 1 : slot;
}

bool MoveElement(ElementList* elements, int32_t from, int32_t to) {
  const int32_t count = static_cast<int32_t>(elements->size());
  if (from < 0 || from >= count || to < 0 || to >= count) return false;
  const auto begin = elements->begin();
  // Rotation keeps the other elements in order: moving 1 to 3 in [A,B,C,D] gives [A,C,D,B].
  if (from < to)
    std::rotate(begin + from, begin + from + 1, begin + to + 1);
  else if (to < from)
    std::rotate(begin + to, begin + from, begin + from + 1);
  return true;
}

int32_t InsertionLineTop(int32_t y, int32_t contentHeight) {
  // Division truncating towards zero, as the pointer may be above the content.
  const int32_t boundary = (y + kStackRowHeight / 2) / kStackRowHeight * kStackRowHeight;
  // The line starts 2 pixels above the boundary, which is held to contentHeight - 1, and never
  // above 0.
  return std::max(0, std::min(contentHeight - 1, boundary) - 2);
}

AutoScroll AutoScrollZone(int32_t pointerY, int32_t viewHeight) {
  // Each edge zone is a fifth of the view: with h 500, below 100 scrolls up and above 400 scrolls
  // down.
  const int32_t zone = viewHeight / 5;
  if (pointerY < zone) return AutoScroll::kUp;
  if (pointerY <= viewHeight - zone) return AutoScroll::kNone;
  return AutoScroll::kDown;
}

int32_t AutoScrollTarget(bool up, int32_t offset, int32_t viewHeight, int32_t contentHeight) {
  // -1 means no scroll, because the view is already at the top or its bottom is at the content's
  // end. Down moves the offset by a page less 45 pixels.
  if (up) return offset > 0 ? offset - 5 : -1;
  return offset + viewHeight < contentHeight ? offset + viewHeight - 45 : -1;
}

int32_t GlideStepPixels(double nowMs, double lastTickMs) {
  return static_cast<int32_t>(nowMs - lastTickMs) / kGlideMsPerPixel;
}

bool GlideRows(std::vector<GlideRow>* rows, int32_t step, int32_t* totalHeight) {
  int32_t target = 0;
  int32_t total = 0;
  bool moved = false;
  for (GlideRow& row : *rows) {
    total += row.height;
    // Orphan rows add to the total height but take no slot, so the rows after them close up.
    if (row.orphan) continue;
    if (row.y != target) {
      const int32_t d = row.y - target;
      // A row never starts more than one row away from its slot.
      if (d > row.height) row.y = target + row.height;
      if (d < -row.height) row.y = target - row.height;
      // Within `step` of its slot a row snaps onto it; otherwise it moves `step` pixels towards
      // it.
      if (std::abs(d) <= step)
        row.y = target;
      else
        row.y += row.y > target ? -step : step;
      moved = true;
    }
    target += row.height;
  }
  *totalHeight = total;
  return moved;
}

// Widths in pixels: a 335-pixel row shows brightness, and 405 adds scale.
bool RowShowsBrightness(int32_t width) {
  return width >= 335;
}
bool RowShowsScale(int32_t width) {
  return width >= 405;
}

void ToggleHidden(FlareElement* element) {
  // Hiding clears solo; unhiding leaves solo as it was.
  element->hidden = element->hidden ? 0 : 1;
  if (element->hidden) element->solo = 0;
}

void ToggleSolo(FlareElement* element) {
  element->solo = element->solo ? 0 : 1;
  element->hidden = 0;
}

bool PreviewTriggerOn(const FlareElement* element) {
  return element != nullptr && ParamOn(element, pid::kPreviewTrigger);
}

bool ShowsTriggerMarker(const FlareElement* e) {
  // The marker needs a trigger type, an enabled trigger, and a region from expansion or outer
  // falloff (or, with trigger type 0, from border width or inner falloff). It also needs a nonzero
  // offset or stretch, or an enabled colour shift.
  if (e == nullptr || !HasParam(e, pid::kTriggerType) || !ParamOn(e, pid::kEnableTrigger)) return false;
  const bool fromBorder = ParamChoice(e, pid::kTriggerType) == 0;
  const bool coversRegion =
      ParamFloat(e, pid::kExpansion) != 0.0f || ParamFloat(e, pid::kOuterFalloff) != 0.0f ||
      (fromBorder && (ParamFloat(e, pid::kBorderWidth) > 0.0f || ParamFloat(e, pid::kInnerFalloff) > 0.0f));
  if (!coversRegion) return false;
  const ParamXY stretch = ParamPoint(e, pid::kStretchOffset);
  const FlareParam* colorShift = FindParam(e, pid::kColorShift);
  static const int32_t kOffsets[] = {pid::kBrightnessOffset,      pid::kScaleOffset,  pid::kRotationOffset,
                                     pid::kCompletionOffset,      pid::kSpreadOffset, pid::kThicknessOffset,
                                     pid::kOutlineIntensityOffset};
  const bool anyOffset =
      std::any_of(std::begin(kOffsets), std::end(kOffsets), [e](int32_t id) { return ParamFloat(e, id) != 0.0f; });
  return anyOffset || stretch.x != 0.0f || stretch.y != 0.0f ||
         (colorShift != nullptr && colorShift->value.color.enabled != 0);
}

// Entries with an empty label are separators; the third field enables an entry.
std::vector<StackMenuItem> StackMenuItems(bool hasSelection, bool clipboardFull) {
  return {{"Sort by Type", kStackSortByType, true},
          {"Sort by Name", kStackSortByName, true},
          {"", 0, true},
          {"Clear All", kStackClearAll, true},
          {"", 0, true},
          {"Duplicate Object", kStackDuplicateObject, hasSelection},
          {"Copy Object", kStackCopyObject, hasSelection},
          {"Paste Object", kStackPasteObject, clipboardFull}};
}

std::vector<StackMenuItem> RowMenuItems() {
  return {{"Save Custom Object", kRowSaveCustomObject, true},
          {"", 0, true},
          {"Duplicate Object", kRowDuplicateObject, true},
          {"Copy Settings", kRowCopySettings, true}};
}

FlareElement* AppendElementCopy(Flare* document, const FlareElement& source) {
  FlareElement* added = AddElement(document, source.type);
  if (added == nullptr) return nullptr;
  added->hidden = source.hidden;
  added->solo = source.solo;
  added->params = source.params;
  std::copy(std::begin(source.name), std::end(source.name), std::begin(added->name));
  // The last byte is forced to NUL, so the copied name is always terminated.
  added->name[kNameBytes - 1] = '\0';
  return added;
}

FlareElement* AppendFlareElements(Flare* document, const Flare& source) {
  FlareElement* first = nullptr;
  // Indices rather than iterators: `source` may be `document` itself.
  const size_t count = source.elements.size();
  // Only the elements present at the start are copied, so appending a document to itself copies
  // each live element once.
  for (size_t i = 0; i < count; ++i) {
    const FlareElement* element = source.elements[i].get();
    if (element == nullptr) continue;
    FlareElement* added = AppendElementCopy(document, *element);
    // Keeps the first copy that succeeded; null is returned when none did.
    if (first == nullptr) first = added;
  }
  return first;
}

void ResetGlobalParams(Flare* document, bool screenBlend) {
  ResetParamsToDefaults(&document->params);
  if (!screenBlend) return;
  // With screenBlend, the reset is followed by setting the blend mode to index 1.
  if (FlareParam* blend = FindParam(document, pid::kBlendMode)) blend->value.index = 1;
}

int32_t BlendModeOf(const Flare* document) {
  // 0 when there is no document or no blend parameter.
  const FlareParam* blend = document != nullptr ? FindParam(document, pid::kBlendMode) : nullptr;
  return blend != nullptr ? blend->value.index : 0;
}
