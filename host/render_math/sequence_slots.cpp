/*
 * Maps an element's texture choice to one of the five custom-layer slots, which sit at the end of
 * the texture list.
 */
#include "host/render_math/sequence_slots.h"

#include "engine/flare_document.h"

int32_t CustomSlotOfTexture(int32_t index, int32_t list_size) {
  if (list_size < kCustomLayerSlots || index < 0 || index >= list_size) return -1;
  // In a list of 12 entries, indices 7 to 11 map to slots 0 to 4, and indices 6 and below map to
  // -1.
  const int32_t first_slot = list_size - kCustomLayerSlots;
  return index >= first_slot ? index - first_slot : -1;
}

int32_t ElementCustomSlot(int32_t element_type, int32_t shape_type, int32_t texture_index, int32_t list_size) {
  const bool textured_objects =
      element_type == kElementMultiIris || element_type == kElementIris || element_type == kElementLensOrbs;
  // Any other element type, or another shape type, uses no custom slot.
  if (!textured_objects || shape_type != kShapeTypeTexture) return -1;
  return CustomSlotOfTexture(texture_index, list_size);
}
