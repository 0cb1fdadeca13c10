// The text input's direct system calls: the beep of an insertion the
// length limit cut, and the right-click menu at the pointer.
#include <windows.h>

#include "twsdk/ui/platform/window.h"
#include "twsdk/ui/plugin/input_box.h"

namespace twsdk::ui {

void input_inside_panel::beep() {
    MessageBeep(0);
}

std::uint32_t input_inside_panel::track_at_pointer(input_inside_panel& panel, popup_menu& menu) {
    POINT p{};
    GetCursorPos(&p);
    window* w = panel.owner_window();
    const HWND owner = w ? w->native().hwnd : nullptr;
    return std::uint32_t(TrackPopupMenuEx(menu.handle(), TPM_RETURNCMD | TPM_LEFTALIGN, p.x, p.y, owner, nullptr));
}

}  // namespace twsdk::ui
