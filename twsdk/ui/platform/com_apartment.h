// The thread's COM apartment, entered one way by every part of the toolkit.
// File drops need OLE, and OLE needs the single-threaded apartment: a thread
// that entered the multithreaded apartment first can never register a drop
// target. So images and windows alike enter through OleInitialize, whichever
// is made first, and each leaves what it entered.
#pragma once

#include <windows.h>

namespace twsdk::ui {

class com_apartment {
public:
    com_apartment();
    ~com_apartment();
    com_apartment(const com_apartment&) = delete;
    com_apartment& operator=(const com_apartment&) = delete;

    // S_OK or S_FALSE when this object holds a reference on the apartment;
    // a failure (the thread already chose the multithreaded one) otherwise.
    HRESULT result() const { return result_; }

private:
    HRESULT result_;
};

}  // namespace twsdk::ui
