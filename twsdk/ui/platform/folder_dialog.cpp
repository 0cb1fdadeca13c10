/*
 * Shows the shell's file-open dialog in folder-picking mode and returns the chosen path. The
 * dialog and the chosen item live in a guard whose destructor releases both on a normal return or
 * a throw. Each failing step throws its own tw_error, while a cancel returns an empty string.
 */
#include "twsdk/ui/platform/folder_dialog.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shobjidl.h>

#include "twsdk/ui/core/exception.h"
#include "twsdk/ui/core/text_conversion.h"
#include "twsdk/ui/platform/com_util.h"
#include "twsdk/ui/platform/window.h"

namespace twsdk::ui {

namespace {

// Releases the dialog and the chosen item on every way out, thrown or not.
struct dialog_objects {
    IFileOpenDialog* dialog = nullptr;
    IShellItem* item = nullptr;
    ~dialog_objects() {
        release(item);
        release(dialog);
    }
};

}  // namespace

std::wstring select_folder_dialog(window* owner, std::string_view title, const std::wstring& start_folder) {
    // The guard is declared first, so every throw below still releases whatever it holds.
    dialog_objects held;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&held.dialog))))
        throw tw_exception(tw_error::folder_dialog_create);
    IFileOpenDialog* dialog = held.dialog;

    FILEOPENDIALOGOPTIONS options = 0;
    const HRESULT got = dialog->GetOptions(&options);
    // The dialog's own options are kept and two are added: pick folders, and accept only items
    // that have a file-system path. The three results are checked together.
    const HRESULT set = dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
    const HRESULT titled = dialog->SetTitle(to_utf16(title).c_str());
    if (FAILED(got) || FAILED(set) || FAILED(titled)) throw tw_exception(tw_error::folder_dialog_setup);

    if (!start_folder.empty()) {
        IShellItem* folder = nullptr;
        // A start folder that cannot be parsed is skipped without error, and SetFolder's result is
        // not checked. The local item is released right after use.
        if (SUCCEEDED(SHCreateItemFromParsingName(start_folder.c_str(), nullptr, IID_PPV_ARGS(&folder)))) {
            dialog->SetFolder(folder);
            folder->Release();
        }
    }

    const HWND owner_hwnd = owner ? owner->native().hwnd : nullptr;
    const HRESULT shown = dialog->Show(owner_hwnd);
    // A cancel returns before GetResult, so no item is read.
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return {};
    if (FAILED(shown)) throw tw_exception(tw_error::folder_dialog_show);
    if (FAILED(dialog->GetResult(&held.item)) || !held.item) throw tw_exception(tw_error::folder_dialog_selection);

    std::wstring path;
    // An item whose file-system path cannot be read throws rather than returning an empty string,
    // which would look like a cancel.
    if (!shell_item_path(held.item, path)) throw tw_exception(tw_error::folder_dialog_result);
    return path;
}

}  // namespace twsdk::ui
