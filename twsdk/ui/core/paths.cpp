/*
 * Converts path text between UTF-8 and UTF-16 and joins or trims paths. utf8_to_wide turns slashes
 * into backslashes, the only separator that join_path and parent_path know.
 */
#include "twsdk/ui/core/paths.h"

#include <algorithm>

#include "twsdk/ui/core/text_conversion.h"

namespace twsdk::ui {

std::wstring utf8_to_wide(const std::string& text) {
    std::wstring wide = to_utf16(text);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

std::string wide_to_utf8(const std::wstring& text) { return to_utf8(text); }

std::wstring join_path(const std::wstring& base, const std::wstring& tail) {
    std::wstring result = base;
    if (tail.empty()) return result;
    if (!result.empty() && result.back() != L'\\') result.push_back(L'\\');
    result.append(tail, tail.front() == L'\\' ? 1 : 0, std::wstring::npos);
    return result;
}

std::wstring parent_path(const std::wstring& path) {
    const std::size_t end = !path.empty() && path.back() == L'\\' ? path.size() - 1 : path.size();
    const std::size_t cut = path.rfind(L'\\', end == 0 ? 0 : end - 1);
    if (cut == std::wstring::npos || cut == 0 || end == 0) return std::wstring();
    return path.substr(0, cut);
}

}  // namespace twsdk::ui
