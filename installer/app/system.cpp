/*
 * Sets up the version table and files the registry scan's hits into it, then turns the scan result
 * into install rows. The constructor seeds the twelve fixed version names and a status per fixed
 * version; the scan, one call of AddScannedFolder per registry subkey, either fills a fixed slot
 * or appends a folder together with a label from HostVersionLabel. version_names and the folder
 * list therefore keep the same index for each version. MakeInstallTargets then reads that folder
 * list.
 */
#include "installer/app/system.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "installer/package/package_paths.h"
#include "twsdk/ui/core/text_conversion.h"

namespace installer {

namespace {

// Index order is version order: a folder's index in the scan result picks its name here, and index
// 11 is the Custom row.
constexpr std::array<const char*, 12> kVersionNames = {"CS3",     "CS4",      "CS5",    "CS55",
                                                       "CS6",     "CC",       "CC2014", "CC2015",
                                                       "CC2015.3", "CC2017",  "CC2018", "Custom"};

// Subkeys are compared whole and case-sensitively: "12.0" is not "12".
constexpr std::array<std::wstring_view, 5> kSkippedSubkeys = {L"8.0", L"9.0", L"10.0", L"10.5", L"11"};
// Each listed subkey fills the fixed slot of that index; "12" fills slot 5, named "CC" in
// kVersionNames.
constexpr std::array<std::pair<std::wstring_view, int>, 6> kListedSubkeys = {
    {{L"12", 5}, {L"13", 6}, {L"13.5", 7}, {L"13.8", 8}, {L"14.0", 9}, {L"15.0", 10}}};

// The six ASCII white-space characters. Any byte of a multibyte UTF-8 sequence matches none of
// them, so only these are removed from the label.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

// Twelve zero statuses and twelve names, matching the twelve fixed slots that the scan starts
// with.
System::System()
    : plugin_status(kVersionNames.size(), 0), version_names(kVersionNames.begin(), kVersionNames.end()) {}

std::string System::HostVersionLabel(const std::wstring& plugin_folder) {
    if (plugin_folder.empty()) return std::string();
    std::string name = twsdk::ui::to_utf8(LeafName(ParentPath(ParentPath(plugin_folder))));
    static constexpr std::string_view marker = "After Effects";
    // Example: a leaf of "Suite", the marker and then " 2020" becomes " 2020", and then "2020"
    // once white space is removed. A leaf without the marker is kept whole.
    if (const std::size_t at = name.rfind(marker); at != std::string::npos) name.erase(0, at + marker.size());
    name.erase(std::remove_if(name.begin(), name.end(), is_space), name.end());
    return name;
}

void System::AddScannedFolder(std::vector<std::wstring>& folders, const std::wstring& subkey, std::wstring folder) {
    // Skipped subkeys add nothing, not even a label.
    if (std::find(kSkippedSubkeys.begin(), kSkippedSubkeys.end(), subkey) != kSkippedSubkeys.end()) return;
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    for (const auto& [name, slot] : kListedSubkeys) {
        if (subkey == name) {
            // A listed subkey overwrites its slot even with an empty folder.
            folders[static_cast<std::size_t>(slot)] = std::move(folder);
            return;
        }
    }
    if (folder.empty()) return;
    // Label and folder are appended together, so both vectors grow in step.
    version_names.push_back(HostVersionLabel(folder));
    folders.push_back(std::move(folder));
}

std::vector<InstallTarget> MakeInstallTargets(const std::vector<std::wstring>& folders) {
    std::vector<InstallTarget> targets;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (folders[i].empty()) continue;
        // version is the folder's index, not its position among the rows. The script folder is the
        // plug-in folder's sibling, e.g. "...\Support Files\Plug-ins" gives "...\Support
        // Files\Scripts".
        targets.push_back({static_cast<std::int32_t>(i), folders[i], JoinPath(ParentPath(folders[i]), L"Scripts"),
                           true, 0});
    }
    InstallTarget custom;
    custom.version = kCustomVersion;
    // With no found folder, the Custom row's script folder stays empty.
    if (!targets.empty()) custom.script_folder = targets.back().script_folder;
    targets.push_back(std::move(custom));
    return targets;
}

}  // namespace installer
