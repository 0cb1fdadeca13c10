// The built-in theme's map, built once from the generated entry list.
#include "twsdk/ui/core/default_theme.h"

namespace twsdk::ui {

style_map build_default_theme() {
    return make_style_map(default_theme_entries());
}

}  // namespace twsdk::ui
