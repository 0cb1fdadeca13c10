// String and path helpers for building folders from UTF-8 text. Paths are
// UTF-16 with Windows separators.
#pragma once

#include <string>

namespace twsdk::ui {

// UTF-16 of the text with every "/" turned into a backslash.
std::wstring utf8_to_wide(const std::string& text);
std::string wide_to_utf8(const std::wstring& text);

// base and tail with exactly one backslash at the seam; an empty tail leaves
// base unchanged. Only the backslash counts as a separator.
std::wstring join_path(const std::wstring& base, const std::wstring& tail);

// One trailing backslash dropped, then cut before the last backslash; empty
// when none is left or the only one comes first. a\b\c -> a\b, C:\ -> "".
std::wstring parent_path(const std::wstring& path);

}  // namespace twsdk::ui
