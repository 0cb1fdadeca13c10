// Sequence set-up and the dynamic-flags query.
#include "host/sequence_data.h"

#include <cstring>

#include "host/effect_params.h"
#include "host/handlers.h"
#include "host/host_memory.h"
#include "host/param_checkout.h"
#include "host/render_math/frame_timing.h"

// Locked and unlocked through RenderMutexLock.
std::mutex RenderMutex;

SequenceData* InstanceSequenceData(const PF_InData* in_data) {
  PF_Handle h = in_data->sequence_data;
  // A null handle or a null master pointer means there is no record.
  if (!h || !*h) return nullptr;
  // The size is checked only when the host provides host_get_handle_size.
  if (in_data->utils && in_data->utils->host_get_handle_size &&
      in_data->utils->host_get_handle_size(h) < sizeof(SequenceData))
    return nullptr;
  return static_cast<SequenceData*>(*h);
}

PF_Err SequenceSetupLocked(PF_InData* in_data, PF_OutData* out_data) {
  // An existing record is kept, so an instance gets at most one record.
  if (in_data->sequence_data) return PF_Err_NONE;
  CommandMemory memory(in_data);
  PF_Handle h = memory.New(sizeof(SequenceData));
  if (!h) return PF_Err_OUT_OF_MEMORY;
  SequenceData* record = static_cast<SequenceData*>(*h);
  // The record is zeroed so every presence and use flag starts false; the marker is -1.
  std::memset(record, 0, sizeof *record);
  record->marker = -1;
  // The handle is stored in both records: the host takes it from out_data, and code later in the
  // same command sees it through in_data.
  out_data->sequence_data = h;
  in_data->sequence_data = h;
  memory.Keep(h);
  return PF_Err_NONE;
}

PF_Err SequenceSetup(PF_InData* in_data, PF_OutData* out_data) {
  // Checked before locking so that an instance that already has a record does not wait for a
  // render; SequenceSetupLocked checks again under the lock.
  if (in_data->sequence_data) return PF_Err_NONE;
  RenderMutexLock lock;
  return SequenceSetupLocked(in_data, out_data);
}

namespace {

// Sets the wide-time-input flag when a layer that counts is sampled at the
// current time; `counts[k]` tells whether layer k+1 counts.
PF_Err CheckTimeSampling(PF_InData* in_data, PF_OutData* out_data, const LayerGroupIds (&groups)[5],
                         const bool (&counts)[5]) {
  // The first counted layer whose sampling is the current time sets the flag, and the loop stops
  // there.
  for (int k = 0; k < 5; ++k) {
    if (!counts[k]) continue;
    ParamCheckout sampling(in_data, groups[k].time_sampling);
    if (PF_Err err = sampling.CheckOut()) return err;
    if (sampling.param().u.pd.value == kTimeSamplingCurrentTime) {
      out_data->out_flags |= PF_OutFlag_WIDE_TIME_INPUT;
      break;
    }
  }
  return PF_Err_NONE;
}

}  // namespace

PF_Err QueryDynamicFlags(PF_InData* in_data, PF_OutData* out_data) {
  if (!in_data->sequence_data)
    if (PF_Err err = SequenceSetup(in_data, out_data)) return err;
  // The record is used through its master pointer, without a lock, and the
  // host may move an unlocked block whenever it has control, at any of the
  // check-outs below: its bytes are copied before the first one.
  SequenceData record{};
  // Without a usable record every flag stays zero, so no layer counts and only the flicker
  // settings decide NON_PARAM_VARY.
  if (const SequenceData* live = InstanceSequenceData(in_data)) record = *live;
  const SequenceData* seq = &record;

  {
    ParamCheckout source(in_data, kIdSourceType);
    if (PF_Err err = source.CheckOut()) return err;
    // A 3D source reads the camera only, tracked lights read both the camera and the lights, and
    // any other source reads neither.
    switch (source.param().u.pd.value) {
      case kSource3D:
        out_data->out_flags2 |= PF_OutFlag2_I_USE_3D_CAMERA;
        out_data->out_flags2 &= ~PF_OutFlag2_I_USE_3D_LIGHTS;  // only tracked lights read them
        break;
      case kSourceTrackLights:
        out_data->out_flags2 |= PF_OutFlag2_I_USE_3D_CAMERA | PF_OutFlag2_I_USE_3D_LIGHTS;
        break;
      default:
        out_data->out_flags2 &= ~(PF_OutFlag2_I_USE_3D_CAMERA | PF_OutFlag2_I_USE_3D_LIGHTS);
        break;
    }
  }

  // Cleared first so that only the two checks below can set it again.
  out_data->out_flags &= ~PF_OutFlag_WIDE_TIME_INPUT;
  bool custom[5], foreground[5];
  for (int k = 0; k < 5; ++k) {
    // A custom layer counts only when the flare uses its slot and a source layer was chosen for
    // it.
    custom[k] = seq->custom_slot_used[k] && seq->custom_layer_present[k];
    foreground[k] = seq->foreground_present[k] != 0;
  }
  if (PF_Err err = CheckTimeSampling(in_data, out_data, kCustomGroups, custom)) return err;
  if (PF_Err err = CheckTimeSampling(in_data, out_data, kForegroundGroups, foreground)) return err;

  // A self-animating element changes over time whatever the flicker settings are.
  if (seq->self_animated) {
    out_data->out_flags |= PF_OutFlag_NON_PARAM_VARY;
    return PF_Err_NONE;
  }
  ParamCheckout speed(in_data, kIdFlickerSpeed);
  if (PF_Err err = speed.CheckOut()) return err;
  ParamCheckout amount(in_data, kIdFlickerAmount);
  if (PF_Err err = amount.CheckOut()) return err;
  // Flicker makes frames vary only when both its speed and its amount are nonzero.
  if (speed.param().u.fs_d.value != 0 && amount.param().u.fs_d.value != 0)
    out_data->out_flags |= PF_OutFlag_NON_PARAM_VARY;
  else
    out_data->out_flags &= ~PF_OutFlag_NON_PARAM_VARY;
  return PF_Err_NONE;
}
