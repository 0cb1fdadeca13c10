// The few file operations the package extractor needs, behind one interface:
// the Win32 layer on Windows, a POSIX layer for native builds (tests, fuzzing).
// Paths are UTF-16 with backslash separators; the POSIX layer maps them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace installer {

class OutputFile {
public:
    virtual ~OutputFile() = default;
    // False unless every byte was written.
    virtual bool Write(const std::uint8_t* bytes, std::size_t count) = 0;
    // Creation and last-write times in Unix seconds; best effort (a system
    // without creation times keeps only the last-write time).
    virtual void SetTimes(std::int64_t created, std::int64_t modified) = 0;
    // False when closing failed: the data may not have reached the disk.
    virtual bool Close() = 0;
};

enum class MakeDirectoryResult { Created, AlreadyExists, ParentMissing, Failed };
enum class PathKind { Missing, Directory, LinkedDirectory, Other };

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual MakeDirectoryResult MakeDirectory(const std::wstring& path) = 0;
    // What is at the path; a link or junction to a folder is LinkedDirectory.
    virtual PathKind Probe(const std::wstring& path) = 0;
    // Creates a new file for writing, never opening an existing one or
    // following a link; already_exists tells a name clash from other errors.
    virtual std::unique_ptr<OutputFile> CreateNew(const std::wstring& path, bool& already_exists) = 0;
    // Renames from over to, replacing a file at to.
    virtual bool Replace(const std::wstring& from, const std::wstring& to) = 0;
    virtual void Remove(const std::wstring& path) = 0;
    virtual bool IsAbsolute(const std::wstring& path) const = 0;
};

// The file system of the platform the program was built for.
FileSystem& NativeFileSystem();

// True when the folder exists afterwards, created now or before. Fails (and
// never loops) when a component of the path is a file.
bool CreateDirectories(const std::wstring& path);
bool CreateDirectories(FileSystem& fs, const std::wstring& path);

}  // namespace installer
