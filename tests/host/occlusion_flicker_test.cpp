// Foreground layers dimming and tinting the flare where they cover its
// light, 3D ones only in front of it; and the flicker over time, with what
// it reads of "Speed".
#include <string>

#include "host/effect_params.h"
#include "render_fixture.h"

using fxhost::SimImage;
using fxhost::SimLayer;

namespace {

class OcclusionTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    SetLight(80, 45);
    SetPopup(kIdSampleMethod, 1);  // Alpha
  }

  // A foreground layer of the composition's size whose pixels left of
  // column `edge` are `covered` (straight colour and alpha), the rest clear;
  // chosen by foreground slot `slot`.
  SimLayer& Foreground(int slot, A_long edge, PF_PixelFloat covered = {1, 0, 0, 0}) {
    SimImage picture(kWidth, kHeight, PF_PixelFloat{0, 0, 0, 0});
    for (A_long y = 0; y < kHeight; ++y)
      for (A_long x = 0; x < edge && x < kWidth; ++x) picture.at(x, y) = covered;
    SimLayer& layer = host.comp().AddFootage("Foreground " + std::to_string(slot + 1), std::move(picture));
    host.SetLayerParam(kForegroundGroups[slot].layer, layer.id);
    return layer;
  }
  void ChooseNone(int slot) { host.SetLayerParam(kForegroundGroups[slot].layer, 0); }
};

TEST_F(OcclusionTest, AnOpaqueLayerOverTheLightHidesTheFlareAndAClearOneDoesNot) {
  SetFloat(kIdLightRadius, 5);
  const auto open = Render();
  ASSERT_NE(open, nullptr);
  ASSERT_GT(Energy(*open), 0.0);

  Foreground(0, kWidth);
  const auto hidden = Render();
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(Energy(*hidden), 0.0);

  ChooseNone(0);  // the layer is still in the composition but not chosen
  const auto unchosen = Render();
  ASSERT_NE(unchosen, nullptr);
  EXPECT_EQ(LargestDifference(*open, *unchosen), 0.0f);

  Foreground(1, kWidth, PF_PixelFloat{0, 1, 1, 1});  // transparent white
  const auto clear = Render();
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(LargestDifference(*open, *clear), 0.0f);
}

// With the light on the edge of an opaque layer half the window is covered:
// the window's average 0.5 gives a sixth of the brightness with "Alpha";
// "Alpha Invert" counts the covered half as the visible one.
TEST_F(OcclusionTest, HalfCoverageGivesTheSampleMethodsWeight) {
  SetFloat(kIdLightRadius, 6);
  SetFloat(kIdBrightness, 100.0 / 6.0);
  const auto expected = Render();
  ASSERT_NE(expected, nullptr);
  ASSERT_GT(Energy(*expected), 0.0);

  SetFloat(kIdBrightness, 100);
  Foreground(0, 80);
  for (int method : {1, 2}) {
    SetPopup(kIdSampleMethod, method);
    const auto half = Render();
    ASSERT_NE(half, nullptr);
    EXPECT_LE(LargestDifference(*expected, *half), 1.0f / 255) << "method " << method;
  }
}

// Light Radius 0 takes the single pixel under the light: a red layer at
// half alpha halves the brightness and, with "Sample Color", pulls the
// light's colour to (1, 0.5, 0.5) of what it was.
TEST_F(OcclusionTest, SampleColorTintsTheLightByTheLayer) {
  SetFloat(kIdLightRadius, 0);
  SetCheck(kIdSampleColor, true);
  SetFloat(kIdBrightness, 50);
  Param(kIdColor).u.cd.value = PF_Pixel{255, 255, 127, 127};
  const auto expected = Render();
  ASSERT_NE(expected, nullptr);

  SetFloat(kIdBrightness, 100);
  Param(kIdColor).u.cd.value = PF_Pixel{255, 255, 255, 255};
  Foreground(2, kWidth, PF_PixelFloat{0.5f, 1, 0, 0});
  const auto tinted = Render();
  ASSERT_NE(tinted, nullptr);
  EXPECT_LE(LargestDifference(*expected, *tinted), 2.0f / 255);

  SetCheck(kIdSampleColor, false);
  const auto untinted = Render();
  ASSERT_NE(untinted, nullptr);
  EXPECT_GT(LargestDifference(*expected, *untinted), 0.05f) << "without Sample Color the colour stays white";
}

// A 3D point light at depth 0 behind a 3D layer 100 pixels nearer the eye
// is hidden; the same layer 100 pixels farther away does not hide it.
TEST_F(OcclusionTest, A3DLayerHidesA3DLightOnlyFromInFrontOfIt) {
  SetPopup(kIdSourceType, kSource3D);
  SetFloat(kIdPositionZ, 0);
  SetFloat(kIdLightRadius, 2);
  const auto open = Render();
  ASSERT_NE(open, nullptr);
  ASSERT_GT(Energy(*open), 0.0);

  SimLayer& layer = Foreground(0, kWidth);
  layer.flags |= AEGP_LayerFlag_LAYER_IS_3D;
  layer.to_world = fxhost::TranslationMatrix(0, 0, 100);
  const auto behind = Render();
  ASSERT_NE(behind, nullptr);
  EXPECT_EQ(LargestDifference(*open, *behind), 0.0f);

  layer.to_world = fxhost::TranslationMatrix(-40, -20, -100);  // nearer the eye, so seen larger: still covers
  const auto in_front = Render();
  ASSERT_NE(in_front, nullptr);
  EXPECT_EQ(Energy(*in_front), 0.0);

  // Moved aside in its plane, it no longer covers the light.
  layer.to_world = fxhost::TranslationMatrix(200, 0, -100);
  const auto aside = Render();
  ASSERT_NE(aside, nullptr);
  EXPECT_EQ(LargestDifference(*open, *aside), 0.0f);
}

// ---- Flicker ----

class FlickerTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    SetLight(80, 45);
    SetFloat(kIdFlickerAmount, 100);
    SetFloat(kIdFlickerSpeed, 100);
  }
  int SpeedReads() {
    int reads = 0;
    for (const auto& read : host.render_log().param_reads)
      if (read.index == IndexOf(kIdFlickerSpeed)) ++reads;
    return reads;
  }
};

TEST_F(FlickerTest, TheSameFrameFlickersAlikeAndOtherFramesOtherwise) {
  const auto first = Render(8, 900);
  const auto again = Render(8, 900);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(LargestDifference(*first, *again), 0.0f);
  int differing = 0;
  for (A_long t : {2000, 4000, 6000, 8000}) {
    const auto other = Render(8, t);
    ASSERT_NE(other, nullptr);
    if (Energy(*other) != Energy(*first)) ++differing;
  }
  EXPECT_GE(differing, 3);

  SetFloat(kIdFlickerAmount, 0);
  const auto steady = Render(8, 900);
  SetFloat(kIdFlickerSpeed, 0);
  const auto still = Render(8, 900);
  ASSERT_NE(steady, nullptr);
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(LargestDifference(*steady, *still), 0.0f) << "Amount 0: no flicker whatever the speed";
}

// A constant "Speed" is read once however far along the frame is; an
// animated one a bounded number of times.
TEST_F(FlickerTest, FrameAMillionReadsSpeedNoMoreThanFrameOne) {
  ASSERT_NE(Render(8, 1), nullptr);
  const int at_one = SpeedReads();
  ASSERT_NE(Render(8, 1000000), nullptr);
  const int far_along = SpeedReads();
  EXPECT_EQ(at_one, 1);
  EXPECT_EQ(far_along, at_one);

  host.AnimateParam(kIdFlickerSpeed, [](A_long t, PF_ParamDef* p) { p->u.fs_d.value = (t / 30) % 100; });
  ASSERT_NE(Render(8, 1000000), nullptr);
  EXPECT_LE(SpeedReads(), 64);
  ASSERT_NE(Render(8, 5), nullptr);
  EXPECT_EQ(SpeedReads(), 5) << "few steps: every step is read";
  EXPECT_TRUE(host.TakeComplaints().empty());
}

}  // namespace
