// The Stack panel's rules without a window: the two orderings, where a
// dragged row lands, the insertion line and auto-scroll zones, the glide,
// Hide and Solo, the trigger marker, the menus' greying and appending
// elements from another flare or the clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/1_core/stack_rules.h"
#include "engine/element_factory.h"

namespace {

using ElementList = std::vector<std::unique_ptr<FlareElement>>;

std::unique_ptr<FlareElement> Named(int32_t type, const char* name) {
  auto e = std::make_unique<FlareElement>();
  e->type = type;
  std::snprintf(e->name, kNameBytes, "%s", name);
  return e;
}

std::vector<std::string> Names(const ElementList& list) {
  std::vector<std::string> names;
  for (const auto& e : list) names.push_back(e ? e->name : "(empty)");
  return names;
}

TEST(StackOrder, SortByTypeFollowsTheTableAndByNameIgnoresCase) {
  ElementList byType;
  byType.push_back(Named(kElementStreak, "s"));
  byType.push_back(Named(kElementGlow, "g1"));
  byType.push_back(Named(kElementCaustic, "c"));
  byType.push_back(Named(kElementGlow, "g2"));
  byType.push_back(nullptr);  // an empty slot stays out of the way
  byType.push_back(Named(kElementIris, "i"));
  // The table puts the caustic before the glows, then iris and streak; the two glows keep their
  // input order (g1 before g2), and the null slot ends up last.
  SortByType(&byType);
  EXPECT_EQ(Names(byType), (std::vector<std::string>{"c", "g1", "g2", "i", "s", "(empty)"}));

  ElementList byName;
  for (const char* name : {"b", "A", "c", "a2", "B1"}) byName.push_back(Named(kElementGlow, name));
  // Case is ignored, so "A" and "a2" come before "b". The shorter "A" precedes "a2", just as "b"
  // precedes "B1".
  SortByName(&byName);
  EXPECT_EQ(Names(byName), (std::vector<std::string>{"A", "a2", "b", "B1", "c"}));
}

TEST(StackOrder, TypeTableListsEveryElementByItsNameInAlphabeticalOrder) {
  std::vector<std::string> names;
  // The table ends at its first zero entry. IsElementType drops any entry that is no element type,
  // so only real types are counted and checked for alphabetical names.
  for (int i = 0; TypeSortOrder[i] != 0; ++i)
    if (IsElementType(TypeSortOrder[i])) names.push_back(ElementTypeName(TypeSortOrder[i]));
  ASSERT_EQ(names.size(), 12u) << "every element type once";
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << names.front() << " .. " << names.back();
  EXPECT_EQ(TypeSortRank(3), -1) << "3 is not in the table";
  // TypeSortRank reports a type's place in the table rather than its value: type 13 ranks 5 and
  // type 10 ranks 12.
  EXPECT_EQ(TypeSortRank(13), 5);
  EXPECT_EQ(TypeSortRank(10), 12);
}

// The element dragged from `index` of three rows (content 150 high) and
// dropped at content y: the resulting order.
TEST(StackDrag, DroppingARowOfThreeMovesItToTheNearestBoundary) {
  // Each case holds the dragged row's index, the drop point's content y and the expected names
  // afterwards.
  struct Case {
    int32_t index, y;
    const char* order;
  } cases[] = {
      {0, -40, "abc"}, {0, 0, "abc"},    {0, 74, "abc"}, {0, 75, "bac"},  {0, 124, "bac"},
      {0, 125, "bca"}, {0, 9000, "bca"}, {2, 0, "cab"},  {2, 74, "acb"},  {2, 75, "abc"},
      {2, 149, "abc"}, {1, 24, "bac"},   {1, 25, "abc"}, {1, 125, "acb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " dropped at " + std::to_string(c.y));
    ElementList list;
    for (const char* name : {"a", "b", "c"}) list.push_back(Named(kElementGlow, name));
    // Three rows in 150 pixels are 50 high each, and the slot is the nearest row boundary. y 74
    // gives slot 1, y 75 gives slot 2 and y 125 gives slot 3. Points outside the content clamp to
    // slot 0 or slot 3.
    const int32_t slot = DropSlot(c.y, 150, 3);
    // A slot at or above the row is its destination. A slot further down loses one for the row
    // taken out, so index 0 dropped at slot 2 lands at 1, giving "bac". Slots equal to index or
    // index+1 leave the order as it was, and only a destination of zero or more is moved.
    const int32_t to = DropDestination(c.index, slot);
    if (to >= 0) {
      EXPECT_TRUE(MoveElement(&list, c.index, to));
    }
    std::string order;
    for (const auto& e : list) order += e->name;
    EXPECT_EQ(order, c.order);
  }
  EXPECT_EQ(DropSlot(400, 400, 3), 3) << "never past the last element";
  ElementList list;
  list.push_back(Named(kElementGlow, "a"));
  // A target past the end of a one-element list fails, as does a negative source index. Both
  // report false.
  EXPECT_FALSE(MoveElement(&list, 0, 1));
  EXPECT_FALSE(MoveElement(&list, -1, 0));
}

TEST(StackDrag, InsertionLineAndAutoScrollZones) {
  struct Line {
    int32_t y, contentHeight, top;
  } lines[] = {{-60, 150, 0}, {-30, 150, 0}, {24, 150, 0},    {25, 150, 48},
               {74, 150, 48}, {75, 150, 98}, {140, 150, 147}, {9000, 150, 147}};
  // The line sits two pixels above the boundary of the slot DropSlot would pick: slot 1 at 48 and
  // slot 2 at 98. It is clamped into the content, so slot 0 gives 0 rather than -2 and slot 3
  // gives 147 rather than 148.
  for (const Line& l : lines) EXPECT_EQ(InsertionLineTop(l.y, l.contentHeight), l.top) << l.y;

  // A viewport 200 high: the top and bottom 40 pixels scroll.
  EXPECT_EQ(AutoScrollZone(-5, 200), AutoScroll::kUp);
  // The zone edges: y below 40 scrolls up, 40 through 160 stays still, and above 160 scrolls down.
  // Points above the viewport (negative y) still count as up.
  EXPECT_EQ(AutoScrollZone(39, 200), AutoScroll::kUp);
  EXPECT_EQ(AutoScrollZone(40, 200), AutoScroll::kNone);
  EXPECT_EQ(AutoScrollZone(160, 200), AutoScroll::kNone);
  EXPECT_EQ(AutoScrollZone(161, 200), AutoScroll::kDown);

  // One tick brings a point 5 pixels beyond the view into view, until the end.
  EXPECT_EQ(AutoScrollTarget(true, 30, 200, 500), 25);
  // -1 means no tick. That happens going up from 0, and going down from 300, where the 200-pixel
  // view already reaches the end of the 500-pixel content.
  EXPECT_EQ(AutoScrollTarget(true, 0, 200, 500), -1);
  EXPECT_EQ(AutoScrollTarget(false, 30, 200, 500), 185);
  EXPECT_EQ(AutoScrollTarget(false, 300, 200, 500), -1);
}

TEST(StackGlide, RowsMoveTowardsTheirSlotsStartingAtMostOneRowAway) {
  // The step comes from the gap between the two stamps: 30 apart gives 10 pixels and 2.9 apart
  // gives 0. A very short frame therefore moves nothing.
  EXPECT_EQ(GlideStepPixels(1030.0, 1000.0), 10);
  EXPECT_EQ(GlideStepPixels(1002.9, 1000.0), 0);

  // After a sort: the row for slot 0 was at 200 (jumps to 50, then glides),
  // an orphan keeps its place out of the stacking, the row for slot 50
  // (after the orphan) was at 0 and the last is 4 pixels away.
  std::vector<GlideRow> rows = {{200, 50, false}, {100, 50, true}, {0, 50, false}, {96, 50, false}};
  int32_t total = 0;
  // Row 0's slot is 0. It first jumps from 200 to one row away (50), then steps 10 to 40. Row 2
  // steps from 0 towards its slot at 50, reaching 10. The true result reports that something
  // moved.
  ASSERT_TRUE(GlideRows(&rows, 10, &total));
  EXPECT_EQ(rows[0].y, 40);
  EXPECT_EQ(rows[1].y, 100) << "an orphan does not move";
  EXPECT_EQ(rows[2].y, 10);
  EXPECT_EQ(rows[3].y, 100) << "within one step: straight to the slot";
  EXPECT_EQ(total, 200) << "orphans still count in the content's height";

  int ticks = 1;
  while (GlideRows(&rows, 10, &total)) ++ticks;
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(rows[0].y, 0);
  EXPECT_EQ(rows[2].y, 50);
  EXPECT_EQ(rows[3].y, 100);
  EXPECT_FALSE(GlideRows(&rows, 0, &total)) << "at rest nothing moves";
}

TEST(StackRow, SlidersAndIconsNeedTheirWidth) {
  struct Case {
    int32_t width;
    bool brightness, scale;
  } cases[] = {{334, false, false}, {335, true, false}, {404, true, false}, {405, true, true}};
  for (const Case& c : cases) {
    // Brightness appears from a width of 335 and scale from 405. The widths one below each
    // threshold switch the item off.
    EXPECT_EQ(RowShowsBrightness(c.width), c.brightness) << c.width;
    EXPECT_EQ(RowShowsScale(c.width), c.scale) << c.width;
  }
}

TEST(StackRow, HideAndSoloNeverLeaveBothSet) {
  struct Case {
    const char* what;
    bool solo;  // the button pressed
    uint8_t hidden0, solo0, hidden1, solo1;
  } cases[] = {
      {"hide a plain element", false, 0, 0, 1, 0},
      {"show again", false, 1, 0, 0, 0},
      {"hide a soloed one", false, 0, 1, 1, 0},
      {"solo a hidden one", true, 1, 0, 0, 1},
      {"solo off", true, 0, 1, 0, 0},
      {"solo on", true, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    FlareElement e;
    e.hidden = c.hidden0;
    e.solo = c.solo0;
    // Hiding clears solo and soloing clears hidden. Switching a flag off leaves the other flag
    // untouched.
    c.solo ? ToggleSolo(&e) : ToggleHidden(&e);
    EXPECT_EQ(e.hidden, c.hidden1) << c.what;
    EXPECT_EQ(e.solo, c.solo1) << c.what;
  }
  // Twice (a double-click: press and double-click) leaves the flag as it was.
  FlareElement e;
  // The first toggle sets hidden and the second clears it again.
  ToggleHidden(&e);
  ToggleHidden(&e);
  EXPECT_EQ(e.hidden, 0);
}

// An ASSERT inside a void helper returns only from the helper, so the calling test keeps running
// while the missing id is still reported.
void SetFloat(FlareElement* e, int32_t id, float value) {
  FlareParam* p = FindParam(e, id);
  ASSERT_NE(p, nullptr) << id;
  p->value.f = value;
}

TEST(StackRow, TriggerMarkerNeedsARegionAndAnEffect) {
  Flare flare;
  FlareElement* glow = AddElement(&flare, kElementGlow);
  ASSERT_NE(glow, nullptr);
  // The region: Expansion, Outer Falloff, or from the border its width or
  // inner falloff. The effect here: Scale Offset.
  struct Case {
    const char* what;
    float scaleOffset, outer, inner, border;
    int32_t triggerType;
    bool enabled, marker;
  } cases[] = {
      {"every offset 0", 0, 5, 0, 0, 0, true, false},
      {"scale offset", 10, 5, 0, 0, 0, true, true},
      {"trigger off", 10, 5, 0, 0, 0, false, false},
      {"no region", 10, 0, 0, 0, 0, true, false},
      {"inner falloff from the border", 10, 0, 3, 0, 0, true, true},
      {"border width from the border", 10, 0, 0, 2, 0, true, true},
      {"border width, not from the border", 10, 0, 0, 2, 1, true, false},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy of the flare's glow, so one case's settings never carry
    // into the next.
    FlareElement e = *glow;
    FindParam(&e, pid::kEnableTrigger)->value.check.state = c.enabled ? 1 : 0;
    // A Trigger Type of 1 stops the border width and inner falloff from counting as a region, as
    // the last case shows.
    FindParam(&e, pid::kTriggerType)->value.index = c.triggerType;
    SetFloat(&e, pid::kExpansion, 0);
    SetFloat(&e, pid::kScaleOffset, c.scaleOffset);
    SetFloat(&e, pid::kOuterFalloff, c.outer);
    SetFloat(&e, pid::kInnerFalloff, c.inner);
    SetFloat(&e, pid::kBorderWidth, c.border);
    EXPECT_EQ(ShowsTriggerMarker(&e), c.marker) << c.what;
    // The follow-up checks run only for cases whose marker came from a nonzero scale offset.
    if (!c.marker || c.scaleOffset == 0) continue;
    // The same with its offset moved elsewhere, or its trigger parameters gone.
    SetFloat(&e, pid::kScaleOffset, 0);
    // An enabled Color Shift counts as an effect in the same way a scale offset does.
    FindParam(&e, pid::kColorShift)->value.color.enabled = 1;
    EXPECT_TRUE(ShowsTriggerMarker(&e)) << c.what << ", Color Shift on";
    FindParam(&e, pid::kColorShift)->value.color.enabled = 0;
    // A nonzero y on Stretch Offset counts as an effect, negative values included.
    FindParam(&e, pid::kStretchOffset)->value.point.y = -3;
    EXPECT_TRUE(ShowsTriggerMarker(&e)) << c.what << ", stretch offset y";
    // The parameter's index is its pointer distance from params.data(), which turns the found
    // pointer into an erase position. Once Trigger Type is gone, the marker disappears.
    e.params.erase(e.params.begin() + (FindParam(&e, pid::kTriggerType) - e.params.data()));
    EXPECT_FALSE(ShowsTriggerMarker(&e)) << c.what << ", no Trigger Type";
  }
  EXPECT_FALSE(ShowsTriggerMarker(nullptr));
  EXPECT_FALSE(PreviewTriggerOn(glow));
  FindParam(glow, pid::kPreviewTrigger)->value.check.state = 1;
  EXPECT_TRUE(PreviewTriggerOn(glow));
  // The flare itself is passed as its global parameter set. It lacks Preview Trigger, so it reads
  // as off.
  EXPECT_FALSE(PreviewTriggerOn(&flare)) << "the global set has none";
}

TEST(StackMenus, ItemsAndTheirGreying) {
  // Separators carry id 0 and are skipped, so the string holds one '1' or '0' per real item.
  const auto enabled = [](const std::vector<StackMenuItem>& items) {
    std::string state;
    for (const StackMenuItem& item : items)
      if (item.id != 0) state += item.enabled ? '1' : '0';
    return state;
  };
  // The first argument enables the fourth and fifth real items, and the second argument enables
  // the sixth. The first three are always enabled.
  EXPECT_EQ(enabled(StackMenuItems(false, false)), "111000");
  EXPECT_EQ(enabled(StackMenuItems(true, false)), "111110");
  EXPECT_EQ(enabled(StackMenuItems(false, true)), "111001");
  const std::vector<StackMenuItem> items = StackMenuItems(true, true);
  // Eight entries with six real items means two separators, one of them at index 2.
  ASSERT_EQ(items.size(), 8u);
  EXPECT_STREQ(items[7].label, "Paste Object");
  EXPECT_EQ(items[7].id, kStackPasteObject);
  EXPECT_EQ(items[2].id, 0);
  const std::vector<StackMenuItem> row = RowMenuItems();
  ASSERT_EQ(row.size(), 4u);
  EXPECT_STREQ(row[3].label, "Copy Settings");
  EXPECT_EQ(row[3].id, kRowCopySettings);
}

TEST(StackDocument, AppendingCopiesElementsAndSkipsWhatMakesNoElement) {
  Flare source;
  FlareElement* ring = AddElement(&source, kElementRing);
  FlareElement* glow = AddElement(&source, kElementGlow);
  ASSERT_TRUE(ring && glow);
  std::snprintf(ring->name, kNameBytes, "My ring");
  ring->hidden = 1;
  glow->solo = 1;
  FindParam(ring, pid::kBrightness)->value.f = 42.0f;
  // A null slot and a type-13 element sit in front of the ring, so the append must skip both.
  source.elements.insert(source.elements.begin(), nullptr);
  auto odd = std::make_unique<FlareElement>();
  odd->type = 13;  // reserved: no element
  source.elements.insert(source.elements.begin() + 1, std::move(odd));

  Flare document;
  ASSERT_NE(AddElement(&document, kElementStreak), nullptr);
  // Only the ring and glow are copied, after the existing streak. The return value is the first
  // element appended, carrying over its name, hidden flag and parameter values.
  FlareElement* first = AppendFlareElements(&document, source);
  ASSERT_EQ(document.elements.size(), 3u);
  EXPECT_EQ(first, document.elements[1].get());
  EXPECT_STREQ(first->name, "My ring");
  EXPECT_EQ(first->hidden, 1);
  EXPECT_EQ(first->type, kElementRing);
  EXPECT_EQ(FindParam(first, pid::kBrightness)->value.f, 42.0f);
  EXPECT_EQ(document.elements[2]->solo, 1);
  EXPECT_NE(first, ring) << "a copy, not the source's element";

  // The clipboard holding the global set (type 100) appends nothing.
  EXPECT_EQ(AppendElementCopy(&document, source), nullptr);
  EXPECT_EQ(document.elements.size(), 3u);
  // Appending a flare's own elements to itself doubles them.
  FlareElement* firstAgain = AppendFlareElements(&document, document);
  ASSERT_EQ(document.elements.size(), 6u);
  EXPECT_EQ(firstAgain, document.elements[3].get());
}

TEST(StackDocument, ResetGlobalsHonoursTheScreenPreference) {
  for (bool screen : {false, true}) {
    Flare document;
    // The blend mode starts opposite to what the reset should produce, so an unchanged value would
    // fail the check.
    FindParam(&document, pid::kBlendMode)->value.index = screen ? 0 : 1;
    FindParam(&document, pid::kColor)->value.color.color = 0x123456;
    ResetGlobalParams(&document, screen);
    Flare fresh;
    // With the screen preference the mode becomes 1; without it, it matches a fresh flare's
    // default. The color reverts to the fresh value either way.
    EXPECT_EQ(BlendModeOf(&document), screen ? 1 : BlendModeOf(&fresh));
    EXPECT_EQ(FindParam(&document, pid::kColor)->value.color.color, FindParam(&fresh, pid::kColor)->value.color.color);
  }
  // A null flare reads as blend mode 0.
  EXPECT_EQ(BlendModeOf(nullptr), 0);
}

}  // namespace
