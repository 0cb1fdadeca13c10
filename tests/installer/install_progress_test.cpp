/*
 * Checks the installer's progress arithmetic and its texts against one set of sizes.
 * PlanInstallRun runs first, on the targets as they stood before a run, and gives the paths to
 * write, whether to unpack the assets, and the unit and megabyte totals. At each tick, UnitsDone
 * and RemainingMegabytes read the targets, the asset status and the counts done so far, and
 * ProgressFraction turns the done units and the plan's total into a share. The remaining tests fix
 * the text helpers, the error texts, and which failure the retry message names.
 */
#include "installer/app/install_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace installer;

// Plug-in megabytes, asset megabytes and asset units, in that order. For example, three enabled
// targets plan 175 + 3 = 178 units and 40 + 3 × 2.5 = 47.5 MB.
const InstallSizes kSizes{2.5f, 40.0f, 175};

// The third field is always an empty string here, and status defaults to 0.
InstallTarget target(std::int32_t version, const wchar_t* folder, bool enabled, std::int32_t status = 0) {
    return {version, folder, L"", enabled, status};
}

// A run's plan and its figures at one tick, for the situations where the
// counting can go wrong.
TEST(InstallProgressTest, PlanAndTickFigures) {
    // Each case is read twice: the plan from the targets as they were before the run, and the tick
    // from the same targets afterwards, with the tick's asset status and counts.
    struct Case {
        const char* what;
        std::vector<InstallTarget> targets;  // as at the tick
        bool retry;                          // the plan keeps the statuses of an earlier run
        std::int32_t assets_status;          // before the run
        std::int32_t tick_assets_status;
        std::uint32_t files_done;
        float assets_mb_done;
        // plan
        std::vector<std::wstring> paths;
        bool extract_assets;
        std::uint32_t units_total;
        float total_mb;
        // tick
        std::uint32_t units_done;
        float remaining_mb;
    };
    // In the retry case, the first target (status 2) and the disabled Custom get empty paths, and
    // only the target with status 40 is tried again. The assets (status 2) are not unpacked, yet
    // their 175 units and both enabled targets still count, giving 177 units and 5 MB. At the
    // tick, 175 + 1 = 176 units are done and 2.5 MB remain, which is the retried target's share.
    const Case cases[] = {
        {"no target: only the assets",
         {target(kCustomVersion, L"", false)},
         false, 0, 1, 100, 20.0f,
         {L""}, true, 175, 40.0f,
         100, 20.0f},
        {"Custom chosen without a folder: a unit, no megabytes, no path",
         {target(kCustomVersion, L"", true)},
         false, 0, 2, 175, 40.0f,
         {L""}, true, 176, 40.0f,
         175, 0.0f},
        {"two hosts and a custom folder, mid-assets",
         {target(5, L"C:\\a", true, 2), target(10, L"C:\\b", true, 2), target(kCustomVersion, L"D:\\c", true, 2)},
         false, 0, 1, 50, 10.0f,
         {L"C:\\a", L"C:\\b", L"D:\\c"}, true, 178, 47.5f,
         53, 30.0f},
        {"retry after the assets succeeded: they are not unpacked again",
         {target(5, L"C:\\a", true, 2), target(10, L"C:\\b", true, 40), target(kCustomVersion, L"", false)},
         true, 2, 2, 0, 0.0f,
         {L"", L"C:\\b", L""}, false, 177, 5.0f,
         176, 2.5f},
        {"tick between the assets in place and the run done",
         {target(5, L"C:\\a", true, 2), target(kCustomVersion, L"", false)},
         false, 0, 2, 170, 39.0f,
         {L"C:\\a", L""}, true, 176, 42.5f,
         176, 0.0f},
        {"reported bytes beyond the declared size never give negative megabytes",
         {target(kCustomVersion, L"", false)},
         false, 0, 1, 400, 90.0f,
         {L""}, true, 175, 40.0f,
         175, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<InstallTarget> before = c.targets;
        // Without a retry, every status is reset so the plan sees a fresh run, while the tick
        // keeps the case's statuses. For example, three targets at status 2 plus 50 files give 53
        // units done and 40 − 10 = 30 MB left.
        if (!c.retry)
            for (InstallTarget& t : before) t.status = kStatusNotTried;
        const InstallRunPlan plan = PlanInstallRun(before, c.assets_status, kSizes);
        EXPECT_EQ(plan.plugin_paths, c.paths);
        EXPECT_EQ(plan.extract_assets, c.extract_assets);
        EXPECT_EQ(plan.units_total, c.units_total);
        EXPECT_FLOAT_EQ(plan.total_mb, c.total_mb);

        // With the assets at status 2, all 175 asset units count whatever files_done says: 170
        // files plus one finished host gives 176. A running file count above the unit count is
        // held down, so 400 gives 175. Custom chosen without a folder still has status 0 at its
        // tick, so only 175 of its 176 units are done.
        const std::uint32_t done = UnitsDone(c.targets, c.tick_assets_status, c.files_done, kSizes);
        // The 90 MB reported against 40 declared is held at 0 rather than going negative. Custom
        // without a folder adds no megabytes, so its case also ends at 0.
        const float remaining = RemainingMegabytes(c.targets, c.tick_assets_status, c.assets_mb_done, kSizes);
        EXPECT_EQ(done, c.units_done);
        EXPECT_FLOAT_EQ(remaining, c.remaining_mb);
        // Whatever the tick, the remaining megabytes stay within the plan's total and the share
        // stays between 0 and 1.
        EXPECT_LE(remaining, plan.total_mb);
        const float fraction = ProgressFraction(done, plan.units_total, false);
        EXPECT_GE(fraction, 0.0f);
        EXPECT_LE(fraction, 1.0f);
    }
}

// The written run from the first target to the end: the count never drops,
// also not when the assets turn from running to in place.
TEST(InstallProgressTest, CountNeverDropsWhenTheAssetsFinish) {
    // Trace: the finished host gives 1. The running assets at 1, 100 and 175 files give 2, 101 and
    // 176. The assets in place still give 176, so the switch to done adds nothing and the last
    // count meets the plan's 176 units.
    std::vector<InstallTarget> targets = {target(5, L"C:\\a", true), target(kCustomVersion, L"", false)};
    const InstallRunPlan plan = PlanInstallRun(targets, 0, kSizes);
    std::vector<std::uint32_t> counts;
    targets[0].status = kStatusDone;
    counts.push_back(UnitsDone(targets, 0, 0, kSizes));
    for (std::uint32_t files : {1u, 100u, 175u}) counts.push_back(UnitsDone(targets, kStatusRunning, files, kSizes));
    counts.push_back(UnitsDone(targets, kStatusDone, 175, kSizes));
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_FLOAT_EQ(ProgressFraction(counts.back(), plan.units_total, false), 1.0f);
}

TEST(InstallProgressTest, FractionIsClampedAndNeverDividesByZero) {
    struct Case {
        std::uint32_t done, total;
        bool finished;
        float fraction;
    };
    // A zero total gives 0 instead of dividing, unless the run is finished, which forces 1 and
    // also overrides 1 of 4. A count above its total, 9 of 4, is held at 1.
    const Case cases[] = {{0, 0, false, 0.0f}, {5, 0, false, 0.0f}, {0, 0, true, 1.0f},  {1, 4, false, 0.25f},
                          {9, 4, false, 1.0f}, {1, 4, true, 1.0f},  {0, 176, false, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ProgressFraction(c.done, c.total, c.finished), c.fraction) << c.done << "/" << c.total;
}

TEST(InstallProgressTest, Texts) {
    struct Case {
        std::string got, expected;
    };
    // Megabytes show with one decimal. The markup's third figure is what remains, so 42.1 − 21.0
    // shows as 21.1MB done. A share above 1 shows 100%, a negative remainder is held at 0, and a
    // remainder above the total shows 0.0MB done. A zero space need gives no text, and only status
    // 2 reads as installed.
    const Case cases[] = {
        {FormatMegabytes(2.6123f), "2.6"},
        {FormatMegabytes(41.0f), "41.0"},
        {FormatMegabytes(0.0f), "0.0"},
        {FormatMegabytes(39.501f), "39.5"},
        {ProgressMarkup(0.5f, 42.1f, 21.0f),
         "<html><body><font color = \"#1b6936\">50% </font> Complete (21.1MB of 42.1MB)</body></html>"},
        // Out-of-range figures are shown clamped.
        {ProgressMarkup(1.7f, 10.0f, -3.0f),
         "<html><body><font color = \"#1b6936\">100% </font> Complete (10.0MB of 10.0MB)</body></html>"},
        {ProgressMarkup(-0.2f, 10.0f, 12.0f),
         "<html><body><font color = \"#1b6936\">0% </font> Complete (0.0MB of 10.0MB)</body></html>"},
        {FreeSpaceText(42.1f), "At least 42.1 MB of free disk space is required."},
        {FreeSpaceText(0.0f), ""},
        {TargetRowText("CC2018", 2), "Lumivane Plug-in for After Effects CC2018 installed."},
        {TargetRowText("CC", 50), "Lumivane Plug-in for After Effects CC not installed."},
        {AssetsRowText(2), "Lumivane Plug-in assets installed."},
        {AssetsRowText(223), "Lumivane Plug-in assets not installed."},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(InstallProgressTest, ErrorTexts) {
    struct Case {
        std::int32_t code;
        std::string text;
    };
    const std::string rights =
        " - Make sure you have enough disk space.\n - Make sure you have administrative privileges.";
    // Codes 220 and 223 share the disk-and-rights advice, and 50 puts the closed-host hint in
    // front of it. The load and unpack codes point at a corrupt installer, and an unlisted code
    // such as 77 gets only the generic line.
    const Case cases[] = {
        {20, "Could not load the plugin file from the installer (Error code: 20).\n - The installer file may be "
             "corrupt."},
        {50, "Could not create the plugin file (Error code: 50).\n - Make sure that After Effects is closed\n" +
                 rights},
        // A failed write of an unpacked file is the disk's or the rights', not
        // a corrupt installer.
        {223, "Could not create assets files (Error code: 223).\n" + rights},
        {220, "Could not create assets files (Error code: 220).\n" + rights},
        {224, "Could not decompress the assets files correctly (224).\n - The installer file may be corrupt."},
        {211, "Could not load the assets file from the installer (Error code: 211).\n - The installer file may be "
              "corrupt."},
        {1001, "Could not find the installer package (Error code: 1001).\n - The installer file may be corrupt."},
        {1002, "Could not find your Documents folder (Error code: 1002).\n - The assets are installed into your "
               "Documents folder: make sure your account has one."},
        {77, "Unkown error (77)."},
    };
    for (const Case& c : cases) EXPECT_EQ(InstallErrorText(c.code), c.text) << c.code;
}

TEST(InstallProgressTest, FailureMessageNamesTheAssetsElseTheLastFailedTarget) {
    // A target's first field picks its name from this list: version 12 shows as "2020", the
    // thirteenth entry.
    const std::vector<std::string> names = {"CS3", "CS4", "CS5", "CS55", "CS6", "CC", "CC2014", "CC2015",
                                            "CC2015.3", "CC2017", "CC2018", "Custom", "2020"};
    const std::string closing = "\n\nPlease contact support if you continue to have trouble.\n\nDo you want to retry?";
    struct Case {
        const char* what;
        std::vector<InstallTarget> targets;
        std::int32_t assets_status;
        std::string message;
    };
    // Failed assets (224) outrank any failed target and are followed by a single line break.
    // Otherwise the later failed target is named, here version 12 with code 50 over version 5 with
    // 40. When nothing failed, the message is empty.
    const Case cases[] = {
        {"all in place", {target(5, L"a", true, 2), target(kCustomVersion, L"", false)}, 2, ""},
        {"two targets failed: the later one",
         {target(5, L"a", true, 40), target(12, L"b", true, 50), target(kCustomVersion, L"", false)},
         2,
         "The installation of Lumivane Plug-in for After Effects 2020 failed!\n\n" + InstallErrorText(50) + closing},
        {"a target and the assets failed: the assets",
         {target(5, L"a", true, 40), target(kCustomVersion, L"", false)},
         224,
         "The installation of some assets failed!\n" + InstallErrorText(224) + closing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InstallFailureMessage(c.targets, names, c.assets_status), c.message);
    }
}

}  // namespace
