// Element factory: new elements of each type with their default parameters.
//
// AddElement is the only way elements come into being apart from copying;
// the file reader rebuilds every stored element through it and then fills
// values by id, so these lists decide which stored values a flare can hold.
#pragma once
#include <cstdint>

#include "engine/flare_document.h"

// Appends a new element of `type` with its name and complete default list
// and returns it (owned by the flare). Returns null and leaves the flare
// unchanged for a code that is not an element type, for a null or unusable
// flare, when the stack already holds kMaxFlareElements, or when memory runs
// out.
FlareElement* AddElement(Flare* flare, int32_t type);

// The order in which the editor offers the twelve types, ended by 0.
extern const int32_t ElementPaletteOrder[13];

bool IsElementType(int32_t type);
// The type's name from the text table; "" for a code that is not a type.
const char* ElementTypeName(int32_t type);
// Number of parameters of a new element of the type; 0 for a non-type.
int32_t ElementParamCount(int32_t type);
