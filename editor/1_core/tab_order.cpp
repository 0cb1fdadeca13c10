/*
 * Walks Tab order over value fields, wrapping round and skipping refused fields, for at most one
 * lap.
 */
#include "editor/1_core/tab_order.h"

int StepValueField(int current, int count, bool forward, const std::function<bool(int)>& usable) {
  if (count <= 0) return -1;
  int index = current;
  for (int visited = 0; visited < count; ++visited) {
    if (forward) {
      // From -1, or below it, the walk starts at field 0.
      index = index + 1 >= count || index < -1 ? 0 : index + 1;
    } else {
      index = index - 1 < 0 || index > count ? count - 1 : index - 1;
    }
    if (usable(index)) return index;
  }
  return -1;
}
