// The element drivers that RenderFlare dispatches to, one per element type
// (types 4, 14 and 15 by their "Shape Type"). Each draws its element into
// the open frame or nothing, and returns 0 or the code of a failure that
// left it undrawn (RenderFlare does not pass it on).
#pragma once
#include <cstdint>

struct FlareRenderer;
struct FlareElement;

int32_t DrawGlowElement(FlareRenderer* renderer, const FlareElement* element);    // glow.cpp
int32_t DrawStreakElement(FlareRenderer* renderer, const FlareElement* element);  // element_stubs.cpp from here on
int32_t DrawShimmerElement(FlareRenderer* renderer, const FlareElement* element);
int32_t DrawRingElement(FlareRenderer* renderer, const FlareElement* element);
int32_t DrawHoopElement(FlareRenderer* renderer, const FlareElement* element);
int32_t DrawGlintElement(FlareRenderer* renderer, const FlareElement* element);
int32_t DrawSparkleElement(FlareRenderer* renderer, const FlareElement* element);
int32_t DrawSpikeBallElement(FlareRenderer* renderer, const FlareElement* element);
int32_t DrawCaustic(FlareRenderer* renderer, const FlareElement* element);
// "Shape Type" 0, 1 and 2 of Multi Iris, Lens Orbs and Iris. The circle path
// fills a shape record and runs the object loop with the circle builder.
int32_t DrawPolygonElement(FlareRenderer* renderer, const FlareElement* element);
int32_t DrawCircleObjects(FlareRenderer* renderer, const FlareElement* element);
int32_t DrawTextureElement(FlareRenderer* renderer, const FlareElement* element);
