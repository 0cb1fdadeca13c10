// One frame, or one motion-blur sub-frame, of a smart render: reads the
// parameters at the input record's current time, copies the input into the
// output, updates the sequence record and drives the flare engine.
#pragma once

#include <cstdint>

#include "engine/texture_names.h"
#include "sdk/host_api.h"

class SuiteHandler;

// The pixels a smart render checked out for its frame; absent layers are
// null. Input and output are always there.
struct FrameLayers {
  PF_EffectWorld* input = nullptr;
  PF_EffectWorld* output = nullptr;
  PF_EffectWorld* foreground[5] = {};
  PF_EffectWorld* custom[kCustomLayerSlots] = {};
  PF_EffectWorld* luminance = nullptr;
};

// What the smart render hands to each sub-frame.
struct FrameCall {
  PF_InData* in_data;
  PF_OutData* out_data;
  int16_t bit_depth;  // of every world: 8, 16 or 32 bits per channel
  const FrameLayers& layers;
  SuiteHandler& suites;  // the command's suites
};

// GPU status recorded when a host frame throws while a GPU context is held.
constexpr int32_t kGpuHostRenderException = 1001;

// Renders the sub-frame at the input record's current time. `flags` are the
// sub-frame flags (kSubFrameFirst, kSubFrameLast), `weight` its share of the
// frame; `frame_begun` is set once this sub-frame starts drawing. Returns
// 0 or the first host or engine error.
//
// When drawing throws while the renderer holds a GPU context, the GPU is
// released, its status becomes kGpuHostRenderException and `redo_on_cpu`
// comes back true: the caller must draw the whole frame again from its
// first sub-frame (the engine now takes the CPU path). Without a GPU context
// the exception is passed on.
PF_Err RenderFrame(const FrameCall& call, uint32_t flags, float weight, uint8_t* frame_begun, bool* redo_on_cpu);
