// A data object as a file manager hands one to a drop target: a CF_HDROP
// file list built from paths, a raw block of any bytes (for malformed
// lists), or no file list at all. It lives on its caller's stack: the
// reference count is kept but never frees it.
#pragma once

#include <ole2.h>
#include <shlobj.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ui_test {

// The bytes of a DROPFILES block listing the paths as UTF-16.
inline std::vector<std::uint8_t> file_list_block(const std::vector<std::wstring>& paths) {
    DROPFILES head{};
    head.pFiles = sizeof(DROPFILES);
    head.fWide = TRUE;
    std::size_t total = sizeof(head) + sizeof(wchar_t);
    for (const std::wstring& path : paths) total += (path.size() + 1) * sizeof(wchar_t);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(total);
    const auto* h = reinterpret_cast<const std::uint8_t*>(&head);
    bytes.insert(bytes.end(), h, h + sizeof(head));
    auto put = [&bytes](const std::wstring& s) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(s.c_str());
        bytes.insert(bytes.end(), p, p + (s.size() + 1) * sizeof(wchar_t));
    };
    for (const std::wstring& path : paths) put(path);
    put(L"");
    return bytes;
}

// A moveable block holding the bytes. The system may hand out a larger
// block than asked: the rest is filled with bytes that end no list, so a
// malformed list stays malformed.
inline HGLOBAL global_copy(const std::vector<std::uint8_t>& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
    if (!block) return nullptr;
    if (auto* p = static_cast<std::uint8_t*>(GlobalLock(block))) {
        std::memset(p, 0xFF, GlobalSize(block));
        if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

class hdrop_data : public IDataObject {
public:
    // A file list of these paths.
    explicit hdrop_data(const std::vector<std::wstring>& paths) : block_(file_list_block(paths)), files_(true) {}
    // A CF_HDROP block of exactly these bytes.
    explicit hdrop_data(std::vector<std::uint8_t> raw) : block_(std::move(raw)), files_(true) {}
    // Something other than files (text, say): no CF_HDROP.
    hdrop_data() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDataObject)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
    ULONG STDMETHODCALLTYPE Release() override { return --count_; }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = global_copy(block_);
        medium->pUnkForRelease = nullptr;
        return medium->hGlobal ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (!files_ || !format || format->cfFormat != CF_HDROP || !(format->tymed & TYMED_HGLOBAL))
            return DV_E_FORMATETC;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    std::vector<std::uint8_t> block_;
    bool files_ = false;
    ULONG count_ = 1;
};

}  // namespace ui_test
