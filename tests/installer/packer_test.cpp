// The build-time packer, run as the build runs it: a folder in, a package
// out, and the package extracts back to the same tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "installer/package/package.h"
#include "scratch_folder.h"

namespace {

using lv_test::fs::path;

// Runs the packer at LV_PACKER_PATH through the shell, quoting both paths so names with spaces
// survive and discarding its error output. The test treats a zero status from std::system as
// success and anything else as refusal.
int run_packer(const path& folder, const path& output) {
    const std::string command = std::string("\"") + LV_PACKER_PATH + "\" \"" + folder.string() + "\" \"" +
                                output.string() + "\" 2>/dev/null";
    return std::system(command.c_str());
}

std::uint32_t u32_at(const std::vector<std::uint8_t>& v, std::size_t at) {
    // Reads a little-endian 32-bit value, for example bytes 01 02 00 00 give 0x201. The top byte
    // is cast before its 24-bit shift so that a byte of 0x80 or more does not overflow the
    // promoted int.
    return v[at] | v[at + 1] << 8 | v[at + 2] << 16 | static_cast<std::uint32_t>(v[at + 3]) << 24;
}

TEST(PackerTest, PacksAFolderThatExtractsToTheSameTree) {
    lv_test::ScratchFolder scratch;
    // The tree includes a folder with no files (_Custom Presets), a 40000-byte file and an empty
    // file, so the round trip covers empty folders and zero-length data.
    const path assets = scratch.at("assets");
    const std::string presets = "assets/Tarnwell/Lumivane/Lumivane Presets";
    lv_test::fs::create_directories(scratch.at(presets + "/Lens Dadova/_Custom Presets"));
    lv_test::fs::create_directories(scratch.at("assets/Tarnwell/Lumivane/Lumivane Textures/Glass"));
    lv_test::write_bytes(scratch.at(presets + "/Lens Dadova/Placeholder.lvp"), std::string(40000, 'p'));
    lv_test::write_bytes(scratch.at(presets + "/Empty.lvp"), "");
    lv_test::write_bytes(scratch.at("assets/Tarnwell/Lumivane/Lumivane Textures/Glass/Placeholder.png"),
                         "\x89PNG placeholder");
    const path package_file = scratch.at("assets.pkg");
    ASSERT_EQ(run_packer(assets, package_file), 0);

    const std::vector<std::uint8_t> package = lv_test::read_bytes(package_file);
    // At least 12 bytes must be present before the magic and the index are read.
    ASSERT_GE(package.size(), 12u);
    EXPECT_EQ(u32_at(package, 0), installer::kPackageMagic);

    installer::PackageIndex index;
    ASSERT_EQ(installer::ReadPackageIndex(package.data(), package.size(), index), installer::PackageOk);
    // Folders are listed relative to the packed folder, without "assets", with backslash
    // separators, and each parent comes before its children.
    EXPECT_EQ(index.directories, (std::vector<std::wstring>{
                                     L"Tarnwell",
                                     L"Tarnwell\\Lumivane",
                                     L"Tarnwell\\Lumivane\\Lumivane Presets",
                                     L"Tarnwell\\Lumivane\\Lumivane Presets\\Lens Dadova",
                                     L"Tarnwell\\Lumivane\\Lumivane Presets\\Lens Dadova\\_Custom Presets",
                                     L"Tarnwell\\Lumivane\\Lumivane Textures",
                                     L"Tarnwell\\Lumivane\\Lumivane Textures\\Glass",
                                 }));
    ASSERT_EQ(index.files.size(), 3u);
    // Streams at the best compression, back to back in table order, up to
    // the end of the package; the empty file has none.
    std::uint64_t next = 0;
    for (const auto& file : index.files) {
        // The empty file has no stream, so it is skipped without breaking the chain of offsets.
        if (file.packed_size == 0) continue;
        // next is still 0 for the first stream, which has nothing to follow; every later stream
        // must start exactly where the previous one ended.
        if (next != 0) EXPECT_EQ(file.data_offset, next);
        EXPECT_EQ(package[file.data_offset], 0x78);
        EXPECT_EQ(package[file.data_offset + 1], 0xDA);
        next = std::uint64_t{file.data_offset} + file.packed_size;
    }
    // The last stream must end exactly at the package's end, leaving no trailing bytes.
    EXPECT_EQ(next, package.size());

    ASSERT_EQ(installer::ExtractPackage(package.data(), package.size(), scratch.wide("out"), nullptr),
              installer::PackageOk);
    std::vector<std::string> packed, extracted;
    for (const std::string& name : scratch.listing()) {
        // rfind with position 0 is a starts-with test. substr(7) strips "assets/" and substr(4)
        // strips "out/", so both listings hold the same relative names, folders included.
        if (name.rfind("assets/", 0) == 0) packed.push_back(name.substr(7));
        if (name.rfind("out/", 0) == 0) extracted.push_back(name.substr(4));
    }
    EXPECT_EQ(extracted, packed);
    EXPECT_EQ(lv_test::read_bytes(scratch.at("out/Tarnwell/Lumivane/Lumivane Presets/Lens Dadova/Placeholder.lvp")),
              lv_test::read_bytes(scratch.at(presets + "/Lens Dadova/Placeholder.lvp")));
    // Extraction must carry over the source file's modification time, not only its bytes.
    const auto source_time = lv_test::file_times(scratch.at(presets + "/Lens Dadova/Placeholder.lvp")).modified;
    EXPECT_EQ(lv_test::file_times(scratch.at("out/Tarnwell/Lumivane/Lumivane Presets/Lens Dadova/Placeholder.lvp"))
                  .modified,
              source_time);
}

// Whatever the extractor would refuse is refused when packing, so a broken
// package never ships.
TEST(PackerTest, RefusesWhatTheInstallerWouldRefuse) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
    };
    // Each case is a tree the packer must reject.
    const Case cases[] = {
        {"a device name", {"ok/aux.lvp"}},
        {"a backslash inside a name", {"ok/a\\b.lvp"}},
        {"names differing in ASCII case", {"ok/a.lvp", "ok/A.lvp"}},
        {"names differing in case beyond ASCII", {"ok/\xC3\x84.lvp", "ok/\xC3\xA4.lvp"}},
        {"folders differing in case", {"ok/Glass/x.png", "ok/glass/y.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lv_test::ScratchFolder scratch;
        for (const std::string& file : c.files) {
            // Joining with u8path keeps a backslash inside a name on POSIX instead of turning it
            // into a separator, which at() would do.
            const path at = scratch.root() / "assets" / lv_test::fs::u8path(file);  // backslashes kept
            lv_test::fs::create_directories(at.parent_path());
            lv_test::write_bytes(at, "x");
        }
        // A refusal must both return a nonzero status and leave no partial package behind.
        EXPECT_NE(run_packer(scratch.at("assets"), scratch.at("assets.pkg")), 0);
        EXPECT_FALSE(lv_test::fs::exists(scratch.at("assets.pkg")));
    }
    lv_test::ScratchFolder scratch;
    // An input folder that does not exist is refused as well.
    EXPECT_NE(run_packer(scratch.at("missing"), scratch.at("assets.pkg")), 0);
}

}  // namespace
