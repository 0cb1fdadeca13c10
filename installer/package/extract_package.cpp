#include <zlib.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "installer/package/package.h"
#include "installer/package/package_paths.h"
#include "twsdk/ui/core/file_system.h"

namespace installer {

namespace {

using twsdk::ui::file_system;
using twsdk::ui::make_directory_result;
using twsdk::ui::output_file;
using twsdk::ui::path_kind;

constexpr std::size_t kChunk = 16384;

// Every folder from just below the destination down to the path itself.
std::vector<std::wstring> chain_below(const std::wstring& destination, const std::wstring& relative) {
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
std::int32_t make_directory_below(file_system& fs, const std::wstring& destination, const std::wstring& relative) {
    for (const std::wstring& folder : chain_below(destination, relative)) {
        const make_directory_result made = fs.make_directory(folder);
        if (made == make_directory_result::created) continue;
        if (made != make_directory_result::already_exists || fs.probe(folder) != path_kind::directory)
            return PackageDirectoryFailed;
    }
    return PackageOk;
}

bool parents_are_real_folders(file_system& fs, const std::wstring& destination, const std::wstring& relative) {
    std::vector<std::wstring> chain = chain_below(destination, relative);
    chain.pop_back();  // the file itself
    return std::all_of(chain.begin(), chain.end(),
                       [&](const std::wstring& folder) { return fs.probe(folder) == path_kind::directory; });
}

// Streams one entry's zlib data into out, never producing more than the
// entry declares.
std::int32_t inflate_into(output_file& out, const std::uint8_t* packed, const PackageFile& entry) {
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
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            status = PackageInflateFailed;
            break;
        }
        const std::size_t count = kChunk - stream.avail_out;
        produced += count;
        if (produced > entry.unpacked_size) {
            status = PackageInflateFailed;
            break;
        }
        if (count > 0 && !out.write(buffer, count)) {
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
    inflateEnd(&stream);
    return status;
}

std::int32_t extract_file(file_system& fs, const std::uint8_t* data, const std::wstring& destination,
                          const PackageFile& entry) {
    if (!parents_are_real_folders(fs, destination, entry.path)) return PackageOutputFailed;
    const std::wstring target = JoinPath(destination, entry.path);
    std::wstring temporary;
    std::unique_ptr<output_file> out = twsdk::ui::create_temporary_beside(fs, target, temporary);
    if (!out) return PackageOutputFailed;

    std::int32_t status = PackageOk;
    if (entry.packed_size != 0) {
        status = inflate_into(*out, data + entry.data_offset, entry);
        // An empty entry keeps the time of its writing.
        if (status == PackageOk) out->set_times(entry.created, entry.modified);
    }
    if (!out->close() && status == PackageOk) status = PackageWriteFailed;
    out.reset();
    if (status == PackageOk && !fs.replace(temporary, target)) status = PackageOutputFailed;
    if (status != PackageOk) fs.remove(temporary);
    return status;
}

// The most the volume must hold beyond what is on it now while the package
// is written. Each file is written beside its target and then replaces it,
// so while file i is written the old copy still stands: the peak is the
// growth of the files before it plus file i's whole size. A retry over an
// earlier, interrupted extraction thus asks only for what it adds.
std::uint64_t peak_growth(file_system& fs, const std::wstring& destination, const PackageIndex& index) {
    std::int64_t grown = 0, peak = 0;
    for (const PackageFile& file : index.files) {
        const auto size = static_cast<std::int64_t>(file.packed_size != 0 ? file.unpacked_size : 0);
        peak = std::max(peak, grown + size);
        const std::optional<std::uint64_t> old = fs.file_size(JoinPath(destination, file.path));
        grown += size - static_cast<std::int64_t>(old.value_or(0));
    }
    return static_cast<std::uint64_t>(std::max(peak, grown));
}

// Whether the volume of the destination (or of its nearest existing folder)
// has room for what the extraction adds. A volume that cannot tell is not
// refused: the writes then fail on their own if it is full.
bool has_room(file_system& fs, const std::wstring& destination, std::uint64_t needed) {
    if (needed == 0) return true;
    std::wstring folder = destination;
    while (fs.probe(folder) == path_kind::missing) {
        // Either separator: the native build's paths keep their slashes.
        const std::size_t cut = folder.find_last_of(L"\\/");
        if (cut == std::wstring::npos || cut == 0) return true;
        folder.resize(cut);
    }
    const std::optional<std::uint64_t> free = fs.free_bytes(folder);
    return !free || *free >= needed;
}

}  // namespace

std::int32_t ExtractPackage(const std::uint8_t* data, std::uint64_t size, const std::wstring& destination,
                            PackageProgress progress) {
    return ExtractPackage(data, size, destination, std::move(progress), twsdk::ui::native_file_system());
}

std::int32_t ExtractPackage(const std::uint8_t* data, std::uint64_t size, const std::wstring& destination,
                            PackageProgress progress, file_system& fs) {
    PackageIndex index;
    if (const std::int32_t status = ReadPackageIndex(data, size, index, fs); status != PackageOk) return status;
    if (index.directories.empty() && index.files.empty()) return PackageOk;

    // An empty or relative destination would land wherever the process
    // happens to stand.
    if (!fs.is_absolute(destination)) return PackageDirectoryFailed;
    if (!has_room(fs, destination, peak_growth(fs, destination, index))) return PackageOutputFailed;
    if (!index.directories.empty() && !twsdk::ui::create_directories(fs, destination)) return PackageDirectoryFailed;
    for (const std::wstring& directory : index.directories) {
        if (const std::int32_t status = make_directory_below(fs, destination, directory); status != PackageOk)
            return status;
    }

    std::uint64_t bytes_done = 0;
    for (std::size_t i = 0; i < index.files.size(); ++i) {
        const PackageFile& entry = index.files[i];
        if (const std::int32_t status = extract_file(fs, data, destination, entry); status != PackageOk)
            return status;
        if (entry.packed_size == 0 || !progress) continue;
        bytes_done += entry.unpacked_size;
        if (!progress(static_cast<std::uint32_t>(i + 1),
                      static_cast<std::uint32_t>(
                          std::min<std::uint64_t>(bytes_done, std::numeric_limits<std::uint32_t>::max()))) &&
            i + 1 < index.files.size())
            return PackageStopped;
    }
    return PackageOk;
}

}  // namespace installer
