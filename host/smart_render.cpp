// The two phases of a render request: pre-render tells the host which
// pixels of which layers the effect needs, at which times, and how large
// its output is; render checks them out and draws the frame, split into
// motion-blur sub-frames when the composition asks for it.
#include <windows.h>

#include <algorithm>

#include "engine/render/frame.h"
#include "engine/render/renderer.h"
#include "host/aegp_ref.h"
#include "host/command_cleanup.h"
#include "host/effect_params.h"
#include "host/frame_renderer.h"
#include "host/handlers.h"
#include "host/host_globals.h"
#include "host/param_checkout.h"
#include "host/render_math/frame_timing.h"
#include "host/renderer_instance.h"
#include "host/sequence_data.h"
#include "host/suite_handler.h"

namespace {

// The layer slots whose pixels the frame may use besides the input, in the
// order they are checked out: custom layers, then foreground layers.
struct LayerSlot {
  int32_t layer_id;
  int32_t time_sampling_id;
};
constexpr LayerSlot kSlots[10] = {
    {kCustomGroups[0].layer, kCustomGroups[0].time_sampling},
    {kCustomGroups[1].layer, kCustomGroups[1].time_sampling},
    {kCustomGroups[2].layer, kCustomGroups[2].time_sampling},
    {kCustomGroups[3].layer, kCustomGroups[3].time_sampling},
    {kCustomGroups[4].layer, kCustomGroups[4].time_sampling},
    {kForegroundGroups[0].layer, kForegroundGroups[0].time_sampling},
    {kForegroundGroups[1].layer, kForegroundGroups[1].time_sampling},
    {kForegroundGroups[2].layer, kForegroundGroups[2].time_sampling},
    {kForegroundGroups[3].layer, kForegroundGroups[3].time_sampling},
    {kForegroundGroups[4].layer, kForegroundGroups[4].time_sampling},
};

bool IsEmpty(const PF_LRect& r) { return r.left >= r.right || r.top >= r.bottom; }

// `into` grows to cover `from`; an empty `into` becomes `from`.
void Merge(PF_LRect* into, const PF_LRect& from) {
  if (IsEmpty(*into)) {
    *into = from;
  } else if (!IsEmpty(from)) {
    into->left = std::min(into->left, from.left);
    into->top = std::min(into->top, from.top);
    into->right = std::max(into->right, from.right);
    into->bottom = std::max(into->bottom, from.bottom);
  }
}

// A layer's start or duration on the effect's clock.
int32_t OnEffectClock(const A_Time& t, uint32_t time_scale) {
  return t.scale == time_scale ? t.value : ConvertLayerDuration(t, time_scale);
}

// The request and time at which one layer slot is checked out.
struct SlotRequest {
  PF_RenderRequest request;
  A_long time;
};

// What pre-render needs to look at the slots' chosen layers.
struct SlotReader {
  PF_InData* in;
  const AEGP_LayerSuite5* layers;
  const AEGP_ItemSuite6* items;
  const AEGP_StreamSuite2* streams;
  AEGP_CompH comp;
  AEGP_EffectRefH effect;
  A_Time comp_time;

  // An empty request at the current time when the slot has no layer;
  // otherwise the layer's source size at the slot's sampling time.
  PF_Err Read(const LayerSlot& slot, const PF_RenderRequest& base, SlotRequest* out) const {
    out->request = base;
    out->request.rect = PF_LRect{0, 0, 0, 0};
    out->time = in->current_time;

    AegpRef<AEGP_StreamRefH> stream(streams->AEGP_DisposeStream);
    if (A_Err err = streams->AEGP_GetNewEffectStreamByIndex(AegpPluginId, effect, ParamIndex(slot.layer_id), stream.out()))
      return err;
    AegpStreamValue value(streams);
    if (A_Err err = value.Read(AegpPluginId, stream.get(), comp_time)) return err;
    const AEGP_LayerIDVal chosen_id = value.val().layer_id;
    if (chosen_id != 0) {
      AEGP_LayerH chosen = nullptr;
      A_Time start{}, duration{};
      AEGP_ItemH source = nullptr;
      if (A_Err err = layers->AEGP_GetLayerFromLayerID(comp, chosen_id, &chosen)) return err;
      if (A_Err err = layers->AEGP_GetLayerOffset(chosen, &start)) return err;
      if (A_Err err = layers->AEGP_GetLayerDuration(chosen, AEGP_LTimeMode_CompTime, &duration)) return err;
      if (A_Err err = layers->AEGP_GetLayerSourceItem(chosen, &source)) return err;
      A_long width = in->width, height = in->height;  // a layer without a source is sized like the effect's
      if (source)
        if (A_Err err = items->AEGP_GetItemDimensions(source, &width, &height)) return err;
      out->request.rect = PF_LRect{0, 0, width, height};
      ParamCheckout sampling(in, slot.time_sampling_id);
      if (PF_Err err = sampling.CheckOut()) return err;
      out->time = LayerSampleTime(sampling.param().u.pd.value, in->current_time, OnEffectClock(start, in->time_scale),
                                  OnEffectClock(duration, in->time_scale));
    }
    if (A_Err err = value.Reset()) return err;
    return stream.Reset();
  }
};

// The renderer's frame, given back if a render leaves it open: after an
// error, a cancel or a fault between the sub-frame that began it and the one
// that would have finished it.
class OpenFrameGuard {
 public:
  explicit OpenFrameGuard(FlareRenderer* renderer) : renderer_(renderer), cleanup_(&ReleaseOf, this) {}
  ~OpenFrameGuard() { Release(); }
  OpenFrameGuard(const OpenFrameGuard&) = delete;
  OpenFrameGuard& operator=(const OpenFrameGuard&) = delete;

 private:
  void Release() {
    if (renderer_->frame.open || renderer_->cpu.locked) ReleaseFrameBuffers(renderer_);
  }
  static void ReleaseOf(void* self) { static_cast<OpenFrameGuard*>(self)->Release(); }
  FlareRenderer* renderer_;
  CleanupEntry cleanup_;  // last member: dismissed before the rest goes
};

// The input record's current time is the sub-frame's while it renders.
class FrameTime {
 public:
  explicit FrameTime(PF_InData* in) : in_(in), frame_time_(in->current_time), cleanup_(&RestoreOf, this) {}
  ~FrameTime() { Restore(); }
  FrameTime(const FrameTime&) = delete;
  FrameTime& operator=(const FrameTime&) = delete;
  A_long frame_time() const { return frame_time_; }
  void Set(A_long t) { in_->current_time = t; }
  void Restore() { in_->current_time = frame_time_; }

 private:
  static void RestoreOf(void* self) { static_cast<FrameTime*>(self)->Restore(); }
  PF_InData* in_;
  A_long frame_time_;
  CleanupEntry cleanup_;  // last member: dismissed before the rest goes
};

// "Motion Blur" and "Samples" against the composition's and the layer's
// motion-blur switches and the shutter angle.
PF_Err PlanSubFrames(PF_InData* in, SuiteHandler& suites, MotionBlurPlan* plan) {
  auto* pf = suites.Get<AEGP_PFInterfaceSuite1>(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion);
  auto* layers = suites.Get<AEGP_LayerSuite5>(kAEGPLayerSuite, kAEGPLayerSuiteVersion);
  auto* comps = suites.Get<AEGP_CompSuite5>(kAEGPCompSuite, kAEGPCompSuiteVersion);
  if (!pf || !layers || !comps) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  AEGP_LayerH layer = nullptr;
  AEGP_CompH comp = nullptr;
  AEGP_CompFlags comp_flags = 0;
  AEGP_LayerFlags layer_flags = 0;
  A_Ratio angle{0, 1}, phase{0, 1};
  if (A_Err err = pf->AEGP_GetEffectLayer(in->effect_ref, &layer)) return err;
  if (A_Err err = layers->AEGP_GetLayerParentComp(layer, &comp)) return err;
  if (A_Err err = comps->AEGP_GetCompFlags(comp, &comp_flags)) return err;
  if (A_Err err = layers->AEGP_GetLayerFlags(layer, &layer_flags)) return err;
  if (A_Err err = comps->AEGP_GetCompShutterAnglePhase(comp, &angle, &phase)) return err;
  const bool blur_applies =
      (comp_flags & AEGP_CompFlag_ENABLE_MOTION_BLUR) != 0 && (layer_flags & AEGP_LayerFlag_MOTION_BLUR) != 0;

  ParamCheckout blur(in, kIdMotionBlur);
  if (PF_Err err = blur.CheckOut()) return err;
  ParamCheckout samples(in, kIdMotionBlurSamples);
  if (PF_Err err = samples.CheckOut()) return err;
  *plan = PlanMotionBlur(blur_applies, blur.param().u.pd.value, samples.param().u.fs_d.value, angle.num, angle.den);
  return PF_Err_NONE;
}

// Checks out one layer's pixels; none is not an error.
PF_Err Pixels(PF_InData* in, const PF_SmartRenderCallbacks* cb, A_long checkout_id, PF_EffectWorld** world) {
  *world = nullptr;
  return cb->checkout_layer_pixels(in->effect_ref, checkout_id, world);
}

}  // namespace

PF_Err SmartPreRender(PF_InData* in, void* extra_record) {
  auto* extra = static_cast<PF_PreRenderExtra*>(extra_record);
  if (!extra || !extra->input || !extra->output || !extra->cb || !extra->cb->checkout_layer)
    return PF_Err_BAD_CALLBACK_PARAM;
  const auto checkout = extra->cb->checkout_layer;
  PF_PreRenderOutput* out = extra->output;
  const PF_RenderRequest request = extra->input->output_request;

  PF_CheckoutResult input{};
  if (PF_Err err = checkout(in->effect_ref, 0, 0, &request, in->current_time, in->time_step, in->time_scale, &input))
    return err;
  // The output covers exactly the input's area, whatever the other layers
  // cover.
  Merge(&out->result_rect, input.result_rect);
  Merge(&out->max_result_rect, input.max_result_rect);
  out->solid = false;

  SuiteHandler suites(in->pica_basicP);
  auto* pf = suites.Get<AEGP_PFInterfaceSuite1>(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion);
  auto* effects = suites.Get<AEGP_EffectSuite2>(kAEGPEffectSuite, kAEGPEffectSuiteVersion);
  SlotReader reader{in,
                    suites.Get<AEGP_LayerSuite5>(kAEGPLayerSuite, kAEGPLayerSuiteVersion),
                    suites.Get<AEGP_ItemSuite6>(kAEGPItemSuite, kAEGPItemSuiteVersion),
                    suites.Get<AEGP_StreamSuite2>(kAEGPStreamSuite, kAEGPStreamSuiteVersion),
                    nullptr,
                    nullptr,
                    {}};
  if (!pf || !effects || !reader.layers || !reader.items || !reader.streams) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  AEGP_LayerH effect_layer = nullptr;
  if (A_Err err = pf->AEGP_GetEffectLayer(in->effect_ref, &effect_layer)) return err;
  if (A_Err err = reader.layers->AEGP_GetLayerParentComp(effect_layer, &reader.comp)) return err;
  AegpRef<AEGP_EffectRefH> effect(effects->AEGP_DisposeEffect);
  if (A_Err err = pf->AEGP_GetNewEffectForEffect(AegpPluginId, in->effect_ref, effect.out())) return err;
  reader.effect = effect.get();
  if (A_Err err = pf->AEGP_ConvertEffectToCompTime(in->effect_ref, in->current_time, in->time_scale, &reader.comp_time))
    return err;

  for (const LayerSlot& slot : kSlots) {
    SlotRequest slot_request;
    if (PF_Err err = reader.Read(slot, request, &slot_request)) return err;
    PF_CheckoutResult ignored{};
    if (PF_Err err = checkout(in->effect_ref, ParamIndex(slot.layer_id), slot.layer_id, &slot_request.request,
                              slot_request.time, in->time_step, in->time_scale, &ignored))
      return err;
  }
  if (A_Err err = effect.Reset()) return err;

  PF_RenderRequest luminance = request;
  luminance.rect = PF_LRect{0, 0, in->width, in->height};
  PF_CheckoutResult ignored{};
  return checkout(in->effect_ref, ParamIndex(kIdLuminanceLayer), kIdLuminanceLayer, &luminance, in->current_time,
                  in->time_step, in->time_scale, &ignored);
}

PF_Err SmartRender(PF_InData* in, PF_OutData* out, void* extra_record, HGLRC host_context, HDC host_dc) {
  auto* extra = static_cast<PF_SmartRenderExtra*>(extra_record);
  if (!extra || !extra->input || !extra->cb || !extra->cb->checkout_layer_pixels || !extra->cb->checkout_output)
    return PF_Err_BAD_CALLBACK_PARAM;
  const PF_SmartRenderCallbacks* cb = extra->cb;

  FrameLayers layers;
  if (PF_Err err = Pixels(in, cb, 0, &layers.input)) return err;
  for (int k = 0; k < kForegroundLayers; ++k)
    if (PF_Err err = Pixels(in, cb, kForegroundGroups[k].layer, &layers.foreground[k])) return err;
  for (int k = 0; k < kCustomLayerSlots; ++k)
    if (PF_Err err = Pixels(in, cb, kCustomGroups[k].layer, &layers.custom[k])) return err;
  if (PF_Err err = Pixels(in, cb, kIdLuminanceLayer, &layers.luminance)) return err;
  if (PF_Err err = cb->checkout_output(in->effect_ref, &layers.output)) return err;
  if (!layers.input || !layers.output) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  FlareRenderer* renderer = TheRenderer();
  if (!renderer) return PF_Err_INTERNAL_STRUCT_DAMAGED;

  RenderMutexLock lock;
  SuiteHandler suites(in->pica_basicP);
  MotionBlurPlan plan;
  if (PF_Err err = PlanSubFrames(in, suites, &plan)) return err;

  OpenFrameGuard frame(renderer);
  FrameTime time(in);
  const FrameCall call{in, out, extra->input->bitdepth, layers, suites};
  uint8_t frame_begun = 0;
  bool redone = false;
  for (int32_t i = 0; i < plan.count; ++i) {
    time.Set(SubFrameTime(plan, time.frame_time(), i));
    bool redo_on_cpu = false;
    const PF_Err err = RenderFrame(call, SubFrameFlags(plan, i, frame_begun != 0), plan.weight, &frame_begun, &redo_on_cpu);
    time.Restore();
    wglMakeCurrent(host_dc, host_context);
    if (err) return err;
    if (redo_on_cpu) {
      // The GPU failed inside the frame: draw all of it again, from its first
      // sub-frame, on the CPU (which cannot fail that way).
      if (redone) return PF_Err_INTERNAL_STRUCT_DAMAGED;
      redone = true;
      frame_begun = 0;
      i = -1;
      continue;
    }
    if (in->inter.progress)
      if (PF_Err err = in->inter.progress(in->effect_ref, i, plan.count)) return err;
  }
  return PF_Err_NONE;
}
