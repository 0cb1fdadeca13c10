/*
 * Path helpers for the installer, and the rule deciding which package entry paths are accepted.
 * ParentPath and LeafName drop one trailing backslash before cutting, so a folder written with or
 * without it gives the same result. IsSafeEntryPath first checks the whole string. It then splits
 * the string on either separator and passes each component to is_safe_component, which in turn
 * consults is_reserved_device_name. EntryPathKey gives the form in which two entry paths are
 * compared for duplicates.
 */
#include "installer/package_paths.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "twsdk/ui/core/paths.h"
#include "twsdk/ui/core/text_conversion.h"

namespace installer {

namespace {

std::wstring without_trailing_backslash(const std::wstring& path) {
    if (!path.empty() && path.back() == L'\\') return path.substr(0, path.size() - 1);
    return path;
}

// Only ASCII a to z are folded; every other byte, including those of multibyte UTF-8, must match
// exactly.
bool equals_ascii_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

bool is_reserved_device_name(std::string_view component) {
    // The device name is what precedes the first dot, trailing blanks ignored:
    // "con", "CON.txt" and "Con .log" all open the console.
    std::string_view stem = component.substr(0, component.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    static constexpr std::array<std::string_view, 7> plain = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (auto name : plain)
        if (equals_ascii_nocase(stem, name)) return true;
    for (std::string_view prefix : {std::string_view("COM"), std::string_view("LPT")}) {
        if (stem.size() < 4 || !equals_ascii_nocase(stem.substr(0, 3), prefix)) continue;
        const std::string_view digit = stem.substr(3);
        // A stem of COM or LPT plus exactly one ASCII digit is reserved, so "lpt1.txt" and "COM0"
        // are refused while "com10" is not.
        if (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') return true;
        // Superscript one, two and three count as digits here.
        if (digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3") return true;
    }
    return false;
}

bool is_safe_component(std::string_view component) {
    // An empty component comes from a leading, trailing or doubled separator: "a//b" splits into
    // "a", "" and "b".
    if (component.empty()) return false;
    const char last = component.back();
    if (last == '.' || last == ' ') return false;
    return !is_reserved_device_name(component);
}

}  // namespace

std::wstring JoinPath(const std::wstring& base, const std::wstring& tail) {
    return twsdk::ui::join_path(base, tail);
}

std::wstring ParentPath(const std::wstring& path) {
    const std::wstring p = without_trailing_backslash(path);
    const std::size_t cut = p.rfind(L'\\');
    if (cut == std::wstring::npos || cut == 0) return std::wstring();
    return p.substr(0, cut);
}

std::wstring LeafName(const std::wstring& path) {
    const std::wstring p = without_trailing_backslash(path);
    const std::size_t cut = p.rfind(L'\\');
    return cut == std::wstring::npos ? p : p.substr(cut + 1);
}

bool IsSafeEntryPath(std::string_view utf8) {
    if (utf8.empty()) return false;
    // Malformed UTF-8 does not survive a round trip (bad bytes become U+FFFD).
    if (twsdk::ui::to_utf8(twsdk::ui::to_utf16(utf8)) != utf8) return false;
    for (char c : utf8) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
        if (std::string_view("<>:\"|?*").find(c) != std::string_view::npos) return false;
    }
    std::size_t start = 0;
    while (true) {
        // Either separator ends a component: "a/b\c" yields "a", "b" and "c", and the last
        // component is whatever follows the final separator.
        const std::size_t end = utf8.find_first_of("\\/", start);
        const std::string_view component =
            utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!is_safe_component(component)) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

// Each "/" becomes "\" and ASCII letters are upper-cased, so "data/Cfg.ini" and "DATA\cfg.INI"
// share one key; other letters keep their case.
std::wstring EntryPathKey(const std::wstring& path) {
    std::wstring key = path;
    for (wchar_t& c : key) {
        if (c == L'/') c = L'\\';
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return key;
}

}  // namespace installer
