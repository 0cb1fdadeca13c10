// Small COM helpers shared by the platform layer.
#pragma once

#include <wincodec.h>
#include <windows.h>

#include <string>

struct IShellItem;

namespace twsdk::ui {

// Releases an interface and clears the pointer; harmless on null.
template <class T>
void release(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

// An imaging factory (the newer class where the system has it); null when
// the system has none.
IWICImagingFactory* create_imaging_factory();

// The file-system path of a shell item with "\" separators; false when the
// shell gives none (the dialogs' results).
bool shell_item_path(IShellItem* item, std::wstring& path);

}  // namespace twsdk::ui
