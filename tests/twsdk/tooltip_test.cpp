// The tooltip window: its size from its texts, its picture, its place inside
// the monitor's work area, and hiding.
#include "twsdk/ui/widgets/tooltip.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

// A host window and the tooltip its first hint would make.
struct tooltip_window : ::testing::Test {
    window host;
    std::unique_ptr<tooltip_view> view;
    tooltip* tip = nullptr;

    void SetUp() override {
        host.create("host", rect(0, 0, 200, 100), 0);
        view = make_tooltip(host);
        tip = static_cast<tooltip*>(view.get());
    }

    // Client size in DIPs.
    size client() {
        const rect r = tip->native().get_client_rect();
        return {r.width, r.height};
    }
};

// The tooltip starts hidden. Each show replaces both texts, and the client size is the measured
// text plus 16 DIPs across and 8 down. For example, a title 40 wide and 15 high gives a client of
// 56 x 23.
TEST_F(tooltip_window, SizedToItsTexts) {
    EXPECT_FALSE(tip->is_shown()) << "hidden when made";
    EXPECT_FALSE(IsWindowVisible(tip->native().hwnd));

    tip->show({100, 100}, "Title", "", nullptr);
    EXPECT_TRUE(tip->is_shown());
    EXPECT_TRUE(IsWindowVisible(tip->native().hwnd));
    EXPECT_NE(GetForegroundWindow(), tip->native().hwnd) << "shown without activation";
    const size title = tip->title_size();
    EXPECT_GT(title.width, 10);
    EXPECT_EQ(tip->gap(), 0);
    EXPECT_EQ(client(), (size{title.width + 16, title.height + 8}));

    tip->show({100, 100}, "", "Body", nullptr);
    EXPECT_EQ(tip->gap(), 0);
    // An empty title measures 0 x 0 and leaves no gap, so the body alone sets the size.
    EXPECT_EQ(tip->title_size(), (size{0, 0}));
    const size one_line = tip->text_size();
    EXPECT_EQ(client(), (size{one_line.width + 16, one_line.height + 8}));

    tip->show({100, 100}, "Title", "A body wider than its title", nullptr);
    // The 2-DIP gap appears only when both texts are present. The client's width then follows the
    // body, which is the wider text here, and its height adds title, gap, body and padding.
    EXPECT_EQ(tip->gap(), 2);
    EXPECT_EQ(client(), (size{tip->text_size().width + 16, title.height + 2 + tip->text_size().height + 8}));

    // Two lines: twice as high; a long line is never wrapped.
    tip->show({100, 100}, "", "Body\nBody", nullptr);
    // Line heights may round differently from one line to the next, so two lines are allowed to
    // come out up to 4 DIPs short of twice one line.
    EXPECT_GE(tip->text_size().height, one_line.height * 2 - 4);
    EXPECT_EQ(tip->text_size().width, one_line.width);
    // 200 'w' characters come to more than 400 DIPs, twice the 200-DIP host. This shows the body
    // is measured on one unwrapped line.
    const std::string long_line(200, 'w');
    tip->show({100, 100}, "", long_line, nullptr);
    EXPECT_EQ(tip->text_size().height, one_line.height);
    EXPECT_GT(tip->text_size().width, 400) << "wider than the window it was made with";
}

TEST_F(tooltip_window, HidingRaisesHidden) {
    recorder seen;
    // The tooltip raises its events as a window, so the recorder watches the same window pointer
    // that count is later asked about.
    seen.watch(static_cast<window*>(tip), {event_id::hidden});
    tip->show({100, 100}, "Title", "Text", nullptr);
    tip->hide();
    EXPECT_FALSE(tip->is_shown());
    EXPECT_FALSE(IsWindowVisible(tip->native().hwnd));
    EXPECT_EQ(seen.count(static_cast<window*>(tip), event_id::hidden), 1u);
    EXPECT_EQ(tip->title(), "Title") << "texts stay while hidden";
}

TEST_F(tooltip_window, PictureAndTheSourcesOwnColours) {
    tip->show({100, 100}, "Title", "Body text", nullptr);
    std::vector<std::uint8_t> px;
    std::int32_t w = 0, h = 0;
    // render_to_pixels refills px with w x h pixels of four bytes each and sets w and h to the
    // picture's size.
    ASSERT_TRUE(tip->render_to_pixels(px, w, h));
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
        // Each pixel's bytes are stored blue, green, red, alpha. They are regathered as 0xAARRGGBB
        // so they compare directly with argb values.
        return argb(p[3], p[2], p[1], p[0]);
    };
    // Default theme: outer outline (0.29, 0.31, 0.325), inner black, back
    // (0.106, 0.106, 0.11).
    EXPECT_EQ(at(0, h / 2), argb(255, 74, 79, 83));
    // The theme fractions scale by 255: 0.29 gives 74, 0.31 gives 79 and 0.325 gives 83. Pixel (3,
    // h - 3) lies inside both one-pixel outlines, and 0.106 and 0.11 give 27 and 28.
    EXPECT_EQ(at(w - 1, h - 1), argb(255, 74, 79, 83));
    EXPECT_EQ(at(1, h / 2), argb(255, 0, 0, 0));
    EXPECT_EQ(at(3, h - 3), argb(255, 27, 27, 28));
    // The white title is drawn in the top half, the grey body below it.
    int title_white = 0, body_grey = 0;
    // The 2-pixel frame is skipped. The 2 rows between title and body belong to neither band.
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) {
            const std::uint32_t c = at(x, y);
            const int r = (c >> 16) & 0xFF;
            if (y < 4 + tip->title_size().height) title_white = std::max(title_white, r);
            if (y > 4 + tip->title_size().height + 2) body_grey = std::max(body_grey, r);
        }
    EXPECT_GE(title_white, 220);
    // The body's brightest red sits between 120 and 190: lighter than the back, yet clearly below
    // the white title.
    EXPECT_GE(body_grey, 120);
    EXPECT_LE(body_grey, 190);

    // A source with its own back colour gets its hint in that colour.
    widget source;
    // The source's tooltip_back_color is used instead of the theme's back while that source is
    // shown.
    source.style.set_color("tooltip_back_color", color(1, 0, 0, 1));
    tip->show({100, 100}, "Title", "", &source);
    ASSERT_TRUE(tip->render_to_pixels(px, w, h));
    EXPECT_EQ(at(3, h - 3), red_px);
    // After forget_source the next render falls back to the tooltip's own colours, even though no
    // new show was made.
    tip->forget_source();
    ASSERT_TRUE(tip->render_to_pixels(px, w, h));
    EXPECT_EQ(at(3, h - 3), argb(255, 27, 27, 28)) << "without a source: the tooltip's own sheet";
}

TEST_F(tooltip_window, StaysInsideTheWorkArea) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi));
    const RECT work = mi.rcWork;
    // The first point would push the box past the bottom-right corner, and the second starts above
    // and left of the area. Both must be moved back inside.
    for (const point at : {point{work.right - 3, work.bottom - 3}, point{work.left - 50, work.top - 40}}) {
        tip->show(at, "Title", "Body", nullptr);
        RECT r{};
        GetWindowRect(tip->native().hwnd, &r);
        EXPECT_GE(r.left, work.left);
        EXPECT_GE(r.top, work.top);
        EXPECT_LE(r.right, work.right);
        EXPECT_LE(r.bottom, work.bottom);
    }
    // In the middle it stays where it was asked to go.
    tip->show({200, 150}, "Title", "Body", nullptr);
    RECT r{};
    GetWindowRect(tip->native().hwnd, &r);
    // Away from the edges, keep_inside leaves the requested point unchanged.
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);
}

// Each box is moved only as far as needed. With x = 980 and width 50 the box ends at 1030, so it
// moves left to 1000 - 50 = 950. With y = 790 and height 20 it moves up to 780.
TEST(TooltipPlacement, KeepInsideTable) {
    const rect work(0, 0, 1000, 800);
    const struct {
        rect box;
        point want;
    } cases[] = {
        {rect(100, 100, 50, 20), {100, 100}}, {rect(980, 100, 50, 20), {950, 100}},
        {rect(100, 790, 50, 20), {100, 780}}, {rect(-10, -5, 50, 20), {0, 0}},
        {rect(10, 10, 1200, 900), {0, 0}},  // larger than the work area: the top-left wins
    };
    for (const auto& c : cases) EXPECT_EQ(keep_inside(c.box, work), c.want);
    // A work area with a negative origin, such as a monitor left of the primary one, still keeps a
    // box that already lies inside it where it is.
    EXPECT_EQ(keep_inside(rect(-50, 10, 20, 20), rect(-1280, 0, 1280, 1024)), (point{-50, 10}));
}

TEST_F(tooltip_window, ClientPixelsFollowTheWindowsDpi) {
    const std::int32_t dpi = tip->native().dpi_x;
    tip->show({100, 100}, "Title", "", nullptr);
    RECT client{};
    GetClientRect(tip->native().hwnd, &client);
    // The native client rect is in device pixels, so the DIP sizes are converted with the window's
    // own DPI before comparing.
    EXPECT_EQ(client.right, dips_to_pixels(tip->title_size().width + 16, dpi));
    EXPECT_EQ(client.bottom, dips_to_pixels(tip->title_size().height + 8, dpi));
}

}  // namespace
