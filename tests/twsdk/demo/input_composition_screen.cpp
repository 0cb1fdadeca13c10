// Input-method composition as the input draws it: a Japanese one
// underlined, a Korean one as a block. The compositions come through the
// window's input-method state and the same events the input method's
// messages raise. Latin letters stand in for the compositions: the test
// machines have no font with Japanese or Korean glyphs.
#include "demo_screens.h"
#include "twsdk/ui/platform/ime_context.h"
#include "twsdk/ui/plugin/input_box.h"

namespace demo {

namespace {

using namespace twsdk::ui;

class input_composition_window : public window {
public:
    void build() {
        create("Text input: composition", rect(0, 0, 360, 130), 0);
        paint_backdrop(*this, "Text input: composition");
        widget::create_child(root(), japanese_, rect(10, 40, 340, 24));
        widget::create_child(root(), korean_, rect(10, 80, 340, 24));
        japanese_.inside().insert_text(L"Flare ", false, false);
        korean_.inside().insert_text(L"Glow ", false, false);
        compose(japanese_, 0x0411, L"nihon");
        compose(korean_, 0x0412, L"h");
    }

private:
    void compose(input_box& box, std::uint16_t language, const std::wstring& text) {
        ime_context& ime = *this->ime();
        ime.language = language;
        auto& events = event_registry::instance();
        events.raise(&box.inside(), event_id::ime_composition, 2, 1, 0, 0);
        ime.text = text;
        ime.cursor = std::int32_t(text.size());
        events.raise(&box.inside(), event_id::ime_composition, 2, 1, 1, 0);
    }

    input_box japanese_, korean_;
};

}  // namespace

std::unique_ptr<window> make_input_composition_screen() {
    return built<input_composition_window>();
}

}  // namespace demo
