// Matrix inverse and point transform, and the projection that decides
// whether and where a point in space becomes a flare.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/render_math/camera_math.h"

namespace {

A_Matrix4 Multiply(const A_Matrix4& a, const A_Matrix4& b) {
  A_Matrix4 p{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k) p.mat[r][c] += a.mat[r][k] * b.mat[k][c];
  return p;
}

A_Matrix4 Identity() {
  A_Matrix4 m{};
  for (int i = 0; i < 4; ++i) m.mat[i][i] = 1.0;
  return m;
}

void ExpectNear(const A_Matrix4& a, const A_Matrix4& b, double tolerance) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.mat[r][c], b.mat[r][c], tolerance) << "entry " << r << "," << c;
}

// A camera-like matrix: rotation, non-uniform scale, translation in row 3
// and a perspective column, so every cofactor matters.
const A_Matrix4 kGeneral = {{{0.8, -0.6, 0.0, 0.001},
                             {0.5, 0.7, -0.3, 0.0},
                             {0.2, 0.1, 1.5, -0.002},
                             {120.0, -45.0, 900.0, 1.0}}};

TEST(MatrixTest, InverseRoundTripsAndMayOverwriteItsInput) {
  A_Matrix4 inverse;
  InvertMatrix4(kGeneral, &inverse);
  ExpectNear(Multiply(kGeneral, inverse), Identity(), 1e-9);
  ExpectNear(Multiply(inverse, kGeneral), Identity(), 1e-9);

  A_Matrix4 in_place = kGeneral;
  InvertMatrix4(in_place, &in_place);
  ExpectNear(in_place, inverse, 0.0);
}

TEST(MatrixTest, SingularMatrixGivesItsAdjugateUnscaled) {
  // Row 2 = row 0 + row 1: rank 3, determinant 0.
  A_Matrix4 singular = kGeneral;
  for (int c = 0; c < 4; ++c) singular.mat[2][c] = singular.mat[0][c] + singular.mat[1][c];
  A_Matrix4 adjugate;
  InvertMatrix4(singular, &adjugate);
  // M x adj(M) = det(M) x I = 0, while the adjugate of a rank-3 matrix is not 0.
  ExpectNear(Multiply(singular, adjugate), A_Matrix4{}, 1e-9);
  double largest = 0.0;
  for (const auto& row : adjugate.mat)
    for (double v : row) largest = std::fmax(largest, std::fabs(v));
  EXPECT_GT(largest, 1.0);
  for (const auto& row : adjugate.mat)
    for (double v : row) EXPECT_TRUE(std::isfinite(v));

  A_Matrix4 zero{};
  InvertMatrix4(zero, &zero);
  ExpectNear(zero, A_Matrix4{}, 0.0);
}

TEST(MatrixTest, TransformDividesByWUnlessItIsZero) {
  A_Matrix4 m = Identity();
  m.mat[3][0] = 10.0;  // translation
  m.mat[2][3] = 0.5;   // w = z / 2 + w
  Vec4 p{1.0, 2.0, 4.0, 1.0};
  TransformPoint4(p, m, &p);  // in place
  EXPECT_DOUBLE_EQ(p.x, 11.0 / 3.0);
  EXPECT_DOUBLE_EQ(p.y, 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(p.z, 4.0 / 3.0);
  EXPECT_DOUBLE_EQ(p.w, 1.0);

  Vec4 q;
  TransformPoint4({1.0, 2.0, -2.0, 1.0}, m, &q);  // w = -1 + 1 = 0
  EXPECT_DOUBLE_EQ(q.x, 11.0);
  EXPECT_DOUBLE_EQ(q.z, -2.0);
  EXPECT_DOUBLE_EQ(q.w, 0.0);
}

// A camera at the origin looking along +z through a 200 x 100 image plane at
// distance 400; its matrix is the identity, so its inverse is too.
CameraProjection SimpleCamera(int32_t type = 0) {
  return MakeCameraProjection(Identity(), 1.0, type, 400.0, 200, 100);
}

TEST(ProjectionTest, PointInFrontLandsOnTheLayerScaledByDistance) {
  ProjectedPoint p{};
  ASSERT_TRUE(ProjectThroughCamera({50.0, -25.0, 800.0, 1.0}, SimpleCamera(), &p));
  EXPECT_DOUBLE_EQ(p.perspective, 0.5);
  EXPECT_FLOAT_EQ(p.x, 50.0f / 200.0f * 0.5f + 0.5f);
  EXPECT_FLOAT_EQ(p.y, -25.0f / 100.0f * 0.5f + 0.5f);

  ASSERT_TRUE(ProjectThroughCamera({50.0, -25.0, 800.0, 1.0}, SimpleCamera(kCameraOrthographic), &p));
  EXPECT_DOUBLE_EQ(p.perspective, 1.0);
  EXPECT_FLOAT_EQ(p.x, 0.75f);
}

TEST(ProjectionTest, PointsThatCannotBePlacedAreNotDrawn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CameraProjection no_plane = SimpleCamera();
  no_plane.plane_width = 0.0;
  const struct {
    const char* what;
    Vec4 point;
    CameraProjection camera;
  } cases[] = {
      {"behind the camera", {10.0, 10.0, -300.0, 1.0}, SimpleCamera()},
      {"on the camera's plane", {10.0, 10.0, 0.0, 1.0}, SimpleCamera()},
      {"not a number", {nan, 0.0, nan, 1.0}, SimpleCamera()},
      {"image plane of zero width", {10.0, 10.0, 300.0, 1.0}, no_plane},
      {"too close to the eye to size", {10.0, 10.0, 1e-320, 1.0}, SimpleCamera()},
  };
  for (const auto& c : cases) {
    ProjectedPoint p{9.0f, 9.0f, 9.0};
    EXPECT_FALSE(ProjectThroughCamera(c.point, c.camera, &p)) << c.what;
  }
}

TEST(ProjectionTest, AspectCorrectionScalesRowZeroBeforeInverting) {
  // A 2:1 pixel aspect doubles camera x, so the projected offset halves.
  A_Matrix4 camera = Identity();
  const CameraProjection wide = MakeCameraProjection(camera, 2.0, 0, 400.0, 200, 100);
  ProjectedPoint p{};
  ASSERT_TRUE(ProjectThroughCamera({80.0, 0.0, 400.0, 1.0}, wide, &p));
  EXPECT_FLOAT_EQ(p.x, 40.0f / 200.0f + 0.5f);

  EXPECT_DOUBLE_EQ(CameraAspectCorrection(2, 1, true, 4, 3), 2.0);
  EXPECT_DOUBLE_EQ(CameraAspectCorrection(2, 1, false, 4, 3), 1.5);
  EXPECT_DOUBLE_EQ(CameraAspectCorrection(0, 1, false, 1, 0), 1.0);  // zero parts: square pixels
}

}  // namespace
