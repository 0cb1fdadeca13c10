// Flicker and occlusion that change nothing, until they are built.
#include "host/occlusion_flicker.h"

PF_Err ComputeFlicker(PF_InData*, uint32_t, float* offset) {
  *offset = 0.0f;
  return PF_Err_NONE;
}

PF_Err SampleForegroundOcclusion(PF_InData*, PF_EffectWorld* const[5], int32_t, int32_t, int16_t,
                                 const OcclusionLight&, int32_t, int32_t, float*, float*, PF_Pixel*) {
  return PF_Err_NONE;
}
