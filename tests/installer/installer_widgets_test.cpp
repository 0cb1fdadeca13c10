// The installer's widgets drawn off-screen in their states and sampled, and
// a screenshot of all of them against its golden picture.
#include "installer/app/ui/installer_widgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "installer_ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace installer;
using namespace installer_test;
using ui_test::paint_window;

// The backdrop every `skinned_window` paints, so a pixel still equal to it was not drawn on.
constexpr std::uint32_t black_px = 0xFF000000u;

// A default-constructed theme reads the active skin, which each `skinned_window` applies before
// the test reads a colour.
color skin(const style_key& key) {
    return theme().get_color(key);
}

// Each case builds a fresh window and button, so no state carries over from one case to the next.
TEST(RoundedButton, PillColoursFollowTheRemapSetAndState) {
    enum Set { back, next };
    const struct {
        const char* name;
        Set set;
        bool hover, enabled;
        // The keys whose colours the pill and caption should show: a next button uses the hover
        // font colour even when not hovered, and a disabled button shows the disabled colours even
        // while hovered.
        style_key fill, text;
    } cases[] = {
        {"back", back, false, true, "rounded_button_back_color_normal", "rounded_button_font_color_normal"},
        {"back hovered", back, true, true, "rounded_button_back_color_hover", "rounded_button_font_color_hover"},
        {"next", next, false, true, "rounded_button_next_back_color_normal", "rounded_button_font_color_hover"},
        {"next hovered", next, true, true, "rounded_button_next_back_color_hover", "rounded_button_font_color_hover"},
        {"back disabled", back, false, false, "rounded_button_back_color_disabled",
         "rounded_button_font_color_disabled"},
        {"next disabled while hovered", next, true, false, "rounded_button_back_color_disabled",
         "rounded_button_font_color_disabled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        skinned_window win("buttons", 160, 80);
        RoundedButton button;
        widget::create_child(win.root(), button, rect(20, 20, 110, 30));
        // The remaps pick the back or next key set; the case's `fill` key must be the one that set
        // leads to.
        if (c.set == next)
            ApplyNextRemaps(button);
        else
            ApplyBackRemaps(button);
        button.text = "MMMM";
        button.set_enabled(c.enabled);
        button.hover = c.hover;  // after disabling, which clears it
        const auto canvas = paint_window(win);
        const std::uint32_t fill = pixel_of(skin(c.fill));
        // Two circles of radius 14 at (15, 15) and (95, 15), the rect
        // (15, 1, 80, 28) between them: a pill inside the button.
        for (const point p : {point{22, 35}, point{127, 35}, point{75, 21}, point{75, 48}, point{40, 24}})
            EXPECT_TRUE(near_pixel(canvas->pixel(p.x, p.y), fill))
                << p.x << "," << p.y << " " << hex(canvas->pixel(p.x, p.y));
        // These are the button rect's corners plus the rows just above and below the pill at x 75:
        // button-local (0, 0) lies about 21 from the circle centre (15, 15), beyond radius 14, and
        // (55, 0) sits one row above the middle rect, which starts at y 1.
        for (const point p : {point{20, 20}, point{129, 20}, point{20, 49}, point{75, 20}, point{75, 49}})
            EXPECT_EQ(canvas->pixel(p.x, p.y), black_px) << p.x << "," << p.y << " stays outside the pill";
        // The caption area around "MMMM" should reach the text colour at its stems; a tolerance of
        // 14 allows for anti-aliasing.
        EXPECT_TRUE(near_pixel(brightest(*canvas, rect(45, 26, 60, 18)), pixel_of(skin(c.text)), 14))
            << hex(brightest(*canvas, rect(45, 26, 60, 18)));
    }
}

TEST(BreakLine, DrawsOnePixelAcrossItsMiddleRow) {
    // The line's row is its height halved and rounded down: 20 gives 10, 15 gives 7 and 2 gives 1.
    const struct { std::int32_t height, row; } cases[] = {{20, 10}, {15, 7}, {2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        skinned_window win("line", 220, 60);
        BreakLine line;
        widget::create_child(win.root(), line, rect(10, 10, 200, c.height));
        const auto canvas = paint_window(win);
        const std::uint32_t want = pixel_of(skin("breakline_color"));
        // The first, middle and last columns of the 200-wide line (x 10, 110 and 209) must all be
        // lit, while the rows directly above and below stay black.
        for (std::int32_t x : {10, 110, 209}) EXPECT_TRUE(near_pixel(canvas->pixel(x, 10 + c.row), want, 1)) << x;
        EXPECT_EQ(canvas->pixel(110, 10 + c.row - 1), black_px);
        EXPECT_EQ(canvas->pixel(110, 10 + c.row + 1), black_px);
    }
}

// `filled` is the fraction clamped to 0 to 1 times the 200-pixel width: 0.25 lights 50 columns, x
// 10 to 59, 1.7 lights all 200, and negative or NaN fractions light none.
TEST(ProgressBar, FillsItsFractionWithTheGradientAndNeverMore) {
    const struct {
        const char* name;
        float progress;
        std::int32_t filled;
    } cases[] = {
        {"nothing yet", 0.0f, 0},
        {"a quarter", 0.25f, 50},
        {"half", 0.5f, 100},
        {"all", 1.0f, 200},
        {"overshooting counts", 1.7f, 200},
        {"a negative fraction", -0.3f, 0},
        {"a division by nothing", std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        skinned_window win("bar", 240, 60);
        // The bar's own back colour is black too: a marker under it shows
        // that the bar stays inside its rect.
        generic_panel under;
        // The red panel under the bar is the marker; the bar's black back could not be told apart
        // from the backdrop.
        under.style.set_color("default_back_color", color(1, 0, 0, 1));
        widget::create_child(win.root(), under, rect(0, 0, 240, 60));
        ProgressBar bar;
        widget::create_child(win.root(), bar, rect(10, 20, 200, 20));
        bar.progress = c.progress;
        const auto canvas = paint_window(win);
        const std::uint32_t top = pixel_of(skin("progress_bar_color1"));
        const std::uint32_t bottom = pixel_of(skin("progress_bar_color2"));
        const std::uint32_t back = pixel_of(skin("progress_bar_back_color"));
        // The top-left pixel should be close to the gradient's first colour and the bottom row of
        // the last filled column close to its second, with 12 of slack for the blend.
        if (c.filled > 0) {
            EXPECT_TRUE(near_pixel(canvas->pixel(10, 20), top, 12)) << hex(canvas->pixel(10, 20));
            EXPECT_TRUE(near_pixel(canvas->pixel(10 + c.filled - 1, 39), bottom, 12))
                << hex(canvas->pixel(10 + c.filled - 1, 39));
        }
        // The first column past the fill must already show the back colour; for a quarter that is
        // x 60.
        if (c.filled < 200) {
            EXPECT_EQ(canvas->pixel(10 + c.filled, 30), back);
        }
        // Columns 9 and 210 lie just outside the bar's rect, which spans x 10 to 209, so they must
        // keep the panel's red.
        EXPECT_EQ(canvas->pixel(9, 30), ui_test::red_px);
        EXPECT_EQ(canvas->pixel(210, 30), ui_test::red_px);
    }
}

TEST(InstalledCheckbox, ShowsTheFrameOfItsStateUndimmedAndInBold) {
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked ? "checked" : "unchecked");
        skinned_window win("row", 300, 40);
        std::unique_ptr<InstalledCheckbox> row = CreateInstalledCheckbox();
        widget::create_child(win.root(), *row, rect(10, 10, 280, 20));
        row->auto_size(0);
        row->set_text("Lumivane Plug-in installed.");
        row->checked = checked;
        // The row is disabled, but later checks require it to draw in full colour anyway.
        ASSERT_FALSE(row->is_enabled(true)) << "a summary row only shows a state";
        // The 38 x 72 strip at scale 2 with two frames gives frames of 19 x 18 DIPs.
        EXPECT_EQ(row->image_rect(), rect(0, 1, 19, 18)) << "one 19 x 18 frame of the installed-check strip";
        EXPECT_EQ(row->style.get_int("checkbox_font_weight"), 2);
        EXPECT_EQ(row->style.get_text("checkbox_font_name"), "tahoma");

        const auto canvas = paint_window(win);
        // Inside the disc of the checked frame, clear of the tick, and inside
        // the ring's hole of the unchecked one; then on the ring itself.
        const std::uint32_t blue = 0xFF068DDDu;
        // The canvas points are row-local points offset by the row's origin (10, 10); a tolerance
        // of 30 allows for the picture's edges being smoothed.
        EXPECT_TRUE(near_pixel(canvas->pixel(10 + 10, 10 + 14), checked ? blue : black_px, 30))
            << hex(canvas->pixel(20, 24));
        EXPECT_TRUE(near_pixel(canvas->pixel(10 + 9, 10 + 3), checked ? blue : 0xFF6E6E6Eu, 45))
            << hex(canvas->pixel(19, 13));
        // `text_rect` is relative to the row, so it is shifted by (10, 10) before sampling.
        const rect& t = row->text_rect();
        EXPECT_TRUE(near_pixel(brightest(*canvas, rect(10 + t.x, 10 + t.y, t.width, t.height)),
                               pixel_of(skin("installed_check_font_color")), 14))
            << "full colour although disabled";
    }
}

// Every widget in its looks on one screen.
class WidgetGallery : public skinned_window {
public:
    // The six buttons fill a three-column grid, with columns 150 apart and rows 45 apart; button 4
    // sits at (170, 65).
    WidgetGallery() : skinned_window("Installer widgets", 480, 260) {
        const struct {
            RoundedButton& button;
            const char* caption;
            bool next, hover, enabled;
        } buttons[] = {{back_, "BACK", false, false, true},      {back_hover_, "BACK", false, true, true},
                       {back_off_, "BACK", false, false, false}, {next_, "NEXT", true, false, true},
                       {next_hover_, "NEXT", true, true, true},  {next_off_, "INSTALL", true, false, false}};
        for (int i = 0; i < 6; ++i) {
            const auto& b = buttons[i];
            widget::create_child(root(), b.button, rect(20 + (i % 3) * 150, 20 + (i / 3) * 45, 130, 30));
            if (b.next)
                ApplyNextRemaps(b.button);
            else
                ApplyBackRemaps(b.button);
            b.button.text = b.caption;
            b.button.set_enabled(b.enabled);
            b.button.hover = b.hover;
        }
        // Both links get transparent fills and borders, so only their text is drawn.
        for (LinkButton* link : {&link_, &link_hover_}) {
            link->text = "license agreement";
            link->style.set_color("button_color_normal", color(0, 0, 0, 0));
            link->style.set_color("button_color_hover", color(0, 0, 0, 0));
            link->style.set_color("button_border_color_normal", color(0, 0, 0, 0));
            link->style.set_color("button_border_color_hover", color(0, 0, 0, 0));
        }
        widget::create_child(root(), link_, rect(20, 110, 150, 24));
        widget::create_child(root(), link_hover_, rect(200, 110, 150, 24));
        // The hovered link is also underlined through its style, so the two links show different
        // looks.
        link_hover_.hover = true;
        link_hover_.style.set_bool("button_text_underlined", true);
        widget::create_child(root(), line_, rect(20, 140, 440, 20));
        for (int i = 0; i < 3; ++i) {
            // The three bars show progress 0, 0.5 and 1, stacked 10 pixels apart.
            widget::create_child(root(), bars_[i], rect(20, 168 + 10 * i, 440, 6));
            bars_[i].progress = 0.5f * float(i);
        }
        for (int i = 0; i < 2; ++i) {
            rows_[i] = CreateInstalledCheckbox();
            widget::create_child(root(), *rows_[i], rect(20 + 230 * i, 210, 220, 20));
            rows_[i]->auto_size(0);
            rows_[i]->set_text(i ? "Assets not installed." : "Plug-in installed.");
            rows_[i]->checked = i == 0;
        }
    }

private:
    // The widgets are members, so they live as long as the window that draws them; the rows come
    // from their factory as owned pointers.
    RoundedButton back_, back_hover_, back_off_, next_, next_hover_, next_off_;
    LinkButton link_, link_hover_;
    BreakLine line_;
    ProgressBar bars_[3];
    std::unique_ptr<InstalledCheckbox> rows_[2];
};

// The gallery is saved as a screenshot and compared against its golden picture.
TEST(InstallerWidgets, ScreenshotMatchesItsGoldenPicture) {
    WidgetGallery gallery;
    expect_screenshot(gallery, "installer_widgets");
}

}  // namespace
