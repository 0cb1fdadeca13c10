// The install engine's shared state and the scan for installed host versions.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace installer {

struct InstallJob;
struct InstallSources;

// Version indices of the fixed table; unlisted versions found by the scan
// follow from kFirstUnlistedVersion on.
inline constexpr std::int32_t kCustomVersion = 11;
inline constexpr std::int32_t kFirstUnlistedVersion = 12;

// One row of the version list.
struct InstallTarget {
    std::int32_t version = 0;
    std::wstring plugin_folder;
    std::wstring script_folder;
    bool enabled = false;
    std::int32_t status = 0;
};

// Where the scan looks; the installer reads the local machine's key, tests
// point it at a key of their own.
enum class RegistryHive { LocalMachine, CurrentUser };
struct RegistryLocation {
    RegistryHive hive = RegistryHive::LocalMachine;
    std::wstring key = L"SOFTWARE\\Adobe\\After Effects";
};

class System {
public:
    System();

    // Plug-in folders by version index: 12 fixed slots (empty where nothing
    // was found), then one per unlisted version, whose label is appended to
    // version_names at the same index.
#ifdef _WIN32
    std::vector<std::wstring> ScanAfterEffects();
    std::vector<std::wstring> ScanAfterEffects(const RegistryLocation& location);
#endif

    // The label of an unlisted version: the name of the folder two levels up
    // from its plug-in folder, after its last "After Effects", without white
    // space; the whole name when it has no such marker.
    static std::string HostVersionLabel(const std::wstring& plugin_folder);

    // Files one registry hit (subkey name and its plug-in folder) into the
    // scan result.
    void AddScannedFolder(std::vector<std::wstring>& folders, const std::wstring& subkey, std::wstring folder);

    // The install run's thread body (install_worker.cpp): writes the plug-in
    // file into each folder of the job, then unpacks the assets, keeping the
    // statuses below up to date; done is set last.
    static void InstallWorker(System& system, InstallJob job, InstallSources sources);
    // The extractor's progress, stored for the wizard's timer.
    void OnProgress(std::uint32_t files, std::uint32_t bytes);

    bool done = false;
    std::vector<std::int32_t> plugin_status;
    std::vector<std::int32_t> script_status;
    std::int32_t assets_status = 0;
    std::uint32_t files_done = 0;
    std::uint32_t bytes_done = 0;
    std::vector<std::string> version_names;
    std::mutex state_mutex;
    // Set by the wizard when the user confirmed leaving during a run: the
    // worker stops before its next file.
    std::atomic<bool> stop_requested{false};
};

// One row per found folder in version order, all chosen, then the Custom
// row (off, no folder) carrying the script folder of the last found row.
std::vector<InstallTarget> MakeInstallTargets(const std::vector<std::wstring>& folders);

}  // namespace installer
