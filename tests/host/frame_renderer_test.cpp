// The frame renderer with the host layer linked in, so the test reaches the
// renderer itself: flicker and occlusion are replaced by versions that add a
// fixed offset, record what they see and throw on request.
//
// A frame whose drawing throws while the renderer holds a GPU context is
// drawn again, whole, on the CPU, from the parameters as they were read;
// the texture slots a flare uses are marked in the sequence record.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/element_factory.h"
#include "engine/render/renderer.h"
#include "host/frame_renderer.h"
#include "host/occlusion_flicker.h"
#include "fxhost/sim_handles.h"
#include "host/renderer_instance.h"
#include "render_fixture.h"

extern "C" PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                                 PF_LayerDef* output, void* extra);

namespace {

struct Script {
  std::vector<int> throw_at;           // occlusion calls (1 = the first) that throw
  std::vector<float> brightness_seen;  // what each occlusion call was handed
};
Script g_script;

constexpr float kFlickerOffset = 25.0f;

class FrameRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_script = Script{};
    host.Attach(&EntryPointFunc);
    host.suite_state().render_engine = true;  // a fault must not wait for a message to be answered
    ASSERT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
    ASSERT_EQ(host.Call(PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
    host.comp().Reset(160, 90);
    ASSERT_EQ(host.ApplyEffect(), PF_Err_NONE);
    ASSERT_EQ(host.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
    ASSERT_NE(TheRenderer(), nullptr);
    // As a renderer whose GPU context is up (the GPU path itself is not
    // there to make one).
    TheRenderer()->gpu.contextOpen = 1;
  }
  void TearDown() override {
    host.ClearParams();
    host.Call(PF_Cmd_SEQUENCE_SETDOWN);
    host.Call(PF_Cmd_GLOBAL_SETDOWN);
    for (const std::string& c : host.TakeComplaints()) ADD_FAILURE() << "host check: " << c;
  }
  std::unique_ptr<fxhost::SimWorld> Render() {
    fxhost::RenderJob job;
    fxhost::RenderOutcome outcome;
    EXPECT_EQ(host.Render(job, &outcome), PF_Err_NONE);
    return std::move(outcome.output);
  }
  void BlurWithSamples(double samples) {
    host.comp().flags |= AEGP_CompFlag_ENABLE_MOTION_BLUR;
    host.comp().effect_layer()->flags |= AEGP_LayerFlag_MOTION_BLUR;
    host.comp().shutter_angle = {1, 4};
    host.ParamById(98)->u.pd.value = 1;
    host.ParamById(99)->u.fs_d.value = samples;
  }

  fxhost::SimHost host;
};

}  // namespace

PF_Err ComputeFlicker(PF_InData*, uint32_t, float* offset) {
  *offset = kFlickerOffset;
  return PF_Err_NONE;
}

PF_Err SampleForegroundOcclusion(PF_InData*, PF_EffectWorld* const[5], int32_t, int32_t, int16_t,
                                 const OcclusionLight&, int32_t, int32_t, float* brightness, float*, PF_Pixel*) {
  g_script.brightness_seen.push_back(*brightness);
  const int call = int(g_script.brightness_seen.size());
  if (std::find(g_script.throw_at.begin(), g_script.throw_at.end(), call) != g_script.throw_at.end())
    throw std::runtime_error("the GPU lost its context");
  return PF_Err_NONE;
}

TEST_F(FrameRendererTest, AFrameThatThrowsIsDrawnAgainOnTheCpuFromTheSameParameters) {
  FlareRenderer* renderer = TheRenderer();
  g_script.throw_at = {1};
  const auto redone = Render();
  EXPECT_EQ(renderer->gpu.status, kGpuHostRenderException);
  EXPECT_EQ(renderer->gpu.contextOpen, 0);
  // The second attempt starts from the brightness as read, not from the
  // first attempt's flickered value.
  EXPECT_EQ(g_script.brightness_seen, (std::vector<float>{100 + kFlickerOffset, 100 + kFlickerOffset}));

  const auto reference = Render();  // the GPU stays off: straight to the CPU
  ASSERT_TRUE(redone && reference);
  EXPECT_EQ(LargestDifference(*redone, *reference), 0.0f);
  EXPECT_EQ(g_script.brightness_seen.size(), 3u);
}

TEST_F(FrameRendererTest, AFailureInALaterSubFrameRedrawsTheWholeFrameFromItsFirstSubFrame) {
  BlurWithSamples(3);
  g_script.throw_at = {2};  // the second sub-frame
  const auto redone = Render();
  EXPECT_EQ(TheRenderer()->gpu.status, kGpuHostRenderException);
  EXPECT_EQ(g_script.brightness_seen, std::vector<float>(5, 100 + kFlickerOffset)) << "two, then all three again";
  const auto& progress = host.render_log().progress;
  ASSERT_EQ(progress.size(), 4u);
  EXPECT_EQ(progress[0], std::make_pair(A_long(0), A_long(3)));  // before the failure
  for (A_long i = 0; i < 3; ++i) EXPECT_EQ(progress[size_t(1 + i)], std::make_pair(i, A_long(3)));

  const auto reference = Render();
  ASSERT_TRUE(redone && reference);
  EXPECT_EQ(LargestDifference(*redone, *reference), 0.0f);
}

TEST_F(FrameRendererTest, TheTextureSlotsOfCustomLayersThatTheFlareUsesAreMarked) {
  // Two pictures and the five custom-layer slots; "None" and the five slots.
  FlareRenderer* renderer = TheRenderer();
  renderer->elementTextures.resize(7);
  renderer->lensTextures.resize(6);
  struct Case {
    int32_t element_type;
    int32_t texture;  // element list index
    int32_t lens;     // lens list index
    std::vector<int> marked;
  } cases[] = {
      {kElementIris, 3, 0, {1}},       // "Custom Layer 2"
      {kElementLensOrbs, 6, 0, {4}},   // "Custom Layer 5"
      {kElementMultiIris, 1, 5, {4}},  // an ordinary picture; the lens on "Custom Layer 5"
      {kElementIris, 9, 7, {}},        // indices past either list name no slot
      {kElementGlint, 3, 1, {0}},      // Glint draws no texture; the lens on "Custom Layer 1"
  };
  for (const Case& c : cases) {
    // Edited in place: a stored flare would name its textures, which these
    // lists do not hold.
    PF_Handle handle = nullptr;
    ASSERT_EQ(host.ArbNew(&handle), PF_Err_NONE);
    Flare* flare = static_cast<Flare*>(fxhost::HandleTable::Instance().Lock(handle));
    ClearElements(flare);
    FlareElement* element = AddElement(flare, c.element_type);
    FlareParam* shape = FindParam(element, 11);
    if (shape && shape->kind == kParamChoice) shape->value.index = 2;  // "Shape Type" Texture
    FlareParam* texture = FindParam(element, kTextureParamId);
    if (texture && texture->kind == kParamTexture) texture->value.texture.index = c.texture;
    FindParam(flare, kTextureParamId)->value.texture.index = c.lens;
    fxhost::HandleTable::Instance().Unlock(handle);
    host.SetOptions(handle);
    ASSERT_NE(Render(), nullptr);
    const uint8_t* record = static_cast<const uint8_t*>(*host.in_data().sequence_data);
    for (int k = 0; k < 5; ++k) {
      const bool want = std::find(c.marked.begin(), c.marked.end(), k) != c.marked.end();
      EXPECT_EQ(record[10 + k], want) << "element type " << c.element_type << ", slot " << k + 1;
    }
    for (int at : {21, 22, 23}) EXPECT_EQ(record[at], 0) << "nothing is written past the record's fields";
  }
}
