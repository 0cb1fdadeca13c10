// Where the flares go, by source type, seen in the rendered pictures: the
// default flare's bright core marks each light.
#include <cmath>

#include "render_fixture.h"

using fxhost::SimImage;

namespace {

// The core sits within a pixel or two of where the light is.
void ExpectSpotAt(const fxhost::SimWorld& picture, double x, double y, const char* what) {
  const BrightSpot spot = FindBrightSpot(picture);
  ASSERT_GT(spot.count, 0) << what << ": no flare";
  EXPECT_NEAR(spot.x, x, 1.5) << what;
  EXPECT_NEAR(spot.y, y, 1.5) << what;
}

bool AllBlack(const fxhost::SimWorld& picture) { return Energy(picture) == 0.0; }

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
