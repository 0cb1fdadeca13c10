/*
 * Enters and leaves the thread's OLE apartment. Also makes a WIC imaging factory and turns a shell
 * item into a file-system path.
 */
#include "twsdk/ui/platform/com_apartment.h"

#include <ole2.h>
// After windows.h, whose types it uses.
#include <shobjidl.h>

#include <algorithm>

#include "twsdk/ui/platform/com_util.h"

namespace twsdk::ui {

com_apartment::com_apartment() : result_(OleInitialize(nullptr)) {}

com_apartment::~com_apartment() {
    // Only a successful OleInitialize (S_OK or S_FALSE) is matched with OleUninitialize.
    if (SUCCEEDED(result_)) OleUninitialize();
}

IWICImagingFactory* create_imaging_factory() {
    IWICImagingFactory* f = nullptr;
    // The newer factory class is tried first and the older one second; both are asked for the same
    // interface.
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory2, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IWICImagingFactory, reinterpret_cast<void**>(&f))) ||
        SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IWICImagingFactory, reinterpret_cast<void**>(&f))))
        return f;
    return nullptr;
}

bool shell_item_path(IShellItem* item, std::wstring& path) {
    PWSTR name = nullptr;
    if (!item || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &name)) || !name) return false;
    path = name;
    // The shell allocated the name, so it is freed with CoTaskMemFree once it has been copied.
    CoTaskMemFree(name);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return true;
}

}  // namespace twsdk::ui
