// One styled range of a text: what the markup parser makes and the
// renderer's text operations apply. Portable, so the parser builds natively.
#pragma once

#include <cstdint>
#include <string>

#include "twsdk/ui/core/styles.h"

namespace twsdk::ui {

struct text_run {
    std::int32_t weight = 0;  // 1 light, 2 bold, other normal
    std::int32_t style = 0;   // 1 italic, other normal
    bool underline = false;
    std::string font_name;
    float font_size = 12.0f;
    // [start, end) in bytes of the UTF-8 text.
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    color text_color;  // all zero: the renderer's text colour
    std::string link;  // empty: no link
};

}  // namespace twsdk::ui
