// The drawing side of the element registry (element_types.h): which
// function draws an element of a type on each path.
#pragma once
#include <cstdint>

struct FlareRenderer;
struct FlareElement;

// Draws the element into the open frame or nothing; returns 0 or the code
// of a failure that left it undrawn (RenderFlare does not pass it on).
using ElementDrawer = int32_t (*)(FlareRenderer* renderer, const FlareElement* element);

struct ElementDrawers {
  int32_t type;
  ElementDrawer cpu;
  ElementDrawer gpu;  // the shaped elements' drawers pick the path themselves and stand in both
};

// The drawers of a type; null for a code that is not an element type.
const ElementDrawers* FindElementDrawers(int32_t type);

// Each element type's drawers, in its own file.
int32_t DrawGlowElement(FlareRenderer* renderer, const FlareElement* element);     // glow.cpp
int32_t DrawGlowElementGpu(FlareRenderer* renderer, const FlareElement* element);  // glow.cpp
int32_t DrawRingElement(FlareRenderer* renderer, const FlareElement* element);     // circle.cpp
int32_t DrawShapedElement(FlareRenderer* renderer, const FlareElement* element);   // multi_object.cpp
int32_t DrawCausticElement(FlareRenderer* renderer, const FlareElement* element);  // caustic.cpp
int32_t DrawStreakElement(FlareRenderer* renderer, const FlareElement* element);     // streak.cpp
int32_t DrawStreakElementGpu(FlareRenderer* renderer, const FlareElement* element);  // streak.cpp
int32_t DrawShimmerElement(FlareRenderer* renderer, const FlareElement* element);     // shimmer_glint.cpp
int32_t DrawShimmerElementGpu(FlareRenderer* renderer, const FlareElement* element);  // shimmer_glint.cpp
int32_t DrawGlintElement(FlareRenderer* renderer, const FlareElement* element);     // shimmer_glint.cpp
int32_t DrawGlintElementGpu(FlareRenderer* renderer, const FlareElement* element);  // shimmer_glint.cpp
int32_t DrawSparkleElement(FlareRenderer* renderer, const FlareElement* element);     // sparkle.cpp
int32_t DrawSparkleElementGpu(FlareRenderer* renderer, const FlareElement* element);  // sparkle.cpp
int32_t DrawHoopElement(FlareRenderer* renderer, const FlareElement* element);     // hoop.cpp
int32_t DrawHoopElementGpu(FlareRenderer* renderer, const FlareElement* element);  // hoop.cpp
int32_t DrawSpikeBallElement(FlareRenderer* renderer, const FlareElement* element);     // spike_ball.cpp
int32_t DrawSpikeBallElementGpu(FlareRenderer* renderer, const FlareElement* element);  // spike_ball.cpp
