// What the install worker is given: the paths of one run and where its bytes
// come from. The program takes the bytes from its own resources
// (ProgramInstallSources, Windows); tests hand in their own, and a file
// system with faults in it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace twsdk::ui {
class file_system;
}

namespace installer {

// A block of the program's read-only data; data is null when it could not be
// had, and failure then says why (a status code of the row it belongs to).
struct ResourceBytes {
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    std::int32_t failure = 0;
};

struct InstallSources {
    ResourceBytes plugin;                  // the plug-in file (failure 20 or 30)
    ResourceBytes package;                 // the asset package (failure 1001)
    std::wstring common_app_data;          // the all-users data folder; empty when the shell has none
    twsdk::ui::file_system* fs = nullptr;  // the native file system when null
    // Called before each plug-in file and after each unpacked file: lets a
    // test slow the run down to stop it halfway.
    std::function<void()> pace;
};

struct InstallJob {
    std::vector<std::wstring> plugin_paths;  // one per target; empty entries are skipped
    std::vector<std::wstring> script_paths;  // nothing is installed there
    std::wstring asset_folder;               // empty: the user has no Documents folder
    bool extract_assets = true;
};

// The plug-in file's place below a host's plug-in folder.
inline constexpr const wchar_t* kPluginSubfolder = L"Tarnwell";
inline constexpr const wchar_t* kPluginFileName = L"Lumivane.aex";

// Writes the plug-in file into folder\Tarnwell under a temporary name and
// renames it into place, so an earlier file survives any failure. Returns 2,
// or the plug-in status of the failure (the resource's, 40 or 50).
std::int32_t WritePluginFile(twsdk::ui::file_system& fs, const std::wstring& folder, const ResourceBytes& plugin);

#ifdef _WIN32
// The running program's resources 400 (plug-in) and 200 (package) and the
// shell's all-users data folder.
InstallSources ProgramInstallSources();
#endif

}  // namespace installer
