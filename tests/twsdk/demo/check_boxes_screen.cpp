// Check boxes: unchecked and checked, disabled (as a new one is), hovered,
// focused, and the arrangements of image and caption.
#include "demo_screens.h"
#include "twsdk/ui/widgets/check_box.h"

namespace demo {

namespace {

using namespace twsdk::ui;

class check_boxes_window : public window {
public:
    void build() {
        create("Check boxes", rect(0, 0, 360, 200), 0);
        paint_backdrop(*this, "Check boxes");
        // Each row binds one member check box by reference with its caption, auto_size mode,
        // checked state and enabled state.
        const struct {
            check_box& c;
            const char* text;
            std::int32_t mode;
            bool checked, enabled;
        } rows[] = {
            {unchecked_, "Unchecked, image then text", 0, false, true},
            {checked_, "Checked", 0, true, true},
            {disabled_, "Disabled, as a new one is", 0, true, false},
            {right_, "Text then image, at the right", 5, true, true},
            {centred_, "Centred", 2, false, true},
            {edges_, "Image and text at the edges", 3, false, true},
        };
        // Rows start below the title at y 36 and step 26 pixels for 22-pixel rows, leaving a
        // 4-pixel gap; the sixth starts at 166 and ends at 188, inside the 200-pixel window.
        std::int32_t y = 36;
        for (const auto& row : rows) {
            widget::create_child(root(), row.c, rect(10, y, 340, 22));
            row.c.auto_size(row.mode);
            row.c.set_text(row.text);
            row.c.checked = row.checked;
            row.c.set_enabled(row.enabled);
            y += 26;
        }
        // The focus goes to checked_, so one box shows the focused look.
        set_focus(&checked_, 0);
        // centred_ is handed the address of the window's bound_, already set to true.
        bound_ = true;
        centred_.bound_flag = &bound_;
    }

private:
    check_box unchecked_, checked_, disabled_, right_, centred_, edges_;
    bool bound_ = false;
};

}  // namespace

std::unique_ptr<window> make_check_boxes_screen() {
    return built<check_boxes_window>();
}

}  // namespace demo
