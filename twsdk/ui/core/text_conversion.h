// UTF-8 <-> UTF-16 for the toolkit and the installer. A std::wstring here
// always holds UTF-16 code units, also where wchar_t is wider, so results are
// the same on every platform. Malformed input never fails: each maximal bad
// subsequence becomes U+FFFD. NULs inside the text are converted like any other
// character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace twsdk::ui {

std::wstring to_utf16(std::string_view utf8);
std::string to_utf8(std::wstring_view utf16);

// The code point at utf16[i], a surrogate pair joined; moves i past it. An
// unpaired surrogate (or, where wchar_t is wider, any other unit) comes back
// as it stands. i must be inside the text.
char32_t next_utf16_code_point(std::wstring_view utf16, std::size_t& i);

// True when the bytes are UTF-8 that to_utf16 converts without replacing
// anything (no overlongs, surrogates or code points above U+10FFFF).
bool is_well_formed_utf8(std::string_view utf8);

}  // namespace twsdk::ui
