// The toolkit's text widget: a UTF-8 text drawn plain in the font, colour and
// alignment of its style keys, or, with `markup` set, through the runs of a
// small markup (bold, italic, underline, fonts, lists, links that open in
// the shell). It can size itself to its text in either direction.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "twsdk/ui/core/markup.h"
#include "twsdk/ui/core/text_run.h"
#include "twsdk/ui/widgets/widget.h"

namespace twsdk::ui {

class renderer;

class text_label : public widget {
public:
    text_label();
    ~text_label() override = default;

    // A plain label's text: stores the auto flags, lays out and redraws.
    // Runs and links stay as they are.
    void set_text(std::string_view text, bool auto_width, bool auto_height);
    // Replaces text and runs from markup; no layout, no redraw.
    void parse_markup(std::string_view markup);
    // Sizes the label to its text in the directions of its auto flags.
    void layout();
    // The boxes of the runs that carry a link.
    void update_links();

    const std::string& text() const { return text_; }
    const std::vector<text_run>& runs() const { return runs_; }
    const std::vector<text_link>& links() const { return links_; }

    // How a link is opened; the shell by default. Tests put a recorder here.
    static std::function<void(const std::string& target)> open_link;

    bool markup = false;
    bool auto_width = false;
    bool auto_height = false;

private:
    void on_paint();
    void on_mouse_move();
    void on_mouse_up();
    // Sets the renderer's font and alignment from the label's keys.
    void apply_font(renderer& r) const;
    // The box text is laid out in: the current size, with a dimension whose
    // auto flag is set left open (0).
    size layout_box() const;

    std::string text_;
    std::vector<text_run> runs_;
    std::vector<text_link> links_;
};

}  // namespace twsdk::ui
