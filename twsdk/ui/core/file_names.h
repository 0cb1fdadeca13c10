// Which names may become files, and when two names are the same file. Every
// place that turns outside text into a file name uses these: preset names,
// names typed by the user, the install package's entries and the packer that
// makes them, so a name one of them accepts is never refused by another.
#pragma once

#include <string>
#include <string_view>

namespace twsdk::ui {

// One file or folder name (no separators) that means the same on every
// Windows file system and on Linux: well-formed UTF-8, not empty; no control
// characters and none of < > : " / \ | ? *; not ending in a dot or a space
// (so neither "." nor ".."); not a reserved device name.
bool is_safe_file_name(std::string_view utf8);

// A path of safe names separated by "\" or "/", naming something strictly
// below the folder it is joined to: no empty component, so no leading,
// trailing or doubled separator, no drive, no stream, no "..".
bool is_safe_relative_path(std::string_view utf8);

// CON, PRN, AUX, NUL, CONIN$, CONOUT$, CLOCK$, COM0-9 and LPT0-9 (also with
// the superscript digits one to three), in any case, also before an extension
// and with blanks before it: "con", "Con .txt" and "LPT\u00B9.log" all open a
// device on Windows.
bool is_device_name(std::string_view utf8);

// The simple case folding of Unicode: one code point to one code point.
char32_t simple_case_fold(char32_t c);

// Orders two UTF-16 names as a case-insensitive file system tells them apart:
// code point by code point after simple case folding. Negative, 0 (the same
// file) or positive.
int compare_names_folding_case(std::wstring_view a, std::wstring_view b);

}  // namespace twsdk::ui
