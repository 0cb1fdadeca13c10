#include "installer/package_paths.h"

#include <gtest/gtest.h>

#include "installer/file_system.h"
#include "scratch_folder.h"

namespace {

using namespace installer;

TEST(PackagePathsTest, JoinParentAndLeaf) {
    EXPECT_EQ(JoinPath(L"C:\\Users\\x", L"\\Tarnwell"), L"C:\\Users\\x\\Tarnwell");
    EXPECT_EQ(JoinPath(L"C:\\Users\\x\\", L"Tarnwell"), L"C:\\Users\\x\\Tarnwell");
    EXPECT_EQ(JoinPath(L"", L"Tarnwell"), L"Tarnwell");
    EXPECT_EQ(JoinPath(L"a", L""), L"a");

    struct Case {
        std::wstring path, parent, leaf;
    };
    const Case cases[] = {
        {L"a\\b\\c", L"a\\b", L"c"}, {L"a\\b\\c\\", L"a\\b", L"c"}, {L"a\\b\\", L"a", L"b"},
        {L"C:\\", L"", L"C:"},       {L"name", L"", L"name"},      {L"\\name", L"", L"name"},
        {L"a/b", L"", L"a/b"},  // only the backslash separates
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParentPath(c.path), c.parent) << testing::PrintToString(c.path);
        EXPECT_EQ(LeafName(c.path), c.leaf) << testing::PrintToString(c.path);
    }
}

TEST(PackagePathsTest, EntryPathsMustStayBelowTheDestination) {
    const char* accepted[] = {
        "Tarnwell",
        "Tarnwell\\Lumivane\\Lumivane Presets\\Lens Dadova\\_Custom Presets",
        "Tarnwell/Lumivane/x.lvp",
        "caf\xC3\xA9.png",
        ".hidden",
        "a..b",
        "console\\CONFIG.lvp",  // names that merely start like devices
        "COM10",
        "my con.txt",
    };
    for (const char* path : accepted) EXPECT_TRUE(IsSafeEntryPath(path)) << path;

    const std::string refused[] = {
        "",
        "..",
        "..\\evil.dll",
        "a\\..\\..\\b",
        "a/../b",
        ".",
        "a\\.\\b",
        "C:\\Windows\\evil.dll",
        "C:evil",
        "file.txt:stream",
        "file.txt::$DATA",
        "\\rooted",
        "/rooted",
        "\\\\server\\share\\x",
        "a\\\\b",
        "trailing\\",
        "dot.",
        "space ",
        "folder.\\x",
        "CON",
        "con.txt",
        "a\\Aux.lvp",
        "NUL .txt",
        "com1",
        "LPT9.png",
        "COM\xC2\xB9",
        "conin$",
        std::string("nul\0byte", 8),
        "tab\tname",
        "line\nfeed",
        "del\x7f",
        "bad\xC3",
        "over\xC0\xAFlong",
        "wild*card",
        "question?",
        "pipe|name",
        "less<than",
        "quote\"name",
    };
    for (const std::string& path : refused) EXPECT_FALSE(IsSafeEntryPath(path)) << testing::PrintToString(path);
}

TEST(PackagePathsTest, EntryKeysFoldCaseAndSeparators) {
    EXPECT_EQ(EntryPathKey(L"Tarnwell/Lumivane\\A.lvp"), EntryPathKey(L"TARNWELL\\lumivane\\a.LVP"));
    EXPECT_NE(EntryPathKey(L"a\\b"), EntryPathKey(L"a\\c"));
}

TEST(CreateDirectoriesTest, CreatesTheWholeChainAndAcceptsWhatExists) {
    lv_test::ScratchFolder scratch;
    const std::wstring deep = JoinPath(scratch.wide(), L"a\\b\\c");
    EXPECT_TRUE(CreateDirectories(deep));
    EXPECT_TRUE(lv_test::fs::is_directory(scratch.at("a/b/c")));
    EXPECT_TRUE(CreateDirectories(deep));
    EXPECT_TRUE(CreateDirectories(deep + L"\\"));
    EXPECT_FALSE(CreateDirectories(L""));
}

// A file where a folder should be: refused at once, never looped on, and
// never counted as a folder made.
TEST(CreateDirectoriesTest, AFileInThePathIsAnError) {
    lv_test::ScratchFolder scratch;
    lv_test::write_bytes(scratch.at("file"), "x");
    EXPECT_FALSE(CreateDirectories(JoinPath(scratch.wide(), L"file")));
    EXPECT_FALSE(CreateDirectories(JoinPath(scratch.wide(), L"file\\sub")));
    EXPECT_FALSE(CreateDirectories(JoinPath(scratch.wide(), L"file\\sub\\deeper")));
    EXPECT_TRUE(lv_test::fs::is_regular_file(scratch.at("file")));
}

// A file system whose folders can never be made although their parents exist:
// each folder is tried a bounded number of times.
class StubbornFileSystem : public FileSystem {
public:
    int attempts = 0;
    MakeDirectoryResult MakeDirectory(const std::wstring& path) override {
        ++attempts;
        return path == L"root" ? MakeDirectoryResult::AlreadyExists : MakeDirectoryResult::ParentMissing;
    }
    PathKind Probe(const std::wstring&) override { return PathKind::Directory; }
    std::unique_ptr<OutputFile> CreateNew(const std::wstring&, bool& exists) override {
        exists = false;
        return nullptr;
    }
    bool Replace(const std::wstring&, const std::wstring&) override { return false; }
    void Remove(const std::wstring&) override {}
    bool IsAbsolute(const std::wstring&) const override { return true; }
};

TEST(CreateDirectoriesTest, GivesUpWhenAFolderCannotBeMadeUnderAnExistingParent) {
    StubbornFileSystem fs;
    EXPECT_FALSE(CreateDirectories(fs, L"root\\a\\b"));
    EXPECT_LE(fs.attempts, 6);
}

}  // namespace
