// Finding a top-level window of this process by class and caption. Test
// programs run side by side on one Wine desktop: a window of the same kind
// may belong to another test's process.
#pragma once

#include <windows.h>

namespace ui_test {

// A visible top-level window of this process; either name may be null.
inline HWND find_own_window(const wchar_t* class_name, const wchar_t* caption) {
    for (HWND w = FindWindowExW(nullptr, nullptr, class_name, caption); w;
         w = FindWindowExW(nullptr, w, class_name, caption)) {
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

// Cancels a dialog that should have closed by now, and first whatever holds
// it up (a message box over it), so a wrong answer fails a test instead of
// hanging it.
inline void cancel_stuck_dialog(HWND dialog) {
    const HWND front = GetLastActivePopup(dialog);
    PostMessageW(front, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (front != dialog) PostMessageW(front, WM_CLOSE, 0, 0);
}

}  // namespace ui_test
