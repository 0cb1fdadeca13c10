// The element registry: every element type once, with the code stored in
// files, its name in the text table, and its drawers for the two paths.
//
// Everything that goes by element type is derived from this list: the
// ElementType enum, the factory's recipes (element_factory.cpp, which finds
// each type's rows as k<Name>Recipe) and the drawer table of RenderFlare
// (element_registry.cpp). A drawer takes the renderer and the element and
// draws it or nothing; the GPU drawer runs when the frame is on the GPU
// path, and a type without one draws nothing there. Codes 3, 10 and 13 are
// reserved and never created or drawn.
//
// Multi Iris, Lens Orbs and Iris draw by their "Shape Type" (polygon,
// circle objects, texture). The shaped elements pick their path inside
// their builders, so one drawer serves both columns.
#pragma once

// X(Name, code, name text index, CPU drawer, GPU drawer)
#define LV_ELEMENT_TYPES(X)                                              \
  X(Glow, 1, 8, DrawGlowElement, DrawGlowElementGpu)                     \
  X(Streak, 2, 9, DrawStreakElement, DrawStreakElementGpu)               \
  X(MultiIris, 4, 11, DrawShapedElement, DrawShapedElement)              \
  X(Shimmer, 5, 12, DrawShimmerElement, DrawShimmerElementGpu)           \
  X(Ring, 6, 13, DrawRingElement, DrawRingElement)                       \
  X(Hoop, 7, 15, DrawHoopElement, DrawHoopElementGpu)                    \
  X(Glint, 8, 14, DrawGlintElement, DrawGlintElementGpu)                 \
  X(Sparkle, 9, 175, DrawSparkleElement, DrawSparkleElementGpu)          \
  X(SpikeBall, 11, 196, DrawSpikeBallElement, DrawSpikeBallElementGpu)   \
  X(Caustic, 12, 198, DrawCausticElement, DrawCausticElement)            \
  X(LensOrbs, 14, 16, DrawShapedElement, DrawShapedElement)              \
  X(Iris, 15, 10, DrawShapedElement, DrawShapedElement)
