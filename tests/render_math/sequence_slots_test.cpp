// The custom-layer texture slots a flare marks in the sequence record.
#include <gtest/gtest.h>

#include "engine/flare_document.h"
#include "host/render_math/sequence_slots.h"

namespace {

TEST(SequenceSlotsTest, TextureIndexTable) {
  // A list of 12 textures: 7 ordinary ones, then the five custom-layer slots.
  const struct {
    int32_t index, list_size, slot;
  } cases[] = {
      {0, 12, -1},  {6, 12, -1},         // ordinary textures
      {7, 12, 0},   {8, 12, 1},  {11, 12, 4},
      {12, 12, -1}, {500, 12, -1},       // past the list
      {-1, 12, -1}, {INT32_MIN, 12, -1},
      {0, 5, 0},    {4, 5, 4},           // a list of only the slots
      {3, 4, -1},   {0, 0, -1},  {2, -3, -1},  // lists too short to hold them
      {INT32_MAX - 1, INT32_MAX, 4}, {INT32_MAX - 6, INT32_MAX, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CustomSlotOfTexture(c.index, c.list_size), c.slot) << "index " << c.index << " of " << c.list_size;
}

TEST(SequenceSlotsTest, OnlyTexturedObjectElementsUseSlots) {
  const struct {
    int32_t type, shape, slot;
  } cases[] = {
      {kElementMultiIris, kShapeTypeTexture, 1},
      {kElementIris, kShapeTypeTexture, 1},
      {kElementLensOrbs, kShapeTypeTexture, 1},
      {kElementIris, 0, -1},  // polygon
      {kElementIris, 1, -1},  // circle
      {kElementLensOrbs, 1, -1},
      {kElementGlow, kShapeTypeTexture, -1},
      {kElementCaustic, kShapeTypeTexture, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ElementCustomSlot(c.type, c.shape, 8, 12), c.slot) << "type " << c.type << " shape " << c.shape;
}

}  // namespace
