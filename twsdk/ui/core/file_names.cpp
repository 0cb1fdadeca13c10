/*
 * Checks names and relative paths against the rules Windows applies to file names, and compares
 * names without regard to case. is_safe_relative_path splits on either slash and passes each part
 * to is_safe_file_name, which rejects empty or malformed UTF-8 names, control and reserved
 * characters, a trailing dot or space, and device names found by is_device_name.
 * compare_names_folding_case decodes UTF-16 and folds each code point with simple_case_fold, which
 * looks it up in a generated table of runs.
 */
#include "twsdk/ui/core/file_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "twsdk/ui/core/text_conversion.h"

namespace twsdk::ui {

namespace {

// A run folds count code points starting at first and spaced stride apart by adding delta. For
// example, {first 0x100, count 3, stride 2, delta 1} maps 0x100, 0x102 and 0x104 to one above each
// and leaves 0x101 alone.
struct fold_run {
    std::uint32_t first;
    std::uint16_t count;
    std::uint8_t stride;
    std::int32_t delta;
};

// Must be sorted ascending by first, because simple_case_fold searches it with upper_bound.
constexpr fold_run fold_runs[] = {
#include "twsdk/ui/core/case_fold_table.inc"
};

// Only a to z are folded, so non-ASCII bytes have to match exactly.
bool equals_ascii_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

}  // namespace

// "con .txt" gives the stem "con" and is a device, and so is "COM1.log". "COM10" is not, because
// its digit part has two characters, and a bare "LPT" fails the length test.
bool is_device_name(std::string_view name) {
    // What precedes the first dot, trailing blanks ignored, decides.
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    static constexpr std::array<std::string_view, 7> plain = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (std::string_view device : plain)
        if (equals_ascii_nocase(stem, device)) return true;
    if (stem.size() < 4) return false;
    const std::string_view prefix = stem.substr(0, 3), digit = stem.substr(3);
    if (!equals_ascii_nocase(prefix, "COM") && !equals_ascii_nocase(prefix, "LPT")) return false;
    if (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') return true;
    // Windows counts superscript one, two and three as digits here.
    return digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

bool is_safe_file_name(std::string_view name) {
    // Bytes at or above 0x80 pass the byte checks that follow, so multi-byte characters are
    // allowed once the UTF-8 is well formed.
    if (name.empty() || !is_well_formed_utf8(name)) return false;
    for (const char c : name) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
        if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) return false;
    }
    if (name.back() == '.' || name.back() == ' ') return false;
    return !is_device_name(name);
}

// An empty part fails, so "a//b", a leading or trailing slash, and an empty path are all rejected,
// and "." or ".." fail the trailing-dot rule.
bool is_safe_relative_path(std::string_view path) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find_first_of("\\/", start);
        const std::size_t length = end == std::string_view::npos ? std::string_view::npos : end - start;
        if (!is_safe_file_name(path.substr(start, length))) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

char32_t simple_case_fold(char32_t c) {
    // The last run starting at or before c.
    auto run = std::upper_bound(std::begin(fold_runs), std::end(fold_runs), c,
                                [](char32_t value, const fold_run& r) { return value < r.first; });
    if (run == std::begin(fold_runs)) return c;
    --run;
    const std::uint32_t offset = c - run->first;
    if (offset % run->stride != 0 || offset / run->stride >= run->count) return c;
    // Widened to a signed 64-bit value so that a negative delta subtracts correctly.
    return static_cast<char32_t>(static_cast<std::int64_t>(c) + run->delta);
}

int compare_names_folding_case(std::wstring_view a, std::wstring_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Each call moves its index past the decoded code point, so a pair of UTF-16 units counts
        // as one and the two indices can advance by different amounts.
        const char32_t x = simple_case_fold(next_utf16_code_point(a, i));
        const char32_t y = simple_case_fold(next_utf16_code_point(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    // With all compared code points equal, the longer name sorts after: "ab" against "AB c"
    // returns -1.
    if (i < a.size()) return 1;
    return j < b.size() ? -1 : 0;
}

}  // namespace twsdk::ui
