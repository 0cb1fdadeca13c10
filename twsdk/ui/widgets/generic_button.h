// The push button: a caption, an optional state image (a vertical strip of
// frames) and a stretched background image, hover, pressed and focus looks,
// an optional toggle mode, a click on release inside or on Enter, and
// optional sizing to its caption. Everything it shows is read from its style
// sheet at paint time ("button_*" keys).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "twsdk/ui/core/geometry.h"
#include "twsdk/ui/platform/image.h"
#include "twsdk/ui/widgets/widget.h"

namespace twsdk::ui {

// The band of a button's strip for its state: normal, hover, disabled,
// pressed, then the same four while toggled; strips with fewer bands fall
// back to the ones they have.
std::int32_t button_frame(std::int32_t frames, bool toggled, bool hover, bool disabled, bool pressed);

class generic_button : public widget {
public:
    generic_button();
    ~generic_button() override;

    // Sizes the button to its caption when "button_auto_size" is set.
    void auto_size();

    // Between a left press on the button and its release, while the
    // pointer is on it.
    bool is_pressed() const;

    virtual void paint();
    virtual void paint_image();

    std::string text;  // owners assign it, then call auto_size and redraw
    bool hover = false;
    bool toggled = false;
    bool toggle_mode = false;
    float image_opacity = 1.0f;
    const rect& image_rect() const { return image_rect_; }

private:
    void paint_back_image();
    std::int32_t frame_for(std::int32_t frames) const;
    void on_mouse_down(const event_info& e);
    void on_mouse_up(const event_info& e);
    void on_key_down(const event_info& e);
    void on_style_changed(const event_info& e);
    void click();

    std::unique_ptr<image> image_;
    std::unique_ptr<image> back_image_;
    rect image_rect_;
};

}  // namespace twsdk::ui
