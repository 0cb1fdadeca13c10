// Tab and Shift+Tab over the editor's value fields.
#pragma once

#include <functional>

// The position Tab (forward) or Shift+Tab reaches from `current` among
// `count` fields, wrapping at either end and passing over the fields
// `usable` refuses; `current` -1 means no field yet. -1 when no field is
// usable (an empty list, or every field greyed): the walk visits each field
// at most once, so it always ends.
int StepValueField(int current, int count, bool forward, const std::function<bool(int)>& usable);
