/*
 * Unpacks an install package onto disk through the FileSystem interface. ExtractPackage reads and
 * checks the index, requires an absolute destination, and creates the package's folders one level
 * at a time. For each file it inflates that entry's zlib stream into a new temporary file beside
 * the target, then renames it over the target. Folders below the destination must be real folders,
 * not links. The first failure stops the run and is returned, and files already put in place stay.
 */
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "installer/file_system.h"
#include "installer/package.h"
#include "installer/package_paths.h"

namespace installer {

namespace {

// This is the output buffer for each inflate call; it lives on the stack of inflate_into.
constexpr std::size_t kChunk = 16384;
constexpr int kTemporaryNameAttempts = 64;

// Every folder from just below the destination down to the path itself.
std::vector<std::wstring> chain_below(const std::wstring& destination, const std::wstring& relative) {
    // For "a\b\c" the chain is destination\a, destination\a\b, destination\a\b\c.
    std::vector<std::wstring> chain;
    std::size_t cut = 0;
    while ((cut = relative.find(L'\\', cut)) != std::wstring::npos) {
        chain.push_back(JoinPath(destination, relative.substr(0, cut)));
        ++cut;
    }
    chain.push_back(JoinPath(destination, relative));
    return chain;
}

// Inside the destination only real folders are entered: a link or junction
// planted there could otherwise lead the writes anywhere.
std::int32_t make_directory_below(FileSystem& fs, const std::wstring& destination, const std::wstring& relative) {
    for (const std::wstring& folder : chain_below(destination, relative)) {
        const MakeDirectoryResult made = fs.MakeDirectory(folder);
        if (made == MakeDirectoryResult::Created) continue;
        // An existing file or linked folder fails here. CreateDirectories, by contrast, accepts a
        // linked folder as the destination itself.
        if (made != MakeDirectoryResult::AlreadyExists || fs.Probe(folder) != PathKind::Directory)
            return PackageDirectoryFailed;
    }
    return PackageOk;
}

bool parents_are_real_folders(FileSystem& fs, const std::wstring& destination, const std::wstring& relative) {
    std::vector<std::wstring> chain = chain_below(destination, relative);
    chain.pop_back();  // the file itself
    // A file at the top level leaves an empty chain, which all_of accepts.
    return std::all_of(chain.begin(), chain.end(),
                       [&](const std::wstring& folder) { return fs.Probe(folder) == PathKind::Directory; });
}

std::unique_ptr<OutputFile> create_temporary(FileSystem& fs, const std::wstring& target, std::wstring& name) {
    // folder keeps its trailing separator, so the target D:\x\a.dll gives D:\x\~lv0.tmp.
    const std::wstring folder = target.substr(0, target.size() - LeafName(target).size());
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        name = folder + L"~lv" + std::to_wstring(attempt) + L".tmp";
        bool already_exists = false;
        if (auto file = fs.CreateNew(name, already_exists)) return file;
        // Only a name clash moves on to the next number; any other error stops at once. After 64
        // clashes nullptr is returned.
        if (!already_exists) break;
    }
    return nullptr;
}

// Streams one entry's zlib data into out, never producing more than the
// entry declares.
std::int32_t inflate_into(OutputFile& out, const std::uint8_t* packed, const PackageFile& entry) {
    // Zero-initialising the stream leaves zalloc and zfree null, which makes zlib use its default
    // allocators.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return PackageInflateInitFailed;
    stream.next_in = const_cast<Bytef*>(packed);
    stream.avail_in = entry.packed_size;
    std::uint8_t buffer[kChunk];
    std::uint64_t produced = 0;
    std::int32_t status = PackageOk;
    while (true) {
        stream.next_out = buffer;
        stream.avail_out = kChunk;
        const int result = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR only means no progress could be made; the avail_out test below decides
        // whether that is an error.
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            status = PackageInflateFailed;
            break;
        }
        const std::size_t count = kChunk - stream.avail_out;
        produced += count;
        // This is checked before writing, so the excess of an over-long stream never reaches disk:
        // with unpacked_size 10000 and 16384 bytes produced in the first chunk, nothing from that
        // chunk is written.
        if (produced > entry.unpacked_size) {
            status = PackageInflateFailed;
            break;
        }
        if (count > 0 && !out.Write(buffer, count)) {
            status = PackageWriteFailed;
            break;
        }
        if (result == Z_STREAM_END) break;
        // inflate stops early only when the output is full; otherwise the
        // input has run out before the stream ended.
        if (stream.avail_out != 0) {
            status = stream.avail_in == 0 ? PackageStreamTruncated : PackageInflateFailed;
            break;
        }
    }
    // Every path after a successful inflateInit reaches this.
    inflateEnd(&stream);
    return status;
}

std::int32_t extract_file(FileSystem& fs, const std::uint8_t* data, const std::wstring& destination,
                          const PackageFile& entry) {
    if (!parents_are_real_folders(fs, destination, entry.path)) return PackageOutputFailed;
    const std::wstring target = JoinPath(destination, entry.path);
    std::wstring temporary;
    std::unique_ptr<OutputFile> out = create_temporary(fs, target, temporary);
    if (!out) return PackageOutputFailed;

    std::int32_t status = PackageOk;
    // An entry with packed_size 0 becomes an empty file without reading any stream.
    if (entry.packed_size != 0) {
        status = inflate_into(*out, data + entry.data_offset, entry);
        // An empty entry keeps the time of its writing.
        if (status == PackageOk) out->SetTimes(entry.created, entry.modified);
    }
    // A failed Close replaces only an Ok status, so the first error is the one reported.
    if (!out->Close() && status == PackageOk) status = PackageWriteFailed;
    out.reset();
    // The rename acts on names, so the output is closed and released first.
    if (status == PackageOk && !fs.Replace(temporary, target)) status = PackageOutputFailed;
    // The temporary is removed on any failure, including a failed rename.
    if (status != PackageOk) fs.Remove(temporary);
    return status;
}

}  // namespace

std::int32_t ExtractPackage(const std::uint8_t* data, std::uint64_t size, const std::wstring& destination,
                            PackageProgress progress) {
    return ExtractPackage(data, size, destination, std::move(progress), NativeFileSystem());
}

std::int32_t ExtractPackage(const std::uint8_t* data, std::uint64_t size, const std::wstring& destination,
                            PackageProgress progress, FileSystem& fs) {
    PackageIndex index;
    if (const std::int32_t status = ReadPackageIndex(data, size, index); status != PackageOk) return status;
    // An empty package returns Ok before the destination is checked.
    if (index.directories.empty() && index.files.empty()) return PackageOk;

    // An empty or relative destination would land wherever the process
    // happens to stand.
    if (!fs.IsAbsolute(destination)) return PackageDirectoryFailed;
    // The destination itself is created only when the package lists directories.
    if (!index.directories.empty() && !CreateDirectories(fs, destination)) return PackageDirectoryFailed;
    for (const std::wstring& directory : index.directories) {
        if (const std::int32_t status = make_directory_below(fs, destination, directory); status != PackageOk)
            return status;
    }

    std::uint64_t bytes_done = 0;
    for (std::size_t i = 0; i < index.files.size(); ++i) {
        const PackageFile& entry = index.files[i];
        if (const std::int32_t status = extract_file(fs, data, destination, entry); status != PackageOk)
            return status;
        // Progress is reported only after files with data, but the count i + 1 includes empty
        // files: with the second of three files empty, the calls are (1, s1) and then (3, s1 +
        // s3).
        if (entry.packed_size == 0 || !progress) continue;
        bytes_done += entry.unpacked_size;
        // The byte total is clamped to the u32 maximum.
        progress(static_cast<std::uint32_t>(i + 1),
                 static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes_done, std::numeric_limits<std::uint32_t>::max())));
    }
    return PackageOk;
}

}  // namespace installer
