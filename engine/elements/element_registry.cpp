/*
 * Builds a table of each element type's code and its CPU and GPU drawers from LV_ELEMENT_TYPES;
 * the lookup scans it linearly and returns null when nothing matches.
 */
#include "engine/elements/element_registry.h"

#include "engine/elements/element_types.h"

namespace {

#define LV_DRAWERS_ROW(name, code, text, cpu, gpu) {code, cpu, gpu},
constexpr ElementDrawers kDrawers[] = {LV_ELEMENT_TYPES(LV_DRAWERS_ROW)};
#undef LV_DRAWERS_ROW

}  // namespace

const ElementDrawers* FindElementDrawers(int32_t type) {
  for (const ElementDrawers& d : kDrawers)
    if (d.type == type) return &d;
  return nullptr;
}

