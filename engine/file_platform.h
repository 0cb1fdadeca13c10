// Internal to lv_document: the few file operations of the preset functions.
// Paths are UTF-8; on Windows they are converted to UTF-16 and the wide
// functions are used, so names outside the ANSI code page work.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace lvfile {

// fopen with a UTF-8 path (mode is narrow, e.g. "wb"); null on failure,
// also when the path is not valid UTF-8 (Windows).
std::FILE* Open(const std::string& path, const char* mode);
// Replaces `to` with `from` in one step where the system allows it.
bool Replace(const std::string& from, const std::string& to);
bool Remove(const std::string& path);
// True for an existing regular file.
bool IsFile(const std::string& path);
// Creates one folder level (an existing folder counts as success).
bool MakeFolder(const std::string& path);
uint32_t ProcessId();

}  // namespace lvfile
