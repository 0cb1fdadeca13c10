#include "twsdk/ui/platform/drop_target.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>

#include "twsdk/ui/platform/cursors.h"
#include "twsdk/ui/platform/native_window.h"
#include "twsdk/ui/platform/window.h"

namespace twsdk::ui {

namespace {

constexpr std::uint64_t phase_dropped = 0;
constexpr std::uint64_t phase_taken = 1;
constexpr std::uint64_t phase_not_taken = 2;

FORMATETC file_list_format() {
    return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// Whether the strings from `start` end with an empty string inside the
// block: a list the system's reader can walk without leaving the block.
template <class unit>
bool list_ends_inside(const std::uint8_t* bytes, std::size_t start, std::size_t size) {
    const std::size_t count = (size - start) / sizeof(unit);
    std::size_t i = 0;
    auto at = [&](std::size_t k) {
        unit u;
        std::memcpy(&u, bytes + start + k * sizeof(unit), sizeof(unit));
        return u;
    };
    while (i < count) {
        if (at(i) == 0) return true;  // the empty string that ends the list
        while (i < count && at(i) != 0) ++i;
        if (i == count) return false;
        ++i;  // past this path's terminator
    }
    return false;
}

bool well_formed_file_list(HGLOBAL block) {
    const SIZE_T size = GlobalSize(block);
    if (size < sizeof(DROPFILES)) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block));
    if (!bytes) return false;
    DROPFILES head;
    std::memcpy(&head, bytes, sizeof(head));
    const bool ok = head.pFiles >= sizeof(DROPFILES) && head.pFiles < size &&
                    (head.fWide ? list_ends_inside<wchar_t>(bytes, head.pFiles, size)
                                : list_ends_inside<char>(bytes, head.pFiles, size));
    GlobalUnlock(block);
    return ok;
}

}  // namespace

bool read_dropped_files(HGLOBAL block, std::vector<std::wstring>& paths) {
    if (!block || !well_formed_file_list(block)) return false;
    const HDROP drop = static_cast<HDROP>(block);
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        if (length == 0) continue;
        std::wstring path(std::size_t(length) + 1, L'\0');
        const UINT copied = DragQueryFileW(drop, i, path.data(), length + 1);
        path.resize(std::min(copied, length));
        // Only the attributes are read: a dropped file is never opened here.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        std::replace(path.begin(), path.end(), L'/', L'\\');
        paths.push_back(std::move(path));
    }
    return true;
}

native_drop_target::native_drop_target() {
    // Keeps the object alive for drags that come from other processes.
    locked_ = SUCCEEDED(CoLockObjectExternal(this, TRUE, FALSE));
}

native_drop_target::~native_drop_target() = default;

bool native_drop_target::register_for(native_window& owner, HWND hwnd) {
    if (registered_) return true;
    owner_ = &owner;
    if (FAILED(RegisterDragDrop(hwnd, this))) return false;
    registered_ = hwnd;
    return true;
}

void native_drop_target::revoke() {
    if (registered_) RevokeDragDrop(registered_);
    registered_ = nullptr;
    owner_ = nullptr;
    if (locked_) CoLockObjectExternal(this, FALSE, TRUE);
    locked_ = false;
}

HRESULT native_drop_target::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_FAIL;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDropTarget)) return E_FAIL;
    AddRef();
    *out = static_cast<IDropTarget*>(this);
    return S_OK;
}

ULONG native_drop_target::AddRef() {
    return ++count_;
}

ULONG native_drop_target::Release() {
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
}

bool native_drop_target::accepts() const {
    window* w = owner_ ? owner_->owner_window : nullptr;
    if (!w || !w->is_created()) return false;
    const event_registry& events = event_registry::instance();
    widget* h = w->hit_test(get_cursor_position(&w->root()));
    if (h && h->is_enabled(true) && events.has_handler(h, event_id::drag_drop)) return true;
    return events.has_handler(w, event_id::drag_drop);
}

void native_drop_target::dispatch_phase(std::uint64_t phase) {
    if (owner_ && owner_->owner_window) owner_->owner_window->dispatch(event_id::drag_drop, 0, phase);
}

// On entering and while moving: copy where a widget (or the window) takes
// files and the drag carries some, no drop elsewhere.
HRESULT native_drop_target::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
    FORMATETC format = file_list_format();
    carries_files_ = data && data->QueryGetData(&format) == S_OK;
    return DragOver(0, POINTL{}, effect);
}

HRESULT native_drop_target::DragOver(DWORD, POINTL, DWORD* effect) {
    const bool taken = carries_files_ && accepts();
    if (effect) *effect = taken ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    dispatch_phase(taken ? phase_taken : phase_not_taken);
    return S_OK;
}

// The drag went elsewhere or was cancelled: the widget it was over is left.
HRESULT native_drop_target::DragLeave() {
    carries_files_ = false;
    dispatch_phase(phase_not_taken);
    return S_OK;
}

// A drop without a readable file list ends the drag as a leave does: the
// widget it was over is left, and no path list is dispatched.
HRESULT native_drop_target::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
    carries_files_ = false;
    if (effect) *effect = DROPEFFECT_NONE;
    FORMATETC format = file_list_format();
    STGMEDIUM medium{};
    if (!data || data->GetData(&format, &medium) != S_OK) {
        dispatch_phase(phase_not_taken);
        return E_FAIL;
    }
    std::vector<std::wstring> paths;
    const bool listed = medium.tymed == TYMED_HGLOBAL && read_dropped_files(medium.hGlobal, paths);
    ReleaseStgMedium(&medium);
    if (!listed) {
        dispatch_phase(phase_not_taken);
        return E_FAIL;
    }
    const bool taken = accepts();
    if (effect) *effect = taken ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    if (owner_ && owner_->owner_window)
        owner_->owner_window->dispatch(event_id::drag_drop, reinterpret_cast<std::uintptr_t>(&paths), phase_dropped);
    return S_OK;
}

}  // namespace twsdk::ui
