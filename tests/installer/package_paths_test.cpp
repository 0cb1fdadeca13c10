/*
 * Tests the installer's backslash path helpers at three levels: joining and splitting strings,
 * making folder chains on the real disk under a scratch folder, and making folders through a stub
 * file system that refuses every folder below its root. The string cases establish that only the
 * backslash separates, and that one separator is kept between parent and leaf.
 */
#include "installer/package/package_paths.h"

#include <gtest/gtest.h>

#include "scratch_folder.h"
#include "twsdk/ui/core/file_system.h"

namespace {

using namespace installer;

TEST(PackagePathsTest, JoinParentAndLeaf) {
    // JoinPath keeps exactly one backslash between the parts, whichever side supplies it, and
    // returns the other part unchanged when one side is empty.
    EXPECT_EQ(JoinPath(L"C:\\Users\\x", L"\\Tarnwell"), L"C:\\Users\\x\\Tarnwell");
    EXPECT_EQ(JoinPath(L"C:\\Users\\x\\", L"Tarnwell"), L"C:\\Users\\x\\Tarnwell");
    EXPECT_EQ(JoinPath(L"", L"Tarnwell"), L"Tarnwell");
    EXPECT_EQ(JoinPath(L"a", L""), L"a");

    struct Case {
        std::wstring path, parent, leaf;
    };
    // A trailing backslash is dropped before splitting, so "a\\b\\c\\" has parent "a\\b". A root
    // like "C:\\" has an empty parent and its drive part as leaf. A leading backslash is not part
    // of the leaf.
    const Case cases[] = {
        {L"a\\b\\c", L"a\\b", L"c"}, {L"a\\b\\c\\", L"a\\b", L"c"}, {L"a\\b\\", L"a", L"b"},
        {L"C:\\", L"", L"C:"},       {L"name", L"", L"name"},      {L"\\name", L"", L"name"},
        {L"a/b", L"", L"a/b"},  // only the backslash separates
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        // PrintToString tags each failure with its input, since every case shares the same two
        // assertions.
        EXPECT_EQ(ParentPath(c.path), c.parent) << testing::PrintToString(c.path);
        EXPECT_EQ(LeafName(c.path), c.leaf) << testing::PrintToString(c.path);
    }
}

TEST(CreateDirectoriesTest, CreatesTheWholeChainAndAcceptsWhatExists) {
    lv_test::ScratchFolder scratch;
    // All three levels are missing, so each folder in the chain has to be made.
    const std::wstring deep = JoinPath(scratch.wide(), L"a\\b\\c");
    EXPECT_TRUE(CreateDirectories(deep));
    EXPECT_TRUE(lv_test::fs::is_directory(scratch.at("a/b/c")));
    // Calling again on the existing chain, with or without a trailing backslash, must succeed
    // rather than treat an existing folder as a failure; an empty path is refused.
    EXPECT_TRUE(CreateDirectories(deep));
    EXPECT_TRUE(CreateDirectories(deep + L"\\"));
    EXPECT_FALSE(CreateDirectories(L""));
}

// A file where a folder should be: refused at once, never looped on, and
// never counted as a folder made.
TEST(CreateDirectoriesTest, AFileInThePathIsAnError) {
    lv_test::ScratchFolder scratch;
    lv_test::write_bytes(scratch.at("file"), "x");
    // The file itself, a folder directly below it and one two levels below must all fail.
    EXPECT_FALSE(CreateDirectories(JoinPath(scratch.wide(), L"file")));
    EXPECT_FALSE(CreateDirectories(JoinPath(scratch.wide(), L"file\\sub")));
    EXPECT_FALSE(CreateDirectories(JoinPath(scratch.wide(), L"file\\sub\\deeper")));
    // The failed calls must leave the existing file in place.
    EXPECT_TRUE(lv_test::fs::is_regular_file(scratch.at("file")));
}

// A file system whose folders can never be made although their parents exist:
// each folder is tried a bounded number of times.
class StubbornFileSystem : public twsdk::ui::file_system {
public:
    // Counts every make_directory call, so the test can put an upper bound on retries.
    int attempts = 0;
    twsdk::ui::make_directory_result make_directory(const std::wstring& path) override {
        ++attempts;
        // Only "root" reports already_exists, and every deeper path reports parent_missing, while
        // probe says everything is a directory. A creator that retries therefore never makes
        // progress.
        return path == L"root" ? twsdk::ui::make_directory_result::already_exists
                               : twsdk::ui::make_directory_result::parent_missing;
    }
    twsdk::ui::path_kind probe(const std::wstring&) override { return twsdk::ui::path_kind::directory; }
    std::unique_ptr<twsdk::ui::output_file> create_new(const std::wstring&, bool& exists) override {
        exists = false;
        return nullptr;
    }
    bool replace(const std::wstring&, const std::wstring&) override { return false; }
    void remove(const std::wstring&) override {}
    bool is_absolute(const std::wstring&) const override { return true; }
    std::optional<std::uint64_t> free_bytes(const std::wstring&) override { return std::nullopt; }
    std::optional<std::uint64_t> file_size(const std::wstring&) override { return std::nullopt; }
};

TEST(CreateDirectoriesTest, GivesUpWhenAFolderCannotBeMadeUnderAnExistingParent) {
    StubbornFileSystem fs;
    EXPECT_FALSE(twsdk::ui::create_directories(fs, L"root\\a\\b"));
    // Below "root" there are two folders to make, "root\\a" and "root\\a\\b". Six calls in all is
    // the ceiling, and an unbounded loop would hang instead of failing here.
    EXPECT_LE(fs.attempts, 6);
}

}  // namespace
