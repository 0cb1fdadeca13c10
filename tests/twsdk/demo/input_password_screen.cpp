// A password input (one circle per unit, caret at the end) and a
// digits-only input.
#include "demo_screens.h"
#include "twsdk/ui/plugin/input_box.h"

namespace demo {

namespace {

using namespace twsdk::ui;

class input_password_window : public window {
public:
    void build() {
        create("Text input: password", rect(0, 0, 360, 130), 0);
        paint_backdrop(*this, "Text input: password");
        widget::create_child(root(), password_, rect(10, 40, 340, 24));
        widget::create_child(root(), digits_, rect(10, 80, 120, 24));
        password_.inside().set_password(true);
        password_.inside().insert_text(L"secret", false, false);
        digits_.inside().set_input_mode(1);
        digits_.inside().insert_text(L"2048", false, false);
        set_focus(&password_, 0);
    }

private:
    input_box password_, digits_;
};

}  // namespace

std::unique_ptr<window> make_input_password_screen() {
    return built<input_password_window>();
}

}  // namespace demo
