/*
 * Parses the package header and both entry tables into a PackageIndex, and rejects tables whose
 * entries collide or declare too much output. A Cursor reads front to back and checks each read
 * against the bytes left, so a short table ends in a status instead of a read past the end.
 * Directories are read before files. Once both tables are in, FindEntryClash compares every path
 * in the file system's name order, and then DeclaredOutputBytes is bounded. The index is cleared
 * on entry, so after a failure it holds the entries read before the bad one.
 */
#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "installer/package/package.h"
#include "twsdk/ui/core/file_names.h"
#include "twsdk/ui/core/file_system.h"
#include "twsdk/ui/core/text_conversion.h"

namespace installer {

namespace {

// Sequential little-endian reads bounded by the package size, all in 64-bit
// arithmetic.
class Cursor {
public:
    Cursor(const std::uint8_t* data, std::uint64_t size) : data_(data), size_(size) {}

    std::uint64_t remaining() const { return size_ - pos_; }

    bool bytes(std::uint64_t count, std::string_view& out) {
        if (count > remaining()) return false;
        out = std::string_view(reinterpret_cast<const char*>(data_ + pos_), static_cast<std::size_t>(count));
        pos_ += count;
        return true;
    }

    template <class T>
    bool number(T& out) {
        std::string_view raw;
        if (!bytes(sizeof(T), raw)) return false;
        std::uint64_t v = 0;
        // Byte i goes to bits 8*i: bytes 01 02 00 00 read as a std::uint32_t give 0x0201, which is
        // 513.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(raw[i])) << (8 * i);
        out = static_cast<T>(v);
        return true;
    }

    // A count of entries each at least min_entry bytes long must fit.
    bool count(std::uint32_t& out, std::uint64_t min_entry) {
        // The count itself is already consumed, so with 100 bytes left and 5-byte entries at most
        // 20 pass. A huge count fails before any vector grows.
        return number(out) && out <= remaining() / min_entry;
    }

    // A length-prefixed path that stays below the destination.
    bool path(std::wstring& out) {
        std::uint32_t length = 0;
        std::string_view raw;
        if (!number(length) || !bytes(length, raw) || !twsdk::ui::is_safe_relative_path(raw)) return false;
        out = twsdk::ui::to_utf16(raw);
        // Forward slashes become backslashes so that JoinPath, the clash check and the extractor's
        // folder chain all see one separator.
        std::replace(out.begin(), out.end(), L'/', L'\\');
        return true;
    }

private:
    const std::uint8_t* data_;
    std::uint64_t size_;
    std::uint64_t pos_ = 0;
};

constexpr std::uint64_t kMinDirectoryEntry = 4 + 1;
// The 28 fixed bytes after a file's name are its three 4-byte fields and two 8-byte times: 12 +
// 16.
constexpr std::uint64_t kMinFileEntry = 4 + 1 + 28;

struct NamedEntry {
    const std::wstring* path;
    bool file;
};

}  // namespace

std::optional<EntryClash> FindEntryClash(const PackageIndex& index, const twsdk::ui::file_system& fs) {
    std::vector<NamedEntry> entries;
    entries.reserve(index.directories.size() + index.files.size());
    for (const std::wstring& d : index.directories) entries.push_back({&d, false});
    for (const PackageFile& f : index.files) entries.push_back({&f.path, true});
    auto before = [&](const NamedEntry& a, const NamedEntry& b) { return fs.compare_names(*a.path, *b.path) < 0; };
    std::sort(entries.begin(), entries.end(), before);

    // After sorting, names the file system treats as one are neighbours. A pair involves a file
    // when either side is one, such as folder "Data" and file "data" on a file system that ignores
    // case.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const NamedEntry &a = entries[i - 1], &b = entries[i];
        if (fs.compare_names(*a.path, *b.path) == 0) return EntryClash{*a.path, *b.path, a.file || b.file};
    }
    // In name order every path below a file's name follows the name with a
    // backslash, so the first entry at or after that prefix tells.
    for (const NamedEntry& file : entries) {
        if (!file.file) continue;
        // For a file "cfg" the prefix is "cfg\". lower_bound finds the first entry not ordered
        // before it, say "cfg\x.ini", which clashes only if it is longer than the prefix and
        // starts with it.
        const std::wstring folder = *file.path + L'\\';
        const NamedEntry prefix{&folder, false};
        const auto next = std::lower_bound(entries.begin(), entries.end(), prefix, before);
        if (next != entries.end() && next->path->size() > folder.size() &&
            fs.compare_names(std::wstring_view(*next->path).substr(0, folder.size()), folder) == 0)
            return EntryClash{*file.path, *next->path, true};
    }
    return std::nullopt;
}

std::uint64_t DeclaredOutputBytes(const PackageIndex& index) {
    std::uint64_t total = 0;
    for (const PackageFile& file : index.files)
        if (file.packed_size != 0) total += file.unpacked_size;
    return total;
}

std::int32_t ReadPackageIndex(const std::uint8_t* data, std::uint64_t size, PackageIndex& index) {
    return ReadPackageIndex(data, size, index, twsdk::ui::native_file_system());
}

std::int32_t ReadPackageIndex(const std::uint8_t* data, std::uint64_t size, PackageIndex& index,
                              const twsdk::ui::file_system& fs) {
    index = PackageIndex();
    Cursor in(data, size);
    std::uint32_t magic = 0;
    if (!in.number(magic) || magic != kPackageMagic) return PackageBadMagic;

    std::uint32_t directory_count = 0;
    if (!in.count(directory_count, kMinDirectoryEntry)) return PackageBadDirectoryEntry;
    for (std::uint32_t i = 0; i < directory_count; ++i) {
        std::wstring path;
        if (!in.path(path)) return PackageBadDirectoryEntry;
        index.directories.push_back(std::move(path));
    }

    std::uint32_t file_count = 0;
    if (!in.count(file_count, kMinFileEntry)) return PackageBadFileEntry;
    for (std::uint32_t i = 0; i < file_count; ++i) {
        PackageFile file;
        if (!in.path(file.path) || !in.number(file.unpacked_size) || !in.number(file.packed_size) ||
            !in.number(file.data_offset) || !in.number(file.created) || !in.number(file.modified))
            return PackageBadFileEntry;
        // The sum is taken in 64 bits, so offset 0xFFFFFFF0 with 0x20 packed bytes exceeds size
        // rather than wrapping. Entries with no packed bytes skip the check because extract_file
        // never reads their offset.
        if (file.packed_size != 0 &&
            static_cast<std::uint64_t>(file.data_offset) + file.packed_size > size)
            return PackageBadFileEntry;
        index.files.push_back(std::move(file));
    }
    if (const std::optional<EntryClash> clash = FindEntryClash(index, fs))
        return clash->involves_file ? PackageBadFileEntry : PackageBadDirectoryEntry;
    // Entries may share one stream, so the package's own size says nothing
    // about what it writes; the declared sizes bound it (the extractor never
    // writes more than an entry declares).
    if (DeclaredOutputBytes(index) > kMaxPackageOutputBytes) return PackageBadFileEntry;
    return PackageOk;
}

}  // namespace installer
