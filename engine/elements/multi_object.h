// Elements of shaped objects: Multi Iris scatters random objects along the
// flare axis, Lens Orbs scatters them over the layer and lights those near
// the light, Iris draws one. "Shape Type" picks the builder (polygon,
// circle, texture); the object loop is the same for all three.
#pragma once
#include <cstdint>

#include "engine/elements/shape_state.h"

// Most objects an element draws, whatever its "Number of Objects" says
// (the parameter's range ends).
constexpr int32_t kMaxMultiIrisObjects = 250;
constexpr int32_t kMaxLensOrbs = 1000;

// Completes the shape values every object shares from the element and
// calls `build` once per object. Returns 0 or the first non-zero result of
// a builder (the remaining objects are then not drawn).
int32_t DrawObjects(FlareRenderer* renderer, ShapeState* shape, const FlareElement* element, ShapeBuilder build);

// The drawer of Multi Iris, Lens Orbs and Iris, on either path.
int32_t DrawShapedElement(FlareRenderer* renderer, const FlareElement* element);
