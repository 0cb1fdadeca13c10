// What twinstaller.exe carries: the plug-in byte for byte as RCDATA 400, the
// stock asset package as RCDATA 200 (every file of the stock asset tree,
// listed through the package reader), and a manifest that asks for no
// elevation and per-monitor DPI awareness. Read from the built program the
// way the installer reads itself.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "installer/app/install_sizes.h"
#include "installer/package/package.h"
#include "ui_fixture.h"

namespace {

namespace fs = std::filesystem;

// Names a file in the running test program's folder. When the path has no separator, find_last_of
// gives npos and the +1 wraps to 0, leaving just the name.
std::wstring beside_this_program(const wchar_t* name) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring path(self);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// Reads the whole file as bytes; a file that cannot be opened yields an empty vector.
std::vector<std::uint8_t> file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads twinstaller.exe as a data and image-resource file, so its resources are read without
// running any of its code. Each test gets a fresh handle, freed in TearDown.
class InstallerResources : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = LoadLibraryExW(beside_this_program(L"twinstaller.exe").c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        // A fatal failure in SetUp keeps the test body from running against a null module.
        ASSERT_NE(program_, nullptr) << "twinstaller.exe beside the tests";
    }
    void TearDown() override {
        if (program_) FreeLibrary(program_);
    }
    // Copies one resource of the given type out of the loaded image. An absent resource or a
    // failed lock gives an empty vector, which the comparisons then catch.
    std::vector<std::uint8_t> resource(WORD id, const wchar_t* type) {
        HRSRC found = FindResourceW(program_, MAKEINTRESOURCEW(id), type);
        if (!found) return {};
        HGLOBAL loaded = LoadResource(program_, found);
        const auto* bytes = static_cast<const std::uint8_t*>(LockResource(loaded));
        return bytes ? std::vector<std::uint8_t>(bytes, bytes + SizeofResource(program_, found))
                     : std::vector<std::uint8_t>();
    }

    HMODULE program_ = nullptr;
};

TEST_F(InstallerResources, PluginIsTheBuiltPluginByteForByte) {
    const std::vector<std::uint8_t> plugin = resource(400, MAKEINTRESOURCEW(10));  // RT_RCDATA
    const std::vector<std::uint8_t> built = file_bytes(beside_this_program(L"Lumivane.aex"));
    // The size floor keeps two empty vectors, from a missing plug-in file, from passing as equal.
    ASSERT_GT(built.size(), 100000u);
    EXPECT_TRUE(plugin == built) << plugin.size() << " bytes carried, " << built.size() << " built";
}

TEST_F(InstallerResources, PackageListsEveryStockAssetAndTheSizesFollow) {
    const std::vector<std::uint8_t> package = resource(200, MAKEINTRESOURCEW(10));
    // The embedded package must equal the packer's output file before its index is read.
    EXPECT_TRUE(package == file_bytes(ui_test::build_path(LV_ASSET_PACKAGE))) << "the packer's package as made";
    installer::PackageIndex index;
    ASSERT_EQ(installer::ReadPackageIndex(package.data(), package.size(), index), installer::PackageOk);

    // Both maps are keyed by relative path, so the package listing and the asset tree compare
    // entry by entry, sizes included.
    std::map<std::wstring, std::uintmax_t> listed, on_disk;
    for (const installer::PackageFile& f : index.files) listed[f.path] = f.unpacked_size;
    const fs::path root(ui_test::build_path(LV_ASSET_FOLDER));
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        // Package paths use backslashes, so the filesystem library's separators are turned to
        // match.
        std::wstring relative = fs::relative(entry.path(), root).wstring();
        for (wchar_t& c : relative)
            if (c == L'/') c = L'\\';
        on_disk[relative] = entry.file_size();
    }
    // The floor keeps an empty asset folder from matching an empty package.
    ASSERT_GT(on_disk.size(), 10u);
    EXPECT_EQ(listed, on_disk);

    const installer::InstallSizes sizes =
        installer::MeasureInstall(resource(400, MAKEINTRESOURCEW(10)).size(), package.data(), package.size());
    // One asset unit per file in the package.
    EXPECT_EQ(sizes.asset_units, on_disk.size());
    std::uintmax_t total = 0;
    for (const auto& [path, bytes] : on_disk) total += bytes;
    // A megabyte here is 1048576 bytes, so 3145728 asset bytes give 3.0.
    EXPECT_FLOAT_EQ(sizes.assets_mb, float(double(total) / 1048576.0));
    EXPECT_FLOAT_EQ(sizes.plugin_mb,
                    float(double(file_bytes(beside_this_program(L"Lumivane.aex")).size()) / 1048576.0));
}

TEST_F(InstallerResources, ManifestAsksForNoElevationAndPerMonitorDpi) {
    // Manifest resource 1, checked by text search rather than XML parsing.
    const std::vector<std::uint8_t> bytes = resource(1, MAKEINTRESOURCEW(24));  // RT_MANIFEST
    const std::string manifest(bytes.begin(), bytes.end());
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm"),
              std::string::npos);
    // The newer DPI setting is matched by its value alone.
    EXPECT_NE(manifest.find(">PerMonitorV2"), std::string::npos);
}

}  // namespace
