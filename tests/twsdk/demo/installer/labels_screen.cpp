// Text labels: plain text enabled and disabled, sized to a two-line text,
// and markup with styles, a font colour, a list and a link, enabled and
// disabled.
#include "demo_screens.h"
#include "twsdk/ui/widgets/text_label.h"

namespace demo {

namespace {

using namespace twsdk::ui;

// One document using bold, italic, underline, a font with face, size and colour, a link and a
// bulleted list, shared by both markup labels.
constexpr const char* styled_markup =
    "<html><body><p><b>Bold</b>, <i>italic</i> and <u>underlined</u> text,</p>"
    "<p>a <font face=\"Arial\" size=\"4\" color=\"#e8a33c\">coloured font</font> and a "
    "<a href=\"https://example.invalid/\">link</a>:</p>"
    "<ul><li>first item</li><li>second item</li></ul></body></html>";

class labels_window : public window {
public:
    void build() {
        create("Text labels", rect(0, 0, 420, 300), 0);
        paint_backdrop(*this, "Text labels");
        const color panel(0.16f, 0.16f, 0.18f, 1.0f), edge(0.35f, 0.35f, 0.4f, 1.0f);
        // All five labels get the same back and border colours before they are created.
        for (text_label* l : {&plain_, &disabled_, &sized_, &markup_, &markup_disabled_}) {
            l->style.set_color("default_back_color", panel);
            l->style.set_color("default_border_color", edge);
        }
        widget::create_child(root(), plain_, rect(10, 40, 190, 24));
        plain_.set_text("A plain label", false, false);
        widget::create_child(root(), disabled_, rect(220, 40, 190, 24));
        disabled_.set_text("A disabled label", false, false);
        disabled_.set_enabled(false);
        // Placed with height 0; only this label passes true as set_text's third argument, and it
        // is the one sized to its two-line text.
        widget::create_child(root(), sized_, rect(10, 74, 190, 0));
        sized_.style.set_int("label_text_valign", 1);
        sized_.set_text("Sized to its text:\ntwo lines high", false, true);
        for (text_label* l : {&markup_, &markup_disabled_}) {
            // The enabled copy sits at x 10 and the disabled copy at x 220, both 190 × 170.
            widget::create_child(root(), *l, rect(l == &markup_ ? 10 : 220, 120, 190, 170));
            l->style.set_int("label_text_valign", 1);
            // Both labels run the same steps in this order: markup on, parse, layout, link update,
            // redraw.
            l->markup = true;
            l->parse_markup(styled_markup);
            l->layout();
            l->update_links();
            l->redraw(false);
        }
        // Disabling comes after parsing, so the two markup labels differ only in enabled state.
        markup_disabled_.set_enabled(false);
    }

private:
    text_label plain_, disabled_, sized_, markup_, markup_disabled_;
};

}  // namespace

std::unique_ptr<window> make_labels_screen() {
    // Makes and builds the window as built<> does.
    auto w = std::make_unique<labels_window>();
    w->build();
    return w;
}

}  // namespace demo
