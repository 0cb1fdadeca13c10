// The OLE drop target every native window registers: it tells the system
// whether the place under the pointer takes files, reports the drag to the
// window's dispatcher as `drag_drop` phases (1 over a taker, 2 over no
// taker, 0 dropped) and hands over the dropped file paths.
//
// A drop only ever copies: a move answer would let the drag source delete
// the user's originals once we said we took them.
#pragma once

#include <ole2.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "twsdk/ui/platform/com_apartment.h"

namespace twsdk::ui {

class native_window;

class native_drop_target final : public IDropTarget {
public:
    // Made with one reference, which its native window holds.
    native_drop_target();
    native_drop_target(const native_drop_target&) = delete;
    native_drop_target& operator=(const native_drop_target&) = delete;

    // Binds the target to its window and registers it for the HWND; false
    // when the system refuses (the window then takes no drops).
    bool register_for(native_window& owner, HWND hwnd);
    // Revokes the registration and forgets the window: calls that still
    // arrive (OLE may hold a reference a little longer) answer "no drop".
    void revoke();

    HWND registered_window() const { return registered_; }
    native_window* owner() const { return owner_; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDropTarget
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL at, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override;

private:
    ~native_drop_target();
    // Whether the widget under the pointer, or else the window, takes drops.
    bool accepts() const;
    void dispatch_phase(std::uint64_t phase);

    com_apartment apartment_;
    native_window* owner_ = nullptr;
    HWND registered_ = nullptr;
    std::atomic<ULONG> count_{1};
    bool locked_ = false;
    // Whether the drag in progress offers a file list (known on entering).
    bool carries_files_ = false;
};

// The file paths of a CF_HDROP block in drop order, each read at the length
// the system reports, '/' turned into '\'; folders and paths whose
// attributes cannot be read are left out. False when the block is not a
// well-formed file list (too short, list outside the block, no final
// terminator): nothing is read from it then.
bool read_dropped_files(HGLOBAL block, std::vector<std::wstring>& paths);

}  // namespace twsdk::ui
