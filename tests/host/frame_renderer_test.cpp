// The frame renderer with the host layer linked in, so the test reaches the
// renderer itself: flicker and occlusion are replaced by versions that add a
// fixed offset, record what they are given, switch the OpenGL context and
// throw on request.
//
// A frame whose drawing throws while the renderer holds a GPU context is
// drawn again, whole, on the CPU, from the parameters as they were read;
// without a GPU context the exception reaches the entry point's guard. The
// texture slots a flare uses are marked in the sequence record; every placed
// flare gets the flicker seed and occlusion arguments of its source type.
#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/element_factory.h"
#include "engine/render/renderer.h"
#include "host/frame_renderer.h"
#include "host/occlusion_flicker.h"
#include "fxhost/sim_handles.h"
#include "host/renderer_instance.h"
#include "dump_folder.h"
#include "gl_context.h"
#include "render_fixture.h"

extern "C" PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                                 PF_LayerDef* output, void* extra);

namespace {

// What one occlusion call was handed.
struct OcclusionCall {
  std::array<bool, 5> foreground;  // which layers had pixels
  int32_t method, radius;
  int16_t depth;
  OcclusionLight light;
  int32_t width, height;
  bool color;  // a colour to tint was given
};

struct Script {
  std::vector<int> throw_at;           // occlusion calls (1 = the first) that throw
  std::vector<float> brightness_seen;  // what each occlusion call was handed
  std::vector<OcclusionCall> occlusions;
  std::vector<uint32_t> seeds;         // the flicker seed at each flicker call
  HDC switch_dc = nullptr;             // made current by every occlusion call
  HGLRC switch_context = nullptr;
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

PF_Err ComputeFlicker(PF_InData*, uint32_t seed, float* offset) {
  g_script.seeds.push_back(seed);
  *offset = kFlickerOffset;
  return PF_Err_NONE;
}

PF_Err SampleForegroundOcclusion(PF_InData*, PF_EffectWorld* const foreground[5], int32_t method, int32_t radius,
                                 int16_t depth, const OcclusionLight& light, int32_t width, int32_t height,
                                 float* brightness, float*, PF_Pixel* color) {
  OcclusionCall seen{{}, method, radius, depth, light, width, height, color != nullptr};
  for (int k = 0; k < 5; ++k) seen.foreground[size_t(k)] = foreground[k] != nullptr;
  g_script.occlusions.push_back(seen);
  if (g_script.switch_context) wglMakeCurrent(g_script.switch_dc, g_script.switch_context);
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

TEST_F(FrameRendererTest, EachPlacedFlareGetsTheFlickerSeedAndOcclusionOfItsSource) {
  auto& comp = host.comp();
  const AEGP_LayerIDVal cover = comp.AddFootage("Cover", fxhost::SimImage(160, 90)).id;  // layer index 1
  comp.AddLight("Key", AEGP_LightType_POINT, 40, 20, 0);                                   // index 2
  comp.AddLight("Fill", AEGP_LightType_SPOT, 120, 70, 50);                                 // index 3
  fxhost::SimImage bright(160, 90, PF_PixelFloat{1, 0, 0, 0});
  for (A_long x : {100, 101, 102}) bright.at(x, 60) = PF_PixelFloat{1, 1, 1, 1};  // one region
  host.SetLayerParam(49, comp.AddFootage("Lights", bright).id);
  host.SetLayerParam(57, cover);  // foreground layer 2
  host.ParamById(1)->u.td.x_value = 40 << 16;  // "Position XY"
  host.ParamById(1)->u.td.y_value = 30 << 16;
  host.ParamById(60)->u.fs_d.value = 100;  // "Position Z"
  host.ParamById(95)->u.fs_d.value = 7;    // "Random Seed"
  host.ParamById(21)->u.pd.value = 3;      // "Sample Method" Luma
  host.ParamById(22)->u.fs_d.value = 4;    // "Light Radius"
  host.ParamById(11)->u.pd.value = 3;      // "Select Lights" All
  host.ParamById(74)->u.pd.value = 1;      // "Sampling" Full
  host.ParamById(42)->u.path_d.path_id = comp.AddMask({{10, 10}, {150, 10}}, false);

  struct Expected {
    float x, y, depth;  // the light in space
    bool is_3d, color;
  };
  struct Case {
    const char* what;
    int source;  // "Source Type"
    bool sample_color, randomize_multiple;
    std::vector<uint32_t> seeds;
    std::vector<Expected> lights;
  } cases[] = {
      {"2D", 1, false, false, {7}, {{40, 30, 0, false, false}}},
      {"2D sampling colour", 1, true, false, {7}, {{40, 30, 0, false, true}}},
      {"3D", 2, true, false, {7}, {{40, 30, 100, true, true}}},
      // Every light is occluded and tinted; without "Randomize Multiple"
      // the first light's flicker serves all.
      {"tracked lights", 3, false, false, {2007}, {{40, 20, 0, true, true}, {120, 70, 50, true, true}}},
      {"tracked lights, each its own flicker", 3, false, true, {2007, 3007},
       {{40, 20, 0, true, true}, {120, 70, 50, true, true}}},
      {"mask", 4, false, false, {7}, {{10, 10, 0, false, false}}},
      {"luminance", 5, false, false, {7}, {{101.5f, 60.5f, 0, false, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_script = Script{};
    host.ParamById(9)->u.pd.value = c.source;
    host.ParamById(92)->u.bd.value = c.sample_color;
    host.ParamById(53)->u.bd.value = c.randomize_multiple;
    ASSERT_NE(Render(), nullptr);
    EXPECT_EQ(g_script.seeds, c.seeds);
    ASSERT_EQ(g_script.occlusions.size(), c.lights.size());
    for (size_t i = 0; i < c.lights.size(); ++i) {
      const OcclusionCall& o = g_script.occlusions[i];
      const Expected& e = c.lights[i];
      EXPECT_EQ(o.foreground, (std::array<bool, 5>{false, true, false, false, false}));
      EXPECT_EQ(o.method, 3);
      EXPECT_EQ(o.radius, 4);
      EXPECT_EQ(o.depth, 8);
      EXPECT_EQ(o.width, 160);
      EXPECT_EQ(o.height, 90);
      EXPECT_NEAR(o.light.space_x, e.x, 0.01) << "light " << i;
      EXPECT_NEAR(o.light.space_y, e.y, 0.01) << "light " << i;
      EXPECT_EQ(o.light.depth, e.depth) << "light " << i;
      EXPECT_EQ(o.light.is_3d, e.is_3d) << "light " << i;
      EXPECT_EQ(o.color, e.color) << "light " << i;
      if (!e.is_3d) {  // on the layer, the position is the space position normalised
        EXPECT_NEAR(o.light.position.x, e.x / 160, 1e-5) << "light " << i;
        EXPECT_NEAR(o.light.position.y, e.y / 90, 1e-5) << "light " << i;
      }
    }
  }
}

// The occlusion makes another OpenGL context current, as drawing on the GPU
// does: after every sub-frame, before the host hears of its progress, and
// when the command returns, the host's own context is current again.
TEST_F(FrameRendererTest, AHandlerThatSwitchesTheOpenGlContextLeavesTheHostsCurrent) {
  GlContext hosts, engines;
  ASSERT_TRUE(hosts.rc && engines.rc);
  g_script.switch_dc = engines.dc;
  g_script.switch_context = engines.rc;
  BlurWithSamples(3);
  std::vector<HGLRC> at_progress;
  host.on_progress = [&](A_long, A_long) { at_progress.push_back(wglGetCurrentContext()); };
  ASSERT_TRUE(wglMakeCurrent(hosts.dc, hosts.rc));
  ASSERT_NE(Render(), nullptr);
  host.on_progress = nullptr;
  EXPECT_EQ(g_script.occlusions.size(), 3u) << "every sub-frame switched";
  EXPECT_EQ(at_progress, std::vector<HGLRC>(3, hosts.rc));
  EXPECT_EQ(wglGetCurrentContext(), hosts.rc);
  EXPECT_EQ(wglGetCurrentDC(), hosts.dc);
  wglMakeCurrent(nullptr, nullptr);
}

// Without a GPU context there is nothing to fall back to: the exception
// leaves every handler and the entry point's guard reports it, with one
// dump (no message on a render node). Nothing stays held, so the next
// render draws.
TEST_F(FrameRendererTest, AnExceptionNoHandlerCatchesReachesTheGuardAndTheNextRenderDraws) {
  DumpFolder dumps;
  TheRenderer()->gpu.contextOpen = 0;
  g_script.throw_at = {1};
  fxhost::RenderOutcome failed;
  EXPECT_EQ(host.Render(fxhost::RenderJob{}, &failed), PF_Err_INTERNAL_STRUCT_DAMAGED);
  for (const std::string& c : host.TakeComplaints()) ADD_FAILURE() << "left behind: " << c;
  EXPECT_EQ(dumps.Dumps().size(), 1u);

  const auto after = Render();
  ASSERT_NE(after, nullptr);
  EXPECT_GT(Energy(*after), 0.0) << "the flare is drawn";
  EXPECT_EQ(g_script.brightness_seen.size(), 2u);
  EXPECT_EQ(dumps.Dumps().size(), 1u);
}
