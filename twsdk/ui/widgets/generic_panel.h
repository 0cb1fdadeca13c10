// The plain container: a background colour and a border from its style
// sheet ("default_back_color", "default_border_color", "default_border_width").
#pragma once

#include "twsdk/ui/widgets/widget.h"

namespace twsdk::ui {

class generic_panel : public widget {
public:
    generic_panel();

    virtual void paint();
};

}  // namespace twsdk::ui
