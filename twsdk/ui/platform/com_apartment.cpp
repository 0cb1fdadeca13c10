#include "twsdk/ui/platform/com_apartment.h"

#include <ole2.h>

namespace twsdk::ui {

com_apartment::com_apartment() : result_(OleInitialize(nullptr)) {}

com_apartment::~com_apartment() {
    if (SUCCEEDED(result_)) OleUninitialize();
}

}  // namespace twsdk::ui
