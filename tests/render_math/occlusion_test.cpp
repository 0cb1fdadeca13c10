// The occlusion's arithmetic: one sample by "Sample Method", the window
// reduced to one visibility and colour, and the line of sight meeting a 3D
// layer.
#include <gtest/gtest.h>

#include <vector>

#include "host/render_math/occlusion.h"

namespace {

struct MethodCase {
  int32_t method;
  float visibility;  // of a pixel (0.5, 0.5, 0.5, alpha 0.8) at opacity 0.5: a = 0.4, luma 0.5
};

TEST(Occlusion, EachSampleMethodWeighsAlphaAndLuma) {
  const MethodCase kCases[] = {{kOccludeAlpha, 0.6f},
                               {kOccludeAlphaInvert, 0.4f},
                               {kOccludeLuma, 0.8f},
                               {kOccludeLumaInvert, 0.2f},
                               {0, 0.0f},
                               {5, 0.0f}};
  for (const MethodCase& c : kCases) {
    const OcclusionSample s = SampleOcclusion(c.method, 0.5f, 0.5f, 0.5f, 0.8f, 0.5f);
    EXPECT_NEAR(s.visibility, c.visibility, 1e-6f) << "method " << c.method;
    EXPECT_NEAR(s.color[0], 0.5f * 0.4f + 0.6f, 1e-6f);
  }
  // An opaque red layer tints towards red; a transparent one not at all.
  const OcclusionSample red = SampleOcclusion(kOccludeAlpha, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(red.color[0], 1.0f);
  EXPECT_FLOAT_EQ(red.color[1], 0.0f);
  const OcclusionSample clear = SampleOcclusion(kOccludeAlpha, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(clear.visibility, 1.0f);
  EXPECT_FLOAT_EQ(clear.color[1], 1.0f);
}

// A window whose columns left of `edge` are covered (visibility 0).
std::vector<OcclusionSample> CoveredLeftOf(int32_t radius, int32_t edge) {
  const int32_t n = 2 * radius + 1;
  std::vector<OcclusionSample> window(static_cast<size_t>(n * n));
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < edge && i < n; ++i) {
      OcclusionSample& s = window[static_cast<size_t>(j * n + i)];
      s.visibility = 0.0f;
      s.color[0] = s.color[1] = s.color[2] = 0.5f;
    }
  return window;
}

TEST(Occlusion, TheWindowFadesTheFlareQuicklyAsTheLightDisappears) {
  // Radius 0: the single sample, without the remapping.
  EXPECT_FLOAT_EQ(
      ReduceOcclusionWindow({SampleOcclusion(kOccludeAlpha, 0, 0, 0, 0.3f, 1.0f)}, 0, 0.7f, 0.2f).visibility, 0.7f);
  // Nothing covered: fully visible; all covered: gone.
  EXPECT_NEAR(ReduceOcclusionWindow(CoveredLeftOf(4, 0), 4, 0.5f, 0.5f).visibility, 1.0f, 1e-5f);
  EXPECT_EQ(ReduceOcclusionWindow(CoveredLeftOf(4, 9), 4, 0.5f, 0.5f).visibility, 0.0f);
  // Half covered (the light on the edge): an average of 0.5 gives 1/6.
  const OcclusionSample half = ReduceOcclusionWindow(CoveredLeftOf(4, 4), 4, 0.0f, 0.5f);
  EXPECT_NEAR(half.visibility, (0.5f - 0.4f) * 1.6666666f, 1e-5f);
  EXPECT_NEAR(half.color[0], 0.75f, 1e-5f) << "the colour factor is the plain average";
  // An average of 0.4 or less hides the flare.
  EXPECT_EQ(ReduceOcclusionWindow(CoveredLeftOf(5, 6), 5, 0.0f, 0.5f).visibility, 0.0f);
  // The outer columns count by where the centre lies between pixels.
  const float towards_covered = ReduceOcclusionWindow(CoveredLeftOf(3, 1), 3, 0.0f, 0.0f).visibility;
  const float away = ReduceOcclusionWindow(CoveredLeftOf(3, 1), 3, 1.0f, 0.0f).visibility;
  EXPECT_LT(towards_covered, away);
  EXPECT_NEAR(away, 1.0f, 1e-5f);
}

// A camera looking down +z from (80, 45, -500) at an image plane of
// 160 x 90 at distance 500 (the composition's own view).
OcclusionCamera DefaultCamera() {
  OcclusionCamera c{};
  for (int k = 0; k < 4; ++k) c.matrix.mat[k][k] = 1.0;
  c.matrix.mat[3][0] = 80, c.matrix.mat[3][1] = 45, c.matrix.mat[3][2] = -500;
  InvertMatrix4(c.matrix, &c.inverse);
  c.distance = 500;
  c.plane_width = 160, c.plane_height = 90;
  c.camera_type = 0;
  return c;
}

A_Matrix4 LayerAt(double x, double y, double z) {
  A_Matrix4 m{};
  for (int k = 0; k < 4; ++k) m.mat[k][k] = 1.0;
  m.mat[3][0] = x, m.mat[3][1] = y, m.mat[3][2] = z;
  return m;
}

TEST(Occlusion, ALayerInFrontOfALightHidesItAndOneBehindDoesNot) {
  const OcclusionCamera camera = DefaultCamera();
  double lx = 0, ly = 0;
  // A layer in the image plane shows its pixel under the pixel.
  ASSERT_TRUE(LayerPointUnderPixel(camera, MakeLayerPlane(LayerAt(0, 0, 0)), 30, 20, 1, 1, nullptr, &lx, &ly));
  EXPECT_NEAR(lx, 30, 1e-9);
  EXPECT_NEAR(ly, 20, 1e-9);
  // Moved by (10, 5) in its plane, its pixel under (30, 20) is (20, 15); at
  // half resolution the world's pixels are halved.
  ASSERT_TRUE(LayerPointUnderPixel(camera, MakeLayerPlane(LayerAt(10, 5, 0)), 15, 10, 0.5, 0.5, nullptr, &lx, &ly));
  EXPECT_NEAR(lx, 10, 1e-9);
  EXPECT_NEAR(ly, 7.5, 1e-9);

  const double light = CameraDepth(camera, 80, 45, 200);  // 200 behind the image plane
  EXPECT_NEAR(light, 700, 1e-9);
  EXPECT_TRUE(LayerPointUnderPixel(camera, MakeLayerPlane(LayerAt(0, 0, 100)), 80, 45, 1, 1, &light, &lx, &ly));
  EXPECT_FALSE(LayerPointUnderPixel(camera, MakeLayerPlane(LayerAt(0, 0, 300)), 80, 45, 1, 1, &light, &lx, &ly));
  // Seen from the eye a layer at depth 500 + 500 looks half its size.
  ASSERT_TRUE(LayerPointUnderPixel(camera, MakeLayerPlane(LayerAt(0, 0, 500)), 120, 45, 1, 1, nullptr, &lx, &ly));
  EXPECT_NEAR(lx, 160, 1e-9);
}

TEST(Occlusion, ALineOfSightAlongThePlaneOrAPlaneBehindTheEyeMeetsNothing) {
  A_Matrix4 edge_on{};  // a layer turned to stand along the line of sight
  edge_on.mat[0][0] = 1, edge_on.mat[1][2] = 1, edge_on.mat[2][1] = -1, edge_on.mat[3][3] = 1;
  edge_on.mat[3][1] = 45;
  double lx = 0, ly = 0;
  EXPECT_FALSE(LayerPointUnderPixel(DefaultCamera(), MakeLayerPlane(edge_on), 80, 45, 1, 1, nullptr, &lx, &ly));
  EXPECT_FALSE(LayerPointUnderPixel(DefaultCamera(), MakeLayerPlane(LayerAt(0, 0, -600)), 80, 45, 1, 1, nullptr, &lx,
                                    &ly));
}

}  // namespace
