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
#include <string>
#include <vector>

namespace installer {

class FileSystem;

// Results of reading and extracting a package. The installer reports a
// failure m as the assets status 200 + m.
enum PackageStatus : std::int32_t {
    PackageOk = 0,
    PackageBadMagic = 11,
    PackageBadFileEntry = 12,            // past the end, unsafe name, duplicate, data out of range
    PackageOutputFailed = 20,            // output file could not be made or put in place
    PackageInflateFailed = 22,           // bad stream, or more bytes than the entry declares
    PackageWriteFailed = 23,             // writing or closing the output failed
    PackageStreamTruncated = 24,         // the packed bytes ran out before the stream ended
    PackageBadDirectoryEntry = 30,       // past the end, unsafe path, duplicate
    PackageDirectoryFailed = 31,         // a folder could not be made, or no usable destination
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

// Reads and checks both tables without touching the disk: PackageOk,
// PackageBadMagic, PackageBadDirectoryEntry or PackageBadFileEntry.
std::int32_t ReadPackageIndex(const std::uint8_t* data, std::uint64_t size, PackageIndex& index);

// (files done, bytes done) after each file with data.
using PackageProgress = std::function<void(std::uint32_t, std::uint32_t)>;

// Unpacks the package below destination, which must be an absolute folder.
// A malformed table is refused before anything is written; every file is
// written under a temporary name and renamed into place only when complete.
std::int32_t ExtractPackage(const std::uint8_t* data, std::uint64_t size, const std::wstring& destination,
                            PackageProgress progress);
std::int32_t ExtractPackage(const std::uint8_t* data, std::uint64_t size, const std::wstring& destination,
                            PackageProgress progress, FileSystem& fs);

}  // namespace installer
