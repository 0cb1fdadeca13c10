// Picking one existing folder through the shell's standard file-open dialog
// in folder mode. Blocks until the dialog closes. COM must already be
// initialised on the calling thread (every toolkit window does that).
#pragma once

#include <string>
#include <string_view>

namespace twsdk::ui {

class window;

// The chosen folder's file-system path with "\" separators, or an empty
// string when the user cancelled. Modal to the owner's native window when
// there is one. An empty or unusable start folder leaves the choice of
// folder to the shell. Throws tw_exception when the dialog cannot be made,
// set up, shown or read.
std::wstring select_folder_dialog(window* owner, std::string_view title, const std::wstring& start_folder);

}  // namespace twsdk::ui
