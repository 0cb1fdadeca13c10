// Text inputs with text: a focused one with a selection, and one whose text
// is wider than its frame, scrolled to the end.
#include "demo_screens.h"
#include "twsdk/ui/plugin/input_box.h"

namespace demo {

namespace {

using namespace twsdk::ui;

class input_selection_window : public window {
public:
    void build() {
        create("Text input: selection", rect(0, 0, 360, 130), 0);
        paint_backdrop(*this, "Text input: selection");
        widget::create_child(root(), selected_, rect(10, 40, 340, 24));
        widget::create_child(root(), long_, rect(10, 80, 200, 24));
        selected_.inside().insert_text(L"Lens flare over the horizon", false, false);
        long_.inside().insert_text(L"A text much longer than the frame it is shown in", false, false);
        set_focus(&selected_, 0);
        selected_.inside().set_caret(10, -5);
    }

private:
    input_box selected_, long_;
};

}  // namespace

std::unique_ptr<window> make_input_selection_screen() {
    return built<input_selection_window>();
}

}  // namespace demo
