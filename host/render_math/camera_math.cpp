/*
 * Matrix and projection arithmetic for placing points through the composition camera, on 4 x 4
 * matrices used in row-vector form (a point times the matrix). MakeCameraProjection scales the
 * camera's first row by a pixel aspect and inverts it with InvertMatrix4; ProjectThroughCamera
 * maps a point through that inverse with TransformPoint4, then divides by depth into coordinates
 * relative to the film plane. CameraAspectCorrection chooses which aspect the projection is given.
 */
#include "host/render_math/camera_math.h"

#include <cfloat>
#include <cmath>

// Inverts by the adjugate divided by the determinant, all in double precision.
void InvertMatrix4(const A_Matrix4& in, A_Matrix4* out) {
  double m[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r * 4 + c] = in.mat[r][c];

  // The adjugate, each entry a signed 3 x 3 minor (the cofactor of the
  // transposed position).
  double inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
           m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
           m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
           m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
            m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
            m[8] * m[2] * m[5];

  // The determinant by expansion along the first row, reusing the cofactors already computed in
  // inv.
  const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // When det is 0 the scale is 1, so out then holds the adjugate itself rather than an inverse.
  const double scale = det != 0.0 ? 1.0 / det : 1.0;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out->mat[r][c] = inv[r * 4 + c] * scale;
}

// Row-vector convention: each output component is the point dotted with one column of the matrix.
void TransformPoint4(const Vec4& point, const A_Matrix4& matrix, Vec4* out) {
  const double p[4] = {point.x, point.y, point.z, point.w};
  double q[4];
  for (int c = 0; c < 4; ++c)
    q[c] = p[0] * matrix.mat[0][c] + p[1] * matrix.mat[1][c] + p[2] * matrix.mat[2][c] + p[3] * matrix.mat[3][c];
  // A non-zero w is divided out so the result has w 1; with w 0 the components pass through with w
  // 0.
  if (q[3] != 0.0) {
    *out = {q[0] / q[3], q[1] / q[3], q[2] / q[3], 1.0};
  } else {
    *out = {q[0], q[1], q[2], 0.0};
  }
}

namespace {

bool FitsFloat(double v) { return std::fabs(v) <= FLT_MAX; }  // false for NaN too

// A zero numerator or denominator counts as ratio 1: both 0/1 and 4/0 give 1.
double RatioOrOne(int32_t num, uint32_t den) {
  return num != 0 && den != 0 ? static_cast<double>(num) / static_cast<double>(den) : 1.0;
}

}  // namespace

// Example: layer aspect 2/1 and composition 4/3 without a camera give 2 / 1.333 = 1.5; with a
// camera the layer's 2 is used alone.
double CameraAspectCorrection(int32_t layer_par_num, uint32_t layer_par_den, bool has_camera, int32_t comp_par_num,
                              uint32_t comp_par_den) {
  const double aspect = RatioOrOne(layer_par_num, layer_par_den);
  return has_camera ? aspect : aspect / RatioOrOne(comp_par_num, comp_par_den);
}

CameraProjection MakeCameraProjection(const A_Matrix4& camera, double aspect, int32_t camera_type, double distance,
                                      int32_t plane_width, int32_t plane_height) {
  CameraProjection projection{};
  projection.inverse = camera;
  // Only the first row is scaled by the aspect, before the inverse is taken.
  for (int c = 0; c < 4; ++c) projection.inverse.mat[0][c] *= aspect;
  InvertMatrix4(projection.inverse, &projection.inverse);
  projection.camera_type = camera_type;
  projection.distance = distance;
  projection.plane_width = plane_width;
  projection.plane_height = plane_height;
  return projection;
}

bool ProjectThroughCamera(const Vec4& point, const CameraProjection& camera, ProjectedPoint* out) {
  // A zero-sized film plane cannot be divided by, so the point counts as not projected.
  if (camera.plane_width == 0.0 || camera.plane_height == 0.0) return false;
  Vec4 q;
  TransformPoint4(point, camera.inverse, &q);
  if (!(q.z > 0.0)) return false;  // behind the camera, or not a number
  // Orthographic views ignore depth (f 1); perspective scales by distance over depth, so distance
  // 1000 at depth 2000 gives 0.5.
  const double f = camera.camera_type == kCameraOrthographic ? 1.0 : camera.distance / q.z;
  // Coordinates become fractions of the plane centred on 0.5: x 480 on a 1920-wide plane at f 1
  // gives 0.75.
  const double x = q.x / camera.plane_width * f + 0.5;
  const double y = q.y / camera.plane_height * f + 0.5;
  // Results beyond float range, NaN, or an infinite f reject the point and leave out untouched.
  if (!FitsFloat(x) || !FitsFloat(y) || !std::isfinite(f)) return false;
  *out = {static_cast<float>(x), static_cast<float>(y), f};
  return true;
}
