// Flow layout as arithmetic: each case is laid out, its rectangles applied,
// and laid out again; the second pass must give the same rectangles.
#include "twsdk/ui/core/flow_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace twsdk::ui;

// Builds a widget entry with the given bounds; every other field keeps flow_entry's default, so
// kind, expand and visibility come from the header.
flow_entry child(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    flow_entry e;
    e.bounds = rect(x, y, w, h);
    return e;
}
// A flexible space is marked expand, so it shares free room with expanding widgets; in the tables
// it is never placed and shows as "-".
flow_entry space() {
    flow_entry e;
    e.kind = flow_kind::flexible_space;
    e.expand = true;
    return e;
}
// A fixed gap reserves `size` units along the flow and is never placed itself.
flow_entry gap(std::int32_t size) {
    flow_entry e;
    e.kind = flow_kind::fixed_gap;
    e.gap = size;
    return e;
}
flow_entry expanding(flow_entry e) {
    e.expand = true;
    return e;
}
flow_entry hidden(flow_entry e) {
    e.visible = false;
    return e;
}
flow_entry min_size(flow_entry e, std::int32_t w, std::int32_t h) {
    e.min_width = w;
    e.min_height = h;
    return e;
}

// Lays out, applies the placed rectangles as the widget would (sizes never
// below 0), and returns what was placed.
flow_result lay_out(std::int32_t direction, bool stretch, size panel, std::vector<flow_entry>& entries) {
    // Placed sizes may be negative (see "shrinks below nothing"). Only the applied bounds are
    // clamped at 0, so the second pass starts from what a widget could really hold.
    flow_result r = compute_flow(direction, stretch, panel, entries);
    // An entry with no placed rectangle (a space, gap or hidden widget) keeps its bounds
    // untouched.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (r.placed[i])
            entries[i].bounds =
                rect(r.placed[i]->x, r.placed[i]->y, std::max(r.placed[i]->width, 0), std::max(r.placed[i]->height, 0));
    return r;
}

// One "(x,y,w,h) " per placed entry and "- " per unplaced one, in entry order, then the content
// extent along the flow, so a mismatch names the exact entry.
std::string describe(const flow_result& r) {
    std::string s;
    for (const auto& p : r.placed)
        s += p ? "(" + std::to_string(p->x) + "," + std::to_string(p->y) + "," + std::to_string(p->width) + "," +
                     std::to_string(p->height) + ") "
               : "- ";
    return s + "content " + std::to_string(r.content);
}

// Row cases, worked: 400 less three 50s leaves 250, or 125 per space, so the buttons start at 125.
// For 301 the 151 left gives 75 per space, and the odd unit goes nowhere, so content is 300. In
// the expanding case, 300 - 50 - 40 leaves 210, or 105 each, so 40 + 105 = 145. With hidden
// entries, 300 - 50 leaves 250 split between the hidden expander and the space, so content is 50 +
// 125. With 150 of content in 100, the space takes -50.
TEST(FlowLayout, TableIsIdempotent) {
    // Cross position y = 5 is kept in rows, and the cross size 20 is kept whenever stretch is off.
    const flow_entry b50 = child(0, 5, 50, 20);
    const struct {
        const char* name;
        std::int32_t direction;
        bool stretch;
        size panel;
        std::vector<flow_entry> entries;
        std::string expected;
    } cases[] = {
        {"row of three buttons between two spaces",
         1,
         false,
         {400, 30},
         {space(), b50, b50, b50, space()},
         "- (125,5,50,20) (175,5,50,20) (225,5,50,20) - content 400"},
        {"odd free space: the last unit stays empty",
         1,
         false,
         {301, 30},
         {space(), b50, b50, b50, space()},
         "- (75,5,50,20) (125,5,50,20) (175,5,50,20) - content 300"},
        {"column: label, fixed gap, label",
         0,
         false,
         {200, 300},
         {child(7, 0, 100, 30), gap(20), child(3, 0, 80, 40)},
         "(7,0,100,30) - (3,50,80,40) content 90"},
        {"stretch across a column",
         0,
         true,
         {200, 300},
         {child(7, 0, 100, 30), child(3, 0, 80, 40)},
         "(7,0,200,30) (3,30,200,40) content 70"},
        {"expanding widget takes the free space beside a flexible space",
         1,
         false,
         {300, 30},
         {b50, expanding(child(0, 0, 40, 30)), space()},
         "(0,5,50,20) (50,0,145,30) - content 300"},
        {"hidden widgets take no room; a hidden expanding one still counts",
         1,
         false,
         {300, 30},
         {hidden(b50), b50, hidden(expanding(b50)), space()},
         "- (0,5,50,20) - - content 175"},
        {"content larger than the panel: negative share",
         1,
         false,
         {100, 30},
         {b50, space(), b50, b50},
         "(0,5,50,20) - (0,5,50,20) (50,5,50,20) content 100"},
        {"expanding widget shrinks below nothing",
         0,
         false,
         {50, 20},
         {child(0, 0, 50, 30), expanding(child(0, 0, 50, 10))},
         "(0,0,50,30) (0,30,50,-10) content 20"},
        {"minimum height: placed with it, the next follows the own height",
         0,
         false,
         {100, 200},
         {min_size(child(0, 0, 50, 10), 0, 25), child(0, 0, 50, 10)},
         "(0,0,50,25) (0,10,50,10) content 20"},
        {"only gaps and spaces", 0, false, {10, 100}, {gap(30), space(), gap(5)}, "- - - content 100"},
        {"nothing at all", 1, false, {10, 10}, {}, "content 0"},
    };
    // Column cases: 30 + 20 + 40 gives 90. Stretch widens every child to the panel's 200. For 20
    // of room with own heights 30 + 10, the expander gets -20, so its height is 10 - 20 = -10 and
    // content is 20. Only gaps and spaces fill the panel's full 100.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy per case, because lay_out writes the placed rectangles back into the entries.
        std::vector<flow_entry> entries = c.entries;
        const flow_result first = lay_out(c.direction, c.stretch, c.panel, entries);
        EXPECT_EQ(describe(first), c.expected);
        // The second pass sees the applied, clamped bounds; it must reproduce the first pass
        // exactly, including the min-height and negative-size cases.
        const flow_result second = lay_out(c.direction, c.stretch, c.panel, entries);
        EXPECT_EQ(describe(second), describe(first)) << "a second layout changes nothing";
    }
}

// 300 less own sizes 40 and 60 leaves 200, split with the space: 100 each, so the last child sits
// at 40 + 100 + 100 = 240.
TEST(FlowLayout, ExpandingWidgetFollowsSizesSetFromOutside) {
    std::vector<flow_entry> entries = {expanding(child(0, 0, 40, 20)), space(), child(0, 0, 60, 20)};
    lay_out(1, false, {300, 20}, entries);
    EXPECT_EQ(entries[0].bounds.width, 40 + 100);
    EXPECT_EQ(entries[2].bounds.x, 240);

    // Its owner makes it 80 wide: that is its own size from now on.
    entries[0].bounds.width = 80;
    lay_out(1, false, {300, 20}, entries);
    EXPECT_EQ(entries[0].bounds.width, 80 + 80);
    EXPECT_EQ(entries[2].bounds.x, 240);

    // The panel grows: the share grows with it, from the own size.
    lay_out(1, false, {400, 20}, entries);
    // After the panel grows to 400, two passes give 400 - 140 = 260, or 130 each: 80 + 130 = 210
    // wide, and the last child at 340.
    lay_out(1, false, {400, 20}, entries);
    EXPECT_EQ(entries[0].bounds.width, 80 + 130);
    EXPECT_EQ(entries[2].bounds.x, 340);
}

TEST(FlowLayout, HugeSizesDoNotOverflow) {
    std::vector<flow_entry> entries = {child(0, 0, 10, INT32_MAX), gap(INT32_MAX), child(0, 0, 10, INT32_MAX), space()};
    // Two INT32_MAX heights plus an INT32_MAX gap exceed the 32-bit range; the result is read
    // straight from compute_flow, with no clamping applied.
    const flow_result r = compute_flow(0, false, {10, INT32_MIN + 1}, entries);
    EXPECT_EQ(r.placed[2]->y, INT32_MAX) << "positions saturate instead of wrapping";
    EXPECT_EQ(r.placed[0]->y, 0);
}

}  // namespace
