// Drawing one flare into the open frame.
#pragma once
#include <cstdint>

#include "engine/render/renderer.h"

// Draws every visible element of `flare` into the frame that BeginFrame
// opened, then merges the flare into the frame's sum. Positions are
// normalised to the layer; rotation in radians; brightness and scale in
// percent (100 nominal); the light colour's alpha is not read. Draws nothing
// when no frame is open. Returns 0.
int32_t RenderFlare(FlareRenderer* renderer, const Flare* flare, Float2 lightPosition, Float2 center, float rotation,
                    float brightness, float scale, float offsetBlend, float perspective, PF_Pixel lightColor,
                    int32_t seedOffset);

// Adds the current flare, colorized by the light colour, into the frame sum
// and clears it for the next flare.
void ColorizeFlare(FlareRenderer* renderer);
