// Puts a text on the clipboard as CF_UNICODETEXT.
#pragma once

#include <windows.h>

#include <string_view>

namespace installer {

// The system calls the copy makes; tests replace them to make each step fail.
struct ClipboardCalls {
    HGLOBAL (*alloc)(UINT flags, SIZE_T bytes) = GlobalAlloc;
    HGLOBAL (*free)(HGLOBAL block) = GlobalFree;
    BOOL (*open)(HWND owner) = OpenClipboard;
    BOOL (*empty)() = EmptyClipboard;
    HANDLE (*set)(UINT format, HANDLE block) = SetClipboardData;
    BOOL (*close)() = CloseClipboard;
};

// Copies the UTF-8 text, converted to UTF-16 with its terminating null.
// False when nothing was copied (no memory, the clipboard busy or refusing
// the block); the block is then freed, never left behind.
bool CopyTextToClipboard(HWND owner, std::string_view utf8, const ClipboardCalls& calls = ClipboardCalls());

}  // namespace installer
