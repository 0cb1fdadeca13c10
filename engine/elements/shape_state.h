// What the shaped objects share: circles (Ring, circle objects, Caustic's
// rings), polygons (aperture blades, Caustic's core) and textures. The
// record, the placement steps every shape builder runs, and the
// "Circular Completion" rule both paths apply.
#pragma once
#include <cstdint>

#include "engine/elements/element_registry.h"
#include "engine/render/picture_sampling.h"
#include "engine/render/element_state.h"

struct ShapeState : ElementState {
  float instanceOffsetX, instanceOffsetY;  // added to the element position, per object
  float borderThickness;                   // outline width as a fraction of the radius; 0 = none
  float borderSmooth;
  float borderIntensity;
  float convex;       // "Convex Roundness" / 100
  float orientation;  // radians, the shape inside its frame
  float edgeSmooth;   // soft outer edge as a fraction of the radius
  float rotation;     // radians
  float completion;   // limit angle: above pi the shape is whole
  float completionSoftness;
  float completionRotation;      // radians
  int32_t autoRotate;            // 0 None, 1 To Light, 2 To Center
  int32_t autoRotateCompletion;  // 0 None, 1 Object Rotation, 2 To Light, 3 To Center
  // Circle.
  float insideSmooth;
  float ringThickness;  // 0 = a full disc
  // Polygon.
  int32_t sides;
  float roundness, notching, distortion;
  // Texture: the entry's GL texture and its locked pixels (alpha, red,
  // green, blue bytes, rows of 4 x width bytes); on the CPU the entry's
  // mip chain for shrunk pictures (null when memory refused it).
  uint32_t glTexture;
  const uint8_t* pixels;
  int32_t rowBytes, width, height;
  const PictureMips* mips;
};

// A shape builder: draws one object of the record on the frame's path.
using ShapeBuilder = int32_t (*)(FlareRenderer* renderer, ShapeState* shape);

// "Completion" (degrees) as the limit angle, "Completion Feathering" (percent)
// as the softness: 360 gives 3.1708, above pi (whole); 0 gives -0.065.
float CompletionLimit(float degrees);
float CompletionSoftness(float percent);

// Whether a shape with these values shows nothing, before placement: no
// size, or no brightness and no outline, and no trigger to change that.
bool ShapeShowsNothing(const ShapeState& shape, bool canOutline);

// Where and how one object draws, shared by the builders.
struct ShapePlacement {
  Float2 position;         // buffer coordinates, with the object offset
  float completion;        // with its trigger offset
  float outlineIntensity;  // with its trigger offset
  bool outline;            // borderThickness > 0 and an intensity
  float angle;             // rotation with trigger and auto-rotation, in -pi..pi
  float scaleX, scaleY;    // after the convexity
  float shear;             // the convexity shear
};

// Places the object, evaluates its trigger, and works out completion,
// outline, rotation and convexity.
ShapePlacement PlaceShape(const FlareRenderer* renderer, ShapeState* shape);

// The completion gap's direction: `base` plus "Completion Rotation" and the
// "Auto Rotate Completion" turn; in -pi..pi.
float CompletionOffset(const FlareRenderer* renderer, const ShapeState& shape, const ShapePlacement& at, float base);

// The factor of a pixel at angle |alpha| (0..pi) from the gap's middle.
inline float CompletionFactor(float angle, float completion, float softness) {
  if (!(angle > completion)) return 1.0f;
  const float f = 1.0f - (angle - completion) / ((6.28318530718f - completion) * softness);
  return f > 0.0f ? f : 0.0f;
}

// x into -pi..pi by whole turns; non-finite values give 0.
float WrapAngle(float x);

// The whole pixel box of the buffer (GPU draws that set no scissor of their
// own).
IntRect WholeBuffer(const FlareRenderer* renderer);
