// The built-in theme's entries. This file holds nothing else, so that a
// program (or a test) can link its own entry list in its place.
#include "twsdk/ui/core/styles.h"

namespace twsdk::ui {

style_map build_default_theme() { return style_map(); }

}  // namespace twsdk::ui
