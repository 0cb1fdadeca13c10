// What all element drawing shares: the per-element record, its filler, the
// placement on the flare axis, the matte-box fade and the colouring rule.
#pragma once
#include <cstdint>

#include "engine/render/renderer.h"

struct Float4 {
  float v[4];
};

// Built on the stack for each element (and each object of a multi-object
// element), cleared to zero, filled by ComputeElementState, then adjusted by
// the element's driver and EvaluateTrigger.
struct ElementState {
  const FlareElement* element;
  float scaleX, scaleY;
  float uniformScaleX, uniformScaleY;
  float stretchX, stretchY;
  float distanceX, distanceY;
  float aspect;
  float brightness;
  float startRangeOffset;
  float reserved;
  float gradientLoops;
  float gradientOffset;
  float offsetScale;
  float color1[4];
  float color2[4];
  int32_t spectrumMode;  // 0 plain colour, 1 spectrum, 2 gradient
  uint8_t invertGradient;
  uint8_t excludeFromMatte;
  uint8_t triggerActive;
  // Dynamic triggering.
  float scaleOffset, rotationOffset, expansion, outerFalloff, innerFalloff, borderWidth;
  float brightnessOffset, completionOffset, outlineIntensityOffset, spreadOffset, thicknessOffset;
  float triggerLocationX, triggerLocationY;
  float triggerStretchInvX, triggerStretchInvY;
  float stretchOffsetX, stretchOffsetY;
  int32_t triggerType, triggerMode, falloffType;
  uint32_t colorShift;  // ARGB; top byte 0 when the shift is off
  uint8_t oneWayBrightness, oneWayScale, oneWayColor, invertTrigger;
  float triggerValue;
};

// Fills the common part of a zeroed state from the element, the flare's
// global values and the per-flare state of the renderer.
void ComputeElementState(const FlareRenderer* renderer, const FlareElement* element, ElementState* state);

// The element's position in buffer coordinates (normalised to the layer,
// origin at the output buffer's origin).
Float2 ElementPosition(const FlareRenderer* renderer, const ElementState& state);

// 0..1: how much of an element the matte box lets through, given where the
// light is; `extraStart` widens the box.
float MatteFade(const FlareRenderer* renderer, float extraStart);

// Colour of spectrum coordinate s; the fourth channel is 0.
Float4 SpectrumColor(float s, const ElementState& state);

// Applies the element's dynamic trigger at a position and sets
// triggerValue.
void EvaluateTrigger(const FlareRenderer* renderer, ElementState* state, Float2 position);
