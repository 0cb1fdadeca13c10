// An install run as the wizard shows it: the start, the 200 ms progress poll,
// the end (success, or the failure question with its retry) and the
// installing page's texts.
#include <mutex>

#include "installer/app/wizard/installer_ui.h"

namespace installer {

using twsdk::ui::event_id;
using twsdk::ui::event_info;
using twsdk::ui::event_registry;

namespace {

// Timer id 1 on the installing page's panel. StartInstall checks for this timer before starting
// one, so a retry reuses the timer still running from the failed run instead of adding a second.
constexpr std::int32_t kProgressTimer = 1;
constexpr std::uint32_t kProgressInterval = 200;

void set_caption(twsdk::ui::generic_button& button, std::string_view text) {
    button.text.assign(text.data(), text.size());
    button.auto_size();
    button.redraw(false);
}

// A summary row once its item has an outcome.
void show_outcome(InstalledCheckbox& row, const std::string& text, std::int32_t status) {
    row.set_text(text);
    row.auto_size(row.alignment_mode());
    // Only a status equal to kStatusDone checks the box; any other outcome shows the row
    // unchecked. The result is copied back through bound_flag when the row has one.
    row.checked = status == kStatusDone;
    if (row.bound_flag) *row.bound_flag = row.checked;
    row.redraw(false);
    if (!row.is_visible(false)) row.set_visible(true);
}

}  // namespace

void InstallerUI::StartInstall() {
    cancel_button.set_enabled(true);
    cancel_button.set_visible(true);
    back_button.set_enabled(false);
    back_button.set_visible(true);
    next_button.set_enabled(false);
    set_caption(next_button, "INSTALLING...");

    const InstallRunPlan plan = PlanInstallRun(targets, assets_status, sizes);
    units_total = plan.units_total;
    total_mb = plan.total_mb;
    assets_mb_done = 0.0f;

    twsdk::ui::widget& poll = pages[kInstallingPage];
    if (!native().has_timer(&poll, kProgressTimer)) poll.start_timer(kProgressTimer, kProgressInterval);
    // OnInstallTimer disconnects before it can call StartInstall for a retry, so each run holds
    // one connection and timer_connection names it.
    timer_connection = event_registry::instance().connect(&poll, this, event_id::timer, &InstallerUI::OnInstallTimer);

    InstallJob job;
    job.plugin_paths = plan.plugin_paths;
    job.asset_folder = asset_folders[asset_choice];
    job.extract_assets = plan.extract_assets;
    {
        std::lock_guard<std::mutex> lock(system.state_mutex);
        system.done = false;
        // Entries of an earlier run keep their statuses: a target installed
        // then is skipped now and stays at 2.
        system.plugin_status.resize(job.plugin_paths.size(), kStatusNotTried);
        system.script_status.resize(job.script_paths.size(), kStatusNotTried);
    }
    system.stop_requested = false;
    // system is passed through std::ref, so the worker and the UI share its state. job is moved
    // in, and std::thread copies sources. The destructor joins this thread.
    worker = std::thread(System::InstallWorker, std::ref(system), std::move(job), sources);
}

void InstallerUI::OnInstallTimer(const event_info&) {
    bool done = false;
    {
        std::lock_guard<std::mutex> lock(system.state_mutex);
        // Bounded by both sizes. Only entries the worker has touched overwrite a target, so
        // targets it has not reached keep their status from any earlier run.
        for (std::size_t i = 0; i < system.plugin_status.size() && i < targets.size(); ++i) {
            if (system.plugin_status[i] != kStatusNotTried) targets[i].status = system.plugin_status[i];
        }
        assets_status = system.assets_status;
        files_done = system.files_done;
        bytes_done = system.bytes_done;
        done = system.done;
    }
    // While a question is on screen the run is only shown; it ends at the
    // first tick after the answer.
    if (!done || asking) {
        UpdateProgressText();
        return;
    }
    // Dropped before the join and the question so no later tick reaches this method for an ended
    // run. Nothing here stops the timer itself, and StartInstall starts one only when none exists.
    event_registry::instance().disconnect(timer_connection);
    timer_connection = 0;
    // The worker has already set done, so the wait is short. The join must happen before
    // StartInstall assigns worker again, because assigning to a joinable std::thread calls
    // std::terminate.
    if (worker.joinable()) worker.join();

    // An empty message is taken as success; any other text becomes the body of the failure
    // question.
    const std::string failure = InstallFailureMessage(targets, system.version_names, assets_status);
    if (failure.empty()) {
        installing_intro.set_text("Lumivane Plug-in successfully installed.", false, true);
        FinishRun();
    } else {
        UpdateProgressText();
        // YES (1) retries with the same choices; any other answer keeps the partial result and
        // ends the run.
        if (Ask("Failed to install", failure, true) == 1) {
            StartInstall();
        } else {
            installing_intro.set_text(std::string("Some components of ") + kProductName + " not correctly installed.",
                                      false, true);
            FinishRun();
        }
    }
    // Runs after either branch. After FinishRun it sees finished set and swaps the status label
    // for the finish label; after a retry it refreshes with the new run's figures.
    UpdateProgressText();
}

void InstallerUI::FinishRun() {
    cancel_button.set_enabled(false);
    back_button.set_enabled(false);
    next_button.set_enabled(true);
    set_caption(next_button, "FINISH");
    finished = true;
}

void InstallerUI::UpdateProgressText() {
    // Bytes are converted only while the assets are extracting, so assets_mb_done keeps its last
    // value once that step has an outcome.
    if (assets_status == kStatusRunning) assets_mb_done = Megabytes(bytes_done);
    const float fraction =
        ProgressFraction(UnitsDone(targets, assets_status, files_done, sizes), units_total, finished);
    progress_bar.progress = fraction;
    progress_bar.redraw(true);

    progress_label.markup = true;
    progress_label.auto_width = false;
    progress_label.auto_height = false;
    progress_label.parse_markup(
        ProgressMarkup(fraction, total_mb, RemainingMegabytes(targets, assets_status, assets_mb_done, sizes)));
    progress_label.layout();
    progress_label.redraw(false);
    progress_label.redraw(true);

    // One row per target chosen when the page was built, then the assets.
    std::size_t row = 0;
    bool all_installed = assets_status == kStatusDone;
    for (const InstallTarget& target : targets) {
        if (!target.enabled) continue;
        all_installed = all_installed && target.status == kStatusDone;
        // The last summary box is kept for the assets row, so target rows stop one short. With
        // four boxes, rows 0 to 2 take targets, and a fourth enabled target would break out of the
        // loop.
        if (row + 1 >= summary_boxes.size()) break;
        InstalledCheckbox& box = *summary_boxes[row++];
        if (target.status >= kStatusDone)
            show_outcome(box,
                         TargetRowText(system.version_names[static_cast<std::size_t>(target.version)], target.status),
                         target.status);
    }
    if (!summary_boxes.empty() && assets_status >= kStatusDone)
        show_outcome(*summary_boxes.back(), AssetsRowText(assets_status), assets_status);

    if (finished) {
        status_label.set_visible(false);
        finish_label.set_visible(true);
        if (all_installed) {
            installing_title.set_text("Mission Success!", false, false);
            installing_title.layout();
            installing_title.redraw(false);
        }
    }
}

}  // namespace installer
