// Wide-path helpers of the installer. Which entry paths are safe is decided
// by the toolkit's twsdk::ui::is_safe_relative_path, the same rule the
// packer and the preset names follow.
#pragma once

#include <string>

namespace installer {

// base + tail with one backslash at the seam (one leading backslash of tail
// dropped); an empty tail leaves base unchanged.
std::wstring JoinPath(const std::wstring& base, const std::wstring& tail);
// One trailing backslash dropped, then cut before the last backslash; empty
// when none is left or the only one comes first. a\b\c -> a\b, C:\ -> "".
std::wstring ParentPath(const std::wstring& path);
// One trailing backslash dropped, then what follows the last backslash.
std::wstring LeafName(const std::wstring& path);

// True when the folder exists afterwards, created now or before (through the
// native file system).
bool CreateDirectories(const std::wstring& path);

}  // namespace installer
