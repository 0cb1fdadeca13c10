// The program's one file-system layer: the few operations that the package
// extractor and the preset files need, behind one interface, so the code that
// uses them stays portable and tests can put faults in between. The Win32
// implementation (platform/file_system_win32.cpp) is the one the programs
// use; the POSIX one (platform/file_system_posix.cpp) serves the native
// build's tests and fuzzers and the build-time tools.
//
// Paths are UTF-16 with backslash separators; the POSIX layer turns the
// backslashes into slashes. Shell folders, whole-file mappings and file facts
// stay in platform/files.h: they exist on Windows only and nothing portable
// needs them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace twsdk::ui {

class output_file {
public:
    virtual ~output_file() = default;
    // False unless every byte was written.
    virtual bool write(const std::uint8_t* bytes, std::size_t count) = 0;
    // Creation and last-write times in Unix seconds; best effort (a system
    // without creation times keeps only the last-write time).
    virtual void set_times(std::int64_t created, std::int64_t modified) = 0;
    // False when closing failed: the data may not have reached the disk.
    virtual bool close() = 0;
};

enum class make_directory_result { created, already_exists, parent_missing, failed };

// What a path names. A symbolic link or a junction is never a plain file or
// folder: linked_directory when it leads to a folder, other otherwise. Other
// reparse points (cloud placeholders of a synced folder, deduplicated files)
// are the files and folders they stand for.
enum class path_kind { missing, file, directory, linked_directory, other };

class file_system {
public:
    virtual ~file_system() = default;
    virtual make_directory_result make_directory(const std::wstring& path) = 0;
    virtual path_kind probe(const std::wstring& path) = 0;
    // Creates a new file for writing, never opening an existing one or
    // following a link; already_exists tells a name clash from other errors.
    virtual std::unique_ptr<output_file> create_new(const std::wstring& path, bool& already_exists) = 0;
    // Renames from over to, replacing a file at to.
    virtual bool replace(const std::wstring& from, const std::wstring& to) = 0;
    virtual void remove(const std::wstring& path) = 0;
    virtual bool is_absolute(const std::wstring& path) const = 0;
    // Bytes the caller may still write on the volume of an existing folder;
    // nothing when the system cannot tell.
    virtual std::optional<std::uint64_t> free_bytes(const std::wstring& folder) = 0;
    // The size of a plain file (never of what a link leads to); nothing when
    // the path is no plain file or the system cannot tell.
    virtual std::optional<std::uint64_t> file_size(const std::wstring& path) = 0;
    // Orders two names as this file system tells them apart: 0 for two names
    // of one file. The default folds case for all of Unicode, as the
    // case-insensitive file systems of Windows do.
    virtual int compare_names(std::wstring_view a, std::wstring_view b) const;
};

// The file system of the platform the program was built for.
file_system& native_file_system();

// True when the folder exists afterwards (also as a link to a folder),
// created now or before. Fails, never loops, when a component of the path
// is a file.
bool create_directories(file_system& fs, const std::wstring& path);

// A new, empty file in the folder of target (which ends in its leaf name),
// under a name of the form "~lv<n>.tmp" that no other file has, and that no
// preset or texture scan lists; the name chosen is stored in temporary.
// Null when no such file can be made.
std::unique_ptr<output_file> create_temporary_beside(file_system& fs, const std::wstring& target,
                                                     std::wstring& temporary);

// What a Windows directory entry is, from its attributes and, for a reparse
// point, its reparse tag. Only symbolic links and junctions (mount points)
// are links, and a reparse point whose tag could not be read (tag 0).
path_kind windows_path_kind(std::uint32_t attributes, std::uint32_t reparse_tag);

}  // namespace twsdk::ui
