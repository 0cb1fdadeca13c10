// A render request through the simulated host: what pre-render asks for,
// the times layers are sampled at, the motion-blur sub-frames, frames that
// draw nothing, a cancelled or impossible render, and the sequence record
// a frame leaves.
#include <array>
#include <chrono>
#include <future>
#include <thread>

#include "engine/element_factory.h"
#include "render_fixture.h"

using fxhost::HandleTable;
using fxhost::RenderJob;
using fxhost::RenderOutcome;
using fxhost::SimImage;

namespace {

std::array<A_long, 4> Box(const PF_LRect& r) { return {r.left, r.top, r.right, r.bottom}; }

const fxhost::LayerCheckout* CheckoutOf(const RenderOutcome& o, A_long checkout_id) {
  for (const auto& c : o.checkouts)
    if (c.checkout_id == checkout_id) return &c;
  return nullptr;
}

const PF_PixelFloat kWhite{1, 1, 1, 1};

}  // namespace

TEST_F(RenderTest, PreRenderChecksOutEveryLayerAndTheOutputCoversTheInputOnly) {
  auto& comp = host.comp();
  const AEGP_LayerIDVal big = comp.AddFootage("Big", SimImage(400, 300, kWhite)).id;
  const AEGP_LayerIDVal small = comp.AddFootage("Small", SimImage(20, 10, kWhite)).id;
  host.SetLayerParam(28, big);    // custom layer 2
  host.SetLayerParam(57, small);  // foreground layer 2
  host.SetLayerParam(49, big);    // luminance source
  RenderJob job;
  job.time = 7;
  RenderOutcome o;
  ASSERT_EQ(host.Render(job, &o), PF_Err_NONE);

  EXPECT_EQ(Box(o.pre_output.result_rect), (std::array<A_long, 4>{0, 0, kWidth, kHeight}));
  EXPECT_EQ(Box(o.pre_output.max_result_rect), (std::array<A_long, 4>{0, 0, kWidth, kHeight}));
  EXPECT_FALSE(o.pre_output.solid);
  ASSERT_NE(o.output, nullptr);
  EXPECT_EQ(o.output->width(), kWidth);
  EXPECT_EQ(o.output->height(), kHeight);

  // The input, custom layers 1..5, foreground layers 1..5, the luminance
  // layer; each under its parameter's index and with its id as check-out id.
  const A_long order[] = {0, 27, 28, 29, 84, 85, 20, 57, 58, 76, 77, 49};
  ASSERT_EQ(o.checkouts.size(), std::size(order));
  for (size_t i = 0; i < std::size(order); ++i) {
    const auto& c = o.checkouts[i];
    EXPECT_EQ(c.checkout_id, order[i]);
    EXPECT_EQ(c.index, order[i] == 0 ? 0 : IndexOf(order[i])) << "id " << order[i];
    EXPECT_EQ(c.time, 7) << "id " << order[i];
  }
  EXPECT_EQ(Box(CheckoutOf(o, 28)->requested), (std::array<A_long, 4>{0, 0, 400, 300}));
  EXPECT_EQ(Box(CheckoutOf(o, 57)->requested), (std::array<A_long, 4>{0, 0, 20, 10}));
  EXPECT_EQ(Box(CheckoutOf(o, 27)->requested), (std::array<A_long, 4>{0, 0, 0, 0})) << "an empty slot";
  EXPECT_EQ(Box(CheckoutOf(o, 49)->requested), (std::array<A_long, 4>{0, 0, kWidth, kHeight}));

  // Asked for a part of the layer, the output is that part at its place.
  job.rect = PF_LRect{30, 20, 130, 80};
  ASSERT_EQ(host.Render(job, &o), PF_Err_NONE);
  EXPECT_EQ(Box(o.pre_output.result_rect), (std::array<A_long, 4>{30, 20, 130, 80}));
  ASSERT_NE(o.output, nullptr);
  EXPECT_EQ(o.output->width(), 100);
  EXPECT_EQ(o.output->world()->origin_x, 30);
  EXPECT_EQ(o.output->world()->origin_y, 20);
}

TEST_F(RenderTest, LayerSlotsAreSampledAtTheirStartOrLoopedOverTheirDuration) {
  // Starts at 10 and lasts 20 time units; also told in another time scale.
  struct Timing {
    A_Time offset, duration;
  } timings[] = {{{10, 30}, {20, 30}}, {{1, 3}, {2, 3}}};
  struct Case {
    A_long sampling;  // 1 Still Frame, 2 Current Time
    A_long now;
    A_long expected;
  } cases[] = {{1, 50, 10}, {1, 3, 10}, {2, 10, 10}, {2, 45, 25}, {2, 50, 10}, {2, 3, 23} /* before the start */};
  auto& layer = host.comp().AddFootage("Texture", SimImage(16, 16, kWhite));
  host.SetLayerParam(27, layer.id);  // custom layer 1
  host.SetLayerParam(20, layer.id);  // foreground layer 1
  for (const Timing& timing : timings)
    for (const Case& c : cases) {
      layer.offset = timing.offset;
      layer.duration = timing.duration;
      SetPopup(37, c.sampling);
      SetPopup(67, c.sampling);
      RenderJob job;
      job.time = c.now;
      RenderOutcome o;
      ASSERT_EQ(host.Render(job, &o), PF_Err_NONE);
      EXPECT_EQ(CheckoutOf(o, 27)->time, c.expected) << "sampling " << c.sampling << " at " << c.now;
      EXPECT_EQ(CheckoutOf(o, 20)->time, c.expected) << "sampling " << c.sampling << " at " << c.now;
      EXPECT_EQ(CheckoutOf(o, 28)->time, c.now) << "an empty slot asks at the current time";
    }

  // A layer without duration cannot loop: it is sampled at its start.
  layer.offset = {10, 30};
  layer.duration = {0, 30};
  SetPopup(37, 2);
  RenderJob job;
  job.time = 45;
  RenderOutcome o;
  ASSERT_EQ(host.Render(job, &o), PF_Err_NONE);
  EXPECT_EQ(CheckoutOf(o, 27)->time, 10);
}

TEST_F(RenderTest, MotionBlurSplitsTheFrameIntoSubFramesThatAddUpToIt) {
  const auto still = Render();
  ASSERT_NE(still, nullptr);
  host.comp().shutter_angle = {1, 4};  // u = 720 / 4 = 180 time units
  struct Case {
    double samples;
    bool layer_blur;
    int count;
  } cases[] = {{2.4, true, 2}, {2.5, true, 3}, {5, true, 5}, {5, false, 1}};
  for (const Case& c : cases) {
    BlurWithSamples(c.samples);
    if (!c.layer_blur) host.comp().effect_layer()->flags &= ~AEGP_LayerFlag_MOTION_BLUR;
    const auto blurred = Render(8, 60);
    ASSERT_NE(blurred, nullptr);

    const auto& progress = host.render_log().progress;
    ASSERT_EQ(progress.size(), size_t(c.count)) << c.samples;
    std::vector<A_long> times;
    for (const auto& read : host.render_log().param_reads)
      if (read.index == IndexOf(3)) times.push_back(read.time);  // "Brightness", once per sub-frame
    ASSERT_EQ(times.size(), size_t(c.count));
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(progress[size_t(i)], std::make_pair(A_long(i), A_long(c.count)));
      EXPECT_EQ(times[size_t(i)], 60 + A_long(i * 180.0 / c.count)) << c.samples << " sub-frame " << i;
    }
    // The flare does not move: the sub-frames' shares add up to the frame.
    EXPECT_LE(LargestDifference(*still, *blurred), 2.0f / 255) << c.samples;
  }
}

TEST_F(RenderTest, ASubFrameThatDrawsNothingLeavesItsShareDarkWhereverItFalls) {
  const auto full = Render(32);
  host.comp().shutter_angle = {1, 4};
  BlurWithSamples(2);  // sub-frames at 0 and 90
  const auto dark_at = [this](A_long dark) {
    host.AnimateParam(3, [dark](A_long t, PF_ParamDef* p) {
      if (t == dark) p->u.fs_d.value = 0;
    });
    return Render(32);
  };
  const auto first_dark = dark_at(0);  // the second sub-frame begins the frame
  const auto last_dark = dark_at(90);  // the frame is finished without its last sub-frame
  ASSERT_TRUE(full && first_dark && last_dark);
  EXPECT_LE(LargestDifference(*first_dark, *last_dark), 1e-5f);
  EXPECT_NEAR(Energy(*last_dark) / Energy(*full), 0.5, 0.01);
  EXPECT_TRUE(host.TakeComplaints().empty()) << "the frame's buffers were given back";

  // Nothing was left open: the next frame renders as before.
  host.AnimateParam(3, nullptr);
  const auto again = Render(32);
  EXPECT_LE(LargestDifference(*full, *again), 1e-5f);
}

TEST_F(RenderTest, ACancelledRenderGivesTheFrameBackAndTheNextOneDraws) {
  const auto reference = Render();
  BlurWithSamples(3);
  host.CancelAtProgress(1);
  RenderOutcome o;
  EXPECT_EQ(host.Render(RenderJob{}, &o), PF_Interrupt_CANCEL);
  EXPECT_EQ(host.render_log().progress.size(), 1u);
  EXPECT_TRUE(host.TakeComplaints().empty());

  host.comp().flags = 0;
  const auto after = Render();
  ASSERT_TRUE(reference && after);
  EXPECT_EQ(LargestDifference(*reference, *after), 0.0f);
}

TEST_F(RenderTest, WithoutBrightnessOrScaleNothingIsDrawnAndTheModeDecidesTheOutput) {
  SimImage input(kWidth, kHeight);
  for (A_long y = 0; y < kHeight; ++y)
    for (A_long x = 0; x < kWidth; ++x)
      input.at(x, y) = PF_PixelFloat{0.5f + 0.5f * x / kWidth, float(y) / kHeight, 0.25f, 0.75f};
  host.comp().effect_layer()->pixels = input;
  for (A_long zeroed : {3, 4})  // "Brightness", "Scale"
    for (A_long mode : {1, 2, 3})
      for (int16_t depth : {8, 16, 32}) {
        SetFloat(3, 100);
        SetFloat(4, 100);
        SetFloat(zeroed, 0);
        SetPopup(25, mode);
        const uint64_t locks = HandleTable::Instance().LockCalls();
        const auto out = Render(depth, 0, 12);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(HandleTable::Instance().LockCalls(), locks) << "the renderer was called";
        const auto in = fxhost::SimWorld::FromImage(input, PF_LRect{0, 0, kWidth, kHeight}, depth, 0);
        int wrong = 0;
        for (A_long y = 0; y < kHeight; ++y)
          for (A_long x = 0; x < kWidth; ++x) {
            const PF_PixelFloat o = out->Get(x, y), i = in->Get(x, y);
            PF_PixelFloat want = i;                         // Over Original: the input
            if (mode == 1) want = PF_PixelFloat{i.alpha, 0, 0, 0};  // On Black: its alpha
            if (mode == 2) want = PF_PixelFloat{0, 0, 0, 0};        // On Transparent
            wrong += o.alpha != want.alpha || o.red != want.red || o.green != want.green || o.blue != want.blue;
          }
        EXPECT_EQ(wrong, 0) << "param " << zeroed << ", mode " << mode << ", " << depth << " bits";
      }
}

TEST_F(RenderTest, WithoutInputOrOutputPixelsTheRenderFailsAndDrawsNothing) {
  for (bool no_input : {true, false}) {
    host.WithholdInput(no_input);
    host.WithholdOutput(!no_input);
    const uint64_t locks = HandleTable::Instance().LockCalls();
    RenderOutcome o;
    EXPECT_EQ(host.Render(RenderJob{}, &o), PF_Err_INTERNAL_STRUCT_DAMAGED) << (no_input ? "input" : "output");
    EXPECT_EQ(HandleTable::Instance().LockCalls(), locks);
  }
}

TEST_F(RenderTest, AFrameRecordsTheLayersItHadAndWhetherTheFlareAnimatesItself) {
  const AEGP_LayerIDVal layer = host.comp().AddFootage("Layer", SimImage(8, 8, kWhite)).id;
  host.SetLayerParam(28, layer);  // custom layer 2
  host.SetLayerParam(76, layer);  // foreground layer 4
  Flare flare;
  FlareParam* speed = FindParam(AddElement(&flare, kElementGlint), 108);  // animation "Speed"
  ASSERT_NE(speed, nullptr);
  speed->value.f = 10;  // its "Amount" is not zero by default
  UseFlare(flare);
  ASSERT_NE(Render(), nullptr);
  // Read through the master pointer each time: the host moves the record.
  const auto record = [this] { return static_cast<const uint8_t*>(*host.in_data().sequence_data); };
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(record()[5 + k], k == 1) << "custom layer " << k + 1;
    EXPECT_EQ(record()[10 + k], 0) << "no texture slot is used";
    EXPECT_EQ(record()[15 + k], k == 3) << "foreground layer " << k + 1;
  }
  EXPECT_EQ(record()[20], 1);

  host.SetLayerParam(28, 0);
  host.SetLayerParam(76, 0);
  speed->value.f = 0;
  UseFlare(flare);
  ASSERT_NE(Render(), nullptr);
  for (int at = 5; at <= 20; ++at) EXPECT_EQ(record()[at], 0) << "byte " << at;
}

TEST_F(RenderTest, ARenderWithoutSequenceDataMakesItWithoutWaitingForItself) {
  ASSERT_EQ(host.Call(PF_Cmd_SEQUENCE_SETDOWN), PF_Err_NONE);
  ASSERT_EQ(host.in_data().sequence_data, nullptr);
  auto done = std::make_shared<std::promise<PF_Err>>();
  std::future<PF_Err> result = done->get_future();
  std::thread([this, done] {
    RenderOutcome o;
    done->set_value(host.Render(RenderJob{}, &o));
  }).detach();
  ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the render waits for itself";
  EXPECT_EQ(result.get(), PF_Err_NONE);
  EXPECT_NE(host.in_data().sequence_data, nullptr);
}

// The host refuses to lock the flare document: the frame reports no memory
// before drawing anything, keeps nothing, and the next frame draws.
TEST_F(RenderTest, AFlareDocumentTheHostWillNotLockFailsTheFrame) {
  const auto reference = Render();
  const uint64_t locks = HandleTable::Instance().LockCalls();
  HandleTable::Instance().FailLock(1);
  RenderOutcome o;
  EXPECT_EQ(host.Render(RenderJob{}, &o), PF_Err_OUT_OF_MEMORY);
  HandleTable::Instance().FailLock(0);
  EXPECT_EQ(HandleTable::Instance().LockCalls(), locks + 1) << "the document's lock was the only one tried";
  for (const std::string& c : host.TakeComplaints()) ADD_FAILURE() << c;

  const auto after = Render();
  ASSERT_TRUE(reference && after);
  EXPECT_EQ(LargestDifference(*reference, *after), 0.0f);
}
