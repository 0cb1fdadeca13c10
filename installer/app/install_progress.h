// The arithmetic and texts of an install run, apart from any window: what a
// run writes, how far it has got, what the wizard says about it. Portable,
// so every case is tested natively.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "installer/app/install_sizes.h"
#include "installer/app/system.h"

namespace installer {

// Texts the wizard composes its sentences from.
inline constexpr const char* kProductName = "Lumivane Plug-in";
inline constexpr const char* kProductFullName = "Lumivane Plug-in for After Effects";

// Statuses shared by the plug-in targets and the assets; anything above
// kStatusDone is an error code that InstallErrorText explains.
inline constexpr std::int32_t kStatusNotTried = 0;
inline constexpr std::int32_t kStatusRunning = 1;
inline constexpr std::int32_t kStatusDone = 2;

// Plug-in statuses.
inline constexpr std::int32_t kPluginResourceMissing = 20;
inline constexpr std::int32_t kPluginResourceUnreadable = 30;
inline constexpr std::int32_t kPluginCreateFailed = 40;
inline constexpr std::int32_t kPluginWriteFailed = 50;

// Assets statuses: an extractor failure m is reported as kAssetsExtractBase + m.
inline constexpr std::int32_t kAssetsExtractBase = 200;
inline constexpr std::int32_t kAssetsPackageMissing = 1001;
inline constexpr std::int32_t kAssetsNoDocumentsFolder = 1002;

// The message shown for a status code greater than kStatusDone.
std::string InstallErrorText(std::int32_t code);

// A value in fixed notation with one decimal ("2.6", "41.0").
std::string FormatMegabytes(float value);

// Whether a target's plug-in file is part of the run's megabytes: chosen,
// and not the Custom row while it has no folder.
bool CountsPluginMegabytes(const InstallTarget& target);

// What StartInstall hands the worker and counts for the bar.
struct InstallRunPlan {
    std::vector<std::wstring> plugin_paths;  // one per target; empty: skip it
    bool extract_assets = true;              // false once the assets are in place
    std::uint32_t units_total = 0;
    float total_mb = 0.0f;
};
InstallRunPlan PlanInstallRun(const std::vector<InstallTarget>& targets, std::int32_t assets_status,
                              const InstallSizes& sizes);

// Megabytes still to write: plug-ins not yet in place, and the assets less
// what the extractor has reported (never below zero).
float RemainingMegabytes(const std::vector<InstallTarget>& targets, std::int32_t assets_status, float assets_mb_done,
                         const InstallSizes& sizes);

// Progress units done: targets in place, and the assets' files (all of them
// once the assets are in place, so the count never drops when they finish).
std::uint32_t UnitsDone(const std::vector<InstallTarget>& targets, std::int32_t assets_status, std::uint32_t files_done,
                        const InstallSizes& sizes);

// done / total within 0..1; 1 once the run has finished, 0 with no units.
float ProgressFraction(std::uint32_t units_done, std::uint32_t units_total, bool finished);

// The progress label's markup: the percentage in green, then the megabytes
// done of the total (done clamped to 0..total).
std::string ProgressMarkup(float fraction, float total_mb, float remaining_mb);

// "At least N MB of free disk space is required.", or empty for nothing.
std::string FreeSpaceText(float required_mb);

// The summary row of a target ("... CC2018 installed." / " not installed.").
std::string TargetRowText(const std::string& version_name, std::int32_t status);
std::string AssetsRowText(std::int32_t status);

// The question after a failed run, or empty when nothing failed: the assets
// failure if there is one, else the last failed target in targets order.
std::string InstallFailureMessage(const std::vector<InstallTarget>& targets,
                                  const std::vector<std::string>& version_names, std::int32_t assets_status);

}  // namespace installer
