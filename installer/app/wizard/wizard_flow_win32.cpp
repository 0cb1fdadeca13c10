// The wizard's behaviour: page switching, the footer buttons and links, the
// frame painting, the custom folder and the agreement's copy menu.
#include <windows.h>

#include <algorithm>

#include "installer/app/ui/clipboard_win32.h"
#include "installer/app/ui/notification_popup.h"
#include "installer/app/wizard/installer_ui.h"
#include "twsdk/ui/core/exception.h"
#include "twsdk/ui/core/text_conversion.h"
#include "twsdk/ui/platform/cursors.h"
#include "twsdk/ui/platform/folder_dialog.h"
#include "twsdk/ui/platform/popup_menu.h"

namespace installer {

using twsdk::ui::event_id;
using twsdk::ui::event_info;
using twsdk::ui::rect;

namespace {

// Every caption change in the page switcher goes through here: the button is resized to its new
// text before the repaint, so it never keeps the width of its old caption.
void set_caption(twsdk::ui::generic_button& button, std::string_view text) {
    button.text.assign(text.data(), text.size());
    button.auto_size();
    button.redraw(false);
}

// The agreement page's sheet, a faint warm grey growing slightly darker
// toward the footer.
constexpr twsdk::ui::color kAgreementPaperTop{0.95f, 0.945f, 0.93f, 1.0f};
// Both colours are used only by PaintFrame, which lays them over the page area when the agreement
// page is current.
constexpr twsdk::ui::color kAgreementPaperBottom{0.90f, 0.895f, 0.88f, 1.0f};

// Visibility and enabled state are set together, so the footer link's two states are always
// changed in one step.
void show_and_enable(twsdk::ui::widget& w, bool shown, bool enabled) {
    w.set_visible(shown);
    w.set_enabled(enabled);
}

}  // namespace

// Switches the visible page and sets the footer buttons to match. The installing page is built on
// its first visit and starts the install at once, with Back and INSTALL disabled for the run. The
// page being left is kept in previous_page, which the agreement page returns to: opening it from
// Welcome through the footer link gives previous_page = Welcome, so I AGREE goes back to Welcome.
void InstallerUI::SetPage(std::uint32_t new_page) {
    // Only the four pages exist: any other index is the versions page.
    if (new_page > kAgreementPage) new_page = kVersionsPage;
    if (new_page == kInstallingPage) {
        if (!pages[kInstallingPage].is_created()) BuildInstallingPage();
        back_button.set_enabled(false);
        set_caption(cancel_button, "CANCEL");
        next_button.set_enabled(false);
        set_caption(next_button, "INSTALL");
        show_and_enable(footer_link, false, false);
        root().redraw(false);
        // StartInstall runs before the page indices below are switched, so while it runs, page
        // still names the page being left.
        StartInstall();
    } else {
        // Back is shown on every ordinary page but is enabled only past the welcome page; the
        // footer link is shown and enabled only on the welcome page.
        show_and_enable(back_button, true, new_page != kWelcomePage);
        show_and_enable(cancel_button, true, true);
        set_caption(cancel_button, "CANCEL");
        // The agreement and welcome pages both get I AGREE; only the versions page gets INSTALL.
        set_caption(next_button, new_page == kVersionsPage ? "INSTALL" : "I AGREE");
        show_and_enable(footer_link, new_page == kWelcomePage, new_page == kWelcomePage);
        root().redraw(false);
    }
    // The old page is hidden before the new one is shown, so if new_page equals page, that page
    // still ends up visible.
    pages[page].set_visible(false);
    pages[new_page].set_visible(true);
    previous_page = page;
    page = new_page;
}

// Events in any phase other than 2 are ignored.
void InstallerUI::OnClick(const event_info& e) {
    if (e.phase != 2) return;
    // This test comes first: on the agreement page both Back and I AGREE return to the page it was
    // opened from, not to a neighbouring index.
    if (page == kAgreementPage && (e.sender == &back_button || e.sender == &next_button)) {
        SetPage(previous_page);
    } else if (e.sender == &footer_link || e.sender == &agreement_link) {
        SetPage(kAgreementPage);
    } else if (e.sender == &back_button) {
        // Back is enabled only on pages past the welcome page, and the agreement page is handled
        // above, so page is above zero here.
        SetPage(page - 1);
    } else if (e.sender == &next_button) {
        // Once finished is set, the same button closes the dialog with result 1 instead of moving
        // on.
        if (finished)
            end_modal(1);
        else
            SetPage(page + 1);
    } else if (e.sender == &cancel_button) {
        ConfirmCancel();
    }
}

void InstallerUI::ConfirmCancel() {
    const std::int32_t answer = Ask(
        "Exit Installer", std::string("Are you sure you want to cancel ") + kProductFullName + " installation?", false);
    // An answer of 0 keeps the wizard open; any other answer becomes the modal result.
    if (answer == 0) return;
    // A run in progress stops before its next file; the destructor waits
    // only for that.
    system.stop_requested = true;
    end_modal(answer);
}

// Remaps the popup's generic margin keys to either the error set or the normal set, then shows it.
// A set ask hook takes the popup in place of run_modal. asking is true only for the length of that
// call.
std::int32_t InstallerUI::Ask(std::string_view title, std::string_view text, bool error) {
    NotificationPopup popup;
    using twsdk::ui::style_key;
    popup.root().style.set_remap("message_popup_window_margins", error ? style_key("notifications_error_window_margins")
                                                                       : style_key("notifications_window_margins"));
    popup.root().style.set_remap(
        "message_popup_component_margins",
        error ? style_key("notifications_error_component_margins") : style_key("notifications_component_margins"));
    popup.Setup(this, title, text);
    asking = true;
    const std::int32_t answer = ask ? ask(popup) : popup.run_modal();
    asking = false;
    return answer;
}

// Paints from the top down, so later fills cover earlier ones: the header band with the logo and
// footer_text, the banner at the left, the background in the rest of the area between header and
// footer, the agreement sheet over that, then the footer band.
void InstallerUI::PaintFrame() {
    twsdk::ui::renderer& r = *get_renderer();
    const twsdk::ui::theme& style = root().style;
    const std::int32_t w = root().bounds().width, h = root().bounds().height;
    const std::int32_t header = style.get_int("header_size");
    const std::int32_t footer = style.get_int("footer_size");
    const twsdk::ui::int_pair banner_size = style.get_pair("banner_size");
    const twsdk::ui::color back = style.get_color("main_back_color");

    r.set_fill_color(back);
    r.fill_rect(rect(0, 0, w, header));

    // The logo is loaded on the first paint only, and logo_size is stored only when loading
    // succeeds. It is centred vertically: with a header of 80 and a logo 40 high, y is 20.
    if (!logo->loaded() && logo->load(style.get_image("logo_image"))) logo_size = logo->dip_size();
    r.draw_image(twsdk::ui::point{28, (header - logo_size.height) / 2}, *logo, 1.0f);

    if (!footer_text.empty()) {
        r.set_font(style.get_text("header_text_font_name"), style.get_float("header_text_font_size"), 0, 1, false);
        r.set_text_color(style.get_color("header_text_font_color"));
        r.set_text_alignment(0, 0);
        // The text goes in the rightmost 260 units of the header band.
        r.draw_text(rect(w - 260, 0, 260, header), footer_text, {});
    }

    if (!banner->loaded()) banner->load(style.get_image("banner_image"));
    r.draw_image_in_rect(rect(0, header, banner_size.first, banner_size.second), *banner, 1.0f);
    if (!background->loaded()) background->load(style.get_image("background_image"));
    // The background takes whatever the banner leaves: with w 700, h 500, header 80, footer 60 and
    // a banner 200 wide, it gets the rect (200, 80, 500, 360).
    r.draw_image_in_rect(rect(banner_size.first, header, w - banner_size.first, h - footer - header), *background,
                         1.0f);
    if (page == kAgreementPage) {
        // The agreement's text is the skin's black: it sits on a sheet of
        // light paper, not on the dark page picture (contrast above 15:1).
        r.fill_gradient_rect(rect(banner_size.first, header, w - banner_size.first, h - footer - header),
                             kAgreementPaperTop, kAgreementPaperBottom);
    }

    r.set_fill_color(back);
    r.fill_rect(rect(0, h - footer, w, footer));
    if (page == kWelcomePage) {
        r.set_font(style.get_text("footer_text_font_name"), style.get_float("footer_text_font_size"), 0, 0, false);
        r.set_text_color(style.get_color("footer_text_font_color"));
        r.set_text_alignment(0, 0);
        // The sentence runs from kFooterSentenceX up to the footer link's left edge, so it stops
        // before the link.
        r.draw_text(rect(kFooterSentenceX, h - footer, footer_link.bounds().x - kFooterSentenceX, footer),
                    kFooterSentence, {});
    }
}

void InstallerUI::OnCustomFolder(const event_info& e) {
    // The last target counts as the custom one only when its version is kCustomVersion; the first
    // two branches need that.
    InstallTarget& custom = targets.back();
    const bool has_custom = custom.version == kCustomVersion;
    // A set pick_folder hook replaces the system dialog. When the result is empty, because the
    // user cancelled or the dialog failed, the old folder is kept.
    if (e.sender == &plugin_path_button && has_custom) {
        std::wstring folder;
        try {
            folder = pick_folder ? pick_folder(custom.plugin_folder)
                                 : twsdk::ui::select_folder_dialog(this, "Custom Folder", custom.plugin_folder);
        } catch (const twsdk::ui::tw_exception& failure) {
            // The dialog could not be shown: say so, and keep the folder.
            const std::string text = "The folder could not be chosen: " + failure.message + ".";
            // A set tell hook replaces the message box.
            if (tell)
                tell(text);
            else
                MessageBoxW(native().hwnd, twsdk::ui::to_utf16(text).c_str(), L"Custom Folder", MB_OK | MB_ICONERROR);
        }
        if (!folder.empty()) {
            custom.plugin_folder = folder;
            plugin_path_label.set_text("\nCustom Plugin Path: " + twsdk::ui::to_utf8(folder), false, true);
        }
    }
    // The first version box toggles the custom entry; the path button and label follow its enabled
    // flag.
    if (!version_boxes.empty() && e.sender == version_boxes.front().get() && has_custom) {
        plugin_path_button.set_enabled(custom.enabled);
        plugin_path_label.set_visible(custom.enabled);
    }
    if (e.sender == &path_flow && e.id == event_id::resized) {
        twsdk::ui::widget& versions = pages[kVersionsPage];
        const rect& flow = path_flow.bounds();
        // The versions page grows to the path flow's bottom plus 15, but never below its minimums:
        // a flow at y 100 and 200 high gives 315, unless min_height is larger.
        versions.set_rect(rect(versions.bounds().x, versions.bounds().y, std::max(flow.width, versions.min_width),
                               std::max(flow.y + flow.height + 15, versions.min_height)),
                          true);
    }
    // Runs for every event passed here once the label exists, so toggles and folder changes show
    // in the space figure.
    if (free_space_label.is_created())
        free_space_label.set_text(FreeSpaceText(RemainingMegabytes(targets, assets_status, assets_mb_done, sizes)),
                                  false, true);
}

void InstallerUI::OnLabelContextMenu(const event_info& e) {
    // Only a mouse_up on the agreement label whose data is 2 opens the menu.
    if (e.sender != &agreement_label || e.id != event_id::mouse_up || e.data != 2) return;
    twsdk::ui::popup_menu menu;
    menu.add_item(1, -1, "Copy");
    const twsdk::ui::point p = twsdk::ui::get_cursor_position(nullptr);
    // The cursor position is scaled from 96-per-inch units to the window's dpi: at 144 dpi, x 100
    // becomes 150. TPM_RETURNCMD makes the call return the chosen command, or 0 for none, instead
    // of posting it.
    const UINT chosen = TrackPopupMenuEx(menu.handle(), TPM_RETURNCMD, MulDiv(p.x, native().dpi_x, 96),
                                         MulDiv(p.y, native().dpi_y, 96), native().hwnd, nullptr);
    if (chosen == twsdk::ui::popup_menu::command_id(1)) CopyTextToClipboard(native().hwnd, agreement_text);
}

}  // namespace installer
