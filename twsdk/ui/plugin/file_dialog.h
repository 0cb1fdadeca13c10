// Picking one existing file through the shell's standard file-open dialog,
// with a title, file-type filters and a start path that names a folder to
// open in or a name to offer. Blocks until the dialog closes. COM must
// already be initialised on the calling thread (every toolkit window does
// that).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace twsdk::ui {

class window;

// A file type: a name and a pattern in the shell's wildcard form ("*.lvp"),
// both UTF-8. The first is the default type.
using file_filter = std::pair<std::string, std::string>;

// The chosen file's path with "\" separators (one entry), or nothing when
// the user cancelled. Modal to the owner's native window when there is
// one. A start path naming an existing folder (relative, or with "/", is
// fine) opens the dialog there; any other start path is put in the file
// name box. Throws tw_exception when the dialog cannot be made, set up,
// shown or read.
std::vector<std::wstring> select_file_dialog(window* owner, const std::string& title,
                                             const std::vector<file_filter>& filters, const std::string& start_path);

}  // namespace twsdk::ui
