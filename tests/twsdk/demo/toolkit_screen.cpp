// The renderer's primitives on their own: themed boxes with text, the
// default theme's pictures, a gradient, a circle and strokes.
#include <string>

#include "demo_screens.h"
#include "twsdk/ui/platform/image.h"
#include "twsdk/ui/widgets/widget.h"

namespace demo {

namespace {

using namespace twsdk::ui;

// A box filled with a theme colour, with a centred caption.
class swatch : public widget {
public:
    // Connects the swatch's own paint handler with the swatch as sender and receiver. owner_ is
    // used only to reach the window's renderer while painting, so the window must outlive the
    // swatch, as it does when the swatch is one of its members.
    swatch(window& owner, const style_key& colour_key, std::string caption)
        : owner_(owner), colour_key_(colour_key), caption_(std::move(caption)) {
        event_registry::instance().connect(this, this, event_id::paint, &swatch::paint);
    }

private:
    // Draws in the widget's own space, from 0,0 to its width and height: the fill in the colour
    // named by colour_key_, a one-pixel outline in the focus border colour, then the caption
    // across the whole box in the button font.
    void paint() {
        renderer& r = *owner_.get_renderer();
        r.set_fill_color(style.get_color(colour_key_));
        r.fill_rect(rect(0, 0, bounds().width, bounds().height));
        r.set_stroke(style.get_color("button_border_color_focus"), 1.0f);
        r.draw_rect(rect(0, 0, bounds().width, bounds().height));
        r.set_font("Tahoma", style.get_float("button_font_size"), 2, 0, false);
        r.set_text_color(style.get_color("button_font_color"));
        r.set_text_alignment(1, 0);
        r.draw_text(rect(0, 0, bounds().width, bounds().height), caption_, {});
    }

    window& owner_;
    style_key colour_key_;
    std::string caption_;
};

// The theme's pictures: both check box states, the message icon and the
// scroll arrow.
class pictures : public widget {
public:
    explicit pictures(window& owner) : owner_(owner) {
        event_registry::instance().connect(this, this, event_id::paint, &pictures::paint);
    }

private:
    // Images load on the first paint and stay in members, so later paints only draw them. The
    // check box picture holds its frames stacked downward; frame_size gives one frame, and the
    // second is cut one band lower: with a 16 by 16 band the parts are rect(0,0,16,16) and
    // rect(0,16,16,16).
    void paint() {
        renderer& r = *owner_.get_renderer();
        const image_value check = style.get_image("checkbox_image");
        if (!checkbox_.loaded()) checkbox_.load(check);
        if (!icon_.loaded()) icon_.load(style.get_image("message_popup_image"));
        if (!arrow_.loaded()) arrow_.load(style.get_image("scroll_button_arrow_image"));
        const size band = frame_size(checkbox_, check.frames);
        r.draw_image_part(point{0, 5}, checkbox_, rect(0, 0, band.width, band.height), 1.0f);
        r.draw_image_part(point{20, 5}, checkbox_, rect(0, band.height, band.width, band.height), 1.0f);
        r.draw_image(point{40, 0}, icon_, 1.0f);
        r.draw_image(point{75, 8}, arrow_, 1.0f);
        r.set_font("Tahoma", style.get_float("label_font_size"), 0, 0, false);
        r.set_text_color(style.get_color("label_font_color"));
        r.set_text_alignment(0, 0);
        r.draw_text(rect(95, 0, 160, 24), "Default theme pictures", {});
    }

    window& owner_;
    image checkbox_, icon_, arrow_;
};

class toolkit_window : public window {
public:
    // Each child is bound to this window here, before create has made it; the children are only
    // placed in build.
    toolkit_window()
        : normal_(*this, "button_color_normal", "Normal"),
          hover_(*this, "button_color_hover", "Hover"),
          toggle_(*this, "button_color_toggle", "Toggle"),
          pictures_(*this) {}

    // create comes first, then the backdrop handler on the root, then the children. The layout
    // fits the 360 by 200 window: three 100-wide swatches at x 10, 130 and 250 leave 20-pixel
    // gaps, the pictures row spans y 105 to 135, the gradient y 150 to 166 and the line sits at y
    // 176.
    void build() {
        create("Lumivane toolkit demo", rect(0, 0, 360, 200), 0);
        event_registry::instance().connect(&root(), this, event_id::paint, [this](const event_info&) {
            renderer& r = *get_renderer();
            const rect all(0, 0, root().bounds().width, root().bounds().height);
            r.set_fill_color(root().style.get_color("scroll_back_color"));
            r.fill_rect(all);
            r.fill_gradient_rect(rect(10, 150, 340, 16), root().style.get_color("button_color_toggle"),
                                 root().style.get_color("scroll_bar_back_color"));
            r.set_fill_color(root().style.get_color("checkbox_border_color_focus"));
            r.fill_circle(point{330, 30}, 14.0f, rect());
            r.set_stroke(root().style.get_color("scroll_button_line_color"), 2.0f);
            r.draw_line(point{10, 176}, point{350, 176});
            r.set_font("Tahoma", 16.0f, 2, 0, false);
            r.set_text_color(root().style.get_color("button_font_color"));
            r.set_text_alignment(0, 1);
            r.draw_text(rect(10, 10, 300, 30), "Lumivane toolkit", {});
        });
        widget::create_child(root(), normal_, rect(10, 50, 100, 40));
        widget::create_child(root(), hover_, rect(130, 50, 100, 40));
        widget::create_child(root(), toggle_, rect(250, 50, 100, 40));
        widget::create_child(root(), pictures_, rect(10, 105, 340, 30));
    }

private:
    swatch normal_, hover_, toggle_;
    pictures pictures_;
};

}  // namespace

std::unique_ptr<window> make_toolkit_screen() {
    return built<toolkit_window>();
}

// Copies title into the handler, since the caller's string may be gone when it paints; the window
// is the receiver, so its handler ends with it. The title box keeps 10 pixels on each side: on a
// 360-wide root it is 340 wide.
void paint_backdrop(window& win, const std::string& title) {
    event_registry::instance().connect(&win.root(), &win, event_id::paint, [&win, title](const event_info&) {
        renderer& r = *win.get_renderer();
        const widget& root = win.root();
        r.set_fill_color(root.style.get_color("scroll_back_color"));
        r.fill_rect(rect(0, 0, root.bounds().width, root.bounds().height));
        r.set_font("Tahoma", 14.0f, 2, 0, false);
        r.set_text_color(root.style.get_color("button_font_color"));
        r.set_text_alignment(0, 1);
        r.draw_text(rect(10, 8, root.bounds().width - 20, 24), title, {});
    });
}

}  // namespace demo
