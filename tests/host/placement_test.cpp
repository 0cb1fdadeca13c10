// Where the flares go, by source type, seen in the rendered pictures: the
// default flare's bright core marks each light.
#include <cmath>
#include <string>
#include <utility>

#include "render_fixture.h"

using fxhost::SimImage;
using fxhost::SimLayer;

namespace {

// The core sits within a pixel or two of where the light is.
void ExpectSpotAt(const fxhost::SimWorld& picture, double x, double y, const char* what) {
  const BrightSpot spot = FindBrightSpot(picture);
  ASSERT_GT(spot.count, 0) << what << ": no flare";
  EXPECT_NEAR(spot.x, x, 1.5) << what;
  EXPECT_NEAR(spot.y, y, 1.5) << what;
}

bool AllBlack(const fxhost::SimWorld& picture) { return Energy(picture) == 0.0; }

// Where the brightest pixel is, for flares too small to reach full light.
std::pair<A_long, A_long> Brightest(const fxhost::SimWorld& picture) {
  std::pair<A_long, A_long> at{-1, -1};
  float best = -1;
  for (A_long y = 0; y < picture.height(); ++y)
    for (A_long x = 0; x < picture.width(); ++x)
      if (Peak(picture, x, y) > best) {
        best = Peak(picture, x, y);
        at = {x, y};
      }
  return at;
}

// Where the light's core is in a flare that reaches full light: the middle
// of the pixels within 2 % of the brightest (the core is round, but clipped
// to white, so no single brightest pixel stands for it).
std::pair<double, double> CoreCentre(const fxhost::SimWorld& picture) {
  const auto at = Brightest(picture);
  const float best = Peak(picture, at.first, at.second);
  double sx = 0, sy = 0, n = 0;
  for (A_long y = 0; y < picture.height(); ++y)
    for (A_long x = 0; x < picture.width(); ++x)
      if (Peak(picture, x, y) >= best * 0.98f) {
        sx += x;
        sy += y;
        n += 1;
      }
  return {sx / n, sy / n};
}

}  // namespace

TEST_F(RenderTest, A3DPointInFrontOfTheDefaultCameraLandsWhere2DPutsItAndBehindItDrawsNothing) {
  SetLight(50, 30);
  const auto flat = Render();
  ASSERT_NE(flat, nullptr);
  ExpectSpotAt(*flat, 50, 30, "2D");

  SetPopup(9, 2);  // "Source Type" 3D
  SetFloat(60, 0);
  const auto in_plane = Render();
  ASSERT_NE(in_plane, nullptr);
  EXPECT_LE(LargestDifference(*flat, *in_plane), 1.0f / 255);

  SetFloat(60, -5000);  // far behind the eye
  const auto behind = Render();
  ASSERT_NE(behind, nullptr);
  EXPECT_TRUE(AllBlack(*behind));
  EXPECT_EQ(behind->Get(3, 3).alpha, 1.0f) << "the frame still composes On Black";
}

TEST_F(RenderTest, TrackedLightsBecomeFlaresOnlyWhenTheyQualify) {
  auto& comp = host.comp();
  comp.AddLight("Bright", AEGP_LightType_POINT, 40, 30, 0);
  comp.AddLight("Light B", AEGP_LightType_POINT, 120, 30, 0);  // "B" wants the first letter
  comp.AddLight("Back", AEGP_LightType_AMBIENT, 80, 70, 0);    // ambient lights never flare
  SetPopup(9, 3);   // "Source Type" Track Lights
  SetPopup(11, 3);  // "Select Lights" All
  SetPopup(12, 3);  // "Name Starts With" B
  const auto picture = Render();
  ASSERT_NE(picture, nullptr);
  ExpectSpotAt(*picture, 40, 30, "the light named Bright");
  EXPECT_LT(Peak(*picture, 120, 30), 0.5f);
  EXPECT_LT(Peak(*picture, 80, 70), 0.5f);
}

TEST_F(RenderTest, AMaskPlacesTheFlareAtItsPositionAlongThePath) {
  // A rectangle 80 x 50 drawn clockwise from its top left corner.
  const PF_PathID mask = host.comp().AddMask({{40, 20}, {120, 20}, {120, 70}, {40, 70}}, true);
  Param(42).u.path_d.path_id = mask;
  SetPopup(9, 4);  // "Source Type" Mask
  struct Case {
    double degrees, x, y;
  } cases[] = {{0, 40, 20}, {360, 40, 20}, {180, 120, 70}, {90, 105, 20}, {270, 55, 70}, {-90, 55, 70}};
  for (const Case& c : cases) {
    SetAngle(43, c.degrees);
    const auto picture = Render();
    ASSERT_NE(picture, nullptr);
    ExpectSpotAt(*picture, c.x, c.y, ("mask position " + std::to_string(c.degrees)).c_str());
  }

  // A path without segments has no point to put a flare at.
  Param(42).u.path_d.path_id = host.comp().AddMask({{60, 40}}, true);
  const auto empty = Render();
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(AllBlack(*empty));
}

TEST_F(RenderTest, OnlyLuminanceRegionsLargerThanTwoByTwoCellsMakeFlares) {
  SimImage luminance(kWidth, kHeight, PF_PixelFloat{1, 0, 0, 0});
  const PF_PixelFloat white{1, 1, 1, 1};
  luminance.at(20, 20) = white;  // an isolated cell
  for (A_long y : {20, 21})
    for (A_long x : {60, 61}) luminance.at(x, y) = white;  // a 2 x 2 patch
  for (A_long x : {100, 101, 102}) luminance.at(x, 60) = white;  // a 3 x 1 line
  host.SetLayerParam(49, host.comp().AddFootage("Lights", luminance).id);
  SetPopup(9, 5);   // "Source Type" Luminance
  SetPopup(74, 1);  // "Sampling" Full: one cell per pixel
  const auto picture = Render();
  ASSERT_NE(picture, nullptr);
  ExpectSpotAt(*picture, 101.5, 60.5, "the line");  // the middle of its cells
  EXPECT_LT(Peak(*picture, 20, 20), 0.5f);
  EXPECT_LT(Peak(*picture, 60, 20), 0.5f);
}

TEST_F(RenderTest, AFailingLayerCallEndsTrackedLightPlacementWithItsError) {
  host.comp().AddLight("Bright", AEGP_LightType_POINT, 40, 30, 0);
  SetPopup(9, 3);   // "Source Type" Track Lights
  SetPopup(11, 3);  // "Select Lights" All
  const void* offered = nullptr;
  ASSERT_EQ(host.AcquireSuite(kAEGPLayerSuite, kAEGPLayerSuiteVersion, &offered), kSPNoError);
  host.ReleaseSuite(kAEGPLayerSuite, kAEGPLayerSuiteVersion);
  static AEGP_LayerSuite5 failing;
  failing = *static_cast<const AEGP_LayerSuite5*>(offered);
  failing.AEGP_GetCompLayerByIndex = [](AEGP_CompH, A_long, AEGP_LayerH*) -> A_Err { return PF_Err_INVALID_INDEX; };
  host.OfferSuite(kAEGPLayerSuite, kAEGPLayerSuiteVersion, &failing);

  fxhost::RenderJob job;
  fxhost::RenderOutcome outcome;
  EXPECT_EQ(host.Render(job, &outcome), PF_Err_INVALID_INDEX) << "the layer call's error, not a frame without lights";
  host.OfferSuite(kAEGPLayerSuite, kAEGPLayerSuiteVersion, offered);
}

namespace {

// A camera of the standard lens looking at the centre of the fixture's
// composition (160 x 90) from `x_shift` pixels to the right of it.
constexpr double kStandardDistance = 160 * 25.0 / 18.0;
A_Matrix4 StandardView(double x_shift = 0) {
  return fxhost::TranslationMatrix(80 + x_shift, 45, -kStandardDistance);
}

}  // namespace

// The host answers every question at the time it is asked about. The
// effect's layer starts 15 units into the composition, so composition time
// is the effect's time plus 15: a light, a camera and a layer choice that
// move with composition time land where they are at that time, not where
// they are at the effect's time.
TEST_F(RenderTest, CompositionValuesAreReadAtCompositionTime) {
  auto& comp = host.comp();
  comp.effect_layer()->offset = {15, 30};
  const auto in_units = [](const A_Time& t) { return double(t.value) * 30 / t.scale; };
  const A_long now = 10;  // composition time 25

  SimLayer& light = comp.AddLight("Key", AEGP_LightType_POINT, 0, 30, 0);
  light.animation = [in_units](const A_Time& t, fxhost::SimLayerValues* v) {
    v->to_world.mat[3][0] = 20 + 2 * in_units(t);
  };
  SetPopup(9, 3);   // "Source Type" Track Lights
  SetPopup(11, 3);  // "Select Lights" All
  const auto lights = Render(8, now);
  ASSERT_NE(lights, nullptr);
  ExpectSpotAt(*lights, 70, 30, "a light moving with composition time");

  // A camera panning with composition time, centred at composition time 25.
  comp.layers.pop_back();
  SimLayer& camera = comp.AddCamera("Camera", AEGP_CameraType_PERSPECTIVE, StandardView(), kStandardDistance);
  camera.animation = [in_units](const A_Time& t, fxhost::SimLayerValues* v) {
    v->to_world = StandardView(in_units(t) - 25);
  };
  SetPopup(9, 2);  // "Source Type" 3D
  SetLight(50, 30);
  const auto panned = Render(8, now);
  ASSERT_NE(panned, nullptr);
  ExpectSpotAt(*panned, 50, 30, "a point seen through a panning camera");

  // A custom layer chosen from the effect's time 8 on: at time 10 pre-render
  // asks for its pixels.
  const AEGP_LayerIDVal texture = comp.AddFootage("Texture", SimImage(16, 16)).id;
  host.AnimateLayerParam(27, [texture](A_long t) { return t >= 8 ? texture : 0; });
  fxhost::RenderJob job;
  job.time = now;
  fxhost::RenderOutcome outcome;
  ASSERT_EQ(host.Render(job, &outcome), PF_Err_NONE);
  const auto& custom = outcome.checkouts[1];  // custom layer 1, after the input
  ASSERT_EQ(custom.checkout_id, 27);
  EXPECT_EQ(custom.requested.right, 16) << "the layer chosen at composition time 25 is asked for";
}

// At a lower resolution the worlds are smaller, positions arrive in their
// pixels and the flare is drawn at the same place of the layer; at half
// resolution a quarter of the pixels hold about a quarter of the light.
TEST_F(RenderTest, ALowerResolutionDrawsTheSameFlareAtItsScale) {
  SetLight(50, 30);
  const auto full = Render();
  ASSERT_NE(full, nullptr);
  struct Case {
    const char* what;
    PF_RationalScale x, y;
  } cases[] = {{"half", {1, 2}, {1, 2}}, {"half across only", {1, 2}, {1, 1}}, {"quarter", {1, 4}, {1, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fxhost::RenderJob job;
    job.downsample_x = c.x;
    job.downsample_y = c.y;
    fxhost::RenderOutcome outcome;
    ASSERT_EQ(host.Render(job, &outcome), PF_Err_NONE);
    ASSERT_NE(outcome.output, nullptr);
    const double sx = double(c.x.num) / c.x.den, sy = double(c.y.num) / c.y.den;
    EXPECT_EQ(outcome.output->width(), A_long(kWidth * sx));
    EXPECT_EQ(outcome.output->height(), A_long(kHeight * sy));
    const auto core = CoreCentre(*outcome.output);
    EXPECT_NEAR(core.first, 50 * sx, 1.0);
    EXPECT_NEAR(core.second, 30 * sy, 1.0);
    if (sx == 0.5 && sy == 0.5) {
      EXPECT_NEAR(Energy(*outcome.output) / (Energy(*full) * sx * sy), 1.0, 0.15);
    }
  }
}

// Pixels that are not square do not move a flare on the layer; a point in
// space is seen through the camera corrected by the layer's pixel aspect
// ratio (and, without a camera, by the composition's, which the host's
// matrix then carries): the point lands 80 + (50 - 80) / k across, where k
// is what the first row of the camera matrix is scaled by in the end.
TEST_F(RenderTest, NonSquarePixelsReachTheCameraCorrection) {
  SetLight(50, 30);
  const auto square = Render();
  ASSERT_NE(square, nullptr);
  fxhost::RenderJob wide;
  wide.pixel_aspect = {2, 1};
  fxhost::RenderOutcome flat;
  ASSERT_EQ(host.Render(wide, &flat), PF_Err_NONE);
  ASSERT_NE(flat.output, nullptr);
  EXPECT_LE(LargestDifference(*square, *flat.output), 1.0f / 255) << "2D: the same picture";

  SetPopup(9, 2);  // "Source Type" 3D, in the image plane
  struct Case {
    const char* what;
    bool camera;
    A_long layer_par, comp_par;
    double k;
  } cases[] = {
      {"no camera, layer and composition alike", false, 2, 2, 2},
      {"no camera, square layer in a wide composition", false, 1, 2, 1},
      {"a camera, wide layer", true, 2, 1, 2},
      {"a camera, square layer", true, 1, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.comp().Reset(kWidth, kHeight);
    host.comp().item.pixel_aspect = {c.comp_par, 1};
    if (c.camera)
      host.comp().AddCamera("Camera", AEGP_CameraType_PERSPECTIVE, StandardView(), kStandardDistance);
    fxhost::RenderJob job;
    job.pixel_aspect = {c.layer_par, 1};
    fxhost::RenderOutcome outcome;
    ASSERT_EQ(host.Render(job, &outcome), PF_Err_NONE);
    ASSERT_NE(outcome.output, nullptr);
    ExpectSpotAt(*outcome.output, 80 + (50 - 80) / c.k, 30, c.what);
  }
}

// Through an orthographic camera depth changes neither where a point lands
// nor how large its flare is; through a perspective one it changes both.
TEST_F(RenderTest, AnOrthographicCameraIgnoresDepth) {
  SetPopup(9, 2);  // "Source Type" 3D
  SetLight(50, 30);
  const auto at_depth = [this](double z) {
    SetFloat(60, z);
    return Render();
  };
  SimLayer& camera =
      host.comp().AddCamera("Camera", AEGP_CameraType_ORTHOGRAPHIC, StandardView(), kStandardDistance);
  const auto near_ortho = at_depth(0), far_ortho = at_depth(400);
  ASSERT_TRUE(near_ortho && far_ortho);
  ExpectSpotAt(*far_ortho, 50, 30, "orthographic, far");
  EXPECT_LE(LargestDifference(*near_ortho, *far_ortho), 1.0f / 255);

  camera.camera_type = AEGP_CameraType_PERSPECTIVE;
  const auto far_perspective = at_depth(400);
  ASSERT_NE(far_perspective, nullptr);
  EXPECT_GT(Brightest(*far_perspective).first, 60) << "drawn toward the centre";
  EXPECT_LT(Energy(*far_perspective), Energy(*far_ortho) * 0.8) << "drawn smaller";
}

// A host that does not offer the floating-point point suite: the position
// comes from the fixed-point value, nothing fails and nothing is released
// that was not acquired.
TEST_F(RenderTest, AHostWithoutThePointSuiteUsesTheFixedPointPosition) {
  SetLight(50.5, 30.25);
  const auto with_suite = Render();
  host.WithdrawSuite(kPFPointParamSuite, kPFPointParamSuiteVersion);
  const auto without = Render();
  ASSERT_TRUE(with_suite && without);
  bool asked = false;
  for (const auto& refused : host.refused_suites()) asked |= refused.first == kPFPointParamSuite;
  EXPECT_TRUE(asked);
  ExpectSpotAt(*without, 50.5, 30.25, "without the point suite");
  EXPECT_LE(LargestDifference(*with_suite, *without), 1.0f / 255);
}

// No memory for the luminance map: the render reports it, gives back what
// it holds, and the next render finds the regions.
TEST_F(RenderTest, NoMemoryForTheLuminanceMapFailsTheFrameCleanly) {
  SimImage luminance(kWidth, kHeight, PF_PixelFloat{1, 0, 0, 0});
  for (A_long x : {100, 101, 102}) luminance.at(x, 60) = PF_PixelFloat{1, 1, 1, 1};
  host.SetLayerParam(49, host.comp().AddFootage("Lights", luminance).id);
  SetPopup(9, 5);   // "Source Type" Luminance
  SetPopup(74, 1);  // "Sampling" Full: one byte per pixel
  fxhost::HandleTable::Instance().FailAllocationOfSize(uint64_t(kWidth) * kHeight);
  fxhost::RenderOutcome outcome;
  EXPECT_EQ(host.Render(fxhost::RenderJob{}, &outcome), PF_Err_OUT_OF_MEMORY);
  fxhost::HandleTable::Instance().FailAllocationOfSize(0);
  for (const std::string& c : host.TakeComplaints()) ADD_FAILURE() << c;

  const auto picture = Render();
  ASSERT_NE(picture, nullptr);
  ExpectSpotAt(*picture, 101.5, 60.5, "the line");
}
