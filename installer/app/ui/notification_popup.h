// The installer's modal question box: a 400-DIP-wide window with an optional
// picture, a message and the buttons YES (result 1) and NO (result 0). The
// caller builds it, calls Setup, runs `run_modal` and destroys it; while it
// runs, its owner takes no input.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "installer/app/ui/installer_widgets.h"
#include "twsdk/ui/core/events.h"
#include "twsdk/ui/platform/image.h"
#include "twsdk/ui/platform/window.h"
#include "twsdk/ui/widgets/flow_panel.h"
#include "twsdk/ui/widgets/text_label.h"

namespace installer {

class NotificationPopup : public twsdk::ui::window {
public:
    static constexpr std::int32_t kWidth = 400;

    NotificationPopup();
    ~NotificationPopup() override;

    // Builds the native window and its widgets, owned by `owner` (may be
    // null), sized to the message and centred. Remaps of the margin keys on
    // root().style must be made before this call.
    void Setup(twsdk::ui::window* owner, std::string_view title, std::string_view text);

    void OnPaint();
    void OnButton(const twsdk::ui::event_info& e);
    void OnKey(const twsdk::ui::event_info& e);

    RoundedButton yes_button;
    RoundedButton no_button;
    twsdk::ui::text_label message_label;
    twsdk::ui::flow_panel button_flow;
    std::unique_ptr<twsdk::ui::image> image;
    twsdk::ui::point image_pos;
};

}  // namespace installer
