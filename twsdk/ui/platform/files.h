// Shell folders, whole-file mappings and file facts (Windows). Nothing here
// throws for a failing system call: results are empty strings or fields of
// the returned records.
#pragma once

#include <cstdint>
#include <string>

namespace twsdk::ui {

// The all-users application-data folder and the user's Documents folder,
// with backslash separators and no trailing one; empty when the shell has
// no answer.
std::wstring common_app_data_folder();
std::wstring documents_folder();

// A file mapped whole into memory.
//   mode 0: read only, the file must exist;
//   mode 1: read and write, created when missing, view with write access;
//   other : read and write, created when missing, view with all access.
// size 0 maps the whole file; a larger size grows a writable file to it.
class mapped_file {
public:
    mapped_file(const std::wstring& path, int mode, std::uint64_t size = 0);
    ~mapped_file();
    mapped_file(const mapped_file&) = delete;
    mapped_file& operator=(const mapped_file&) = delete;

    // Unmaps and closes; harmless when repeated.
    void release();

    std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    std::int32_t mode = 0;
    bool opened = false;  // the file could be opened, even if mapping failed
    void* file;           // handles; all bits set when none
    void* mapping;
};

// What is known of one file or folder. kind: 0 file, 1 folder, 2 missing.
// Times are Unix seconds; size is the full 64-bit size.
struct file_info {
    explicit file_info(const std::wstring& path);

    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t created = 0;
    std::int64_t modified = 0;
    std::int32_t kind = 2;
    std::wstring path;
};

}  // namespace twsdk::ui
