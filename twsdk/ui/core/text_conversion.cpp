/*
 * Converts between UTF-8 and UTF-16 one code point at a time. decode_utf8 checks and decodes one
 * UTF-8 sequence, next_utf16_code_point joins surrogate pairs, and the append helpers encode a
 * single code point. Both directions put U+FFFD wherever the input cannot be decoded.
 */
#include "twsdk/ui/core/text_conversion.h"

#include <cstdint>

namespace twsdk::ui {

namespace {

constexpr char32_t replacement = 0xFFFD;

// Code points above the BMP become two surrogates. For example, U+1F600 minus 0x10000 is 0xF600,
// which gives 0xD800 + 0x3D and 0xDC00 + 0x200, that is D83D DE00.
void append_utf16(std::wstring& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<wchar_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Example: U+00E9 takes two bytes, 0xC0 | 0x03 = C3 and 0x80 | 0x29 = A9.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes the sequence at utf8[i] and moves i past it. Well-formed sequences
// only: no overlongs, no surrogates, nothing above U+10FFFF. A malformed one
// gives false and leaves i after its maximal bad part: the offending byte
// starts the next round.
bool decode_utf8(std::string_view utf8, std::size_t& i, char32_t& cp) {
    const std::size_t n = utf8.size();
    const auto lead = static_cast<std::uint8_t>(utf8[i++]);
    if (lead < 0x80) {
        cp = lead;
        return true;
    }
    // The bounds of the first continuation byte depend on the lead byte.
    int need = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;
    // Continuation bytes, C0, C1 (which only start overlong forms) and bytes above F4 all fall to
    // the else branch as invalid leads.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
        // E0 A0 is the lowest three-byte start that is not overlong, and ED 9F is the highest
        // below the surrogates.
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
        // Likewise, F0 90 is the lowest four-byte start that is not overlong, and F4 8F is the
        // highest at or below U+10FFFF.
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return false;
    }
    for (int k = 0; k < need; ++k) {
        if (i >= n) return false;
        const auto next = static_cast<std::uint8_t>(utf8[i]);
        // The offending byte is not consumed: E2 28 gives U+FFFD for E2, and then 28 decodes as
        // its own character.
        if (next < lo || next > hi) return false;
        cp = (cp << 6) | (next & 0x3F);
        ++i;
        lo = 0x80;
        hi = 0xBF;
    }
    return true;
}

}  // namespace

std::wstring to_utf16(std::string_view utf8) {
    std::wstring out;
    // A sequence of one to three bytes yields one unit and four bytes yield two, while each bad
    // round consumes at least one byte for one unit. The output therefore never has more units
    // than the input has bytes.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        append_utf16(out, decode_utf8(utf8, i, cp) ? cp : replacement);
    }
    return out;
}

bool is_well_formed_utf8(std::string_view utf8) {
    std::size_t i = 0;
    char32_t cp = 0;
    while (i < utf8.size())
        if (!decode_utf8(utf8, i, cp)) return false;
    return true;
}

char32_t next_utf16_code_point(std::wstring_view utf16, std::size_t& i) {
    const auto unit = static_cast<char32_t>(utf16[i++]);
    if (unit >= 0xD800 && unit <= 0xDBFF && i < utf16.size()) {
        const auto low = static_cast<char32_t>(utf16[i]);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            ++i;
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    return unit;
}

std::string to_utf8(std::wstring_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    std::size_t i = 0;
    while (i < utf16.size()) {
        char32_t cp = next_utf16_code_point(utf16, i);
        // An unpaired surrogate, or a unit beyond Unicode where wchar_t is
        // 32 bits wide.
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = replacement;
        append_utf8(out, cp);
    }
    return out;
}

}  // namespace twsdk::ui
