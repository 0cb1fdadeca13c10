// Element drivers that are not built yet: each draws nothing. A driver moves
// out of this file into its own when its element is built.
#include "engine/render/element_drawers.h"

#define LV_UNBUILT_DRIVER(name)                                        \
  int32_t name(FlareRenderer* renderer, const FlareElement* element) { \
    (void)renderer;                                                    \
    (void)element;                                                     \
    return 0;                                                          \
  }

LV_UNBUILT_DRIVER(DrawStreakElement)
LV_UNBUILT_DRIVER(DrawShimmerElement)
LV_UNBUILT_DRIVER(DrawRingElement)
LV_UNBUILT_DRIVER(DrawHoopElement)
LV_UNBUILT_DRIVER(DrawGlintElement)
LV_UNBUILT_DRIVER(DrawSparkleElement)
LV_UNBUILT_DRIVER(DrawSpikeBallElement)
LV_UNBUILT_DRIVER(DrawCaustic)
LV_UNBUILT_DRIVER(DrawPolygonElement)
LV_UNBUILT_DRIVER(DrawCircleObjects)
LV_UNBUILT_DRIVER(DrawTextureElement)
