// Which custom-layer texture slots a flare uses, for the sequence record's
// five slot bytes (bytes 10 + k). The host re-renders with a layer's time
// sampling only when the flare really uses that layer's slot, so these bytes
// must neither miss a slot nor name one outside the five.
#pragma once
#include <cstdint>

#include "engine/texture_names.h"  // kCustomLayerSlots

// "Shape Type" value that draws the element's objects with its texture.
constexpr int32_t kShapeTypeTexture = 2;

// The slot k (0..4) that texture `index` of a list of `list_size` entries
// names, or -1 when it names none: an ordinary texture, an index outside the
// list, or a list too short to hold the slots.
int32_t CustomSlotOfTexture(int32_t index, int32_t list_size);

// The slot an element's "Texture Image" uses, or -1: only the elements that
// draw textured objects (Multi Iris, Iris, Lens Orbs) and only with their
// "Shape Type" set to Texture.
int32_t ElementCustomSlot(int32_t element_type, int32_t shape_type, int32_t texture_index, int32_t list_size);
