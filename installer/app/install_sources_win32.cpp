// The install run's bytes from the program's own resources.
#include <windows.h>

#include "installer/app/install_progress.h"
#include "installer/app/install_worker.h"
#include "twsdk/ui/platform/files.h"

namespace installer {

namespace {

// A resource of type RT_RCDATA of the running program. Resources stay
// mapped for the life of the process, so the worker may read them.
ResourceBytes program_resource(int id, std::int32_t missing, std::int32_t unreadable) {
    ResourceBytes bytes;
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (!found) {
        bytes.failure = missing;
        return bytes;
    }
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) {
        bytes.failure = unreadable;
        return bytes;
    }
    bytes.data = static_cast<const std::uint8_t*>(data);
    bytes.size = SizeofResource(module, found);
    return bytes;
}

}  // namespace

InstallSources ProgramInstallSources() {
    InstallSources sources;
    sources.plugin = program_resource(400, kPluginResourceMissing, kPluginResourceUnreadable);
    sources.package = program_resource(200, kAssetsPackageMissing, kAssetsPackageMissing);
    sources.common_app_data = twsdk::ui::common_app_data_folder();
    return sources;
}

}  // namespace installer
