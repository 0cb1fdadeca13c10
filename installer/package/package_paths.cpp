/*
 * Forwards JoinPath and ParentPath to the twsdk::ui path helpers, and creates folders through the
 * native file system. LeafName is the only one computed here: it drops one trailing backslash and
 * keeps what follows the last backslash.
 */
#include "installer/package/package_paths.h"

#include "twsdk/ui/core/file_system.h"
#include "twsdk/ui/core/paths.h"

namespace installer {

std::wstring JoinPath(const std::wstring& base, const std::wstring& tail) {
    return twsdk::ui::join_path(base, tail);
}

std::wstring ParentPath(const std::wstring& path) { return twsdk::ui::parent_path(path); }

std::wstring LeafName(const std::wstring& path) {
    const std::wstring p = !path.empty() && path.back() == L'\\' ? path.substr(0, path.size() - 1) : path;
    const std::size_t cut = p.rfind(L'\\');
    return cut == std::wstring::npos ? p : p.substr(cut + 1);
}

bool CreateDirectories(const std::wstring& path) {
    return twsdk::ui::create_directories(twsdk::ui::native_file_system(), path);
}

}  // namespace installer
