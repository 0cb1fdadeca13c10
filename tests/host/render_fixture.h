// The effect applied to the effect layer of a small composition (opaque
// black, 160 x 90, 30 time units a second), ready to render frames through
// the simulated host, and measures of the rendered pictures.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "common/fixed_point.h"
#include "effect_fixture.h"
#include "engine/flare_format.h"

class RenderTest : public EffectTest {
 protected:
  static constexpr A_long kWidth = 160, kHeight = 90;

  void SetUp() override {
    EffectTest::SetUp();
    if (HasFatalFailure()) return;
    host.comp().Reset(kWidth, kHeight);
    ASSERT_EQ(host.ApplyEffect(), PF_Err_NONE);
    ASSERT_EQ(host.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
  }

  // One frame; a host error fails the test and gives null.
  std::unique_ptr<fxhost::SimWorld> Render(int16_t depth = 8, A_long time = 0,
                                         A_long row_padding = fxhost::RenderJob{}.row_padding) {
    fxhost::RenderJob job;
    job.depth = depth;
    job.time = time;
    job.row_padding = row_padding;
    fxhost::RenderOutcome outcome;
    const PF_Err err = host.Render(job, &outcome);
    EXPECT_EQ(err, PF_Err_NONE) << "render at " << depth << " bits, time " << time;
    return err ? nullptr : std::move(outcome.output);
  }

  void SetPopup(A_long id, A_long value) { Param(id).u.pd.value = value; }
  void SetFloat(A_long id, double value) { Param(id).u.fs_d.value = value; }
  void SetCheck(A_long id, bool on) { Param(id).u.bd.value = on; }
  void SetAngle(A_long id, double degrees) { Param(id).u.ad.value = DoubleToFixed(degrees); }
  // "Position XY" in layer pixels.
  void SetLight(double x, double y) {
    Param(1).u.td.x_value = DoubleToFixed(x);
    Param(1).u.td.y_value = DoubleToFixed(y);
  }
  // Motion blur on in the composition and on the effect's layer, "Motion
  // Blur" following the composition, with this many "Samples".
  void BlurWithSamples(double samples) {
    host.comp().flags |= AEGP_CompFlag_ENABLE_MOTION_BLUR;
    host.comp().effect_layer()->flags |= AEGP_LayerFlag_MOTION_BLUR;
    SetPopup(98, 1);
    SetFloat(99, samples);
  }
  // Makes the "Options" flare the given document (through the plug-in's
  // stored form, as a project would hold it).
  void UseFlare(const Flare& flare) {
    std::vector<char> bytes(FlareFlatSize(&flare));
    ASSERT_EQ(FlattenFlare(&flare, bytes.data(), bytes.size()), 0);
    PF_Handle handle = nullptr;
    ASSERT_EQ(host.ArbUnflatten(bytes.data(), A_u_long(bytes.size()), &handle), PF_Err_NONE);
    host.SetOptions(handle);
  }
};

// Brightness of a pixel: its brightest colour channel, 1 = full.
inline float Peak(const fxhost::SimWorld& w, A_long x, A_long y) {
  const PF_PixelFloat p = w.Get(x, y);
  return std::max({p.red, p.green, p.blue});
}

// Where the pixels at least `threshold` bright are: their centre and count.
struct BrightSpot {
  double x = 0, y = 0;
  int count = 0;
};
inline BrightSpot FindBrightSpot(const fxhost::SimWorld& w, float threshold = 0.98f) {
  BrightSpot s;
  for (A_long y = 0; y < w.height(); ++y)
    for (A_long x = 0; x < w.width(); ++x)
      if (Peak(w, x, y) >= threshold) {
        s.x += x;
        s.y += y;
        ++s.count;
      }
  if (s.count) {
    s.x /= s.count;
    s.y /= s.count;
  }
  return s;
}

// The largest difference of any channel between two pictures of one size,
// in normalised units (float channels above 1 are held at 1).
inline float LargestDifference(const fxhost::SimWorld& a, const fxhost::SimWorld& b) {
  float worst = 0;
  for (A_long y = 0; y < a.height(); ++y)
    for (A_long x = 0; x < a.width(); ++x) {
      const PF_PixelFloat p = a.Get(x, y), q = b.Get(x, y);
      const float pc[4] = {p.alpha, p.red, p.green, p.blue}, qc[4] = {q.alpha, q.red, q.green, q.blue};
      for (int c = 0; c < 4; ++c) worst = std::max(worst, std::fabs(std::min(pc[c], 1.0f) - std::min(qc[c], 1.0f)));
    }
  return worst;
}

// Sum of the colour channels of every pixel.
inline double Energy(const fxhost::SimWorld& w) {
  double sum = 0;
  for (A_long y = 0; y < w.height(); ++y)
    for (A_long x = 0; x < w.width(); ++x) {
      const PF_PixelFloat p = w.Get(x, y);
      sum += p.red + p.green + p.blue;
    }
  return sum;
}
