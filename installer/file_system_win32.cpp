// Win32 file system of the installer.
#include <windows.h>

#include "installer/file_system.h"
#include "twsdk/ui/core/file_time.h"

namespace installer {

namespace {

FILETIME to_filetime(std::int64_t seconds) {
    // The 64-bit FILETIME value is split into the two DWORD halves that the structure holds.
    const std::uint64_t t = twsdk::ui::unix_seconds_to_filetime(seconds);
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(t & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(t >> 32);
    return ft;
}

class Win32OutputFile final : public OutputFile {
public:
    explicit Win32OutputFile(HANDLE handle) : handle_(handle) {}
    ~Win32OutputFile() override {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }

    bool Write(const std::uint8_t* bytes, std::size_t count) override {
        while (count > 0) {
            // Each WriteFile call is capped at 1 << 30 bytes so the count fits a DWORD; a write of
            // zero bytes fails rather than looping.
            const DWORD chunk = count > (1u << 30) ? (1u << 30) : static_cast<DWORD>(count);
            DWORD written = 0;
            if (!WriteFile(handle_, bytes, chunk, &written, nullptr) || written == 0) return false;
            bytes += written;
            count -= written;
        }
        return true;
    }

    void SetTimes(std::int64_t created, std::int64_t modified) override {
        const FILETIME c = to_filetime(created), m = to_filetime(modified);
        // Passing nullptr leaves the access time unchanged; the result is ignored.
        SetFileTime(handle_, &c, nullptr, &m);
    }

    bool Close() override {
        const HANDLE handle = handle_;
        // The handle is invalidated before closing, so the destructor never closes it twice.
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

class Win32FileSystem final : public FileSystem {
public:
    MakeDirectoryResult MakeDirectory(const std::wstring& path) override {
        if (CreateDirectoryW(path.c_str(), nullptr)) return MakeDirectoryResult::Created;
        switch (GetLastError()) {
            // A file at the name also reports AlreadyExists; callers then Probe the path and
            // refuse anything that is not a folder.
            case ERROR_ALREADY_EXISTS:
            case ERROR_FILE_EXISTS:
                return MakeDirectoryResult::AlreadyExists;
            case ERROR_PATH_NOT_FOUND:
                return MakeDirectoryResult::ParentMissing;
            default:
                return MakeDirectoryResult::Failed;
        }
    }

    PathKind Probe(const std::wstring& path) override {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
        // Anything that is not a folder, including a link to a file, is Other; a folder carrying a
        // reparse point is LinkedDirectory.
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return PathKind::Other;
        return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? PathKind::LinkedDirectory : PathKind::Directory;
    }

    std::unique_ptr<OutputFile> CreateNew(const std::wstring& path, bool& already_exists) override {
        // CREATE_NEW fails on any existing name, links included.
        HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            already_exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
            return nullptr;
        }
        already_exists = false;
        return std::make_unique<Win32OutputFile>(handle);
    }

    bool Replace(const std::wstring& from, const std::wstring& to) override {
        // Without MOVEFILE_COPY_ALLOWED both names must be on one volume, which temporaries made
        // beside their target satisfy.
        return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    }

    void Remove(const std::wstring& path) override { DeleteFileW(path.c_str()); }

    bool IsAbsolute(const std::wstring& path) const override {
        // "X:\..." or a UNC path "\\server\...": never drive- or root-relative.
        const bool drive = path.size() >= 3 &&
                           ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
                           path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
        // "c:/x" and "\\srv\share" are absolute; "C:x", "\x" and "\\\x" are not.
        const bool unc = path.size() > 2 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'\\';
        return drive || unc;
    }
};

}  // namespace

FileSystem& NativeFileSystem() {
    // A single shared instance, created on the first call.
    static Win32FileSystem fs;
    return fs;
}

}  // namespace installer
