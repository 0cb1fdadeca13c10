#include "twsdk/ui/core/text_conversion.h"

#include <cstdint>

namespace twsdk::ui {

namespace {

constexpr char32_t replacement = 0xFFFD;

void append_utf16(std::wstring& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<wchar_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
    }
}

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

}  // namespace

std::wstring to_utf16(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<std::uint8_t>(utf8[i++]);
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            continue;
        }
        // Well-formed sequences only: no overlongs, no surrogates, nothing
        // above U+10FFFF. The bounds of the first continuation byte depend on
        // the lead byte.
        int need = 0;
        char32_t cp = 0;
        std::uint8_t lo = 0x80, hi = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            need = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 2;
            cp = lead & 0x0F;
            if (lead == 0xE0) lo = 0xA0;
            if (lead == 0xED) hi = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 3;
            cp = lead & 0x07;
            if (lead == 0xF0) lo = 0x90;
            if (lead == 0xF4) hi = 0x8F;
        } else {
            append_utf16(out, replacement);
            continue;
        }
        bool complete = true;
        for (int k = 0; k < need; ++k) {
            if (i >= n) {
                complete = false;
                break;
            }
            const auto next = static_cast<std::uint8_t>(utf8[i]);
            if (next < lo || next > hi) {
                complete = false;  // the offending byte starts the next round
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
            ++i;
            lo = 0x80;
            hi = 0xBF;
        }
        append_utf16(out, complete ? cp : replacement);
    }
    return out;
}

std::string to_utf8(std::wstring_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    const std::size_t n = utf16.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t unit = static_cast<char32_t>(utf16[i]);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < n) {
            const auto low = static_cast<char32_t>(utf16[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // An unpaired surrogate, or a unit beyond Unicode where wchar_t is
        // 32 bits wide.
        if ((unit >= 0xD800 && unit <= 0xDFFF) || unit > 0x10FFFF) unit = replacement;
        append_utf8(out, unit);
    }
    return out;
}

}  // namespace twsdk::ui
