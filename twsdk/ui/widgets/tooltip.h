// The small top-level window that shows a widget's hint: an optional title
// and an optional body, each in its own font and colour, in a filled box
// with a double outline. It sizes itself to its texts, shows without taking
// activation and keeps inside the work area of its monitor. Which hint is
// due, and when, is the owning window's tooltip registry's business.
#pragma once

#include <memory>
#include <string>

#include "twsdk/ui/core/geometry.h"
#include "twsdk/ui/platform/window.h"

namespace twsdk::ui {

class tooltip : public window, public tooltip_view {
public:
    tooltip() = default;
    ~tooltip() override = default;

    // A hidden tooltip window: a topmost pop-up without frame, owned by
    // `owner` when given, painted by `on_paint`.
    static std::unique_ptr<tooltip> make(window* owner);

    // Shows the hint at a screen position in pixels, sized to its texts. The
    // source widget's style sheet supplies the look (the root widget's when
    // there is none).
    void show(point screen_px, const std::string& title, const std::string& text, widget* source) override;
    void hide() override;
    bool is_shown() const override;
    widget* source() const override { return source_; }
    void forget_source() override { source_ = nullptr; }

    void on_paint();

    const std::string& title() const { return title_; }
    const std::string& text() const { return text_; }
    size title_size() const { return title_size_; }
    size text_size() const { return text_size_; }
    std::int32_t gap() const { return gap_; }

private:
    const theme& sheet() { return source_ ? source_->style : root().style; }

    std::string title_;
    std::string text_;
    size title_size_;
    size text_size_;
    std::int32_t gap_ = 0;
    widget* source_ = nullptr;
};

// The tooltip window a window's first hint makes, owned by that window.
std::unique_ptr<tooltip_view> make_tooltip(window& owner);

// Where a window of `box` (screen pixels) goes so that it lies inside `work`:
// moved left or up off the right or bottom edge, then right or down off the
// left or top edge.
point keep_inside(const rect& box, const rect& work);

}  // namespace twsdk::ui
