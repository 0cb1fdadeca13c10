/*
 * Turns target and asset statuses and the measured sizes into an install plan, progress figures
 * and wizard texts. PlanInstallRun fixes the paths, unit total and megabyte total at the start.
 * During the run, RemainingMegabytes and UnitsDone feed ProgressFraction and ProgressMarkup.
 * Afterwards, InstallFailureMessage and the row texts describe the result. Statuses above
 * kStatusDone are looked up in kErrorRows.
 */
#include "installer/app/install_progress.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <locale>
#include <sstream>

namespace installer {

namespace {

// Each suffix starts with the ")" that closes the parenthesis the prefix opened before the code.
constexpr const char* kCorrupt = ").\n - The installer file may be corrupt.";
constexpr const char* kDiskOrRights =
    ").\n - Make sure you have enough disk space.\n - Make sure you have administrative privileges.";
constexpr const char* kHostClosedDiskOrRights =
    ").\n - Make sure that After Effects is closed\n - Make sure you have enough disk space.\n - Make sure you have "
    "administrative privileges.";

struct ErrorRow {
    std::initializer_list<std::int32_t> codes;
    const char* prefix;
    const char* suffix;
};

// One row per message; a code not listed reads as unknown.
const ErrorRow kErrorRows[] = {
    {{20, 30}, "Could not load the plugin file from the installer (Error code: ", kCorrupt},
    {{40, 50, 401}, "Could not create the plugin file (Error code: ", kHostClosedDiskOrRights},
    {{60, 110, 111, 112, 130}, "Could not load the script file from the installer (Error code: ", kCorrupt},
    {{120, 131}, "Could not create the script files (Error code: ", kHostClosedDiskOrRights},
    {{121, 122, 123, 124, 200}, "Could not decompress the script files correctly (Error code: ", kCorrupt},
    {{210, 211, 212, 230}, "Could not load the assets file from the installer (Error code: ", kCorrupt},
    // 223 is a failed write of an unpacked file: the disk, not the package.
    {{220, 223, 231}, "Could not create assets files (Error code: ", kDiskOrRights},
    {{221, 222, 224, 300}, "Could not decompress the assets files correctly (", kCorrupt},
    {{400}, "Authorization request was denied (Error code: ", ")."},
    {{1000}, "Could not find the installer package (Error code: ", ").\n - Please download the installer again."},
    {{1001}, "Could not find the installer package (Error code: ", kCorrupt},
    {{1002},
     "Could not find your Documents folder (Error code: ",
     ").\n - The assets are installed into your Documents folder: make sure your account has one."},
};

}  // namespace

// The first row listing the code wins. For example, 223 gives "Could not create assets files
// (Error code: 223)." followed by the disk and rights hints. A code in no row gets the generic
// text with its number.
std::string InstallErrorText(std::int32_t code) {
    for (const ErrorRow& row : kErrorRows) {
        if (std::find(row.codes.begin(), row.codes.end(), code) != row.codes.end())
            return row.prefix + std::to_string(code) + row.suffix;
    }
    return "Unkown error (" + std::to_string(code) + ").";
}

std::string FormatMegabytes(float value) {
    std::ostringstream out;
    // The classic locale keeps the separator a dot whatever the user's locale. Fixed notation with
    // precision 1 prints 41 as "41.0".
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed);
    out.precision(1);
    out << value;
    return out.str();
}

bool CountsPluginMegabytes(const InstallTarget& target) {
    // An enabled Custom target with no folder still gets an entry in the plan. Its path is empty,
    // so nothing is written for it, and its megabytes are left out here.
    return target.enabled && !(target.version == kCustomVersion && target.plugin_folder.empty());
}

InstallRunPlan PlanInstallRun(const std::vector<InstallTarget>& targets, std::int32_t assets_status,
                              const InstallSizes& sizes) {
    InstallRunPlan plan;
    for (const InstallTarget& target : targets) {
        const bool write = target.enabled && target.status != kStatusDone;
        // Targets already done get an empty path, so a retry skips them. They still count toward
        // units and megabytes, because UnitsDone and RemainingMegabytes count them as finished.
        // For example, two enabled targets, one done, a 2.5 MB plug-in, 40 MB of assets and 100
        // asset files give 102 units and 45 MB, with 2.5 MB and 1 unit done at the start.
        plan.plugin_paths.push_back(write ? target.plugin_folder : std::wstring());
        if (target.enabled) ++plan.units_total;
        if (CountsPluginMegabytes(target)) plan.total_mb += sizes.plugin_mb;
    }
    // Assets already in place stay as they are: a retry that unpacked them
    // again would count megabytes that the total no longer holds.
    plan.extract_assets = assets_status != kStatusDone;
    // Asset units are always in the total, because UnitsDone counts all of them once the assets
    // are done.
    plan.units_total += sizes.asset_units;
    if (plan.extract_assets) plan.total_mb += sizes.assets_mb;
    return plan;
}

float RemainingMegabytes(const std::vector<InstallTarget>& targets, std::int32_t assets_status, float assets_mb_done,
                         const InstallSizes& sizes) {
    float remaining = 0.0f;
    for (const InstallTarget& target : targets) {
        if (CountsPluginMegabytes(target) && target.status != kStatusDone) remaining += sizes.plugin_mb;
    }
    // The floor at zero stops an extractor that reports more than the declared size from making
    // the remainder negative.
    if (assets_status != kStatusDone) remaining += std::max(0.0f, sizes.assets_mb - assets_mb_done);
    return remaining;
}

std::uint32_t UnitsDone(const std::vector<InstallTarget>& targets, std::int32_t assets_status, std::uint32_t files_done,
                        const InstallSizes& sizes) {
    std::uint32_t done = 0;
    // The bool adds 1 for each enabled target in place.
    for (const InstallTarget& target : targets) done += target.enabled && target.status == kStatusDone;
    if (assets_status == kStatusDone)
        done += sizes.asset_units;
    else if (assets_status == kStatusRunning)
        done += std::min(files_done, sizes.asset_units);
    return done;
}

float ProgressFraction(std::uint32_t units_done, std::uint32_t units_total, bool finished) {
    // A finished run shows full even when fewer units were counted, for example 3 of 5.
    if (finished) return 1.0f;
    if (units_total == 0) return 0.0f;
    return std::clamp(static_cast<float>(units_done) / static_cast<float>(units_total), 0.0f, 1.0f);
}

std::string ProgressMarkup(float fraction, float total_mb, float remaining_mb) {
    // A NaN or infinite fraction shows 0%. A finite one is rounded, so 0.456 shows "46%".
    const float clamped = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
    // A remainder larger than the total gives 0 MB done, and a negative total gives 0 as well.
    const float done_mb = std::clamp(total_mb - remaining_mb, 0.0f, std::max(total_mb, 0.0f));
    return "<html><body><font color = \"#1b6936\">" + std::to_string(static_cast<int>(std::round(clamped * 100.0f))) +
           "% </font> Complete (" + FormatMegabytes(done_mb) + "MB of " + FormatMegabytes(total_mb) + "MB)" +
           "</body></html>";
}

std::string FreeSpaceText(float required_mb) {
    // Only an exact zero gives the empty text.
    if (required_mb == 0.0f) return std::string();
    return "At least " + FormatMegabytes(required_mb) + " MB of free disk space is required.";
}

std::string TargetRowText(const std::string& version_name, std::int32_t status) {
    return std::string(kProductFullName) + " " + version_name +
           (status == kStatusDone ? " installed." : " not installed.");
}

std::string AssetsRowText(std::int32_t status) {
    return std::string(kProductName) + " assets" + (status == kStatusDone ? " installed." : " not installed.");
}

std::string InstallFailureMessage(const std::vector<InstallTarget>& targets,
                                  const std::vector<std::string>& version_names, std::int32_t assets_status) {
    static constexpr const char* kClosing =
        "\n\nPlease contact support if you continue to have trouble.\n\nDo you want to retry?";
    // An assets failure takes precedence, and the targets are not examined.
    if (assets_status > kStatusDone)
        return "The installation of some assets failed!\n" + InstallErrorText(assets_status) + kClosing;
    const InstallTarget* failed = nullptr;
    for (const InstallTarget& target : targets) {
        // Each later failure overwrites the earlier one, so the last failed target in order is
        // reported.
        if (target.status > kStatusDone) failed = &target;
    }
    if (!failed) return std::string();
    const auto index = static_cast<std::size_t>(failed->version);
    // A version outside the names, including a negative one turned huge by the cast, gives an
    // empty name instead of an out-of-range read.
    const std::string name = index < version_names.size() ? version_names[index] : std::string();
    return "The installation of " + std::string(kProductFullName) + " " + name + " failed!\n\n" +
           InstallErrorText(failed->status) + kClosing;
}

}  // namespace installer
