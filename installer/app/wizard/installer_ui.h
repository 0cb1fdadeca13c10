// The installer's one top-level window: a fixed-size wizard of four pages
// (0 welcome, 1 versions, 2 installing, 3 agreement) with three footer
// buttons, drawn with the toolkit in the installer's skin. It owns the
// install engine and the worker thread of a run.
//
// installer_ui.cpp builds the window and its pages, wizard_flow.cpp switches
// pages and answers clicks, install_run.cpp runs the install and shows its
// progress.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "installer/app/install_progress.h"
#include "installer/app/install_sizes.h"
#include "installer/app/install_worker.h"
#include "installer/app/system.h"
#include "installer/app/ui/installer_widgets.h"
#include "twsdk/ui/core/events.h"
#include "twsdk/ui/platform/image.h"
#include "twsdk/ui/platform/window.h"
#include "twsdk/ui/widgets/check_box.h"
#include "twsdk/ui/widgets/flow_panel.h"
#include "twsdk/ui/widgets/generic_button.h"
#include "twsdk/ui/widgets/generic_panel.h"
#include "twsdk/ui/widgets/scroll_bar.h"
#include "twsdk/ui/widgets/text_label.h"

namespace installer {

class NotificationPopup;

inline constexpr const char* kWizardTitle = "Lumivane Plug-in for After Effects Installer";

// The welcome page's footer: the sentence drawn at kFooterSentenceX, its link
// after it.
inline constexpr const char* kFooterSentence = "By installing, you agree to the";
inline constexpr std::int32_t kFooterSentenceX = 28;

// Pages by index.
enum WizardPage : std::uint32_t { kWelcomePage = 0, kVersionsPage = 1, kInstallingPage = 2, kAgreementPage = 3 };

// Runs `run` (which builds and runs the wizard); when it throws, `tell`
// gets a text for the user that names what failed. Returns 0, or 1 after a
// failure.
int RunGuarded(const std::function<void()>& run, const std::function<void(const std::string& text)>& tell);

class InstallerUI : public twsdk::ui::window {
public:
    // Builds the window hidden, on the welcome page. sources are where a run
    // takes its bytes, scan where the host versions are looked up: the
    // program's resources and the local machine's key, unless a test says
    // otherwise.
    explicit InstallerUI(InstallSources sources, const RegistryLocation& scan = RegistryLocation());
    ~InstallerUI() override;

    void SetPage(std::uint32_t new_page);
    void OnClick(const twsdk::ui::event_info& e);
    void PaintFrame();
    void OnCustomFolder(const twsdk::ui::event_info& e);
    void OnLabelContextMenu(const twsdk::ui::event_info& e);

    void StartInstall();
    void OnInstallTimer(const twsdk::ui::event_info& e);
    void UpdateProgressText();

    // The page area: right of the banner, between header and footer.
    twsdk::ui::rect PageArea();

    // How a question is asked (the two popups); tests answer in its place.
    // Returns 1 for YES, 0 for NO.
    std::function<std::int32_t(NotificationPopup& popup)> ask;
    // How the custom folder is picked (the shell's folder dialog; may throw
    // tw_exception), and how a failure outside the wizard's own messages is
    // told (a message box). Tests put their own in place.
    std::function<std::wstring(const std::wstring& start)> pick_folder;
    std::function<void(const std::string& text)> tell;

    System system;
    std::thread worker;
    InstallSources sources;
    InstallSizes sizes;
    std::unique_ptr<twsdk::ui::image> banner, background, logo;
    twsdk::ui::size logo_size;
    std::string agreement_text;
    std::string footer_text;
    twsdk::ui::generic_panel pages[4];
    twsdk::ui::connection_id timer_connection = 0;
    twsdk::ui::text_label welcome_title, versions_title, installing_title;
    twsdk::ui::text_label welcome_intro, agreement_lead, welcome_version;
    twsdk::ui::text_label agreement_label;
    twsdk::ui::text_label installing_intro, finish_label;
    twsdk::ui::text_label free_space_label;
    twsdk::ui::flow_panel path_flow{0, true, true};
    BreakLine versions_line, installing_line;
    ProgressBar progress_bar;
    twsdk::ui::generic_panel agreement_view;
    twsdk::ui::scroll_bar agreement_scroll;
    RoundedButton back_button, next_button, cancel_button;
    std::vector<std::unique_ptr<twsdk::ui::check_box>> version_boxes;
    std::vector<std::unique_ptr<InstalledCheckbox>> summary_boxes;
    twsdk::ui::text_label status_label, progress_label;
    twsdk::ui::generic_button plugin_path_button;
    LinkButton footer_link, agreement_link;
    twsdk::ui::text_label plugin_path_label;
    twsdk::ui::text_label versions_intro;
    std::vector<InstallTarget> targets;
    std::uint32_t page = 0, previous_page = 0;
    std::int32_t asset_choice = 0;
    std::wstring asset_folders[3];
    std::int32_t assets_status = 0;
    std::uint32_t files_done = 0, bytes_done = 0;
    float assets_mb_done = 0.0f;
    bool finished = false;
    std::uint32_t units_total = 0;
    float total_mb = 0.0f;
    // A question is on screen: the install timer only shows progress
    // meanwhile, so no second popup opens over the first.
    bool asking = false;

private:
    void BuildInstallTargets(const RegistryLocation& scan);
    void BuildWelcomePage();
    void BuildVersionsPage();
    void BuildAgreementPage();
    void BuildInstallingPage();
    void SetDefaultAssetFolder();
    void ConfirmCancel();
    void FinishRun();
    std::int32_t Ask(std::string_view title, std::string_view text, bool error);
};

}  // namespace installer
