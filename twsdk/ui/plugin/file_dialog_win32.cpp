#include "twsdk/ui/plugin/file_dialog.h"
#include "twsdk/ui/plugin/file_dialog_win32.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shobjidl.h>

#include "twsdk/ui/core/exception.h"
#include "twsdk/ui/core/paths.h"
#include "twsdk/ui/core/text_conversion.h"
#include "twsdk/ui/platform/com_util.h"
#include "twsdk/ui/platform/files.h"
#include "twsdk/ui/platform/window.h"

namespace twsdk::ui {

file_dialog_factory make_file_open_dialog = [](IFileOpenDialog** out) {
    return CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                            reinterpret_cast<void**>(out));
};

namespace {

// Released on every way out, thrown or not.
struct dialog_objects {
    IFileOpenDialog* dialog = nullptr;
    IShellItemArray* results = nullptr;
    IShellItem* item = nullptr;
    ~dialog_objects() {
        release(item);
        release(results);
        release(dialog);
    }
};

// The extension the dialog appends to a typed name without one: the first
// pattern less its "*." ("*.lvp" gives "lvp"); none for shorter patterns.
std::wstring default_extension(const std::string& pattern) {
    if (pattern.size() <= 2) return {};
    return to_utf16(std::string_view(pattern).substr(2));
}

// Opens the dialog in an existing folder. A relative folder is taken from
// the current directory, as the folder test above it took it; a folder the
// shell cannot name is left to the shell's own choice.
void open_in_folder(IFileOpenDialog* dialog, const std::wstring& folder) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(folder.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.assign(length, L'\0');
        length = GetFullPathNameW(folder.c_str(), DWORD(full.size()), full.data(), nullptr);
    }
    if (length == 0 || length >= full.size()) return;
    full.resize(length);
    IShellItem* item = nullptr;
    if (SUCCEEDED(SHCreateItemFromParsingName(full.c_str(), nullptr, IID_IShellItem, reinterpret_cast<void**>(&item)))) {
        dialog->SetFolder(item);
        item->Release();
    }
}

}  // namespace

std::vector<std::wstring> select_file_dialog(window* owner, const std::string& title,
                                             const std::vector<file_filter>& filters, const std::string& start_path) {
    dialog_objects held;
    if (!make_file_open_dialog || FAILED(make_file_open_dialog(&held.dialog)) || !held.dialog)
        throw tw_exception(tw_error::file_dialog_create);
    IFileOpenDialog* dialog = held.dialog;

    HRESULT setup = dialog->SetTitle(to_utf16(title).c_str());
    FILEOPENDIALOGOPTIONS options = 0;
    const HRESULT got = dialog->GetOptions(&options);
    const HRESULT set = dialog->SetOptions(options | FOS_FORCEFILESYSTEM);
    if (SUCCEEDED(setup)) setup = FAILED(got) ? got : set;

    // The shell keeps pointers into these until the dialog is gone.
    std::vector<std::pair<std::wstring, std::wstring>> wide_filters;
    std::vector<COMDLG_FILTERSPEC> specs;
    if (!filters.empty() && SUCCEEDED(setup)) {
        for (const file_filter& f : filters) wide_filters.emplace_back(to_utf16(f.first), to_utf16(f.second));
        for (const auto& [name, pattern] : wide_filters) specs.push_back(COMDLG_FILTERSPEC{name.c_str(), pattern.c_str()});
        setup = dialog->SetFileTypes(UINT(specs.size()), specs.data());
        const std::wstring extension = default_extension(filters.front().second);
        if (!extension.empty()) dialog->SetDefaultExtension(extension.c_str());
    }

    if (!start_path.empty()) {
        const std::wstring path = utf8_to_wide(start_path);
        if (file_info(path).kind == 1)
            open_in_folder(dialog, path);
        else
            dialog->SetFileName(to_utf16(start_path).c_str());
    }

    // Only a dialog with file types has a first type to select: the shell
    // refuses the index when there are none.
    if (!specs.empty() && SUCCEEDED(setup)) setup = dialog->SetFileTypeIndex(1);
    if (FAILED(setup)) throw tw_exception(tw_error::file_dialog_setup);

    const HWND owner_hwnd = owner ? owner->native().hwnd : nullptr;
    const HRESULT shown = dialog->Show(owner_hwnd);
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return {};
    if (FAILED(shown)) throw tw_exception(tw_error::file_dialog_show);

    DWORD count = 0;
    if (FAILED(dialog->GetResults(&held.results)) || !held.results || FAILED(held.results->GetCount(&count)))
        throw tw_exception(tw_error::file_dialog_selection);
    std::vector<std::wstring> chosen;
    for (DWORD i = 0; i < count; ++i) {
        if (FAILED(held.results->GetItemAt(i, &held.item)) || !held.item)
            throw tw_exception(tw_error::file_dialog_item);
        std::wstring path;
        if (!shell_item_path(held.item, path)) throw tw_exception(tw_error::file_dialog_result);
        chosen.push_back(std::move(path));
        release(held.item);
    }
    return chosen;
}

}  // namespace twsdk::ui
