/*
 * Unit tests of System's version table and of the scan steps that need no registry. They cover the
 * starting state, HostVersionLabel's folder-to-label rule, and AddScannedFolder's placing of one
 * registry hit. They also check MakeInstallTargets' conversion of slots into install rows. The
 * folder vectors are built by hand.
 */
#include "installer/app/system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace installer;

TEST(SystemTest, StartsWithTheVersionTable) {
    System system;
    EXPECT_EQ(system.version_names,
              (std::vector<std::string>{"CS3", "CS4", "CS5", "CS55", "CS6", "CC", "CC2014", "CC2015", "CC2015.3",
                                        "CC2017", "CC2018", "Custom"}));
    // One plug-in status per table entry, all zero, and no script statuses yet.
    EXPECT_EQ(system.plugin_status, std::vector<std::int32_t>(12, 0));
    EXPECT_TRUE(system.script_status.empty());
    EXPECT_FALSE(system.done);
    EXPECT_EQ(system.assets_status, 0);
}

// A trailing separator changes nothing, and tabs and spaces after the marker are dropped. With no
// "After Effects" marker, the label is the folder two levels above the last ("AENightly", "C:"),
// and empty when there is none.
TEST(SystemTest, HostVersionLabels) {
    struct Case {
        std::wstring folder;
        std::string label;
    };
    const Case cases[] = {
        {L"C:\\Program Files\\Adobe\\Adobe After Effects 2020\\Support Files\\Plug-ins", "2020"},
        {L"C:\\Program Files\\Adobe\\Adobe After Effects CC 2019\\Support Files\\Plug-ins", "CC2019"},
        {L"C:\\Program Files\\Adobe\\Adobe After Effects CC 2019\\Support Files\\Plug-ins\\", "CC2019"},
        {L"C:\\Adobe After Effects\\After Effects\tBeta 7\\Support Files\\Plug-ins", "Beta7"},
        {L"", ""},
        // No marker: the folder's own name, never an exception.
        {L"D:\\Hosts\\AE Nightly\\Support Files\\Plug-ins", "AENightly"},
        {L"Plug-ins", ""},
        {L"C:\\x\\Plug-ins", "C:"},
    };
    // PrintToString names the failing folder with its escapes.
    for (const Case& c : cases) EXPECT_EQ(System::HostVersionLabel(c.folder), c.label) << testing::PrintToString(c.folder);
}

TEST(SystemTest, ScanHitsFillSlotsOrAppendUnlistedVersions) {
    System system;
    std::vector<std::wstring> folders(12);
    const std::wstring cc2019 = L"C:\\Program Files\\Adobe\\Adobe After Effects CC 2019\\Support Files\\Plug-ins";
    // These two hits are dropped, and folders[4] is checked below to stay empty.
    system.AddScannedFolder(folders, L"11", L"C:\\CS6\\Plug-ins");      // skipped
    system.AddScannedFolder(folders, L"8.0", L"C:\\CS3\\Plug-ins");     // skipped
    // Listed versions fill their slot: "12" goes to slot 5 with its slashes turned to backslashes,
    // and "15.0" goes to slot 10.
    system.AddScannedFolder(folders, L"12", L"C:/AE/CC/Support Files/Plug-ins");
    system.AddScannedFolder(folders, L"15.0", L"C:\\AE\\2018\\Plug-ins");
    // Unlisted versions append a folder and a label together. "16.0" becomes index 12, labelled
    // CC2019, and "12.0" becomes index 13, labelled "12.0". The empty "17.0" appends nothing, so
    // the size ends at 14.
    system.AddScannedFolder(folders, L"16.0", cc2019);
    system.AddScannedFolder(folders, L"12.0", L"C:\\AE\\Adobe After Effects 12.0\\Support Files\\Plug-ins");
    system.AddScannedFolder(folders, L"17.0", L"");                     // empty: skipped
    system.AddScannedFolder(folders, L"13", L"");                       // empty: slot stays empty
    ASSERT_EQ(folders.size(), 14u);
    EXPECT_EQ(folders[4], L"");
    EXPECT_EQ(folders[5], L"C:\\AE\\CC\\Support Files\\Plug-ins");
    EXPECT_EQ(folders[6], L"");
    EXPECT_EQ(folders[10], L"C:\\AE\\2018\\Plug-ins");
    EXPECT_EQ(folders[12], cc2019);
    ASSERT_EQ(system.version_names.size(), 14u);
    EXPECT_EQ(system.version_names[12], "CC2019");
    EXPECT_EQ(system.version_names[13], "12.0");
}

// A target's version is its folder's index, so the rows are slots 5 and 10, appended index 12,
// then Custom as 11. Each script folder is the Scripts folder beside that target's Plug-ins
// folder.
TEST(SystemTest, InstallTargetsFollowTheFoundFoldersThenCustom) {
    std::vector<std::wstring> folders(12);
    folders[5] = L"C:\\AE\\CC\\Support Files\\Plug-ins";
    folders[10] = L"C:\\AE\\2018\\Support Files\\Plug-ins";
    folders.push_back(L"C:\\AE\\2019\\Support Files\\Plug-ins");
    const std::vector<InstallTarget> targets = MakeInstallTargets(folders);
    ASSERT_EQ(targets.size(), 4u);
    const std::int32_t versions[] = {5, 10, 12, 11};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(targets[i].version, versions[i]);
    EXPECT_TRUE(targets[0].enabled);
    EXPECT_EQ(targets[1].script_folder, L"C:\\AE\\2018\\Support Files\\Scripts");
    // The Custom row starts unticked with no plug-in folder, but takes its script folder from the
    // last found host.
    EXPECT_EQ(targets[3].plugin_folder, L"");
    EXPECT_FALSE(targets[3].enabled);
    EXPECT_EQ(targets[3].script_folder, L"C:\\AE\\2019\\Support Files\\Scripts");

    // With nothing found there is no host to borrow from, so Custom's script folder is empty.
    const std::vector<InstallTarget> none = MakeInstallTargets(std::vector<std::wstring>(12));
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].version, kCustomVersion);
    EXPECT_EQ(none[0].script_folder, L"");
}

}  // namespace
