// Drawing one flare into the open frame.
#pragma once
#include <cstdint>

#include "engine/render/renderer.h"

// One flare as its caller placed it. Positions are normalised to the layer;
// rotation in radians; brightness and scale in percent (100 nominal).
struct PlacedFlare {
  Float2 lightPosition = {0, 0};
  Float2 center = {0.5f, 0.5f};  // the far end of the flare axis
  float rotation = 0;
  float brightness = 100;
  float scale = 100;
  float offsetBlend = 0;  // how much element offsets follow the scale
  float perspective = 1;
  LightColor lightColor = {255, 255, 255, 255};
  int32_t seedOffset = 0;  // added to the flare's "Global Seed"
};

// Draws every visible element of `flare` into the frame that BeginFrame
// opened, then merges the flare into the frame's sum. Draws nothing when no
// frame is open. Returns 0.
int32_t RenderFlare(FlareRenderer* renderer, const Flare* flare, const PlacedFlare& placed);

// Adds the current flare, colorized by the light colour, into the frame sum
// and clears it for the next flare.
void ColorizeFlare(FlareRenderer* renderer);
