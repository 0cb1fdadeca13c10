// Flicker and occlusion through the host: the parameters, streams, layers
// and camera they read. Their arithmetic lives in host/render_math
// (flicker.h, occlusion.h).
#include "host/occlusion_flicker.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/pixel_format.h"
#include "host/aegp_ref.h"
#include "host/effect_params.h"
#include "host/host_globals.h"
#include "host/param_checkout.h"
#include "host/render_math/flicker.h"
#include "host/render_math/occlusion.h"
#include "host/suite_handler.h"

namespace {

// A parameter's value at another time than the input record's, checked in
// again at once.
PF_Err ReadSpeedAt(PF_InData* in, A_long time, float* speed) {
  // Both callbacks are required before anything is checked out, so a value taken here is always
  // checked in again.
  if (!in->inter.checkout_param || !in->inter.checkin_param) return PF_Err_INVALID_CALLBACK;
  PF_ParamDef def{};
  // Unlike ParamCheckout, the time is the sample's rather than current_time; time_step and
  // time_scale still come from the input record.
  if (PF_Err err = in->inter.checkout_param(in->effect_ref, ParamIndex(kIdFlickerSpeed), time, in->time_step,
                                            in->time_scale, &def))
    return err;
  *speed = static_cast<float>(def.u.fs_d.value);
  // The value is copied out before check-in, and the check-in result becomes this function's
  // result.
  return in->inter.checkin_param(in->effect_ref, &def);
}

// Whether "Speed" changes over time. A host that cannot say is taken to let
// it change: the phase is then integrated from samples.
bool SpeedVaries(PF_InData* in) {
  SuiteHandler suites(in->pica_basicP);
  auto* pf = suites.Get<AEGP_PFInterfaceSuite1>(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion);
  auto* effects = suites.Get<AEGP_EffectSuite2>(kAEGPEffectSuite, kAEGPEffectSuiteVersion);
  auto* streams = suites.Get<AEGP_StreamSuite2>(kAEGPStreamSuite, kAEGPStreamSuiteVersion);
  // Every missing suite or failing call below answers true, so the phase falls back to integration
  // from samples.
  if (!pf || !effects || !streams || !streams->AEGP_IsStreamTimevarying) return true;
  // Each ref is paired with the suite's dispose function for it.
  AegpRef<AEGP_EffectRefH> effect(effects->AEGP_DisposeEffect);
  if (pf->AEGP_GetNewEffectForEffect(AegpPluginId, in->effect_ref, effect.out())) return true;
  AegpRef<AEGP_StreamRefH> stream(streams->AEGP_DisposeStream);
  if (streams->AEGP_GetNewEffectStreamByIndex(AegpPluginId, effect.get(), ParamIndex(kIdFlickerSpeed), stream.out()))
    return true;
  // Starts true, so the answer only turns false when the host reports a constant stream.
  A_Boolean varies = true;
  if (streams->AEGP_IsStreamTimevarying(stream.get(), &varies)) return true;
  return varies != 0;
}

}  // namespace

PF_Err ComputeFlicker(PF_InData* in, uint32_t seed, float* offset) {
  // Amount and type stay checked out at the current time until the function returns, on every
  // path.
  ParamCheckout amount(in, kIdFlickerAmount);
  if (PF_Err err = amount.CheckOut()) return err;
  ParamCheckout type(in, kIdFlickerType);
  if (PF_Err err = type.CheckOut()) return err;
  const float amount_value = static_cast<float>(amount.param().u.fs_d.value);
  // Only an exact zero skips the speed reads; an amount of 0.001 still samples Speed.
  if (amount_value == 0.0f) {
    *offset = 0.0f;
    return PF_Err_NONE;
  }
  const std::vector<SpeedSample> samples =
      PlanSpeedSamples(in->current_time, in->local_time_step, in->current_time > 0 && SpeedVaries(in));
  std::vector<float> speeds(samples.size(), 0.0f);
  // A failed read returns its error at once, leaving *offset as it was.
  for (size_t i = 0; i < samples.size(); ++i)
    if (PF_Err err = ReadSpeedAt(in, samples[i].time, &speeds[i])) return err;
  // An empty plan gives a speed of 0; otherwise the last sample's speed goes in alongside the
  // phase integrated over all samples.
  const float last_speed = speeds.empty() ? 0.0f : speeds.back();
  *offset = FlickerOffset(seed, type.param().u.pd.value, amount_value, last_speed,
                          FlickerPhase(samples, speeds, in->local_time_step));
  return PF_Err_NONE;
}

namespace {

// What the occlusion asks of the host, acquired once per call.
struct OcclusionSuites {
  // Any of the five may be null when the host lacks that suite version; ready() checks all of them
  // before use.
  const AEGP_PFInterfaceSuite1* pf;
  const AEGP_LayerSuite5* layers;
  const AEGP_CameraSuite2* cameras;
  const AEGP_StreamSuite2* streams;
  const AEGP_EffectSuite2* effects;
  bool ready() const { return pf && layers && cameras && streams && effects; }
};

// The composition camera at a composition time, as the occlusion uses it.
PF_Err ReadCamera(PF_InData* in, const OcclusionSuites& s, const A_Time& comp_time, OcclusionCamera* camera) {
  // camera_layer stays null when the composition has no camera; the matrix is still read and the
  // type stays perspective.
  AEGP_LayerH camera_layer = nullptr;
  if (A_Err err = s.pf->AEGP_GetEffectCamera(in->effect_ref, &comp_time, &camera_layer)) return err;
  A_FpLong distance = 0;
  A_short plane_width = 0, plane_height = 0;
  if (A_Err err = s.pf->AEGP_GetEffectCameraMatrix(in->effect_ref, &comp_time, &camera->matrix, &distance, &plane_width,
                                                   &plane_height))
    return err;
  AEGP_CameraType type = AEGP_CameraType_PERSPECTIVE;
  if (camera_layer) {
    if (A_Err err = s.cameras->AEGP_GetCameraType(camera_layer, &type)) return err;
    // The layer's pixels are as wide as the input record says.
    const double aspect = in->pixel_aspect_ratio.den != 0
                              ? static_cast<double>(in->pixel_aspect_ratio.num) / in->pixel_aspect_ratio.den
                              : 1.0;
    // Only the first row is scaled, which changes the contribution of x alone, and only when a
    // camera layer exists.
    for (int k = 0; k < 4; ++k) camera->matrix.mat[0][k] *= aspect;
  }
  // The inverse is formed after the aspect scaling so matrix and inverse agree.
  InvertMatrix4(camera->matrix, &camera->inverse);
  camera->distance = distance;
  camera->plane_width = plane_width;
  camera->plane_height = plane_height;
  camera->camera_type = type;
  return PF_Err_NONE;
}

// The layer chosen by foreground parameter `k`, or none.
PF_Err ChosenLayer(const OcclusionSuites& s, AEGP_EffectRefH effect, AEGP_CompH comp, const A_Time& comp_time, int k,
                   AEGP_LayerH* layer) {
  *layer = nullptr;
  // Reads the layer parameter's stream at composition time; a layer id of 0 means no layer is
  // chosen and leaves *layer null.
  AegpRef<AEGP_StreamRefH> stream(s.streams->AEGP_DisposeStream);
  if (A_Err err = s.streams->AEGP_GetNewEffectStreamByIndex(AegpPluginId, effect,
                                                            ParamIndex(kForegroundGroups[k].layer), stream.out()))
    return err;
  AegpStreamValue value(s.streams);
  if (A_Err err = value.Read(AegpPluginId, stream.get(), comp_time)) return err;
  const AEGP_LayerIDVal id = value.val().layer_id;
  // The value and stream are released before the lookup, and a failure to release is returned like
  // any other error.
  if (A_Err err = value.Reset()) return err;
  if (A_Err err = stream.Reset()) return err;
  if (id == 0) return PF_Err_NONE;
  // The id is resolved within the composition that holds the effect's own layer.
  return s.layers->AEGP_GetLayerFromLayerID(comp, id, layer);
}

PF_Err ReadForeground(const OcclusionSuites& s, AEGP_LayerH chosen, const A_Time& comp_time, ForegroundView* out) {
  AEGP_StreamVal opacity{};
  if (A_Err err = s.streams->AEGP_GetLayerStreamValue(chosen, AEGP_LayerStream_OPACITY, AEGP_LTimeMode_CompTime,
                                                      &comp_time, false, &opacity, nullptr))
    return err;
  // Opacity arrives in percent: 75 becomes 0.75.
  out->opacity = static_cast<float>(opacity.one_d / 100.0);
  A_Boolean is_3d = false;
  if (A_Err err = s.layers->AEGP_IsLayer3D(chosen, &is_3d)) return err;
  out->is_3d = is_3d != 0;
  // Only a 3D layer gets a plane from its layer-to-world matrix; a 2D layer keeps the empty plane
  // it was given.
  if (out->is_3d) {
    A_Matrix4 to_world{};
    if (A_Err err = s.layers->AEGP_GetLayerToWorldXform(chosen, &comp_time, &to_world)) return err;
    out->plane = MakeLayerPlane(to_world);
  }
  return PF_Err_NONE;
}

}  // namespace

PF_Err SampleForegroundOcclusion(PF_InData* in, PF_EffectWorld* const foreground[5], int32_t sample_method,
                                 int32_t radius, int16_t bit_depth, const OcclusionLight& light, int32_t layer_width,
                                 int32_t layer_height, float* brightness, float* scale, PF_Pixel* color) {
  (void)scale;  // passed through unchanged
  // Nothing is asked of the host when no foreground world is readable at this bit depth;
  // brightness and color are then left as they were.
  bool any = false;
  for (int k = 0; k < kForegroundLayers; ++k) any = any || ReadableWorld(foreground[k], bit_depth);
  if (!any) return PF_Err_NONE;

  SuiteHandler suites(in->pica_basicP);
  const OcclusionSuites s{suites.Get<AEGP_PFInterfaceSuite1>(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion),
                          suites.Get<AEGP_LayerSuite5>(kAEGPLayerSuite, kAEGPLayerSuiteVersion),
                          suites.Get<AEGP_CameraSuite2>(kAEGPCameraSuite, kAEGPCameraSuiteVersion),
                          suites.Get<AEGP_StreamSuite2>(kAEGPStreamSuite, kAEGPStreamSuiteVersion),
                          suites.Get<AEGP_EffectSuite2>(kAEGPEffectSuite, kAEGPEffectSuiteVersion)};
  // A missing suite fails the whole call rather than skipping occlusion.
  if (!s.ready()) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  AegpRef<AEGP_EffectRefH> effect(s.effects->AEGP_DisposeEffect);
  if (A_Err err = s.pf->AEGP_GetNewEffectForEffect(AegpPluginId, in->effect_ref, effect.out())) return err;
  AEGP_LayerH effect_layer = nullptr;
  AEGP_CompH comp = nullptr;
  A_Time comp_time{};
  if (A_Err err = s.pf->AEGP_GetEffectLayer(in->effect_ref, &effect_layer)) return err;
  if (A_Err err = s.layers->AEGP_GetLayerParentComp(effect_layer, &comp)) return err;
  // The effect's current time is converted to composition time so layer, stream and camera values
  // match the composition.
  if (A_Err err = s.pf->AEGP_ConvertEffectToCompTime(in->effect_ref, in->current_time, in->time_scale, &comp_time))
    return err;

  // The light's normalised position is scaled to layer pixels, so 0.5 on a 1920-wide layer gives x
  // 960; a downsample ratio with zero denominator counts as 1.
  const OcclusionWindow window{
      static_cast<double>(layer_width) * light.position.x,
      static_cast<double>(layer_height) * light.position.y,
      radius,
      sample_method,
      in->downsample_x.den ? static_cast<double>(in->downsample_x.num) / in->downsample_x.den : 1.0,
      in->downsample_y.den ? static_cast<double>(in->downsample_y.num) / in->downsample_y.den : 1.0};
  std::vector<OcclusionSample> scratch;
  OcclusionCamera camera{};
  // The camera is read at most once, on the first 3D foreground layer; when no chosen layer is 3D
  // it stays zeroed.
  bool have_camera = false;
  double light_depth = 0.0;
  for (int k = 0; k < kForegroundLayers; ++k) {
    if (!ReadableWorld(foreground[k], bit_depth)) continue;
    AEGP_LayerH chosen = nullptr;
    if (PF_Err err = ChosenLayer(s, effect.get(), comp, comp_time, k, &chosen)) return err;
    if (!chosen) continue;
    // Opacity 1 and flat until ReadForeground fills in the layer's real values.
    ForegroundView layer{foreground[k], bit_depth, 1.0f, false, {}};
    if (PF_Err err = ReadForeground(s, chosen, comp_time, &layer)) return err;
    if (layer.is_3d && !have_camera) {
      if (PF_Err err = ReadCamera(in, s, comp_time, &camera)) return err;
      // The light's depth through the camera is computed whenever the camera is read, but passed
      // on below only for a 3D light.
      light_depth = CameraDepth(camera, light.space_x, light.space_y, light.depth);
      have_camera = true;
    }
    const OcclusionSample seen =
        SampleLayerWindow(window, layer, &camera, light.is_3d ? &light_depth : nullptr, &scratch);
    *brightness *= seen.visibility;
    if (color) {
      const auto tint = [](A_u_char c, float f) {
        const float v = static_cast<float>(c) * f;
        // The scaled channel is clamped to 0..255 before truncating: 200 with factor 1.5 gives
        // 255, and a negative result gives 0.
        return static_cast<A_u_char>(v > 0.0f ? (v < 255.0f ? v : 255.0f) : 0.0f);
      };
      color->red = tint(color->red, seen.color[0]);
      color->green = tint(color->green, seen.color[1]);
      color->blue = tint(color->blue, seen.color[2]);
    }
  }
  // Releasing the effect ref here lets a failed release become the call's result.
  return effect.Reset();
}
