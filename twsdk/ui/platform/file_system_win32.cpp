// The Win32 file system: the one the programs and the plug-in use.
#include <windows.h>

#include "twsdk/ui/core/file_system.h"
#include "twsdk/ui/core/file_time.h"

namespace twsdk::ui {

namespace {

// Turns Unix seconds into a 100-ns FILETIME count and splits it into 32-bit halves. For example,
// 0x100000002 gives low 2, high 1.
FILETIME to_filetime(std::int64_t seconds) {
    const std::uint64_t t = unix_seconds_to_filetime(seconds);
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(t & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(t >> 32);
    return ft;
}

// The reparse tag of a reparse point, from its directory entry; 0 when the
// entry cannot be read (then the point counts as a link).
DWORD reparse_tag(const std::wstring& path) {
    // Reads the directory entry without following the reparse point. When the entry has the
    // reparse attribute, dwReserved0 carries its tag. Only one entry is needed, so the search
    // closes at once.
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return 0;
    FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? found.dwReserved0 : 0;
}

// Owns the handle. The destructor closes it only when close() has not already taken it.
class win32_output_file final : public output_file {
public:
    explicit win32_output_file(HANDLE handle) : handle_(handle) {}
    ~win32_output_file() override {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }

    bool write(const std::uint8_t* bytes, std::size_t count) override {
        while (count > 0) {
            // WriteFile takes a DWORD count, so writes go in chunks of at most 2^30 bytes. A 2.5
            // GiB buffer takes at least three calls. Writing zero bytes counts as failure, so the
            // loop cannot spin forever.
            const DWORD chunk = count > (1u << 30) ? (1u << 30) : static_cast<DWORD>(count);
            DWORD written = 0;
            if (!WriteFile(handle_, bytes, chunk, &written, nullptr) || written == 0) return false;
            bytes += written;
            count -= written;
        }
        return true;
    }

    // Sets the creation and last-write times. Null leaves the access time as it is, and the result
    // is not checked.
    void set_times(std::int64_t created, std::int64_t modified) override {
        const FILETIME c = to_filetime(created), m = to_filetime(modified);
        SetFileTime(handle_, &c, nullptr, &m);
    }

    // Clears handle_ before closing so the destructor does not close it again.
    bool close() override {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

class win32_file_system final : public file_system {
public:
    // Either "exists" error means already_exists, whether the name is a file or a folder.
    // ERROR_PATH_NOT_FOUND means a missing parent.
    make_directory_result make_directory(const std::wstring& path) override {
        if (CreateDirectoryW(path.c_str(), nullptr)) return make_directory_result::created;
        switch (GetLastError()) {
            case ERROR_ALREADY_EXISTS:
            case ERROR_FILE_EXISTS:
                return make_directory_result::already_exists;
            case ERROR_PATH_NOT_FOUND:
                return make_directory_result::parent_missing;
            default:
                return make_directory_result::failed;
        }
    }

    // The tag is looked up only for reparse points and is 0 otherwise. windows_path_kind makes the
    // final choice from the attributes and the tag.
    path_kind probe(const std::wstring& path) override {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return path_kind::missing;
        const DWORD tag = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? reparse_tag(path) : 0;
        return windows_path_kind(attributes, tag);
    }

    std::unique_ptr<output_file> create_new(const std::wstring& path, bool& already_exists) override {
        // CREATE_NEW fails on any existing name, links included.
        HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        // Share mode 0 blocks every other open while the file is written. already_exists is true
        // only for the two "exists" errors; any other failure returns nullptr with it false.
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            already_exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
            return nullptr;
        }
        already_exists = false;
        return std::make_unique<win32_output_file>(handle);
    }

    bool replace(const std::wstring& from, const std::wstring& to) override {
        // Overwrites an existing target and returns only after the move is flushed to disk.
        return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }

    // A failed delete is ignored.
    void remove(const std::wstring& path) override { DeleteFileW(path.c_str()); }

    bool is_absolute(const std::wstring& path) const override {
        // "X:\..." or a UNC path "\\server\...": never drive- or root-relative.
        const bool drive = path.size() >= 3 &&
                           ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
                           path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
        // Two backslashes followed by something else, as in "\\server". A bare "\\" or "\\\x" is
        // not absolute, and a path starting with forward slashes is never UNC.
        const bool unc = path.size() > 2 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'\\';
        return drive || unc;
    }

    std::optional<std::uint64_t> file_size(const std::wstring& path) override {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
        // Folders and reparse points (links) have no size. Otherwise the two halves are joined.
        if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return std::nullopt;
        return (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }

    std::optional<std::uint64_t> free_bytes(const std::wstring& folder) override {
        // The folder needs its trailing separator for a UNC share's root.
        std::wstring query = folder;
        // "\\srv\share" becomes "\\srv\share\", and a folder ending in '/' also gets a backslash.
        // `available` is the space the calling user may use, which accounts for quotas.
        if (!query.empty() && query.back() != L'\\') query.push_back(L'\\');
        ULARGE_INTEGER available{};
        if (!GetDiskFreeSpaceExW(query.c_str(), &available, nullptr, nullptr)) return std::nullopt;
        return available.QuadPart;
    }

    int compare_names(std::wstring_view a, std::wstring_view b) const override {
        // The comparison the file systems themselves use for names.
        const int order = CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                               static_cast<int>(b.size()), TRUE);
        // CompareStringOrdinal returns 0 on failure, or CSTR_LESS_THAN, CSTR_EQUAL or
        // CSTR_GREATER_THAN (1, 2, 3). Subtracting CSTR_EQUAL maps these to -1, 0 and 1. TRUE
        // makes the comparison ignore case.
        if (order == 0) return file_system::compare_names(a, b);  // the call failed
        return order - CSTR_EQUAL;
    }
};

}  // namespace

// A function-local static: one instance, built on the first call.
file_system& native_file_system() {
    static win32_file_system fs;
    return fs;
}

}  // namespace twsdk::ui
