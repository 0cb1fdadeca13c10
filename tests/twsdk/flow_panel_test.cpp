// The flow panel as a widget: it follows its children's visibility and
// sizes, fits its content and its parent, forgets removed children, and
// lays out the same way however often it is asked.
#include "twsdk/ui/widgets/flow_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

// The x of each widget's current bounds, in the order given.
std::vector<std::int32_t> xs(std::initializer_list<const widget*> ws) {
    std::vector<std::int32_t> out;
    for (const widget* w : ws) out.push_back(w->bounds().x);
    return out;
}

TEST(FlowPanel, RowBetweenSpacesFollowsVisibilityAndSizes) {
    window win;
    win.create("flow", rect(0, 0, 420, 200), 0);
    flow_panel row(1, false, true);
    widget a, b, c;
    widget::create_child(win.root(), row, rect(10, 10, 400, 40));
    // These breaks sit where the flexible spaces of the layout table sit. The first positions
    // match its first case: 400 - 150 = 250, or 125 on each side.
    row.add_break();
    for (widget* w : {&a, &b, &c}) widget::create_child(row, *w, rect(0, 5, 50, 30));
    row.add_break();
    row.layout();
    EXPECT_EQ(xs({&a, &b, &c}), (std::vector<std::int32_t>{125, 175, 225}));
    row.layout();
    EXPECT_EQ(xs({&a, &b, &c}), (std::vector<std::int32_t>{125, 175, 225})) << "a second layout changes nothing";
    EXPECT_EQ(a.bounds().y, 5) << "the cross position stays";

    // No layout() call follows: hiding relays out at once. 400 - 100 = 300, or 150 a side, so a is
    // at 150 and c at 200.
    b.set_visible(false);
    EXPECT_EQ(xs({&a, &c}), (std::vector<std::int32_t>{150, 200})) << "a hidden child's gap closes at once";
    b.set_visible(true);
    EXPECT_EQ(xs({&a, &b, &c}), (std::vector<std::int32_t>{125, 175, 225}));

    // b grows to 100: 400 - 200 leaves 100 a side, so a is at 100, b at 150 and c at 250.
    b.set_rect(rect(b.bounds().x, 5, 100, 30), true);
    EXPECT_EQ(xs({&a, &b, &c}), (std::vector<std::int32_t>{100, 150, 250})) << "a child's new size lays out again";

    // A 300 row: 300 - 200 leaves 50 a side, so a is at 50, b at 100 and c at 200.
    row.set_rect(rect(10, 10, 300, 40), true);
    EXPECT_EQ(xs({&a, &b, &c}), (std::vector<std::int32_t>{50, 100, 200})) << "with spaces, its own size counts";

    // A removed child leaves with its handlers: hiding it later moves nobody.
    row.remove_child(&b);
    // Removing b does not relay out by itself, so a and c keep their places.
    EXPECT_EQ(xs({&a, &c}), (std::vector<std::int32_t>{50, 200}));
    b.set_visible(false);
    EXPECT_EQ(xs({&a, &c}), (std::vector<std::int32_t>{50, 200}));
    // Without b: 300 - 100 leaves 100 a side, so a is at 100 and c at 150.
    row.layout();
    EXPECT_EQ(xs({&a, &c}), (std::vector<std::int32_t>{100, 150}));
}

TEST(FlowPanel, ColumnFitsItsContent) {
    window win;
    win.create("flow", rect(0, 0, 200, 300), 0);
    flow_panel column(0, true, true);
    widget top, bottom;
    // The column is created 10 high; layout replaces that with the content height.
    widget::create_child(win.root(), column, rect(10, 10, 100, 10));
    widget::create_child(column, top, rect(5, 0, 80, 30));
    column.add_space(20);
    widget::create_child(column, bottom, rect(0, 0, 60, 40));
    column.layout();
    // 30 + 20 + 40 = 90, while the column keeps its own x, y and width.
    EXPECT_EQ(column.bounds(), rect(10, 10, 100, 90));
    // bottom keeps its own x of 0 and follows the gap: 30 + 20 = 50.
    EXPECT_EQ(bottom.bounds(), rect(0, 50, 60, 40));

    column.min_height = 25;
    top.set_visible(false);
    // Hiding top relays out and refits the column: 20 + 40 = 60, with bottom now at 20.
    EXPECT_EQ(column.bounds().height, 60);
    EXPECT_EQ(bottom.bounds().y, 20);
    bottom.set_visible(false);
    EXPECT_EQ(column.bounds().height, 25) << "the gap alone, raised to the minimum";
}

// An expanding nested column beside a flexible space: its share is added to
// its own width, never to the width the last layout gave it.
TEST(FlowPanel, ExpandingNestedPanelIsStableAcrossLayouts) {
    window win;
    win.create("flow", rect(0, 0, 500, 200), 0);
    flow_panel row(1, false, true);
    flow_panel nested(0, false, true);
    widget box, inner;
    widget::create_child(win.root(), row, rect(0, 0, 300, 100));
    widget::create_child(row, box, rect(0, 0, 50, 100));
    nested.fill_parent_cross = true;
    widget::create_child(row, nested, rect(50, 0, 40, 100));
    // At creation it reaches the row's far edge: 300 - 50 = 250.
    EXPECT_EQ(nested.bounds().width, 250) << "reaches across to its parent's far edge";
    widget::create_child(nested, inner, rect(0, 0, 10, 10));
    row.add_break();
    row.layout();
    EXPECT_EQ(nested.bounds(), rect(50, 0, 250, 100));

    row.set_rect(rect(0, 0, 400, 100), true);
    const rect grown = nested.bounds();
    for (int i = 0; i < 3; ++i) row.layout();
    EXPECT_EQ(nested.bounds(), grown) << "layouts repeated give the same width";
    // 350 is the new 400 row less the box's 50.
    EXPECT_EQ(grown, rect(50, 0, 350, 100));

    row.set_rect(rect(0, 0, 300, 100), true);
    row.layout();
    EXPECT_EQ(nested.bounds(), rect(50, 0, 250, 100)) << "back where it started";
}

}  // namespace
