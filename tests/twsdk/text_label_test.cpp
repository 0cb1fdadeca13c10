// The text label drawn into a WIC target and read back, and its sizing to
// its text.
#include "twsdk/ui/widgets/text_label.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

constexpr color navy(0.0f, 0.0f, 0.5f, 1.0f), red(1, 0, 0, 1), white(1, 1, 1, 1);

// The largest value of one channel ((argb >> shift) & 0xFF) over a box of
// pixels, given in DIPs at 96 DPI.
int brightest(const bitmap_canvas& canvas, const rect& box, int shift, int minus_shift = -1) {
    int best = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
            const std::uint32_t px = canvas.pixel(x, y);
            int v = int((px >> shift) & 0xFF);
            if (minus_shift >= 0) v -= int((px >> minus_shift) & 0xFF);
            best = std::max(best, v);
        }
    return best;
}

// A window of 240 x 120 with one label at (10, 10, 200, 40): navy back,
// red outline, white 16-unit text.
struct label_on_canvas : ::testing::Test {
    window win;
    text_label label;

    void SetUp() override {
        win.create("labels", rect(0, 0, 240, 120), 0);
        widget::create_child(win.root(), label, rect(10, 10, 200, 40));
        label.style.set_color("default_back_color", navy);
        label.style.set_color("default_border_color", red);
        label.style.set_color("label_font_color", white);
        label.style.values["label_font_size"] = make_style_value(16.0f);
        label.style.values["label_font_name"] = make_style_value("Tahoma");
    }

    std::unique_ptr<bitmap_canvas> paint() {
        auto canvas = std::make_unique<bitmap_canvas>(240, 120, 96);
        win.paint_widget(canvas->draw(), win.root(), RECT{0, 0, 240, 120});
        return canvas;
    }
};

TEST_F(label_on_canvas, PlainTextStates) {
    label.set_text("Lumivane", false, false);
    const rect inside(12, 12, 196, 36);
    const struct {
        const char* state;
        bool enabled;
        int min_red, max_red;
    } states[] = {
        {"enabled: the label colour", true, 200, 255},
        {"disabled: half its alpha", false, 90, 170},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        label.set_enabled(s.enabled);
        auto canvas = paint();
        EXPECT_EQ(canvas->pixel(10, 10), red_px) << "outline";
        EXPECT_EQ(canvas->pixel(209, 49), red_px) << "outline";
        EXPECT_EQ(canvas->pixel(13, 13), 0xFF000080u) << "background";
        EXPECT_EQ(canvas->pixel(5, 5), clear_px) << "nothing outside the label";
        // White text over navy: its red channel is the text's alpha.
        const int text = brightest(*canvas, inside, 16);
        EXPECT_GE(text, s.min_red);
        EXPECT_LE(text, s.max_red);
    }
    // Without text only the box is drawn.
    label.set_enabled(true);
    label.set_text("", false, false);
    EXPECT_EQ(brightest(*paint(), inside, 16), 0);
}

TEST_F(label_on_canvas, MarkupRunsKeepTheirColourWhenDisabled) {
    label.markup = true;
    label.parse_markup("<font color=\"#ff0000\">Red</font><b>Plain</b>");
    ASSERT_EQ(label.text(), "RedPlain");
    const rect inside(12, 12, 196, 36);
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        label.set_enabled(enabled);
        auto canvas = paint();
        // Red text: red well above green; white text: green is its alpha.
        EXPECT_GE(brightest(*canvas, inside, 16, 8), 200) << "the coloured run at full strength";
        const int plain = brightest(*canvas, inside, 8);
        if (enabled)
            EXPECT_GE(plain, 200);
        else
            EXPECT_LE(plain, 170) << "the label's colour at half alpha";
    }
    // A markup label without text draws only its box.
    label.parse_markup("");
    EXPECT_EQ(brightest(*paint(), inside, 8), 0);
}

TEST_F(label_on_canvas, LayoutFollowsTheAutoFlags) {
    // Neither flag: the size stays.
    label.set_text("One\nTwo", false, false);
    EXPECT_EQ(label.bounds(), rect(10, 10, 200, 40));

    label.set_text("One", false, true);
    const std::int32_t one_line = label.bounds().height;
    EXPECT_GT(one_line, 10);
    EXPECT_EQ(label.bounds().width, 200) << "only the auto direction changes";
    label.set_text("One\nTwo", false, true);
    const std::int32_t two_lines = label.bounds().height;
    EXPECT_GE(two_lines, one_line * 2 - 4);
    EXPECT_LE(two_lines, one_line * 2 + 2);

    label.set_text("A", true, false);
    const std::int32_t narrow = label.bounds().width;
    label.set_text("A much longer line", true, false);
    EXPECT_GT(label.bounds().width, narrow * 4);
    EXPECT_EQ(label.bounds().height, two_lines);

    // The minimum wins over a smaller measure; an empty text measures 0 + 1.
    label.min_width = 300;
    label.set_text("A", true, false);
    EXPECT_EQ(label.bounds().width, 300);
    label.min_width = INT32_MIN;
    label.set_text("", true, true);
    EXPECT_EQ(label.bounds(), rect(10, 10, 1, 1));

    // A style change lays the label out again.
    label.set_text("Sized", false, true);
    const std::int32_t small = label.bounds().height;
    label.style.values["label_font_size"] = make_style_value(32.0f);
    label.style.set_int("label_text_align", 0);
    EXPECT_GT(label.bounds().height, small + 10);
}

TEST_F(label_on_canvas, MarkupParsesWithTheLabelsBaseFont) {
    label.style.values["label_font_name"] = make_style_value("Arial");
    label.style.values["label_font_size"] = make_style_value(14.0f);
    label.parse_markup("<b>Hi</b>");
    ASSERT_EQ(label.runs().size(), 2u);
    EXPECT_EQ(label.runs()[0].font_name, "Arial");
    EXPECT_FLOAT_EQ(label.runs()[0].font_size, 14.0f);
    EXPECT_EQ(label.bounds(), rect(10, 10, 200, 40)) << "parsing neither lays out nor redraws";
    EXPECT_TRUE(label.links().empty());
}

}  // namespace
