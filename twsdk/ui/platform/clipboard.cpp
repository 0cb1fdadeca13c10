/*
 * Moves text to and from the system clipboard as CF_UNICODETEXT. Writing fills a movable global
 * block and hands it over. Reading locks the clipboard's block and reads it only within the size
 * the system reports.
 */
#include "twsdk/ui/platform/clipboard.h"

#include <windows.h>

#include <cstring>

#include "twsdk/ui/core/text_editing.h"

namespace twsdk::ui {

bool copy_text_to_clipboard(std::wstring_view units) {
    // One unit more for the terminator: "hi" takes 3 units, which is 6 bytes.
    const SIZE_T bytes = (units.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
    if (!block) return false;
    auto* data = static_cast<wchar_t*>(GlobalLock(block));
    if (!data) {
        GlobalFree(block);
        return false;
    }
    if (!units.empty()) std::memcpy(data, units.data(), units.size() * sizeof(wchar_t));
    data[units.size()] = L'\0';
    GlobalUnlock(block);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(block);
        return false;
    }
    // The clipboard is emptied first so that this process owns it when the block is set.
    EmptyClipboard();
    // The clipboard owns the block only once SetClipboardData succeeds.
    const bool handed_over = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    CloseClipboard();
    if (!handed_over) GlobalFree(block);
    return handed_over;
}

std::wstring read_clipboard_text() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        if (const void* data = GlobalLock(block)) {
            // GlobalSize is in bytes, and the block is read within that size.
            text = text_of_utf16_block(data, GlobalSize(block));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace twsdk::ui
