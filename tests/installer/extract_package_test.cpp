/*
 * Checks ExtractPackage against packages built by the tools' serializer, sometimes patched byte by
 * byte afterwards, and extracted into a scratch folder whose listing shows everything that was
 * written. The tests cover the written tree, file bytes and times, progress callbacks and
 * stopping, tables refused before anything is written, damaged streams, write failures and
 * free-space accounting through FailingFileSystem, and links inside or at the destination.
 * serialize can also return each file entry's offset, fields_of turns such an offset into the
 * offsets of the entry's fixed fields, and put_u32 overwrites one of them.
 */
#include "installer/package/package.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "installer/package/package_paths.h"
#include "failing_file_system.h"
#include "scratch_folder.h"
#include "tools/package_writer.h"
#include "twsdk/ui/core/file_system.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using namespace installer;
using lv_test::fs::path;
using lv_test::ScratchFolder;
using lv_tools::MakePackedFile;
using lv_tools::PackageContents;

// Copies the characters as bytes, with no terminator.
std::vector<std::uint8_t> bytes_of(const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

// Compressible but not trivial, larger than one 16 KiB buffer.
std::vector<std::uint8_t> pattern(std::size_t size) {
    // A linear congruential generator from a fixed seed, so every call with the same size gives
    // the same bytes; the stop test relies on this to compare a file with a fresh pattern.
    std::vector<std::uint8_t> v(size);
    std::uint32_t x = 12345;
    for (auto& b : v) {
        x = x * 1103515245u + 12345u;
        // Only seven letters, 'a' to 'g', so the data compresses but is not a run of one byte.
        b = static_cast<std::uint8_t>((x >> 16) % 7 + 'a');
    }
    return v;
}

// EXPECT rather than ASSERT, so a failed serialization is reported and the caller still gets the
// bytes produced so far; entries, when given, receives the offset of each file entry.
std::vector<std::uint8_t> serialize(const PackageContents& contents, std::vector<std::size_t>* entries = nullptr) {
    std::vector<std::uint8_t> out;
    std::string error;
    EXPECT_TRUE(lv_tools::SerializePackage(contents, out, error, entries)) << error;
    return out;
}

void put_u32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t value) {
    // Little-endian, low byte first; the caller must keep at + 4 within the vector.
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Offsets of the fixed fields of a file entry whose name is name_length long.
struct EntryFields {
    std::size_t unpacked, packed, offset;
};
EntryFields fields_of(std::size_t entry, std::size_t name_length) {
    // The fields follow a 4-byte field and the name: an entry at 20 with a 4-byte name has
    // unpacked at 28, packed at 32 and offset at 36.
    const std::size_t base = entry + 4 + name_length;
    return {base, base + 4, base + 8};
}

// A package of one folder and one file (named in full, usually inside it).
PackageContents one_file(const std::string& folder, const std::string& file, const std::string& bytes,
                         std::int64_t created = 0, std::int64_t modified = 0) {
    // The folder need not be the file's parent, which lets some tests name a file in a folder the
    // package never makes.
    PackageContents contents;
    contents.directories = {folder};
    contents.files = {MakePackedFile(file, bytes_of(bytes), created, modified)};
    return contents;
}

std::int32_t extract(const std::vector<std::uint8_t>& package, const std::wstring& destination,
                     PackageProgress progress = nullptr) {
    return ExtractPackage(package.data(), package.size(), destination, std::move(progress));
}

struct ExtractTest : ::testing::Test {
    ScratchFolder scratch;
    // The destination lies one level down, so that anything escaping it
    // would show in the scratch root.
    std::wstring destination = scratch.wide("dest");
    // With no argument this is the destination folder itself.
    path dest(const std::string& relative = "") const { return scratch.at(relative.empty() ? "dest" : "dest/" + relative); }
};

TEST_F(ExtractTest, WritesTheTreeWithBytesTimesAndProgress) {
    const std::vector<std::uint8_t> big = pattern(100000);
    PackageContents contents;
    // The deepest folder is listed without its parent "Lumivane Textures", yet the expected
    // listing has it, so extraction makes the folders between.
    contents.directories = {"Tarnwell", "Tarnwell\\Lumivane", "Tarnwell\\Lumivane\\Lumivane Textures\\Glass"};
    contents.files = {
        MakePackedFile("Tarnwell\\Lumivane\\big.lvp", big, 1000000000, 1500000000),
        MakePackedFile("Tarnwell\\Lumivane\\empty.lvp", {}, 0, 0),
        MakePackedFile("Tarnwell/Lumivane/Lumivane Textures/Glass/caf\xC3\xA9.png", bytes_of("png bytes"), -86400,
                       1234567890),
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;
    ASSERT_EQ(extract(serialize(contents), destination,
                      [&](std::uint32_t files, std::uint32_t bytes) {
                          calls.emplace_back(files, bytes);
                          return true;
                      }),
              PackageOk);

    EXPECT_EQ(lv_test::read_bytes(dest("Tarnwell/Lumivane/big.lvp")), big);
    EXPECT_TRUE(lv_test::fs::is_regular_file(dest("Tarnwell/Lumivane/empty.lvp")));
    EXPECT_EQ(lv_test::fs::file_size(dest("Tarnwell/Lumivane/empty.lvp")), 0u);
    EXPECT_EQ(lv_test::read_bytes(dest("Tarnwell/Lumivane/Lumivane Textures/Glass/caf\xC3\xA9.png")),
              bytes_of("png bytes"));

    EXPECT_EQ(lv_test::file_times(dest("Tarnwell/Lumivane/big.lvp")).modified, 1500000000);
    EXPECT_EQ(lv_test::file_times(dest("Tarnwell/Lumivane/Lumivane Textures/Glass/caf\xC3\xA9.png")).modified,
              1234567890);

    // The empty file is counted in the index but reports nothing itself.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {{1u, 100000u}, {3u, 100009u}};
    EXPECT_EQ(calls, expected);

    // Nothing but the package's tree: no temporary files left behind.
    EXPECT_EQ(scratch.listing(), (std::vector<std::string>{
                                     "dest",
                                     "dest/Tarnwell",
                                     "dest/Tarnwell/Lumivane",
                                     "dest/Tarnwell/Lumivane/Lumivane Textures",
                                     "dest/Tarnwell/Lumivane/Lumivane Textures/Glass",
                                     "dest/Tarnwell/Lumivane/Lumivane Textures/Glass/caf\xC3\xA9.png",
                                     "dest/Tarnwell/Lumivane/big.lvp",
                                     "dest/Tarnwell/Lumivane/empty.lvp",
                                 }));
}

#ifdef _WIN32
TEST_F(ExtractTest, StampsCreationTimes) {
    PackageContents contents = one_file("d", "d\\f", "x", 1000000000, 1500000000);
    ASSERT_EQ(extract(serialize(contents), destination), PackageOk);
    const lv_test::FileTimes times = lv_test::file_times(dest("d/f"));
    EXPECT_EQ(times.modified, 1500000000);
    if (times.created == times.modified) GTEST_SKIP() << "this file system keeps no creation times (Wine)";
    EXPECT_EQ(times.created, 1000000000);
}
#endif

TEST_F(ExtractTest, OverwritesExistingFilesAndKeepsExistingFolders) {
    lv_test::fs::create_directories(dest("Tarnwell"));
    // The old file is longer than the new one, so a leftover tail would show in the bytes read
    // back.
    lv_test::write_bytes(dest("Tarnwell/a.lvp"), "an older and longer file");
    // A file the package does not name is left as it was.
    lv_test::write_bytes(dest("Tarnwell/mine.lvp"), "the user's own");
    PackageContents contents = one_file("Tarnwell", "Tarnwell\\a.lvp", "new", 1600000000, 1600000001);
    ASSERT_EQ(extract(serialize(contents), destination), PackageOk);
    EXPECT_EQ(lv_test::read_bytes(dest("Tarnwell/a.lvp")), bytes_of("new"));
    EXPECT_EQ(lv_test::file_times(dest("Tarnwell/a.lvp")).modified, 1600000001);
    EXPECT_EQ(lv_test::read_bytes(dest("Tarnwell/mine.lvp")), bytes_of("the user's own"));
}

// A progress callback that says stop ends the extraction before the next
// file: what is there is complete, nothing half-written or temporary is left.
// A stop after the last file changes nothing.
TEST_F(ExtractTest, StopsBeforeTheNextFileWhenProgressSaysSo) {
    // Three files of 30000 bytes each.
    PackageContents contents;
    contents.directories = {"d"};
    for (const char* name : {"d\\a", "d\\b", "d\\c"})
        contents.files.push_back(MakePackedFile(name, pattern(30000), 0, 0));
    const auto package = serialize(contents);
    struct Case {
        std::uint32_t stop_after;
        std::int32_t status;
        std::vector<std::string> listing;
    };
    const Case cases[] = {
        {1, PackageStopped, {"dest", "dest/d", "dest/d/a"}},
        {2, PackageStopped, {"dest", "dest/d", "dest/d/a", "dest/d/b"}},
        {3, PackageOk, {"dest", "dest/d", "dest/d/a", "dest/d/b", "dest/d/c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop_after);
        // Each case starts from an empty destination.
        lv_test::fs::remove_all(dest());
        std::uint32_t calls = 0;
        EXPECT_EQ(extract(package, destination,
                          [&](std::uint32_t files, std::uint32_t) {
                              ++calls;
                              // The callback says stop on the call whose file count reaches
                              // stop_after; with 3 that is after the last file, so the status
                              // stays PackageOk.
                              return files < c.stop_after;
                          }),
                  c.status);
        // No callback follows the one that said stop.
        EXPECT_EQ(calls, c.stop_after);
        EXPECT_EQ(scratch.listing(), c.listing);
        // The first file is complete in every case.
        EXPECT_EQ(lv_test::read_bytes(dest("d/a")), pattern(30000));
    }
}

TEST_F(ExtractTest, AnEmptyPackageCreatesNothing) {
    EXPECT_EQ(extract(serialize(PackageContents()), destination), PackageOk);
    // With nothing to write, even an empty destination is accepted, while it is refused as soon as
    // the package holds a folder.
    EXPECT_EQ(extract(serialize(PackageContents()), L""), PackageOk);
    EXPECT_EQ(scratch.listing(), std::vector<std::string>());
}

TEST_F(ExtractTest, ExtremeTimesAreClampedAndHugeSizeTotalsRefused) {
    PackageContents contents;
    contents.directories = {"t"};
    contents.files = {
        MakePackedFile("t\\early", bytes_of("a"), std::numeric_limits<std::int64_t>::min(),
                       std::numeric_limits<std::int64_t>::min()),
        MakePackedFile("t\\late", bytes_of("b"), std::numeric_limits<std::int64_t>::max(),
                       std::numeric_limits<std::int64_t>::max()),
    };
    // The running byte totals of the two one-byte files are 1 and 2; the extreme times do not fail
    // the extraction.
    std::vector<std::uint32_t> totals;
    ASSERT_EQ(extract(serialize(contents), destination,
                      [&](std::uint32_t, std::uint32_t bytes) {
                          totals.push_back(bytes);
                          return true;
                      }),
              PackageOk);
    EXPECT_EQ(totals, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(lv_test::read_bytes(dest("t/late")), bytes_of("b"));

    // Declared sizes bound the output; two near-4 GiB ones, which would
    // overflow a 32-bit total, are far beyond what a package may declare.
    contents.files[0].unpacked_size = 0xFFFFFFF0u;
    contents.files[1].unpacked_size = 0xFFFFFFF0u;
    lv_test::fs::remove_all(dest());
    totals.clear();
    EXPECT_EQ(extract(serialize(contents), destination,
                      [&](std::uint32_t, std::uint32_t bytes) {
                          totals.push_back(bytes);
                          return true;
                      }),
              PackageBadFileEntry);
    // The refusal comes before the first file, so progress is never called.
    EXPECT_TRUE(totals.empty());
    EXPECT_EQ(scratch.listing(), std::vector<std::string>());
}

// Malformed tables are refused before anything is written.
TEST_F(ExtractTest, MalformedTablesAreRefusedAndWriteNothing) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> package;
        std::int32_t status;
    };
    std::vector<Case> cases;
    // Builds a valid package, then adds a second folder name to test.
    auto with_directory = [](std::string name) {
        PackageContents c;
        c.directories = {"ok", std::move(name)};
        c.files = {MakePackedFile("ok\\f", bytes_of("data"), 0, 0)};
        return serialize(c);
    };
    // Builds a valid package, then adds a second file name to test.
    auto with_file = [](std::string name) {
        PackageContents c;
        c.directories = {"ok"};
        c.files = {MakePackedFile("ok\\f", bytes_of("data"), 0, 0), MakePackedFile(std::move(name), bytes_of("x"), 0, 0)};
        return serialize(c);
    };

    PackageContents good = one_file("ok", "ok\\f", "some data");
    std::vector<std::size_t> entries;
    const std::vector<std::uint8_t> valid = serialize(good, &entries);
    // The name "ok\\f" is 4 bytes long.
    const EntryFields f = fields_of(entries[0], 4);

    cases.push_back({"empty", {}, PackageBadMagic});
    // Fewer than four bytes, or four that differ, fail the magic check; the four magic bytes alone
    // pass it and then fail on the missing directory count.
    cases.push_back({"three bytes", {0x74, 0x77, 0x5E}, PackageBadMagic});
    cases.push_back({"wrong magic", {0x74, 0x77, 0x5E, 0x1B, 0, 0, 0, 0, 0, 0, 0, 0}, PackageBadMagic});
    cases.push_back({"magic only", {0x74, 0x77, 0x5E, 0x1A}, PackageBadDirectoryEntry});
    {
        auto p = valid;
        // The directory count follows the four magic bytes.
        put_u32(p, 4, 0xFFFFFFFFu);
        cases.push_back({"directory count past the end", p, PackageBadDirectoryEntry});
    }
    {
        auto p = valid;
        // The first directory's name length follows the count.
        put_u32(p, 8, 0xFFFFFFFEu);
        cases.push_back({"directory length past the end", p, PackageBadDirectoryEntry});
    }
    // Magic 4, directory count 4, name length 4 and "ok" 2 put the file count at 14, so 14 bytes
    // end just before it.
    cases.push_back({"file count missing", std::vector<std::uint8_t>(valid.begin(), valid.begin() + 14),
                     PackageBadFileEntry});
    // The cut falls inside the data offset field.
    cases.push_back({"file entry cut short", std::vector<std::uint8_t>(valid.begin(), valid.begin() + f.offset + 2),
                     PackageBadFileEntry});
    {
        auto p = valid;
        // Far more entries than the bytes left could hold.
        put_u32(p, 14, 0x10000000u);
        cases.push_back({"file count past the end", p, PackageBadFileEntry});
    }
    {
        auto p = valid;
        put_u32(p, f.offset, 0xFFFFFFFFu);  // offset + packed wraps in 32 bits
        cases.push_back({"data offset past the end", p, PackageBadFileEntry});
    }
    {
        auto p = valid;
        // The data offset is past the start, so a packed size equal to the whole package cannot
        // fit after it.
        put_u32(p, f.packed, static_cast<std::uint32_t>(p.size()));
        cases.push_back({"packed size past the end", p, PackageBadFileEntry});
    }
    // Parent steps, drive letters, stream colons, rooted paths, device names (also with an
    // extension), a trailing dot or space, an empty component and a control character are each
    // refused as a folder name.
    for (const char* name : {"..", "ok\\..\\..", "C:\\evil", "ok:stream", "\\rooted", "/rooted", "CON", "ok\\nul.txt",
                             "ok.", "ok ", "ok\\\\x", "ctl\x01"})
        cases.push_back({name, with_directory(name), PackageBadDirectoryEntry});
    // "OK" duplicates "ok" once case is ignored.
    cases.push_back({"duplicate directories", with_directory("OK"), PackageBadDirectoryEntry});
    // The same kinds of names refused for files; the last is not valid UTF-8.
    for (const char* name : {"..\\evil.dll", "ok\\..\\..\\evil.dll", "C:\\evil.dll", "ok\\f:stream", "/etc/evil",
                             "ok\\aux.lvp", "ok\\f.", "bad\xFF"})
        cases.push_back({name, with_file(name), PackageBadFileEntry});
    // Duplicates "ok\\f" once case is ignored and the separators are treated alike.
    cases.push_back({"duplicate files", with_file("OK/F"), PackageBadFileEntry});
    // A file with the same name as the folder "ok".
    cases.push_back({"a file named like a folder", with_file("ok"), PackageBadFileEntry});
    // Case folds for all of Unicode, as the file systems of Windows fold it.
    {
        PackageContents c;
        c.directories = {"ok"};
        c.files = {MakePackedFile("ok\\xC3\x84.lvp", bytes_of("A"), 0, 0),
                   MakePackedFile("ok/\xC3\xA4.LVP", bytes_of("a"), 0, 0)};
        cases.push_back({"files differing in the case of a letter beyond ASCII", serialize(c), PackageBadFileEntry});
        // Once the files are cleared only the two folders remain, so the refusal comes from the
        // directory table.
        c.directories = {"\xD0\x94ir", "\xD0\xB4IR"};  // Cyrillic De
        c.files.clear();
        cases.push_back({"folders differing in case beyond ASCII", serialize(c), PackageBadDirectoryEntry});
    }
    // A file that another entry needs as its folder, listed before or after it.
    cases.push_back({"a file that is the folder of another file", with_file("ok\\F\\g"), PackageBadFileEntry});
    {
        PackageContents c;
        // The folder "ok\\f\\sub" needs "ok\\f" as a folder, but it is a file.
        c.directories = {"ok", "ok\\f\\sub"};
        c.files = {MakePackedFile("ok\\f", bytes_of("data"), 0, 0)};
        cases.push_back({"a file that is the parent of a folder", serialize(c), PackageBadFileEntry});
        c.directories = {"ok"};
        // '-' (0x2D) sorts before '\\' (0x5C), so in byte order "ok\\f-1" falls between "ok\\f"
        // and "ok\\f\\x" and the clash is not between neighbours.
        c.files = {MakePackedFile("ok\\f-1", bytes_of("x"), 0, 0), MakePackedFile("ok\\f\\x", bytes_of("x"), 0, 0),
                   MakePackedFile("ok\\f", bytes_of("x"), 0, 0)};
        cases.push_back({"a file that is a folder, a sibling sorting between", serialize(c), PackageBadFileEntry});
    }
    // Entries sharing one stream: a few bytes declaring far more output than
    // any package needs.
    {
        PackageContents c;
        c.directories = {"ok"};
        for (int i = 0; i < 3; ++i)
            c.files.push_back(MakePackedFile("ok\\bomb" + std::to_string(i), bytes_of("x"), 0, 0));
        std::vector<std::size_t> at;
        auto p = serialize(c, &at);
        // "ok\\bomb0" and its siblings are 8 bytes long.
        const std::size_t shared_offset_field = fields_of(at[0], 8).offset;
        for (std::size_t i = 0; i < at.size(); ++i) {
            const EntryFields e = fields_of(at[i], 8);
            // Three entries of a third of the limit plus one declare the limit plus 3 in all.
            put_u32(p, e.unpacked, static_cast<std::uint32_t>(kMaxPackageOutputBytes / 3 + 1));
            // Every entry gets the first entry's data offset, so all three read the same few
            // bytes.
            std::copy(p.begin() + shared_offset_field, p.begin() + shared_offset_field + 4, p.begin() + e.offset);
        }
        cases.push_back({"more output declared than the limit", p, PackageBadFileEntry});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty case passes a null pointer with size 0.
        EXPECT_EQ(ExtractPackage(c.package.empty() ? nullptr : c.package.data(), c.package.size(), destination,
                                 nullptr),
                  c.status);
        // Not even the destination folder is made.
        EXPECT_EQ(scratch.listing(), std::vector<std::string>());
    }
}

// Stream faults show only when a file is written: earlier files stay, the
// failing one never appears, not even in part.
TEST_F(ExtractTest, BadStreamsFailTheirFileAndLeaveNoPartialFile) {
    const std::vector<std::uint8_t> big = pattern(50000);
    struct Case {
        const char* what;
        std::int32_t status;
        void (*mutate)(PackageContents&);
    };
    const Case cases[] = {
        {"corrupt deflate data", PackageInflateFailed,
         [](PackageContents& c) {
             // Flips every third byte from index 2, leaving the two-byte zlib header intact so the
             // damage is found in the data.
             auto& s = c.files[1].stream;
             for (std::size_t i = 2; i < s.size(); i += 3) s[i] ^= 0x5A;
         }},
        {"cut short", PackageStreamTruncated, [](PackageContents& c) { c.files[1].stream.resize(c.files[1].stream.size() / 2); }},
        {"no zlib header", PackageInflateFailed, [](PackageContents& c) { c.files[1].stream[0] = 0x08; }},
        {"larger than declared", PackageInflateFailed, [](PackageContents& c) { c.files[1].unpacked_size -= 1; }},
        {"bad checksum", PackageInflateFailed, [](PackageContents& c) { c.files[1].stream.back() ^= 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, since the first file is written every time.
        ScratchFolder local;
        PackageContents contents;
        contents.directories = {"d"};
        contents.files = {MakePackedFile("d\\first", bytes_of("first"), 0, 0), MakePackedFile("d\\second", big, 0, 0)};
        c.mutate(contents);
        EXPECT_EQ(extract(serialize(contents), local.wide("dest")), c.status);
        EXPECT_EQ(local.listing(), (std::vector<std::string>{"dest", "dest/d", "dest/d/first"}));
    }
}

TEST_F(ExtractTest, BytesAfterTheEndOfAStreamAreIgnored) {
    PackageContents contents = one_file("d", "d\\f", "payload");
    // Four extra bytes after the end of the compressed stream.
    contents.files[0].stream.insert(contents.files[0].stream.end(), {1, 2, 3, 4});
    ASSERT_EQ(extract(serialize(contents), destination), PackageOk);
    EXPECT_EQ(lv_test::read_bytes(dest("d/f")), bytes_of("payload"));
}

TEST_F(ExtractTest, RefusesADestinationThatIsEmptyOrRelative) {
    PackageContents contents = one_file("lv_relative_probe", "lv_relative_probe\\f", "x");
    const auto package = serialize(contents);
    std::vector<std::wstring> refused = {L"", L"relative\\folder", L"lv_relative_probe"};
#ifdef _WIN32
    // Rooted without a drive and drive-relative paths still depend on the current drive or folder.
    refused.push_back(L"\\rooted\\folder");
    refused.push_back(L"C:drive-relative");
#endif
    const auto cwd = lv_test::fs::current_path();
    // Running from the scratch root puts any relative destination that were accepted inside the
    // scratch folder, where the listing would show it; the package's folder shares its name with
    // one of the refused destinations for the same reason.
    lv_test::fs::current_path(scratch.root());
    for (const std::wstring& d : refused) EXPECT_EQ(extract(package, d), PackageDirectoryFailed);
    lv_test::fs::current_path(cwd);
    EXPECT_EQ(scratch.listing(), std::vector<std::string>());
}

TEST_F(ExtractTest, AFileWhereAFolderBelongsFailsTheFolder) {
    lv_test::fs::create_directories(dest());
    // A file where the package needs the folder "Tarnwell".
    lv_test::write_bytes(dest("Tarnwell"), "a file");
    PackageContents contents;
    contents.directories = {"Tarnwell\\Lumivane"};
    EXPECT_EQ(extract(serialize(contents), destination), PackageDirectoryFailed);
    // The blocking file is neither replaced nor changed.
    EXPECT_EQ(lv_test::read_bytes(dest("Tarnwell")), bytes_of("a file"));
}

TEST_F(ExtractTest, AFileWhoseFolderIsMissingFails) {
    // The folder "d" is made, but the folder "elsewhere" that the file needs is not.
    PackageContents contents = one_file("d", "elsewhere\\f", "x");
    EXPECT_EQ(extract(serialize(contents), destination), PackageOutputFailed);
    EXPECT_EQ(scratch.listing(), (std::vector<std::string>{"dest", "dest/d"}));
}

#ifndef _WIN32
// A link planted inside the destination must not lead writes outside it.
TEST_F(ExtractTest, LinksInsideTheDestinationAreNotFollowed) {
    lv_test::fs::create_directories(dest());
    lv_test::fs::create_directories(scratch.at("outside"));
    // The destination holds a folder link named "Tarnwell" that points outside it.
    lv_test::fs::create_directory_symlink(scratch.at("outside"), dest("Tarnwell"));
    PackageContents with_folder;
    with_folder.directories = {"Tarnwell\\Lumivane"};
    EXPECT_EQ(extract(serialize(with_folder), destination), PackageDirectoryFailed);

    // The file's folder goes through the link; the package's own folder "other" is made and stays
    // for the next step.
    PackageContents with_file = one_file("other", "Tarnwell\\evil.lvp", "x");
    EXPECT_EQ(extract(serialize(with_file), destination), PackageOutputFailed);

    // A link to a file at an entry's name is replaced, not written through.
    lv_test::write_bytes(scratch.at("outside/target"), "keep");
    // "other" exists from the step before.
    lv_test::fs::create_symlink(scratch.at("outside/target"), dest("other/f"));
    PackageContents over_link = one_file("other", "other\\f", "new");
    EXPECT_EQ(extract(serialize(over_link), destination), PackageOk);
    EXPECT_EQ(lv_test::read_bytes(scratch.at("outside/target")), bytes_of("keep"));
    // The folder outside still holds only the link's target.
    EXPECT_EQ(std::distance(lv_test::fs::directory_iterator(scratch.at("outside")), lv_test::fs::directory_iterator()), 1);
    EXPECT_EQ(lv_test::read_bytes(dest("other/f")), bytes_of("new"));
}

TEST_F(ExtractTest, TheDestinationItselfMayBeALink) {
    lv_test::fs::create_directories(scratch.at("real"));
    // The destination itself is a link to the real folder.
    lv_test::fs::create_directory_symlink(scratch.at("real"), dest());
    PackageContents contents = one_file("d", "d\\f", "x");
    EXPECT_EQ(extract(serialize(contents), destination), PackageOk);
    EXPECT_EQ(lv_test::read_bytes(scratch.at("real/d/f")), bytes_of("x"));
}
#endif

#ifdef _WIN32
// A symbolic link planted inside the destination is refused on Windows too
// (junctions and symbolic links are the only reparse points refused).
TEST_F(ExtractTest, SymbolicLinksInsideTheDestinationAreNotFollowed) {
    lv_test::fs::create_directories(dest());
    lv_test::fs::create_directories(scratch.at("outside"));
    const std::wstring link = scratch.wide("dest/Tarnwell");
    // Making symbolic links can need rights the test may lack.
    if (!CreateSymbolicLinkW(link.c_str(), scratch.wide("outside").c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY))
        GTEST_SKIP() << "no symbolic links here (error " << GetLastError() << ")";
    const DWORD attributes = GetFileAttributesW(link.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        RemoveDirectoryW(link.c_str());
        GTEST_SKIP() << "this system's symbolic links are no reparse points (Wine)";
    }
    // The extractor's file system sees the link as a linked directory.
    EXPECT_EQ(twsdk::ui::native_file_system().probe(link), twsdk::ui::path_kind::linked_directory);
    PackageContents with_folder;
    with_folder.directories = {"Tarnwell\\Lumivane"};
    EXPECT_EQ(extract(serialize(with_folder), destination), PackageDirectoryFailed);
    // Nothing reached the link's target.
    EXPECT_TRUE(lv_test::fs::is_empty(scratch.at("outside")));
    // RemoveDirectoryW removes the link, not its target.
    RemoveDirectoryW(link.c_str());
}
#endif

using lv_test::FailingFileSystem;

TEST_F(ExtractTest, WriteFailuresAreErrorsNeverTruncatedFiles) {
    struct Case {
        const char* what;
        FailingFileSystem::Fault fault;
        std::int32_t status;
    };
    const Case cases[] = {
        {"disk full", FailingFileSystem::Fault::DiskFullAfter, PackageWriteFailed},
        {"close fails", FailingFileSystem::Fault::CloseFails, PackageWriteFailed},
        {"cannot create", FailingFileSystem::Fault::CreateFails, PackageOutputFailed},
        {"cannot rename into place", FailingFileSystem::Fault::ReplaceFails, PackageOutputFailed},
    };
    const std::vector<std::uint8_t> big = pattern(40000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder local;
        lv_test::fs::create_directories(local.at("dest/d"));
        lv_test::write_bytes(local.at("dest/d/f"), "previous version");
        PackageContents contents;
        contents.directories = {"d"};
        contents.files = {MakePackedFile("d\\f", big, 0, 0)};
        FailingFileSystem fs;
        fs.fault = c.fault;
        // The disk is full after 20000 of the 40000 bytes.
        fs.room = 20000;
        const auto package = serialize(contents);
        EXPECT_EQ(ExtractPackage(package.data(), package.size(), local.wide("dest"), nullptr, fs), c.status);
        // The earlier file is untouched and no temporary file is left.
        EXPECT_EQ(lv_test::read_bytes(local.at("dest/d/f")), bytes_of("previous version"));
        EXPECT_EQ(local.listing(), (std::vector<std::string>{"dest", "dest/d", "dest/d/f"}));
    }
}

// A package that declares more than the destination's volume has free is
// refused before the first folder is made; one that fits is written.
TEST_F(ExtractTest, RefusesAPackageLargerThanTheFreeSpace) {
    PackageContents contents = one_file("d", "d\\f", std::string(1000, 'x'));
    contents.files.push_back(MakePackedFile("d\\g", bytes_of(std::string(500, 'y')), 0, 0));
    const auto package = serialize(contents);
    FailingFileSystem fs;
    // 1000 + 500 bytes are declared, one more than is free.
    fs.free = 1499;
    EXPECT_EQ(ExtractPackage(package.data(), package.size(), destination, nullptr, fs), PackageOutputFailed);
    EXPECT_EQ(scratch.listing(), std::vector<std::string>());
    // The refusal comes before any folder or file is created.
    EXPECT_TRUE(fs.created.empty());

    fs.free = 1500;
    EXPECT_EQ(ExtractPackage(package.data(), package.size(), destination, nullptr, fs), PackageOk);
    EXPECT_EQ(lv_test::read_bytes(dest("d/g")), bytes_of(std::string(500, 'y')));
}

// A retry over an earlier extraction that stopped after its first file
// counts only what it adds: the files already there are replaced. Each file
// is written beside its old copy first, so the peak is the largest such
// moment: here while d\f is rewritten (1000 bytes beside the old ones).
TEST_F(ExtractTest, ARetryCountsOnlyWhatItAdds) {
    PackageContents contents = one_file("d", "d\\f", std::string(1000, 'x'));
    contents.files.push_back(MakePackedFile("d\\g", bytes_of(std::string(500, 'y')), 0, 0));
    contents.files.push_back(MakePackedFile("d\\h", bytes_of(std::string(300, 'z')), 0, 0));
    const auto package = serialize(contents);
    lv_test::fs::create_directories(dest("d"));
    lv_test::write_bytes(dest("d/f"), std::string(1000, 'x'));  // written by the first try
    lv_test::write_bytes(dest("d/g"), std::string(200, 'y'));   // cut short
    FailingFileSystem fs;
    // Adds 300 to g and 300 for h: 600 in the end, 1000 at the peak.
    fs.free = 999;
    EXPECT_EQ(ExtractPackage(package.data(), package.size(), destination, nullptr, fs), PackageOutputFailed);
    // Nothing is created when the peak does not fit.
    EXPECT_TRUE(fs.created.empty());
    fs.free = 1000;
    EXPECT_EQ(ExtractPackage(package.data(), package.size(), destination, nullptr, fs), PackageOk);
    EXPECT_EQ(lv_test::read_bytes(dest("d/g")), bytes_of(std::string(500, 'y')));
    EXPECT_EQ(lv_test::read_bytes(dest("d/h")), bytes_of(std::string(300, 'z')));

    // Growing files count in full once the earlier ones have grown too: an
    // old copy larger than its new one frees room for the next.
    PackageContents grows;
    grows.directories = {"e"};
    grows.files = {MakePackedFile("e\\a", bytes_of(std::string(100, 'a')), 0, 0),
                   MakePackedFile("e\\b", bytes_of(std::string(900, 'b')), 0, 0)};
    const auto second = serialize(grows);
    lv_test::fs::create_directories(dest("e"));
    lv_test::write_bytes(dest("e/a"), std::string(800, 'a'));
    // Writing a first needs its 100 new bytes beside the 800 old ones, which is below 200, so b
    // sets the peak.
    fs.free = 199;  // a shrinks by 700; b then needs 900 - 700 = 200
    EXPECT_EQ(ExtractPackage(second.data(), second.size(), destination, nullptr, fs), PackageOutputFailed);
    fs.free = 200;
    EXPECT_EQ(ExtractPackage(second.data(), second.size(), destination, nullptr, fs), PackageOk);
}

TEST_F(ExtractTest, TemporaryNamesNeverReplaceAnotherEntry) {
    PackageContents contents;
    contents.directories = {"d"};
    // A file named like a temporary file comes first in the package.
    contents.files = {MakePackedFile("d\\~lv0.tmp", bytes_of("an entry with that name"), 0, 0),
                      MakePackedFile("d\\f", bytes_of("f"), 0, 0)};
    ASSERT_EQ(extract(serialize(contents), destination), PackageOk);
    // It keeps its own bytes after the next file has been written in the same folder.
    EXPECT_EQ(lv_test::read_bytes(dest("d/~lv0.tmp")), bytes_of("an entry with that name"));
    EXPECT_EQ(lv_test::read_bytes(dest("d/f")), bytes_of("f"));
}

}  // namespace
