/*
 * Reads the package header and both entry tables into a PackageIndex with a bounded Cursor, and
 * refuses any entry whose EntryPathKey repeats an earlier one. Directories and files share one set
 * of keys, and directories are read first, so a file named like an earlier folder fails as a file
 * entry. The index is cleared first; after a failure it keeps the entries read before the bad one.
 */
#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "installer/package.h"
#include "installer/package_paths.h"
#include "twsdk/ui/core/text_conversion.h"

namespace installer {

namespace {

// Sequential little-endian reads bounded by the package size, all in 64-bit
// arithmetic.
class Cursor {
public:
    Cursor(const std::uint8_t* data, std::uint64_t size) : data_(data), size_(size) {}

    // pos_ advances only in bytes(), after count has been checked against this value, so the
    // subtraction never wraps.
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
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(raw[i])) << (8 * i);
        out = static_cast<T>(v);
        return true;
    }

    // A count of entries each at least min_entry bytes long must fit.
    bool count(std::uint32_t& out, std::uint64_t min_entry) {
        // With 100 bytes left after the count and 33-byte file records, at most 3 files are
        // accepted, before any entry is read.
        return number(out) && out <= remaining() / min_entry;
    }

    // A length-prefixed path that stays below the destination.
    bool path(std::wstring& out) {
        std::uint32_t length = 0;
        std::string_view raw;
        if (!number(length) || !bytes(length, raw) || !IsSafeEntryPath(raw)) return false;
        out = twsdk::ui::to_utf16(raw);
        std::replace(out.begin(), out.end(), L'/', L'\\');
        return true;
    }

private:
    const std::uint8_t* data_;
    std::uint64_t size_;
    std::uint64_t pos_ = 0;
};

constexpr std::uint64_t kMinDirectoryEntry = 4 + 1;
constexpr std::uint64_t kMinFileEntry = 4 + 1 + 28;

}  // namespace

std::int32_t ReadPackageIndex(const std::uint8_t* data, std::uint64_t size, PackageIndex& index) {
    index = PackageIndex();
    Cursor in(data, size);
    std::uint32_t magic = 0;
    if (!in.number(magic) || magic != kPackageMagic) return PackageBadMagic;

    // Two entries naming the same place (also a file and a folder) would let
    // the later one silently replace the earlier.
    std::unordered_set<std::wstring> seen;

    std::uint32_t directory_count = 0;
    if (!in.count(directory_count, kMinDirectoryEntry)) return PackageBadDirectoryEntry;
    for (std::uint32_t i = 0; i < directory_count; ++i) {
        std::wstring path;
        // insert reports false for a key already present, so "Data\x" followed by "data/X" fails:
        // both keys are "DATA\X".
        if (!in.path(path) || !seen.insert(EntryPathKey(path)).second) return PackageBadDirectoryEntry;
        index.directories.push_back(std::move(path));
    }

    std::uint32_t file_count = 0;
    if (!in.count(file_count, kMinFileEntry)) return PackageBadFileEntry;
    for (std::uint32_t i = 0; i < file_count; ++i) {
        PackageFile file;
        if (!in.path(file.path) || !in.number(file.unpacked_size) || !in.number(file.packed_size) ||
            !in.number(file.data_offset) || !in.number(file.created) || !in.number(file.modified))
            return PackageBadFileEntry;
        // Summed in 64 bits, so a large offset plus the packed size cannot wrap below size;
        // entries with no packed bytes may carry any offset.
        if (file.packed_size != 0 &&
            static_cast<std::uint64_t>(file.data_offset) + file.packed_size > size)
            return PackageBadFileEntry;
        // Checked only after the whole record is read, so a duplicate file gives the same status
        // as a malformed one.
        if (!seen.insert(EntryPathKey(file.path)).second) return PackageBadFileEntry;
        index.files.push_back(std::move(file));
    }
    return PackageOk;
}

}  // namespace installer
