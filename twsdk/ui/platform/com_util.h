// Small COM helpers shared by the platform layer.
#pragma once

#include <wincodec.h>
#include <windows.h>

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

}  // namespace twsdk::ui
