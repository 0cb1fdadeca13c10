/*
 * Gives the toolkit shell folders, whole-file memory mappings and file facts through Win32 calls.
 * The mapped_file constructor opens the file with the access that `mode` selects, settles the
 * size, then creates a mapping and a view of it. Any failure after opening goes through release(),
 * which is also the destructor's only teardown path. file_info fills all its fields from one
 * attribute query and turns the system's file times into Unix seconds.
 */
#include "twsdk/ui/platform/files.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>

#include "twsdk/ui/core/file_time.h"

namespace twsdk::ui {

namespace {

// The buffer has one zeroed slot beyond MAX_PATH, so the string always ends. Any result other than
// S_OK, S_FALSE included, gives an empty string. Forward slashes become backslashes.
std::wstring shell_folder(int csidl) {
    wchar_t buffer[MAX_PATH + 1] = {};
    if (SHGetFolderPathW(nullptr, csidl, nullptr, 0, buffer) != S_OK) return std::wstring();
    std::wstring path(buffer);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// Joins the two halves into one count of 100-ns intervals, the form filetime_to_unix_seconds
// takes.
std::uint64_t filetime_value(const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

}  // namespace

std::wstring common_app_data_folder() { return shell_folder(CSIDL_COMMON_APPDATA); }

std::wstring documents_folder() { return shell_folder(CSIDL_PERSONAL); }

// Both handles start as INVALID_HANDLE_VALUE so release() can tell what was really opened.
mapped_file::mapped_file(const std::wstring& path, int mode_, std::uint64_t size_)
    : mode(mode_), file(INVALID_HANDLE_VALUE), mapping(INVALID_HANDLE_VALUE) {
    // These defaults serve every mode other than 0 and 1: read-write, create when missing, full
    // view access.
    DWORD access = GENERIC_READ | GENERIC_WRITE, disposition = OPEN_ALWAYS;
    DWORD protection = PAGE_READWRITE, view_access = FILE_MAP_ALL_ACCESS;
    if (mode == 0) {
        access = GENERIC_READ;
        disposition = OPEN_EXISTING;
        protection = PAGE_READONLY;
        view_access = FILE_MAP_READ;
    } else if (mode == 1) {
        view_access = FILE_MAP_WRITE;
    }

    // FILE_SHARE_READ lets others read the file while it is open, but not write or delete it.
    file = CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    opened = true;

    // Size 0 means the file's current size. If that query fails, `wanted` stays 0 and the code
    // falls through to release(), as it does for an empty file.
    std::uint64_t wanted = size_;
    if (wanted == 0) {
        LARGE_INTEGER actual{};
        if (GetFileSizeEx(file, &actual)) wanted = static_cast<std::uint64_t>(actual.QuadPart);
    }
    // A view must fit the address space.
    if (wanted != 0 && wanted <= static_cast<std::uint64_t>(SIZE_MAX)) {
        // The mapping's maximum size goes in as high and low halves, for example 5 GiB is high 1,
        // low 0x40000000. For a writable file shorter than `wanted`, this grows the file.
        HANDLE m = CreateFileMappingW(file, nullptr, protection, static_cast<DWORD>(wanted >> 32),
                                      static_cast<DWORD>(wanted & 0xFFFFFFFFu), nullptr);
        if (m) {
            mapping = m;
            // The view covers `wanted` bytes from offset 0.
            void* view = MapViewOfFile(m, view_access, 0, 0, static_cast<SIZE_T>(wanted));
            if (view) {
                data = static_cast<std::uint8_t*>(view);
                size = wanted;
                return;
            }
        }
    }
    // Every failure after the open ends here: the handles are closed and data and size are
    // cleared, but `opened` stays true.
    release();
}

mapped_file::~mapped_file() { release(); }

// Unmaps the view before closing the mapping and the file. The fields are reset, so a second call
// finds nothing to close. `mode` and `opened` are kept.
void mapped_file::release() {
    if (data) UnmapViewOfFile(data);
    if (mapping != INVALID_HANDLE_VALUE) CloseHandle(mapping);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    mapping = INVALID_HANDLE_VALUE;
    data = nullptr;
    size = 0;
}

// When the query fails, the defaults stand: exists false, kind 2, size and times 0.
file_info::file_info(const std::wstring& path_) : path(path_) {
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes)) return;
    exists = true;
    size = (static_cast<std::uint64_t>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
    created = filetime_to_unix_seconds(filetime_value(attributes.ftCreationTime));
    modified = filetime_to_unix_seconds(filetime_value(attributes.ftLastWriteTime));
    // Only the directory bit decides the kind. Anything else, reparse points included, counts as a
    // file (0).
    kind = (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

}  // namespace twsdk::ui
