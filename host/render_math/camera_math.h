// The composition camera as the 3D point and tracked-light sources see it:
// the 4 x 4 matrix operations shared with the occlusion, and the projection
// of a point in space onto the layer.
#pragma once
#include <cstdint>

#include "sdk/host_api.h"

// A row vector: points multiply the host's matrices from the left, the
// translation sits in row 3.
struct Vec4 {
  double x, y, z, w;
};

// The inverse by cofactors over the determinant. A singular matrix (the
// determinant is 0) yields its adjugate unscaled, so callers never see a
// division by zero. `out` may be `in`.
void InvertMatrix4(const A_Matrix4& in, A_Matrix4* out);

// point x matrix; x, y, z are divided by the resulting w unless it is 0, in
// which case the result stays undivided with w = 0. `out` may be `point`.
void TransformPoint4(const Vec4& point, const A_Matrix4& matrix, Vec4* out);

// The host's camera type for an orthographic camera; every other type
// projects in perspective.
constexpr int32_t kCameraOrthographic = 1;

// Everything one frame's projection needs, built once per frame.
struct CameraProjection {
  A_Matrix4 inverse;  // of the aspect-corrected camera matrix
  int32_t camera_type;
  double distance;  // from the eye to the image plane
  double plane_width, plane_height;
};

// The horizontal correction of the camera matrix: the layer's pixel aspect
// ratio, and without a camera also the inverse of the composition's (the
// matrix the host reports then already carries it). A ratio with a zero
// part counts as square pixels.
double CameraAspectCorrection(int32_t layer_par_num, uint32_t layer_par_den, bool has_camera, int32_t comp_par_num,
                              uint32_t comp_par_den);

// Scales row 0 of `camera` by `aspect` and inverts it.
CameraProjection MakeCameraProjection(const A_Matrix4& camera, double aspect, int32_t camera_type, double distance,
                                      int32_t plane_width, int32_t plane_height);

// A point in space as seen on the layer.
struct ProjectedPoint {
  float x, y;          // normalised to the layer
  double perspective;  // size factor f: 1 for an orthographic camera
};

// False when the point is not drawn: behind the camera or on its plane, or
// when the camera data cannot place it (an image plane of zero size, values
// that are not finite).
bool ProjectThroughCamera(const Vec4& point, const CameraProjection& camera, ProjectedPoint* out);
