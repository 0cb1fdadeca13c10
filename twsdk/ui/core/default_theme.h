// The built-in theme: the entry list (generated at build time from
// default_theme.txt, pictures included) and the map built from it.
#pragma once

#include <vector>

#include "twsdk/ui/core/styles.h"

namespace twsdk::ui {

// The entries in table order; a fresh list on every call.
std::vector<style_entry> default_theme_entries();

}  // namespace twsdk::ui
