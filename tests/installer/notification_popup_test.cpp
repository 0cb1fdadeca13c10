// The notification popup's layout from its margin keys and message, and its
// screenshots against golden pictures.
#include "installer/app/ui/notification_popup.h"

#include <gtest/gtest.h>

#include <string>

#include "installer_ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace installer;
using namespace installer_test;

const char* const kCancelText = "Are you sure you want to cancel Lumivane Plug-in for After Effects installation?";
// A message with line breaks and blank lines, long enough to wrap into several lines.
const char* const kRetryText =
    "The installation of some assets failed!\nCould not create assets files (Error code: 220).\n - Make sure you have "
    "enough disk space.\n - Make sure you have administrative privileges.\n\nPlease contact support if you continue "
    "to have trouble.\n\nDo you want to retry?";

// `none` remaps to keys the skin does not have, which the table below expects to give margins of
// 0.
enum class Margins { cancel, error, none };

// The remaps go on this popup's own root style, so each popup chooses its margin keys
// independently.
void remap_margins(NotificationPopup& popup, Margins m) {
    theme& s = popup.root().style;
    switch (m) {
        case Margins::cancel:
            s.set_remap("message_popup_window_margins", "notifications_window_margins");
            s.set_remap("message_popup_component_margins", "notifications_component_margins");
            break;
        case Margins::error:
            s.set_remap("message_popup_window_margins", "notifications_error_window_margins");
            s.set_remap("message_popup_component_margins", "notifications_error_component_margins");
            break;
        case Margins::none:
            s.set_remap("message_popup_window_margins", "no_window_margins_here");
            s.set_remap("message_popup_component_margins", "no_component_margins_here");
            break;
    }
}

// The window is 400 wide; a 28-wide picture is centred at x 186, and with no picture the position
// is x 200. For the cancel margins the label starts at y 20 + 24 + 20 = 64 and is 400 − 2 × 70 =
// 260 wide.
TEST(NotificationPopup, LaysItselfOutFromItsMarginKeysAndMessage) {
    const struct {
        const char* name;
        Margins margins;
        bool picture;  // the built-in theme's 28 x 24 picture, or none
        std::int32_t left, top, gap, picture_height;
    } cases[] = {
        {"the wizard's cancel question", Margins::cancel, true, 70, 20, 20, 24},
        {"the retry question", Margins::error, true, 40, 20, 20, 24},
        {"no picture", Margins::cancel, false, 70, 20, 20, 0},
        {"no margin keys", Margins::none, true, 0, 0, 0, 24},
    };
    for (const auto& c : cases) {
        for (const char* text : {"Short.", kRetryText}) {
            SCOPED_TRACE(std::string(c.name) + (text == kRetryText ? ", long message" : ", short message"));
            // The skin is applied again before each popup is built, so every case starts from the
            // same skin.
            installer::ApplyInstallerSkin();
            NotificationPopup popup;
            remap_margins(popup, c.margins);
            // An empty image value in place of the picture leaves no picture and no picture
            // height.
            if (!c.picture) popup.root().style.set_value("message_popup_image", make_style_value(image_value{}));
            popup.Setup(nullptr, "Question", text);

            EXPECT_EQ(popup.image_pos, (point{c.picture ? 186 : 200, c.top}));
            const rect& label = popup.message_label.bounds();
            EXPECT_EQ(label.x, c.left);
            EXPECT_EQ(label.y, c.top + c.picture_height + c.gap);
            EXPECT_EQ(label.width, 400 - 2 * c.left);
            if (text == kRetryText) {
                EXPECT_GT(label.height, 100) << "a message of several lines makes the window taller";
            } else {
                EXPECT_LT(label.height, 40);
            }
            const rect& flow = popup.button_flow.bounds();
            // The button row sits one gap below the label, is as wide as the label and is 30 high.
            EXPECT_EQ(flow, rect(c.left, label.y + label.height + c.gap, 400 - 2 * c.left, 30));
            const rect& yes = popup.yes_button.bounds();
            const rect& no = popup.no_button.bounds();
            EXPECT_EQ(yes.width, 100);
            EXPECT_EQ(no.x, yes.x + 100 + 20) << "20 DIPs between the buttons";
            // Equal space on both sides of the button pair, within 1, which allows for an odd
            // leftover pixel.
            EXPECT_NEAR(yes.x, flow.width - (no.x + no.width), 1) << "the pair is centred";
            // The window's height ends one gap below the button row.
            EXPECT_EQ(popup.root().bounds(), rect(0, 0, 400, flow.y + flow.height + c.gap));
            EXPECT_EQ(popup.focus(), &popup.yes_button);
        }
    }
}

// Each popup is set up with its own margin keys, title and message, then compared with its golden
// screenshot.
TEST(NotificationPopup, ScreenshotsMatchTheirGoldenPictures) {
    const struct {
        const char* name;
        Margins margins;
        const char* title;
        const char* text;
    } cases[] = {{"notification_popup_cancel", Margins::cancel, "Exit Installer", kCancelText},
                 {"notification_popup_retry", Margins::error, "Failed to install", kRetryText}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        installer::ApplyInstallerSkin();
        NotificationPopup popup;
        remap_margins(popup, c.margins);
        popup.Setup(nullptr, c.title, c.text);
        expect_screenshot(popup, c.name);
    }
}

}  // namespace
