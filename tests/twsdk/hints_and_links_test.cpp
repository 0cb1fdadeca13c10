// What the pointer does on a label's links (hand cursor, opening the link)
// and a widget's hint shown and hidden by the window's tooltip timer. These
// move the display's one pointer.
#include <gtest/gtest.h>

#include <memory>

#include "twsdk/ui/platform/cursors.h"
#include "twsdk/ui/widgets/text_label.h"
#include "twsdk/ui/widgets/tooltip.h"
#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

// Puts the pointer over a point of a widget given in its own DIPs.
void pointer_over(window& win, const widget& w, int x, int y) {
    POINT p{dips_to_pixels(w.bounds().x + x, win.native().dpi_x), dips_to_pixels(w.bounds().y + y, win.native().dpi_y)};
    ClientToScreen(win.native().hwnd, &p);
    SetCursorPos(p.x, p.y);
}

TEST(LabelLinks, HandOverALinkAndAReleaseOpensIt) {
    std::vector<std::string> opened;
    text_label::open_link = [&opened](const std::string& target) { opened.push_back(target); };
    window win;
    win.create("links", rect(40, 40, 300, 100), 0);
    set_pointer_dpi(win.native().dpi_x, win.native().dpi_y);
    text_label label;
    widget::create_child(win.root(), label, rect(10, 10, 200, 40));
    label.markup = true;
    label.parse_markup("<a href=\"https://example.invalid/x\">Link</a>");
    label.layout();
    label.update_links();
    label.redraw(false);
    ASSERT_EQ(label.links().size(), 1u);
    const rect box = label.links()[0].box;
    // Where the system cannot hit-test text the box is empty at the origin:
    // the checks below hold for either kind of box.
    const point inside{box.x + box.width / 2, box.y + box.height / 2};
    const point outside{box.x + box.width + 5, box.y + box.height + 5};

    const struct {
        point at;
        HCURSOR cursor;
        std::size_t opened;
    } moves[] = {{inside, cursor_handle(6), 1}, {outside, cursor_handle(0), 1}, {inside, cursor_handle(6), 2}};
    for (const auto& m : moves) {
        SCOPED_TRACE(std::to_string(m.at.x) + "," + std::to_string(m.at.y));
        pointer_over(win, label, m.at.x, m.at.y);
        // The first move onto the label enters it; moves over it follow.
        win.dispatch(event_id::mouse_move, 0, 0);
        win.dispatch(event_id::mouse_move, 0, 0);
        EXPECT_EQ(GetCursor(), m.cursor);
        win.dispatch(event_id::mouse_down, 0, 0);
        win.dispatch(event_id::mouse_up, 0, 0);
        EXPECT_EQ(opened.size(), m.opened);
    }
    EXPECT_EQ(opened.front(), "https://example.invalid/x");

    // A plain label neither changes the cursor nor opens anything.
    label.markup = false;
    SetCursor(cursor_handle(0));
    pointer_over(win, label, inside.x, inside.y);
    win.dispatch(event_id::mouse_move, 0, 0);
    win.dispatch(event_id::mouse_down, 0, 0);
    win.dispatch(event_id::mouse_up, 0, 0);
    EXPECT_EQ(GetCursor(), cursor_handle(0));
    EXPECT_EQ(opened.size(), 2u);
    text_label::open_link = nullptr;
}

TEST(TooltipTimer, ShownAfterTheRestAndHiddenByAPress) {
    watchdog guard(30);
    window win;
    win.create("hints", rect(60, 60, 200, 120), 0);
    ShowWindow(win.native().hwnd, SW_SHOWNOACTIVATE);
    set_pointer_dpi(win.native().dpi_x, win.native().dpi_y);
    widget hinted;
    widget::create_child(win.root(), hinted, rect(20, 20, 80, 40));
    win.add_tooltip(hinted, rect(), "Hint", "Some help");
    auto* tip = dynamic_cast<tooltip*>(win.tooltip());
    ASSERT_NE(tip, nullptr) << "the window makes a real tooltip window";

    pointer_over(win, hinted, 10, 10);
    win.dispatch(event_id::mouse_move, 0, 0);
    // Timer ticks every 100 ms; the hint is due after 0.75 s of rest.
    for (int waited = 0; waited < 3000 && !tip->is_shown(); waited += 50) pump(50);
    ASSERT_TRUE(tip->is_shown());
    EXPECT_TRUE(IsWindowVisible(tip->native().hwnd));
    EXPECT_EQ(tip->text(), "Some help");
    EXPECT_EQ(tip->source(), &hinted);

    win.dispatch(event_id::mouse_down, 0, 0);
    win.dispatch(event_id::mouse_up, 0, 0);
    EXPECT_FALSE(tip->is_shown());
    EXPECT_FALSE(IsWindowVisible(tip->native().hwnd));
    pump(1000);
    EXPECT_FALSE(tip->is_shown()) << "a press keeps the hint away while the pointer stays";
}

}  // namespace
