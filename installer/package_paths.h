// Wide-path helpers of the installer and the check that a package entry's
// path stays inside the destination.
#pragma once

#include <string>
#include <string_view>

namespace installer {

// base + tail with one backslash at the seam (one leading backslash of tail
// dropped); an empty tail leaves base unchanged.
std::wstring JoinPath(const std::wstring& base, const std::wstring& tail);
// One trailing backslash dropped, then cut before the last backslash; empty
// when none is left or the only one comes first. a\b\c -> a\b, C:\ -> "".
std::wstring ParentPath(const std::wstring& path);
// One trailing backslash dropped, then what follows the last backslash.
std::wstring LeafName(const std::wstring& path);

// True when a package path (UTF-8, "\" or "/" separators) names something
// strictly below the destination on any Windows file system: well-formed
// UTF-8; no control characters and none of <>:"|?* (so no drive, stream or
// device prefix); no empty component (so no leading, trailing or doubled
// separator); no component ending in a dot or a space (so no "." or "..");
// no reserved device name such as CON or com1.txt.
bool IsSafeEntryPath(std::string_view utf8);

// The path's identity on a case-insensitive file system, for spotting two
// entries that would land on the same file.
std::wstring EntryPathKey(const std::wstring& path);

}  // namespace installer
