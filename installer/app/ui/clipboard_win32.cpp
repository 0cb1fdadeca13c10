#include "installer/app/ui/clipboard_win32.h"

#include <cstring>
#include <string>

#include "twsdk/ui/core/text_conversion.h"

namespace installer {

bool CopyTextToClipboard(HWND owner, std::string_view utf8, const ClipboardCalls& calls) {
    const std::wstring text = twsdk::ui::to_utf16(utf8);
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = calls.alloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
    if (!block) return false;
    void* locked = GlobalLock(block);
    if (!locked) {
        calls.free(block);
        return false;
    }
    std::memcpy(locked, text.c_str(), bytes);
    GlobalUnlock(block);

    if (!calls.open(owner)) {
        calls.free(block);
        return false;
    }
    // Once the clipboard has taken the block it is the system's; until then
    // it is ours to free.
    const bool taken = calls.empty() && calls.set(CF_UNICODETEXT, block) != nullptr;
    if (!taken) calls.free(block);
    calls.close();
    return taken;
}

}  // namespace installer
