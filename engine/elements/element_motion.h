// What the ray and sprite elements (Streak, Shimmer, Glint, Sparkle, Hoop,
// Spike Ball) share: random values that flicker over time, turning towards
// the light or the centre, the circular completion, placing local points on
// the screen, and the scratch-vertex bound of their CPU draws.
#pragma once
#include <cmath>
#include <cstdint>

#include "engine/render/element_state.h"
#include "engine/render/fast_math.h"
#include "engine/render/rasterizer.h"

// How much a random length or brightness of an element flickers: the
// animation phase of its "Enable", "Speed" and "Amount".
struct Flicker {
  float phase = 0;   // "Speed" x 0.05 x frame time + evolution; 0 when "Enable" is off
  float amount = 0;  // "Amount" / 100

  // A wave of the phase, set apart per object by two random values.
  float Wave(int32_t r1, int32_t r2) const {
    return std::sin(static_cast<float>(r2) * 0.00018768884f +
                    (static_cast<float>(r1) / 32767.0f * 0.5f + 0.5f) * phase);
  }
  // 1 - Amount + Amount x the wave mapped to 0..1.
  float Factor(float wave) const { return (wave + 1.0f) * 0.5f * amount + (1.0f - amount); }
};
Flicker ReadFlicker(const FlareRenderer* renderer, const FlareElement* element);

// Random values are taken as r / 32767 and angles as r x 2 pi / 32767.
inline float RandomUnit(int32_t r) { return static_cast<float>(r) / 32767.0f; }
inline float RandomAngle(int32_t r) { return static_cast<float>(r) * 0.00019175345f - lvmath::kPi; }

// The element's "Random Seed" added to the flare's seed.
int32_t ElementSeed(const FlareRenderer* renderer, const FlareElement* element);

// An element's object count: the truncated parameter, 0 when it is not a
// number, at most `most` (the top of the parameter's range, which keeps
// every draw inside the scratch vertices and the programs' arrays).
int32_t ObjectCount(const FlareElement* element, int32_t id, int32_t most);

// The direction of an element at `position` (buffer coordinates) seen from
// the light (mode 1) or the flare's centre (mode 2), in layer coordinates:
// atan2(dx, dy x layerAspect). False, with nothing set, for other modes or
// when the element lies on the reference (within rounding).
bool DirectionFrom(const FlareRenderer* renderer, Float2 position, int32_t mode, float* angle);

// Where a ray or sprite element draws: at the element's position, turned by
// its angle plus the trigger's rotation and "Auto Rotate", as bright as the
// matte box lets it be.
struct RayPlacement {
  Float2 position;
  float angle;
  float brightness;
};

// How "Auto Rotate" turns an element: by pi + its direction from the
// reference (Shimmer, Glint, Sparkle, Spike Ball) or by the negative of that
// (Streak).
enum AutoTurn : int32_t { kTurnWithDirection = 1, kTurnAgainstDirection = -1 };

// Places and triggers the element; false when it draws nothing.
bool PlaceRays(const FlareRenderer* renderer, ElementState* state, float angle, int32_t autoRotate, AutoTurn turn,
               RayPlacement* placement);

// The circular completion of Shimmer, Glint and Sparkle.
struct Completion {
  float completion = 0;  // radians; above pi nothing is cut
  float softness = 0;
  float rotation = 0;    // radians
  int32_t autoRotate = 0;  // 0 None, 1 Object Rotation, 2 To Light, 3 To Center

  // The angle the cut sector is turned by, for an element turned by
  // `angle` at `position`.
  float Offset(const FlareRenderer* renderer, Float2 position, float angle) const;
};
Completion ReadCompletion(const FlareElement* element);

// The factor of the completion cut for an angle `theta` (0..pi) from the
// sector's middle: 1 inside the completion `c`, fading over the rest of the
// circle by the softness.
inline float CompletionFade(float theta, float c, float softness) {
  if (!(theta > c)) return 1.0f;
  return lvmath::MaxF(0.0f, 1.0f - (theta - c) / ((2.0f * lvmath::kPi - c) * softness));
}

// Turns and places local points: x' = (c x - s y) aspect + origin.x,
// y' = s x + c y + origin.y.
struct LocalFrame {
  Float2 origin;
  float c, s, aspect;
  Float2 Place(float x, float y) const { return {(c * x - s * y) * aspect + origin.x, s * x + c * y + origin.y}; }
};

// Writes a CPU vertex: position and four attributes.
inline void PutVertex(RasterVertex* v, Float2 at, float a0, float a1, float a2, float a3) {
  *v = {at.x, at.y, {a0, a1, a2, a3}};
}
