/*
 * Builds package bytes: a little-endian header with a fixed tag and the directory names, then one
 * entry per file, then the files' zlib streams. SerializePackage writes every entry with a zero
 * offset first, then appends each stream and patches that entry's offset. All counts, lengths and
 * offsets are 32 bits, hence the checks against kMax32.
 */
#include "tools/package_writer.h"

#include <zlib.h>

#include <limits>
#include <stdexcept>

namespace lv_tools {

namespace {

constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();

// Little-endian: 0x01020304 is written as 04 03 02 01.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Cast to unsigned so a negative time is written in two's complement, byte by byte.
void put_i64(std::vector<std::uint8_t>& out, std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void patch_u32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A 32-bit length followed by the raw bytes, with no terminator.
bool put_string(std::vector<std::uint8_t>& out, const std::string& s, std::string& error) {
    if (s.size() > kMax32) {
        error = "name too long: " + s.substr(0, 64);
        return false;
    }
    put_u32(out, static_cast<std::uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
    return true;
}

}  // namespace

// compressBound sizes the buffer for the worst case; compress2 at level 9 writes a zlib stream and
// the buffer is cut to its real length. Failure throws.
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& bytes) {
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> stream(length);
    if (compress2(stream.data(), &length, bytes.data(), static_cast<uLong>(bytes.size()), 9) != Z_OK)
        throw std::runtime_error("zlib could not compress");
    stream.resize(length);
    return stream;
}

PackedFile MakePackedFile(std::string name, const std::vector<std::uint8_t>& bytes, std::int64_t created,
                          std::int64_t modified) {
    PackedFile file;
    file.name = std::move(name);
    file.unpacked_size = static_cast<std::uint32_t>(bytes.size());
    // An empty file gets no stream, so SerializePackage leaves its offset at 0.
    if (!bytes.empty()) file.stream = Deflate(bytes);
    file.created = created;
    file.modified = modified;
    return file;
}

bool SerializePackage(const PackageContents& contents, std::vector<std::uint8_t>& out, std::string& error,
                      std::vector<std::size_t>* file_entry_positions) {
    // Only out is cleared; positions already in file_entry_positions stay, and new ones are
    // appended after them.
    out.clear();
    if (contents.directories.size() > kMax32 || contents.files.size() > kMax32) {
        error = "too many entries";
        return false;
    }
    put_u32(out, 0x1A5E7774u);
    put_u32(out, static_cast<std::uint32_t>(contents.directories.size()));
    for (const std::string& directory : contents.directories)
        if (!put_string(out, directory, error)) return false;
    put_u32(out, static_cast<std::uint32_t>(contents.files.size()));
    // Where each file's offset placeholder sits, in file order, for the patch pass below.
    std::vector<std::size_t> offset_fields;
    for (const PackedFile& file : contents.files) {
        // An entry is its name (4 + length bytes) then 28 bytes of sizes, offset and times, so a
        // 5-character name takes 37 bytes.
        if (file_entry_positions) file_entry_positions->push_back(out.size());
        if (!put_string(out, file.name, error)) return false;
        if (file.stream.size() > kMax32) {
            error = "file too large: " + file.name;
            return false;
        }
        put_u32(out, file.unpacked_size);
        put_u32(out, static_cast<std::uint32_t>(file.stream.size()));
        offset_fields.push_back(out.size());
        put_u32(out, 0);
        put_i64(out, file.created);
        put_i64(out, file.modified);
    }
    for (std::size_t i = 0; i < contents.files.size(); ++i) {
        const PackedFile& file = contents.files[i];
        if (file.stream.empty()) continue;
        if (out.size() > kMax32) {
            error = "package larger than 4 GiB";
            return false;
        }
        // The offset counts from the start of the package, header included.
        patch_u32(out, offset_fields[i], static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), file.stream.begin(), file.stream.end());
    }
    return true;
}

}  // namespace lv_tools
