// lv_packer FOLDER OUTPUT
// Packs every folder and regular file below FOLDER into an install package
// (zlib level 9), in name order, with the files' times. Refuses whatever the
// installer's extractor would refuse, by the extractor's own rules: unsafe
// names, names that land on one file of a case-insensitive file system
// ("a.lvp" and "A.lvp"), more output than a package may declare; and links,
// and anything that does not fit the format.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "installer/package/package.h"
#include "tools/package_writer.h"
#include "twsdk/ui/core/file_names.h"
#include "twsdk/ui/core/file_system.h"
#include "twsdk/ui/core/text_conversion.h"

namespace fs = std::filesystem;

namespace {

struct Times {
    std::int64_t created;
    std::int64_t modified;
};

Times file_times(const fs::path& path) {
    struct statx st {};
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MTIME | STATX_BTIME, &st) != 0) return {0, 0};
    const std::int64_t modified = st.stx_mtime.tv_sec;
    // File systems without birth times: creation = last write.
    const std::int64_t created = (st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : modified;
    return {created, modified};
}

bool read_file(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool pack_folder(const fs::path& root, lv_tools::PackageContents& contents, std::string& error) {
    std::vector<fs::path> directories, files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status status = it->symlink_status();
        if (fs::is_directory(status))
            directories.push_back(it->path());
        else if (fs::is_regular_file(status))
            files.push_back(it->path());
        else {
            error = "not a folder or a regular file: " + it->path().string();
            return false;
        }
    }
    if (ec) {
        error = "cannot read " + root.string() + ": " + ec.message();
        return false;
    }
    // Each name is checked on its own first: a backslash inside a name here
    // would become a separator in the package.
    auto relative = [&](const fs::path& p) {
        std::string name;
        for (const fs::path& part : p.lexically_relative(root)) {
            if (!twsdk::ui::is_safe_file_name(part.string()) && error.empty())
                error = "name the installer would refuse: " + p.lexically_relative(root).string();
            name += (name.empty() ? "" : "\\") + part.string();
        }
        return name;
    };
    std::sort(directories.begin(), directories.end());
    std::sort(files.begin(), files.end());
    for (const fs::path& directory : directories) contents.directories.push_back(relative(directory));
    for (const fs::path& file : files) {
        std::vector<std::uint8_t> bytes;
        if (!read_file(file, bytes)) {
            error = "cannot read " + file.string();
            return false;
        }
        if (bytes.size() > 0xFFFFFFFFull) {
            error = "file too large: " + file.string();
            return false;
        }
        const Times times = file_times(file);
        contents.files.push_back(lv_tools::MakePackedFile(relative(file), bytes, times.created, times.modified));
    }
    if (!error.empty()) return false;
    installer::PackageIndex index;
    for (const std::string& name : contents.directories) index.directories.push_back(twsdk::ui::to_utf16(name));
    for (const auto& file : contents.files) index.files.push_back({twsdk::ui::to_utf16(file.name)});
    if (const auto clash = installer::FindEntryClash(index, twsdk::ui::native_file_system())) {
        error = "entries that land on one file on Windows: " + twsdk::ui::to_utf8(clash->first) + " and " +
                twsdk::ui::to_utf8(clash->second);
        return false;
    }
    return true;
}

// The finished package read back as the extractor reads it: whatever it
// refuses is never shipped.
bool check_package(const std::vector<std::uint8_t>& package, std::string& error) {
    installer::PackageIndex index;
    const std::int32_t status = installer::ReadPackageIndex(package.data(), package.size(), index);
    if (status == installer::PackageOk) return true;
    error = "the installer would refuse this package (status " + std::to_string(status) + ")";
    if (installer::DeclaredOutputBytes(index) > installer::kMaxPackageOutputBytes)
        error += ": more than " + std::to_string(installer::kMaxPackageOutputBytes >> 20) + " MiB to unpack";
    return false;
}

bool write_output(const fs::path& output, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: lv_packer FOLDER OUTPUT\n";
        return 2;
    }
    const fs::path root = argv[1], output = argv[2];
    lv_tools::PackageContents contents;
    std::vector<std::uint8_t> package;
    std::string error;
    if (!fs::is_directory(root)) error = "not a folder: " + root.string();
    if (error.empty()) pack_folder(root, contents, error);
    if (error.empty()) lv_tools::SerializePackage(contents, package, error);
    if (error.empty()) check_package(package, error);
    if (error.empty() && !write_output(output, package)) error = "cannot write " + output.string();
    if (!error.empty()) {
        std::error_code ignored;
        fs::remove(output, ignored);
        std::cerr << "lv_packer: " << error << "\n";
        return 1;
    }
    return 0;
}
