// twinstaller's entry for now: the installer's skin and widgets in one
// window (footer buttons, a link, a separator, the progress bar and summary
// rows); CANCEL asks through the notification popup. The wizard replaces it.
#include <windows.h>

#include <memory>

#include "installer/app/ui/installer_skin.h"
#include "installer/app/ui/installer_widgets.h"
#include "installer/app/ui/notification_popup.h"
#include "twsdk/ui/platform/window.h"
#include "twsdk/ui/widgets/widget_support.h"

namespace {

using namespace twsdk::ui;
using namespace installer;

class PreviewWindow : public window {
public:
    void Build() {
        create("Lumivane Installer", rect(0, 0, 520, 260), 0);
        auto& events = event_registry::instance();
        events.connect(&root(), this, event_id::paint, [this](const event_info&) {
            renderer& r = *get_renderer();
            r.set_fill_color(root().style.get_color("main_back_color"));
            r.fill_rect(rect(0, 0, root().bounds().width, root().bounds().height));
        });
        link_.text = "license agreement";
        link_.style.set_bool("button_auto_size", true);
        widget::create_child(root(), link_, rect(30, 20, 150, 24));
        widget::create_child(root(), line_, rect(30, 50, 460, 20));
        widget::create_child(root(), bar_, rect(30, 80, 460, 8));
        bar_.progress = 0.6f;
        for (int i = 0; i < 2; ++i) {
            rows_[i] = CreateInstalledCheckbox();
            widget::create_child(root(), *rows_[i], rect(30, 105 + 25 * i, 400, 20));
            rows_[i]->set_text(i == 0 ? "Lumivane Plug-in installed." : "Lumivane Plug-in assets not installed.");
            rows_[i]->checked = i == 0;
        }
        const struct {
            RoundedButton& button;
            const char* caption;
            rect place;
            bool next;
        } buttons[] = {{back_, "BACK", rect(150, 205, 100, 30), false},
                       {next_, "NEXT", rect(260, 205, 100, 30), true},
                       {cancel_, "CANCEL", rect(390, 205, 100, 30), false}};
        for (const auto& b : buttons) {
            widget::create_child(root(), b.button, b.place);
            if (b.next)
                ApplyNextRemaps(b.button);
            else
                ApplyBackRemaps(b.button);
            b.button.text = b.caption;
        }
        back_.set_enabled(false);
        events.connect(&cancel_, this, event_id::clicked, [this](const event_info&) { AskToLeave(); });
    }

private:
    void AskToLeave() {
        NotificationPopup popup;
        popup.root().style.set_remap("message_popup_window_margins", "notifications_window_margins");
        popup.root().style.set_remap("message_popup_component_margins", "notifications_component_margins");
        popup.Setup(this, "Exit Installer",
                    "Are you sure you want to cancel Lumivane Plug-in for After Effects installation?");
        if (popup.run_modal() != 0) end_modal(0);
    }

    LinkButton link_;
    BreakLine line_;
    ProgressBar bar_;
    std::unique_ptr<InstalledCheckbox> rows_[2];
    RoundedButton back_, next_, cancel_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    ApplyInstallerSkin();
    PreviewWindow preview;
    preview.Build();
    preview.native().center();
    preview.run_modal();
    return 0;
}
