// The progress figures come from what is shipped: the plug-in resource's
// size and the asset package's index, never from fixed numbers.
#include "installer/app/install_sizes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/package_writer.h"

namespace {

using namespace installer;

// plugin_bytes goes in as it is, and each entry of file_sizes becomes one packed file; the last
// three fields are the expected figures.
struct SizesCase {
    const char* name;
    std::uint64_t plugin_bytes;
    std::vector<std::uint32_t> file_sizes;  // one packed file each; 0: an empty file
    float plugin_mb;
    float assets_mb;
    std::uint32_t units;
};

// Packs one file of 'x' bytes per size under two fixed folders, so that only the sizes vary. If
// serializing fails, the test fails with the writer's message.
std::vector<std::uint8_t> package_of(const std::vector<std::uint32_t>& sizes) {
    lv_tools::PackageContents contents;
    contents.directories = {"Tarnwell", "Tarnwell\\Lumivane"};
    for (std::size_t i = 0; i < sizes.size(); ++i)
        contents.files.push_back(lv_tools::MakePackedFile("Tarnwell\\Lumivane\\f" + std::to_string(i),
                                                          std::vector<std::uint8_t>(sizes[i], 'x'), 0, 0));
    std::vector<std::uint8_t> out;
    std::string error;
    EXPECT_TRUE(lv_tools::SerializePackage(contents, out, error)) << error;
    return out;
}

TEST(InstallSizes, FiguresFollowThePluginSizeAndThePackageIndex) {
    // Megabytes are bytes divided by 1048576: 2739200 gives 2.6123047, files of 1 MB and 0.5 MB
    // give 1.5, and 6291458 bytes give 6.0000019. Every packed file counts as one unit, even an
    // empty one.
    const SizesCase cases[] = {
        {"the shipped plug-in size", 2739200, {1048576}, 2.6123047f, 1.0f, 1},
        {"three files, one empty", 524288, {1048576, 0, 524288}, 0.5f, 1.5f, 3},
        {"no files at all", 0, {}, 0.0f, 0.0f, 0},
        {"a bigger tree", 3145728, {4194304, 2097152, 1, 1}, 3.0f, 6.0000019f, 4},
    };
    for (const SizesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> package = package_of(c.file_sizes);
        // The status starts at a value no call returns as success, so the check passes only if
        // MeasureInstall writes PackageOk.
        std::int32_t status = -1;
        const InstallSizes sizes = MeasureInstall(c.plugin_bytes, package.data(), package.size(), &status);
        EXPECT_EQ(status, PackageOk);
        EXPECT_FLOAT_EQ(sizes.plugin_mb, c.plugin_mb);
        EXPECT_FLOAT_EQ(sizes.assets_mb, c.assets_mb);
        EXPECT_EQ(sizes.asset_units, c.units);
    }
}

TEST(InstallSizes, APackageTheReaderRefusesCountsNoAssets) {
    const std::vector<std::uint8_t> package = package_of({1000, 2000});
    std::vector<std::uint8_t> bad_magic = package;
    // Flipping the first byte spoils the package's opening bytes, six bytes is too short, and a
    // null package has nothing at all.
    bad_magic[0] ^= 0xFF;
    const struct {
        const char* name;
        const std::uint8_t* data;
        std::uint64_t size;
    } cases[] = {{"bad magic", bad_magic.data(), bad_magic.size()},
                 {"cut short", package.data(), 6},
                 {"no package", nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The status starts at PackageOk here, so the check fails unless the refusal is written
        // out. In each case, no assets count while the plug-in bytes still give 1 MB.
        std::int32_t status = PackageOk;
        const InstallSizes sizes = MeasureInstall(1048576, c.data, c.size, &status);
        EXPECT_NE(status, PackageOk);
        EXPECT_FLOAT_EQ(sizes.plugin_mb, 1.0f);
        EXPECT_EQ(sizes.assets_mb, 0.0f);
        EXPECT_EQ(sizes.asset_units, 0u);
    }
}

}  // namespace
