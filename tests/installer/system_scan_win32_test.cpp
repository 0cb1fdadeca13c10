/*
 * Tests the registry scan that finds After Effects plug-in folders. ScanAfterEffects reads the
 * subkeys under a given key, or under the local machine's key when given none. It places the
 * folders of listed versions in the twelve slots of the version table and appends the others, with
 * their labels added to version_names. MakeInstallTargets then turns the result into install rows
 * that end with a Custom row. Each test seeds its own SeededKey under the current user, so it sees
 * only its own values.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "installer/app/system.h"
#include "seeded_registry.h"

namespace {

using namespace installer;

using lv_test::SeededKey;
using lv_test::user_key;

TEST(ScanAfterEffectsTest, NoKeyFindsNothing) {
    System system;
    const std::vector<std::wstring> folders =
        system.ScanAfterEffects(user_key("missing").location());
    // A key that does not exist is not an error: the result is twelve empty slots, and
    // version_names keeps its twelve table entries with no appended labels.
    EXPECT_EQ(folders, std::vector<std::wstring>(12));
    EXPECT_EQ(system.version_names.size(), 12u);
    const std::vector<InstallTarget> targets = MakeInstallTargets(folders);
    // With no folder found, only the Custom row remains.
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].version, kCustomVersion);
}

TEST(ScanAfterEffectsTest, ListedVersionsFillTheirSlots) {
    SeededKey key = user_key("listed");
    ASSERT_TRUE(key.add(L"12", L"C:\\Program Files\\Adobe\\Adobe After Effects CC\\Support Files\\Plug-ins"));
    ASSERT_TRUE(key.add(L"15.0", L"C:/Program Files/Adobe/Adobe After Effects CC 2018/Support Files/Plug-ins"));
    System system;
    const std::vector<std::wstring> folders = system.ScanAfterEffects(key.location());
    ASSERT_EQ(folders.size(), 12u);
    // Subkey "12" lands in slot 5 and "15.0" in slot 10, and forward slashes in the stored path
    // come back as backslashes.
    EXPECT_EQ(folders[5], L"C:\\Program Files\\Adobe\\Adobe After Effects CC\\Support Files\\Plug-ins");
    EXPECT_EQ(folders[10], L"C:\\Program Files\\Adobe\\Adobe After Effects CC 2018\\Support Files\\Plug-ins");

    const std::vector<InstallTarget> targets = MakeInstallTargets(folders);
    // Two found folders plus the Custom row, which takes the Scripts folder beside the last found
    // Plug-ins folder.
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0].version, 5);
    EXPECT_EQ(targets[1].version, 10);
    EXPECT_EQ(targets[2].version, kCustomVersion);
    EXPECT_EQ(targets[2].script_folder, L"C:\\Program Files\\Adobe\\Adobe After Effects CC 2018\\Support Files\\Scripts");
}

TEST(ScanAfterEffectsTest, UnlistedVersionsAreAppendedWithTheirLabels) {
    SeededKey key = user_key("unlisted");
    const std::wstring long_value = L"C:\\" + std::wstring(123, L'x');  // 126 characters: fits
    const std::wstring too_long = L"C:\\" + std::wstring(124, L'y');    // 127: does not
    ASSERT_TRUE(key.add(L"16.0", L"C:\\Program Files\\Adobe\\Adobe After Effects CC 2019\\Support Files\\Plug-ins"));
    // "11" and "8.0" are table versions, yet their folders are not placed: the count below expects
    // all twelve slots to stay empty.
    ASSERT_TRUE(key.add(L"11", L"C:\\CS6\\Support Files\\Plug-ins"));
    ASSERT_TRUE(key.add(L"8.0", L"C:\\CS3\\Support Files\\Plug-ins"));
    ASSERT_TRUE(key.add(L"12.0", L"C:\\Adobe After Effects 12.0\\Support Files\\Plug-ins"));
    // The empty, null and DWORD values below produce no row at all.
    ASSERT_TRUE(key.add(L"17.0", L""));
    ASSERT_TRUE(key.add(L"18.0", L"D:\\Hosts\\Nightly Build\\Support Files\\Plug-ins"));
    ASSERT_TRUE(key.add(L"19.0", nullptr));
    ASSERT_TRUE(key.add(L"20.0", L"", REG_DWORD));
    ASSERT_TRUE(key.add(L"21.0", long_value.c_str()));
    ASSERT_TRUE(key.add(L"22.0", too_long.c_str()));

    System system;
    const std::vector<std::wstring> folders = system.ScanAfterEffects(key.location());
    // Every appended folder has its label at the same index, so the two vectors grow in step.
    ASSERT_EQ(folders.size(), system.version_names.size());
    EXPECT_EQ(std::count_if(folders.begin(), folders.begin() + 12, [](const std::wstring& f) { return !f.empty(); }),
              0);

    // Unlisted rows come in registry order; pair each folder with its label.
    std::vector<std::pair<std::wstring, std::string>> found;
    for (std::size_t i = 12; i < folders.size(); ++i) found.emplace_back(folders[i], system.version_names[i]);
    // Sorting by folder makes the comparison independent of the enumeration order.
    std::sort(found.begin(), found.end());
    // "12.0" and "CC2019" are the text after "After Effects" with spaces dropped, and
    // "NightlyBuild" is the folder holding Support Files. The bare 126-character path has neither
    // and gets an empty label, while the 127-character value, like the empty, null and DWORD rows,
    // is absent.
    const std::vector<std::pair<std::wstring, std::string>> expected = {
        {L"C:\\Adobe After Effects 12.0\\Support Files\\Plug-ins", "12.0"},
        {L"C:\\Program Files\\Adobe\\Adobe After Effects CC 2019\\Support Files\\Plug-ins", "CC2019"},
        {long_value, ""},
        {L"D:\\Hosts\\Nightly Build\\Support Files\\Plug-ins", "NightlyBuild"},
    };
    EXPECT_EQ(found, expected);
}

// True when the hive holds the path; the probe handle is closed at once.
bool key_exists(HKEY hive, const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// The installer's own call reads the local machine's key. The test removes
// exactly what it added, parents it had to create included.
TEST(ScanAfterEffectsTest, TheDefaultScanReadsTheLocalMachineKey) {
    // The process id makes the subkey name unique to this run.
    const std::wstring subkey = L"lvtest." + std::to_wstring(GetCurrentProcessId());
    std::wstring created_root = L"SOFTWARE\\Adobe\\After Effects\\" + subkey;
    // The inner parent is checked first, so a missing "SOFTWARE\Adobe" overwrites it. created_root
    // therefore ends as the outermost key this test has to create, which SeededKey removes from.
    for (const wchar_t* parent : {L"SOFTWARE\\Adobe\\After Effects", L"SOFTWARE\\Adobe"})
        if (!key_exists(HKEY_LOCAL_MACHINE, parent)) created_root = parent;
    SeededKey key(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Adobe\\After Effects", created_root);
    const std::wstring folder = L"C:\\Adobe\\Adobe After Effects " + subkey + L"\\Support Files\\Plug-ins";
    // Without write access to the local machine hive, the test is skipped rather than failed.
    if (!key.add(subkey, folder.c_str())) GTEST_SKIP() << "the local machine's key cannot be written here";

    System system;
    // With no argument, the scan reads the default key, the one the value was seeded under.
    const std::vector<std::wstring> folders = system.ScanAfterEffects();
    const auto at = std::find(folders.begin(), folders.end(), folder);
    ASSERT_NE(at, folders.end());
    // The label is the text after "Adobe After Effects " in the folder, here lvtest.<pid>.
    EXPECT_EQ(system.version_names[static_cast<std::size_t>(at - folders.begin())],
              "lvtest." + std::to_string(GetCurrentProcessId()));
}

}  // namespace
