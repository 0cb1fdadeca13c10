// UTF-8 <-> UTF-16 for the toolkit and the installer. A std::wstring here
// always holds UTF-16 code units, also where wchar_t is wider, so results are
// the same on every platform. Malformed input never fails: each maximal bad
// subsequence becomes U+FFFD. NULs inside the text are converted like any other
// character.
#pragma once

#include <string>
#include <string_view>

namespace twsdk::ui {

std::wstring to_utf16(std::string_view utf8);
std::string to_utf8(std::wstring_view utf16);

}  // namespace twsdk::ui
