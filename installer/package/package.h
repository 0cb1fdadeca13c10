// The install package: a directory table, a file table and one zlib stream
// per file, all little-endian:
//   u32 magic 74 77 5E 1A
//   u32 directory count, then per directory: u32 length, path bytes
//   u32 file count, then per file: u32 length, name bytes, u32 unpacked size,
//       u32 packed size, u32 data offset (from the magic), i64 created,
//       i64 modified (Unix seconds)
//   the zlib streams, anywhere in the block.
// Paths are UTF-8 relative to the destination, "\" or "/" separated.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace twsdk::ui {
class file_system;
}

namespace installer {

// Results of reading and extracting a package. The installer reports a
// failure m as the assets status 200 + m.
enum PackageStatus : std::int32_t {
    PackageOk = 0,
    PackageBadMagic = 11,
    PackageBadFileEntry = 12,            // past the end, unsafe name, duplicate, a file in the way of
                                         // another entry, data out of range, too much output declared
    PackageOutputFailed = 20,            // output file could not be made or put in place, or the
                                         // destination has less free space than the package declares
    PackageInflateFailed = 22,           // bad stream, or more bytes than the entry declares
    PackageWriteFailed = 23,             // writing or closing the output failed
    PackageStreamTruncated = 24,         // the packed bytes ran out before the stream ended
    PackageBadDirectoryEntry = 30,       // past the end, unsafe path, duplicate
    PackageDirectoryFailed = 31,         // a folder could not be made, or no usable destination
    PackageStopped = 40,                 // the progress callback asked to stop
    PackageInflateInitFailed = 100,
};

struct PackageFile {
    std::wstring path;  // backslash separated, checked to stay below the destination
    std::uint32_t unpacked_size = 0;
    std::uint32_t packed_size = 0;
    std::uint32_t data_offset = 0;
    std::int64_t created = 0;
    std::int64_t modified = 0;
};

struct PackageIndex {
    std::vector<std::wstring> directories;
    std::vector<PackageFile> files;
};

inline constexpr std::uint32_t kPackageMagic = 0x1A5E7774u;  // bytes 74 77 5E 1A

// The most a package may declare to write: several times the stock assets
// (about 40 MiB). Entries may share one stream, so a small package could
// otherwise ask for far more than its own size.
inline constexpr std::uint64_t kMaxPackageOutputBytes = std::uint64_t{256} << 20;

// Reads and checks both tables without touching the disk: PackageOk,
// PackageBadMagic, PackageBadDirectoryEntry or PackageBadFileEntry. Besides
// the layout and each path, it refuses entries that land on one file or
// folder of the destination as fs compares names (the native file system
// when none is given), a file that another entry needs as its folder, and
// more declared output than kMaxPackageOutputBytes.
std::int32_t ReadPackageIndex(const std::uint8_t* data, std::uint64_t size, PackageIndex& index);
std::int32_t ReadPackageIndex(const std::uint8_t* data, std::uint64_t size, PackageIndex& index,
                              const twsdk::ui::file_system& fs);

// Two entries that would land on one file or folder of the destination, as a
// file system compares names: the same name (also a file and a folder), or
// a file that the other entry needs as its folder. Either would let a later
// entry replace or break an earlier one halfway through an extraction.
struct EntryClash {
    std::wstring first, second;
    bool involves_file = false;
};
std::optional<EntryClash> FindEntryClash(const PackageIndex& index, const twsdk::ui::file_system& fs);

// The bytes the files of a package declare they unpack to.
std::uint64_t DeclaredOutputBytes(const PackageIndex& index);

// (files done, bytes done) after each file with data; false stops the
// extraction before the next file (PackageStopped), which leaves every file
// written so far complete and no temporary file behind.
using PackageProgress = std::function<bool(std::uint32_t, std::uint32_t)>;

// Unpacks the package below destination, which must be an absolute folder.
// A malformed table, or one that declares more bytes than the destination's
// volume has free, is refused before anything is written; every file is
// written under a temporary name and renamed into place only when complete.
std::int32_t ExtractPackage(const std::uint8_t* data, std::uint64_t size, const std::wstring& destination,
                            PackageProgress progress);
std::int32_t ExtractPackage(const std::uint8_t* data, std::uint64_t size, const std::wstring& destination,
                            PackageProgress progress, twsdk::ui::file_system& fs);

}  // namespace installer
