/*
 * Works out how foreground layers hide a light. SampleLayerWindow walks a square window of render
 * pixels around the light and maps each one to a layer pixel: directly for a 2D layer, or through
 * the camera's line of sight and the layer's plane for a 3D layer. SampleOcclusion turns each
 * pixel it reads into a visibility and a colour factor, and ReduceOcclusionWindow averages the
 * window into one sample. The caller builds the plane with MakeLayerPlane first and owns the
 * scratch vector. Cells that read no pixel keep the default sample: visibility 1, untinted.
 */
#include "host/render_math/occlusion.h"

#include <algorithm>
#include <cmath>

#include "common/pixel_format.h"

namespace {

// A row of the matrix as a point, divided by its fourth entry when not 0.
void RowPoint(const A_Matrix4& m, int row, double out[3]) {
  // A fourth entry of 0 leaves the row undivided instead of dividing by zero.
  const double w = m.mat[row][3];
  for (int k = 0; k < 3; ++k) out[k] = w != 0.0 ? m.mat[row][k] / w : m.mat[row][k];
}

// u x row 0 + v x row 1 + along x row 2 + row 3, divided by its fourth
// component when not 0.
void PointOnRows(const A_Matrix4& m, double u, double v, double along, double out[3]) {
  double p[4];
  // p is the homogeneous point (u, v, along, 1) times the matrix, taken as a row vector.
  for (int k = 0; k < 4; ++k) p[k] = u * m.mat[0][k] + v * m.mat[1][k] + along * m.mat[2][k] + m.mat[3][k];
  for (int k = 0; k < 3; ++k) out[k] = p[3] != 0.0 ? p[k] / p[3] : p[k];
}

}  // namespace

OcclusionSample SampleOcclusion(int32_t method, float red, float green, float blue, float alpha, float opacity) {
  OcclusionSample s;
  // Coverage is alpha scaled by the layer's opacity; alpha 0.8 at opacity 0.5 gives a = 0.4.
  const float a = alpha * opacity;
  // The weights sum to 1, so a white pixel has luma 1.0 and a black one 0.
  const float luma = 0.3f * red + 0.59f * green + 0.11f * blue;
  switch (method) {
    case kOccludeAlpha:
      s.visibility = 1.0f - a;
      break;
    case kOccludeAlphaInvert:
      s.visibility = a;
      break;
    case kOccludeLuma:
      // An opaque white pixel (a 1, luma 1) hides the light fully; a black one hides nothing.
      s.visibility = 1.0f - a * luma;
      break;
    case kOccludeLumaInvert:
      s.visibility = a * luma;
      break;
    // An unknown method gives visibility 0, which hides the light completely.
    default:
      s.visibility = 0.0f;
      break;
  }
  const float channels[3] = {red, green, blue};
  // Each channel is pulled toward 1 by the uncovered fraction; red 0.5 at a = 0.4 gives 0.5 x 0.4
  // + 0.6 = 0.8.
  for (int k = 0; k < 3; ++k) s.color[k] = channels[k] * a + (1.0f - a);
  return s;
}

OcclusionSample ReduceOcclusionWindow(const std::vector<OcclusionSample>& window, int32_t radius, float fx, float fy) {
  // An empty window at radius 0 gives the default, unobstructed sample.
  if (radius <= 0) return window.empty() ? OcclusionSample{} : window[0];
  const int32_t n = 2 * radius + 1;
  // A window shorter than n x n yields the default sample rather than a read past its end.
  if (window.size() < static_cast<size_t>(n) * static_cast<size_t>(n)) return OcclusionSample{};
  // Per axis the weights are 1 - f, then 1 for each inner cell, then f, so they sum to n - 1 = 2r;
  // for r = 1 they are (1 - f, 1, f), summing to 2.
  const auto weightOf = [&](int32_t index, float f) {
    if (index == 0) return 1.0f - f;
    if (index == n - 1) return f;
    return 1.0f;
  };
  double visibility = 0.0, color[3] = {0.0, 0.0, 0.0};
  for (int32_t j = 0; j < n; ++j) {
    const float wy = weightOf(j, fy);
    for (int32_t i = 0; i < n; ++i) {
      const double w = static_cast<double>(wy * weightOf(i, fx));
      const OcclusionSample& s = window[static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i)];
      visibility += w * s.visibility;
      for (int k = 0; k < 3; ++k) color[k] += w * s.color[k];
    }
  }
  // The weights over both axes sum to (2r) x (2r) = 4r², so this division makes a weighted
  // average.
  const double area = 4.0 * radius * radius;
  OcclusionSample out;
  // The average is remapped: 0.4 or less gives 0, 0.7 gives 0.5 and 1.0 gives about 1.
  out.visibility = static_cast<float>(std::max((visibility / area - 0.4) * 1.6666666, 0.0));
  for (int k = 0; k < 3; ++k) out.color[k] = static_cast<float>(color[k] / area);
  return out;
}

LayerPlane MakeLayerPlane(const A_Matrix4& layer_to_world) {
  LayerPlane plane{};
  double origin[3];
  RowPoint(layer_to_world, 3, origin);
  // The layer's z axis, taken from row 2 without any division, is the plane's normal.
  for (int k = 0; k < 3; ++k) plane.normal[k] = layer_to_world.mat[2][k];
  // With d = -N . T, every point P on the plane has N . P + d = 0.
  plane.offset = -(plane.normal[0] * origin[0] + plane.normal[1] * origin[1] + plane.normal[2] * origin[2]);
  InvertMatrix4(layer_to_world, &plane.world_to_layer);
  return plane;
}

double CameraDepth(const OcclusionCamera& camera, double x, double y, double z) {
  const A_Matrix4& m = camera.inverse;
  // Column 2 of the inverse camera gives the camera-space depth and column 3 gives the divisor w.
  const double depth = x * m.mat[0][2] + y * m.mat[1][2] + z * m.mat[2][2] + m.mat[3][2];
  const double w = x * m.mat[0][3] + y * m.mat[1][3] + z * m.mat[2][3] + m.mat[3][3];
  return w != 0.0 ? depth / w : depth;
}

bool LayerPointUnderPixel(const OcclusionCamera& camera, const LayerPlane& plane, double x, double y, double dx,
                          double dy, const double* light_depth, double* layer_x, double* layer_y) {
  // A downsample of zero would divide by zero, so no pixel maps to the layer.
  if (dx == 0.0 || dy == 0.0) return false;
  // The render pixel is scaled to full resolution and measured from the plane's centre; x = 100 at
  // dx = 0.5 gives u = 200 - plane_width / 2.
  const double u = x / dx - camera.plane_width / 2.0, v = y / dy - camera.plane_height / 2.0;
  double from[3], to[3];
  // Orthographic rays are parallel, each starting at its own (u, v) at depth 0; perspective rays
  // all start at the camera's position in row 3.
  if (camera.camera_type == kCameraOrthographic)
    PointOnRows(camera.matrix, u, v, 0.0, from);
  else
    RowPoint(camera.matrix, 3, from);
  // The ray's second point lies on the image plane, at the camera's distance.
  PointOnRows(camera.matrix, u, v, camera.distance, to);
  const double dir[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
  const double* n = plane.normal;
  const double denominator = n[0] * dir[0] + n[1] * dir[1] + n[2] * dir[2];
  // A line almost parallel to the plane, or a NaN denominator, meets the plane nowhere usable.
  if (!(std::fabs(denominator) > 1e-12)) return false;
  // t solves N . (from + t dir) + d = 0.
  const double t = -(n[0] * from[0] + n[1] * from[1] + n[2] * from[2] + plane.offset) / denominator;
  // A plane met behind the camera is not in view: it covers nothing.
  if (!(t > 0.0)) return false;
  const double hit[3] = {from[0] + t * dir[0], from[1] + t * dir[1], from[2] + t * dir[2]};
  // A tiny denominator can push the hit point to infinity; such a point is rejected before the
  // transform.
  if (!std::isfinite(hit[0]) || !std::isfinite(hit[1]) || !std::isfinite(hit[2])) return false;
  // A hit that lies deeper than the light is behind it, so it does not obstruct.
  if (light_depth != nullptr && CameraDepth(camera, hit[0], hit[1], hit[2]) > *light_depth) return false;
  Vec4 local;
  // The world-to-layer transform gives full-resolution layer coordinates, and the multiplication
  // by the downsample brings them to the render's resolution.
  TransformPoint4({hit[0], hit[1], hit[2], 1.0}, plane.world_to_layer, &local);
  *layer_x = local.x * dx;
  *layer_y = local.y * dy;
  return std::isfinite(*layer_x) && std::isfinite(*layer_y);
}

bool ReadableWorld(const PF_EffectWorld* w, int16_t depth) {
  // Each row must hold width x bytes-per-pixel bytes; the product is taken in 64 bits, and a
  // negative rowbytes fails the check.
  return w && w->data && w->width > 0 && w->height > 0 &&
         static_cast<int64_t>(w->rowbytes) >= static_cast<int64_t>(w->width) * BytesPerPixel(depth);
}

bool ReadForegroundPixel(const ForegroundView& layer, double x, double y, float rgba[4]) {
  const PF_EffectWorld* w = layer.pixels;
  // The negated test also rejects NaN coordinates; a fractional coordinate truncates to the pixel
  // that contains it. layer.pixels is dereferenced without a null check.
  if (!(x >= 0.0 && y >= 0.0 && x < w->width && y < w->height)) return false;
  const auto* row = static_cast<const uint8_t*>(w->data) + static_cast<size_t>(y) * static_cast<size_t>(w->rowbytes);
  const size_t column = static_cast<size_t>(x);
  if (layer.depth == 32) {
    const PF_PixelFloat& p = reinterpret_cast<const PF_PixelFloat*>(row)[column];
    rgba[0] = p.red, rgba[1] = p.green, rgba[2] = p.blue, rgba[3] = p.alpha;
    return true;
  }
  // Any depth other than 16 or 32 is read as 8-bit.
  const float full = ChannelFullScale(layer.depth == 16 ? 16 : 8);
  if (layer.depth == 16) {
    const PF_Pixel16& p = reinterpret_cast<const PF_Pixel16*>(row)[column];
    rgba[0] = p.red / full, rgba[1] = p.green / full, rgba[2] = p.blue / full, rgba[3] = p.alpha / full;
  } else {
    const PF_Pixel& p = reinterpret_cast<const PF_Pixel*>(row)[column];
    rgba[0] = p.red / full, rgba[1] = p.green / full, rgba[2] = p.blue / full, rgba[3] = p.alpha / full;
  }
  return true;
}

OcclusionSample SampleLayerWindow(const OcclusionWindow& window, const ForegroundView& layer,
                                  const OcclusionCamera* camera, const double* light_depth,
                                  std::vector<OcclusionSample>* scratch) {
  // The radius is clamped to 0..20, so the scratch holds at most 41 x 41 samples.
  const int32_t r = std::min(std::max(window.radius, 0), kMaxOcclusionRadius);
  const int32_t n = 2 * r + 1;
  scratch->assign(static_cast<size_t>(n) * static_cast<size_t>(n), OcclusionSample{});
  // The window starts r pixels before the integer pixel under the centre; a centre of (10.3, 5.8)
  // with r = 2 gives left 8 and top 3.
  const double left = std::floor(window.centre_x) - r, top = std::floor(window.centre_y) - r;
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = 0; i < n; ++i) {
      double x = left + i, y = top + j;
      // For a 3D layer with no camera, or whose plane is not met under this pixel, the cell keeps
      // its default sample.
      if (layer.is_3d && (camera == nullptr || !LayerPointUnderPixel(*camera, layer.plane, x, y, window.downsample_x,
                                                                     window.downsample_y, light_depth, &x, &y)))
        continue;
      float rgba[4];
      if (!ReadForegroundPixel(layer, x, y, rgba)) continue;  // outside the layer nothing obstructs
      (*scratch)[static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i)] =
          SampleOcclusion(window.method, rgba[0], rgba[1], rgba[2], rgba[3], layer.opacity);
    }
  }
  // The fractional parts of the centre set the edge weights; in the example above, fx is 0.3 and
  // fy is 0.8.
  const float fx = static_cast<float>(window.centre_x - std::floor(window.centre_x));
  const float fy = static_cast<float>(window.centre_y - std::floor(window.centre_y));
  return ReduceOcclusionWindow(*scratch, r, fx, fy);
}
