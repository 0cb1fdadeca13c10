// The occlusion's arithmetic: how one sample of a foreground layer hides
// the light, how a window of samples around the light becomes one
// visibility and one colour factor, and where the line of sight through a
// window pixel meets a 3D layer.
#pragma once
#include <cstdint>
#include <vector>

#include "host/render_math/camera_math.h"
#include "sdk/host_api.h"

// "Sample Method" (1-based popup).
enum OcclusionMethod : int32_t { kOccludeAlpha = 1, kOccludeAlphaInvert = 2, kOccludeLuma = 3, kOccludeLumaInvert = 4 };

// Largest "Light Radius": the window holds at most 41 x 41 samples.
constexpr int32_t kMaxOcclusionRadius = 20;

// One sample: visibility (1 = unobstructed) and a colour factor per channel
// (1 = untinted).
struct OcclusionSample {
  float visibility = 1.0f;
  float color[3] = {1.0f, 1.0f, 1.0f};
};

// The sample of a pixel (channels 0..1) of a layer at `opacity` (0..1).
OcclusionSample SampleOcclusion(int32_t method, float red, float green, float blue, float alpha, float opacity);

// The window's (2r + 1) x (2r + 1) samples, row by row, reduced at the
// window centre's fractional position (fx, fy): r = 0 gives the single
// sample; otherwise the samples are averaged with the outer rows and columns
// weighted by how far the centre lies towards them, and the visibility
// average v becomes max((v - 0.4) x 1.6666666, 0), so the flare fades
// quickly as the light disappears. The colour factor is the plain average.
OcclusionSample ReduceOcclusionWindow(const std::vector<OcclusionSample>& window, int32_t radius, float fx, float fy);

// The camera as the occlusion sees it: the aspect-corrected camera-to-world
// matrix, its inverse, the image plane and the camera type.
struct OcclusionCamera {
  A_Matrix4 matrix;
  A_Matrix4 inverse;
  double distance;
  double plane_width, plane_height;
  int32_t camera_type;
};

// A 3D layer's plane: normal N (row 2 of its layer-to-world matrix), offset
// d = -N . T with T its origin (row 3), and the world-to-layer matrix.
struct LayerPlane {
  double normal[3];
  double offset;
  A_Matrix4 world_to_layer;
};
LayerPlane MakeLayerPlane(const A_Matrix4& layer_to_world);

// Depth of a point in the camera's space (the divided third coordinate of
// p times the inverse camera); undivided where the divisor is 0.
double CameraDepth(const OcclusionCamera& camera, double x, double y, double z);

// Where the line of sight through the pixel (x, y) of the render (at
// downsample dx, dy) meets the layer's plane, in the layer's own pixels.
// False when the line runs parallel to the plane or meets it behind the
// camera, or, with `light_depth`
// given, when the meeting point lies deeper than the light (the layer is
// behind it).
bool LayerPointUnderPixel(const OcclusionCamera& camera, const LayerPlane& plane, double x, double y, double dx,
                          double dy, const double* light_depth, double* layer_x, double* layer_y);

// A foreground layer as the window sees it: its pixels as the host checked
// them out (at the render's resolution and depth), its opacity (0..1) and,
// for a 3D layer, its plane.
struct ForegroundView {
  const PF_EffectWorld* pixels;
  int16_t depth;  // 8, 16 or 32 bits per channel
  float opacity;
  bool is_3d;
  LayerPlane plane;
};

// Whether the world's rows hold its pixels at the depth.
bool ReadableWorld(const PF_EffectWorld* world, int16_t depth);

// Pixel (x, y) of the layer, channels 0..1 (8 bits / 255, 16 bits / 32768,
// float as is); false outside its pixels.
bool ReadForegroundPixel(const ForegroundView& layer, double x, double y, float rgba[4]);

// The window around the light: its centre in pixels of the render, the
// radius, the "Sample Method" and the resolution (world pixels per layer
// pixel).
struct OcclusionWindow {
  double centre_x, centre_y;
  int32_t radius;
  int32_t method;
  double downsample_x, downsample_y;
};

// Samples one layer over the window and reduces it. A 3D layer is sampled
// where the line of sight through each window pixel meets it (needs
// `camera`); with `light_depth` given, parts of it deeper than the light
// do not obstruct. `scratch` holds the window between calls.
OcclusionSample SampleLayerWindow(const OcclusionWindow& window, const ForegroundView& layer,
                                  const OcclusionCamera* camera, const double* light_depth,
                                  std::vector<OcclusionSample>* scratch);
