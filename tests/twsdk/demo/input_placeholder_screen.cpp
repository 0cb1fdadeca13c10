// Text inputs, empty: the placeholder of an unfocused input, a focused one
// that keeps its placeholder, a rounded one, and a disabled one with text.
#include "demo_screens.h"
#include "twsdk/ui/plugin/input_box.h"

namespace demo {

namespace {

using namespace twsdk::ui;

class input_placeholder_window : public window {
public:
    void build() {
        create("Text input: placeholder", rect(0, 0, 360, 200), 0);
        paint_backdrop(*this, "Text input: placeholder");
        const rect places[] = {rect(10, 40, 340, 24), rect(10, 76, 340, 24), rect(10, 112, 340, 24),
                               rect(10, 148, 340, 24)};
        input_box* boxes[] = {&plain_, &kept_, &round_, &disabled_};
        for (int i = 0; i < 4; ++i) widget::create_child(root(), *boxes[i], places[i]);
        plain_.inside().placeholder = L"Search presets";
        kept_.inside().placeholder = L"Shown while focused too";
        kept_.inside().placeholder_when_focused = true;
        round_.style.set_bool("input_round_edges", true);
        round_.inside().placeholder = L"Rounded";
        disabled_.inside().insert_text(L"Disabled text", false, false);
        disabled_.set_enabled(false);
        set_focus(&kept_, 0);
    }

private:
    input_box plain_, kept_, round_, disabled_;
};

}  // namespace

std::unique_ptr<window> make_input_placeholder_screen() {
    return built<input_placeholder_window>();
}

}  // namespace demo
