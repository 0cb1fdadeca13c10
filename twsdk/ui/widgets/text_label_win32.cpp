// How a label's link is opened: by the shell, as the user's system opens
// that kind of target.
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "twsdk/ui/core/text_conversion.h"
#include "twsdk/ui/widgets/text_label.h"

namespace twsdk::ui {

namespace {

void open_in_shell(const std::string& target) {
    // The shell's answer is not read: a link that cannot be opened does
    // nothing.
    ShellExecuteW(nullptr, L"open", to_utf16(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

std::function<void(const std::string&)> text_label::open_link = open_in_shell;

}  // namespace twsdk::ui
