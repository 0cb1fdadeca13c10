#include "installer/app/install_worker.h"

#include <utility>

#include "installer/app/install_progress.h"
#include "installer/app/system.h"
#include "installer/package/package.h"
#include "installer/package/package_paths.h"
#include "twsdk/ui/core/file_system.h"

namespace installer {

using twsdk::ui::file_system;
using twsdk::ui::output_file;
using twsdk::ui::path_kind;

std::int32_t WritePluginFile(file_system& fs, const std::wstring& folder, const ResourceBytes& plugin) {
    // A relative folder (a malformed registry value) would land wherever the
    // process stands.
    if (!fs.is_absolute(folder)) return kPluginCreateFailed;
    const std::wstring own_folder = JoinPath(folder, kPluginSubfolder);
    // An existing folder is fine; any other failure shows when the file is made.
    fs.make_directory(own_folder);
    if (!plugin.data) return plugin.failure != 0 ? plugin.failure : kPluginResourceMissing;
    // Only a real folder is written into: a link in its place could send the
    // file anywhere.
    if (fs.probe(own_folder) != path_kind::directory) return kPluginCreateFailed;

    const std::wstring target = JoinPath(own_folder, kPluginFileName);
    std::wstring temporary;
    std::unique_ptr<output_file> out = twsdk::ui::create_temporary_beside(fs, target, temporary);
    if (!out) return kPluginCreateFailed;
    const bool written = out->write(plugin.data, static_cast<std::size_t>(plugin.size));
    const bool closed = out->close();
    out.reset();
    std::int32_t status = kStatusDone;
    if (!written || !closed)
        status = kPluginWriteFailed;
    else if (!fs.replace(temporary, target))
        status = kPluginCreateFailed;
    if (status != kStatusDone) fs.remove(temporary);
    return status;
}

void System::OnProgress(std::uint32_t files, std::uint32_t bytes) {
    std::lock_guard<std::mutex> lock(state_mutex);
    files_done = files;
    bytes_done = bytes;
}

void System::InstallWorker(System& system, InstallJob job, InstallSources sources) {
    file_system& fs = sources.fs ? *sources.fs : twsdk::ui::native_file_system();
    const auto pace = [&sources] {
        if (sources.pace) sources.pace();
    };
    const auto set_plugin_status = [&system](std::size_t i, std::int32_t status) {
        std::lock_guard<std::mutex> lock(system.state_mutex);
        if (i < system.plugin_status.size()) system.plugin_status[i] = status;
    };

    for (std::size_t i = 0; i < job.plugin_paths.size(); ++i) {
        if (job.plugin_paths[i].empty()) continue;
        pace();
        if (system.stop_requested) break;
        set_plugin_status(i, kStatusRunning);
        set_plugin_status(i, WritePluginFile(fs, job.plugin_paths[i], sources.plugin));
    }

    // Without the shell's answer there is no folder to make: never one
    // relative to wherever the process stands.
    if (!sources.common_app_data.empty() && !system.stop_requested)
        twsdk::ui::create_directories(fs, JoinPath(sources.common_app_data, kPluginSubfolder));

    if (!job.extract_assets || system.stop_requested) {
        std::lock_guard<std::mutex> lock(system.state_mutex);
        system.done = true;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(system.state_mutex);
        system.assets_status = kStatusRunning;
        system.files_done = 0;
        system.bytes_done = 0;
    }
    std::int32_t result = kStatusDone;
    if (job.asset_folder.empty()) {
        result = kAssetsNoDocumentsFolder;
    } else if (!sources.package.data) {
        result = kAssetsPackageMissing;
    } else {
        const std::int32_t m = ExtractPackage(
            sources.package.data, sources.package.size, job.asset_folder,
            [&](std::uint32_t files, std::uint32_t bytes) {
                system.OnProgress(files, bytes);
                pace();
                return !system.stop_requested;
            },
            fs);
        if (m != PackageOk) result = kAssetsExtractBase + m;
    }
    // One step: a tick never sees the assets in place while the run is not
    // done, or the other way round.
    std::lock_guard<std::mutex> lock(system.state_mutex);
    system.assets_status = result;
    system.done = true;
}

}  // namespace installer
