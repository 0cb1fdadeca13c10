/*
 * Reads every effect parameter of a frame into a FrameSnapshot in two steps, each parameter
 * checked out at the current time and checked in again at once. ReadDrawDecision reads the
 * position, center, brightness, scale, scale offset and render mode. RenderFrame calls
 * ReadRemainingParams only once those values say a flare is drawn. Both steps stop at the first
 * failed checkout and return its error, leaving the fields read so far filled and the others as
 * they were.
 */
#include "host/frame_snapshot.h"

#include "common/fixed_point.h"
#include "host/param_checkout.h"
#include "host/render_math/frame_values.h"
#include "host/render_math/numeric.h"
#include "host/suite_handler.h"

namespace {

using render_math_detail::TruncSaturated;

// Checks the parameter out at the current time, hands its definition to
// `take`, and checks it in again.
template <class Take>
PF_Err Read(PF_InData* in_data, int32_t id, Take&& take) {
  ParamCheckout param(in_data, id);
  if (PF_Err err = param.CheckOut()) return err;
  // The definition is only valid while the checkout lives, so `take` must copy out what it needs
  // rather than keep a pointer.
  take(param.param());
  return PF_Err_NONE;
}

float Float(const PF_ParamDef& p) { return static_cast<float>(p.u.fs_d.value); }
uint8_t Check(const PF_ParamDef& p) { return p.u.bd.value != 0; }
int32_t Popup(const PF_ParamDef& p) { return p.u.pd.value; }
double Degrees(const PF_ParamDef& p) { return FixedToDouble(p.u.ad.value); }
int32_t Rounded(const PF_ParamDef& p) { return TruncSaturated(p.u.fs_d.value + 0.5); }

// "Position XY" without the fixed-point rounding when the host offers the
// point suite (taken and given back around this one read).
void PositionOf(PF_InData* in_data, const PF_ParamDef& p, FrameSnapshot* s) {
  // The 16.16 values are stored first, so a missing suite or a failed exact read still leaves a
  // usable position.
  s->position_x = FixedToDouble(p.u.td.x_value);
  s->position_y = FixedToDouble(p.u.td.y_value);
  SuiteHandler suites(in_data->pica_basicP);
  auto* points = suites.Get<PF_PointParamSuite1>(kPFPointParamSuite, kPFPointParamSuiteVersion);
  A_FloatPoint exact{};
  if (points && points->PF_GetFloatingPointValueFromPointDef &&
      points->PF_GetFloatingPointValueFromPointDef(in_data->effect_ref, &p, &exact) == PF_Err_NONE) {
    s->position_x = exact.x;
    s->position_y = exact.y;
  }
}

}  // namespace

PF_Err ReadDrawDecision(PF_InData* in, FrameSnapshot* s) {
  PF_Err err = Read(in, kIdPositionXY, [&](const PF_ParamDef& p) { PositionOf(in, p, s); });
  if (!err) err = Read(in, kIdPositionZ, [&](const PF_ParamDef& p) { s->position_z = Float(p); });
  if (!err)
    err = Read(in, kIdCenterPosition, [&](const PF_ParamDef& p) {
      // The center keeps its raw 16.16 fixed value, unlike the position, which is stored as a
      // double.
      s->center_x = p.u.td.x_value;
      s->center_y = p.u.td.y_value;
    });
  if (!err) err = Read(in, kIdBrightness, [&](const PF_ParamDef& p) { s->brightness = Float(p); });
  if (!err) err = Read(in, kIdScale, [&](const PF_ParamDef& p) { s->scale = Float(p); });
  // The checkbox becomes a float factor of 1 or 0.
  if (!err) err = Read(in, kIdScaleOffset, [&](const PF_ParamDef& p) { s->scale_offset = Check(p) ? 1.0f : 0.0f; });
  if (!err) err = Read(in, kIdRenderMode, [&](const PF_ParamDef& p) { s->render_mode = Popup(p); });
  return err;
}

PF_Err ReadRemainingParams(PF_InData* in, FrameSnapshot* s) {
  struct Reader {
    int32_t id;
    void (*take)(const PF_ParamDef&, FrameSnapshot*);
  };
  // Captureless lambdas convert to plain function pointers, which lets the table be a static array
  // built once. Its order is the read order, and a failed checkout stops the loop with the later
  // fields unread.
  static const Reader kReaders[] = {
      {kIdRotationOffset, [](const PF_ParamDef& p, FrameSnapshot* s) { s->rotation = RotationOffsetRadians(p.u.ad.value); }},
      {kIdColor, [](const PF_ParamDef& p, FrameSnapshot* s) { s->color = p.u.cd.value; }},
      {kIdColorMode, [](const PF_ParamDef& p, FrameSnapshot* s) { s->color_mode = Popup(p); }},
      {kIdEvolution, [](const PF_ParamDef& p, FrameSnapshot* s) { s->evolution = static_cast<float>(Degrees(p)); }},
      {kIdGpu, [](const PF_ParamDef& p, FrameSnapshot* s) { s->gpu = Check(p); }},
      {kIdSourceType, [](const PF_ParamDef& p, FrameSnapshot* s) { s->source_type = Popup(p); }},
      {kIdDisablePerspective3D, [](const PF_ParamDef& p, FrameSnapshot* s) { s->disable_perspective_3d = Check(p); }},
      {kIdSelectLights, [](const PF_ParamDef& p, FrameSnapshot* s) { s->select_lights = Popup(p); }},
      {kIdNameStartsWith, [](const PF_ParamDef& p, FrameSnapshot* s) { s->name_starts_with = Popup(p); }},
      {kIdUseLightColor, [](const PF_ParamDef& p, FrameSnapshot* s) { s->use_light_color = Check(p); }},
      {kIdDisablePerspectiveLights,
       [](const PF_ParamDef& p, FrameSnapshot* s) { s->disable_perspective_lights = Check(p); }},
      {kIdUseLightIntensity, [](const PF_ParamDef& p, FrameSnapshot* s) { s->use_light_intensity = Check(p); }},
      {kIdScaleFromIntensity, [](const PF_ParamDef& p, FrameSnapshot* s) { s->scale_from_intensity = Check(p); }},
      {kIdLightColorMix, [](const PF_ParamDef& p, FrameSnapshot* s) { s->light_color_mix = Float(p) * 0.01f; }},
      {kIdRandomizeLights, [](const PF_ParamDef& p, FrameSnapshot* s) { s->randomize_lights = Check(p); }},
      {kIdMask, [](const PF_ParamDef& p, FrameSnapshot* s) { s->mask = p.u.path_d.path_id; }},
      {kIdMaskPosition, [](const PF_ParamDef& p, FrameSnapshot* s) { s->mask_position = Degrees(p); }},
      {kIdLuminanceSampling, [](const PF_ParamDef& p, FrameSnapshot* s) { s->sampling = Popup(p); }},
      {kIdLuminanceThreshold, [](const PF_ParamDef& p, FrameSnapshot* s) { s->threshold = Float(p) * 0.01f; }},
      {kIdTrackBrightness, [](const PF_ParamDef& p, FrameSnapshot* s) { s->track_brightness = Check(p); }},
      {kIdTrackScale, [](const PF_ParamDef& p, FrameSnapshot* s) { s->track_scale = Check(p); }},
      {kIdTrackColor, [](const PF_ParamDef& p, FrameSnapshot* s) { s->track_color = Check(p); }},
      {kIdSampleColor, [](const PF_ParamDef& p, FrameSnapshot* s) { s->sample_color = Check(p); }},
      {kIdSampleMethod, [](const PF_ParamDef& p, FrameSnapshot* s) { s->sample_method = Popup(p); }},
      {kIdLightRadius,
       [](const PF_ParamDef& p, FrameSnapshot* s) {
         // An expression can go past the slider's range; the occlusion window
         // is only defined for 0..20.
         const int32_t r = Rounded(p);
         // A slider value of 23.6 rounds to 24 and is clamped to 20; -3 becomes 0.
         s->light_radius = r < 0 ? 0 : r > 20 ? 20 : r;
       }},
      {kIdRandomizeMultiple, [](const PF_ParamDef& p, FrameSnapshot* s) { s->randomize_multiple = Check(p); }},
      {kIdRandomSeed, [](const PF_ParamDef& p, FrameSnapshot* s) { s->random_seed = Rounded(p); }},
  };
  for (const Reader& r : kReaders)
    if (PF_Err err = Read(in, r.id, [&](const PF_ParamDef& p) { r.take(p, s); })) return err;
  return PF_Err_NONE;
}
