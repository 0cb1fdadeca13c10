// Writes install packages: the directory table, the file table, then every
// file's zlib stream back to back in table order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lv_tools {

struct PackedFile {
    std::string name;                  // UTF-8, backslash separated
    std::uint32_t unpacked_size = 0;
    std::vector<std::uint8_t> stream;  // zlib stream; empty for an empty file
    std::int64_t created = 0;          // Unix seconds
    std::int64_t modified = 0;
};

struct PackageContents {
    std::vector<std::string> directories;  // parents before children
    std::vector<PackedFile> files;
};

// A zlib stream of the bytes at the best compression.
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& bytes);

// The entry for a file's bytes; an empty file gets no stream.
PackedFile MakePackedFile(std::string name, const std::vector<std::uint8_t>& bytes, std::int64_t created,
                          std::int64_t modified);

// False (with a reason) when a length, size or offset does not fit 32 bits.
// file_entry_positions, when given, receives where each file entry starts.
bool SerializePackage(const PackageContents& contents, std::vector<std::uint8_t>& out, std::string& error,
                      std::vector<std::size_t>* file_entry_positions = nullptr);

}  // namespace lv_tools
