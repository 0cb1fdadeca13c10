// The system side of the file-open dialog: where its dialog object comes
// from, so tests can put a dialog of their own in its place.
#pragma once

#include <windows.h>

#include <functional>

struct IFileOpenDialog;

namespace twsdk::ui {

// Makes the dialog object (the shell's file-open dialog unless replaced).
using file_dialog_factory = std::function<HRESULT(IFileOpenDialog** out)>;
extern file_dialog_factory make_file_open_dialog;

}  // namespace twsdk::ui
