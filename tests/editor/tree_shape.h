// The docking tree written out for comparing in tests: "(A|B)" side by
// side with A left, "(A/B)" with A above, each node by its arrangement
// (so "((Preview/Stack)|(Editor/Browser))" is the default layout).
#pragma once

#include <string>

#include "editor/1_core/dock_layout.h"

template <class NameOf>
std::string TreeShape(LayoutChild child, NameOf nameOf) {
  if (child.leaf) return nameOf(child.leaf);
  if (!child.node) return "-";
  const std::string a = TreeShape(child.node->a, nameOf), b = TreeShape(child.node->b, nameOf);
  switch (child.node->kind) {
    case kSplitBAboveA: return "(" + b + "/" + a + ")";
    case kSplitAAboveB: return "(" + a + "/" + b + ")";
    case kSplitBLeftOfA: return "(" + b + "|" + a + ")";
    default: return "(" + a + "|" + b + ")";
  }
}
