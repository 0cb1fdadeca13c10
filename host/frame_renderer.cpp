/*
 * Draws one frame or motion-blur sub-frame of a smart render and decides first whether a flare is
 * drawn at all. RenderFrame reads the draw-deciding parameters, copies the input into the output,
 * and either fills a flareless frame or reads the rest, derives the geometry, locks the flare from
 * the "Options" parameter and updates the sequence record. It then brackets the engine between
 * BeginFrame and FinishFrame. Custom layer textures go up only on the first sub-frame and the
 * frame is finished only on the last, so sub-frames must arrive in order with their flags set.
 */
#include "host/frame_renderer.h"

#include <cstring>

#include "common/pixel_format.h"
#include "engine/flare_document.h"
#include "engine/render/frame.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_library.h"
#include "host/effect_params.h"
#include "host/flare_placement.h"
#include "host/frame_snapshot.h"
#include "host/host_memory.h"
#include "host/param_checkout.h"
#include "host/render_math/frame_timing.h"
#include "host/render_math/frame_values.h"
#include "host/render_math/sequence_slots.h"
#include "host/renderer_instance.h"
#include "host/sequence_data.h"

namespace {


// The world's rows can be written as the depth says.
bool Writable(const PF_EffectWorld* w, int16_t depth) {
  // Rows shorter than width times pixel size, including a negative rowbytes, fail here, so every
  // later row loop can trust rowbytes.
  return w && w->data && w->width >= 0 && w->height >= 0 &&
         static_cast<int64_t>(w->rowbytes) >= static_cast<int64_t>(w->width) * BytesPerPixel(depth);
}

PF_Err CopyInputToOutput(PF_InData* in, const FrameLayers& layers) {
  // The output starts as a copy of the input; every later path draws over or rewrites this copy.
  if (!in->utils || !in->utils->copy) return PF_Err_INVALID_CALLBACK;
  return in->utils->copy(in->effect_ref, layers.input, layers.output, nullptr, nullptr);
}

// A frame without a flare: black keeping the alpha, all transparent, or the
// input as it was copied.
void ShowNoFlare(PF_EffectWorld* out, int16_t depth, int32_t render_mode) {
  // Only the pixel bytes of each row are touched; any row padding past width is left alone.
  const size_t pixel_bytes = static_cast<size_t>(out->width) * BytesPerPixel(depth);
  for (A_long y = 0; y < out->height; ++y) {
    uint8_t* row = static_cast<uint8_t*>(out->data) + static_cast<size_t>(y) * static_cast<size_t>(out->rowbytes);
    if (render_mode == kOnTransparent) {
      std::memset(row, 0, pixel_bytes);
    } else if (render_mode == kOnBlack) {
      // A channel is a quarter of a pixel, so 1, 2 or 4 bytes at 8, 16 or 32 bits. The memset
      // skips the first channel of each pixel and zeroes the other three: at 8 bits, bytes 1 to 3
      // of every 4. Modes other than these two leave the copied input as it is.
      const size_t channel = static_cast<size_t>(BytesPerPixel(depth) / 4);
      for (size_t at = 0; at < pixel_bytes; at += 4 * channel) std::memset(row + at + channel, 0, 3 * channel);
    }
  }
}

bool NonZeroFloat(const FlareParam* p) { return p && p->kind == kParamFloat && p->value.f != 0.0f; }

// Bytes 5 to 20 of the sequence record from the flare and the layers this
// frame has.
void UpdateSequenceRecord(SequenceData* seq, const Flare& flare, const FlareRenderer& renderer,
                          const FrameLayers& layers) {
  // Slot and foreground flags are cleared first so that a slot or layer missing from this frame
  // does not stay marked from an earlier one.
  std::memset(seq->custom_slot_used, 0, sizeof seq->custom_slot_used);
  std::memset(seq->foreground_present, 0, sizeof seq->foreground_present);
  seq->self_animated = 0;
  const int32_t element_list = static_cast<int32_t>(renderer.elementTextures.size());
  for (const auto& element : flare.elements) {
    if (!element) continue;
    // An element counts as self-animated only when both its speed and its amount are float
    // parameters with nonzero values; a single such element sets the flag for the whole record.
    if (NonZeroFloat(FindParam(element.get(), pid::kAnimationSpeed)) &&
        NonZeroFloat(FindParam(element.get(), pid::kAnimationAmount)))
      seq->self_animated = 1;
    const FlareParam* shape = FindParam(element.get(), pid::kShapeType);
    const FlareParam* texture = FindParam(element.get(), pid::kTextureImage);
    if (shape && shape->kind == kParamChoice && texture && texture->kind == kParamTexture) {
      const int32_t slot = ElementCustomSlot(element->type, shape->value.index, texture->value.texture.index, element_list);
      // A negative slot or one past kCustomLayerSlots means the texture uses no custom layer and
      // marks nothing.
      if (slot >= 0 && slot < kCustomLayerSlots) seq->custom_slot_used[slot] = 1;
    }
  }
  const FlareParam* lens = FindParam(&flare, pid::kTextureImage);
  if (lens && lens->kind == kParamTexture) {
    // The lens texture is checked against the lens texture list, not the element list, since the
    // two lists can differ in size.
    const int32_t slot =
        CustomSlotOfTexture(lens->value.texture.index, static_cast<int32_t>(renderer.lensTextures.size()));
    if (slot >= 0 && slot < kCustomLayerSlots) seq->custom_slot_used[slot] = 1;
  }
  for (int k = 0; k < 5; ++k) {
    seq->custom_layer_present[k] = layers.custom[k] != nullptr;
    seq->foreground_present[k] = layers.foreground[k] != nullptr;
  }
}

FrameRequest FrameRequestFor(const FrameCall& call, const FrameSnapshot& params, const FrameGeometry& geometry,
                             uint32_t flags, float weight) {
  const PF_EffectWorld* out = call.layers.output;
  FrameRequest q;
  q.outputPixels = out->data;
  q.bufferWidth = out->width;
  q.bufferHeight = out->height;
  q.outputRowBytes = out->rowbytes;
  q.bitDepth = call.bit_depth;
  q.layerWidth = geometry.layer_width;
  q.layerHeight = geometry.layer_height;
  q.originOffset = {geometry.output_origin.x, geometry.output_origin.y};
  q.renderMode = params.render_mode;
  q.colorMode = params.color_mode;
  q.evolutionDegrees = params.evolution;
  q.timeSeconds = geometry.time_seconds;
  q.gpuWish = params.gpu != 0;
  q.flags = flags;
  q.weight = weight;
  return q;
}

}  // namespace

PF_Err RenderFrame(const FrameCall& call, uint32_t flags, float weight, uint8_t* frame_begun, bool* redo_on_cpu) {
  *redo_on_cpu = false;
  PF_InData* in = call.in_data;
  const FrameLayers& layers = call.layers;
  FlareRenderer* renderer = TheRenderer();
  if (!renderer || !Writable(layers.output, call.bit_depth)) return PF_Err_INTERNAL_STRUCT_DAMAGED;

  FrameSnapshot params;
  if (PF_Err err = ReadDrawDecision(in, &params)) return err;
  if (PF_Err err = CopyInputToOutput(in, layers)) return err;
  // Written as "not greater than zero" so that a NaN brightness or scale also takes the flareless
  // path.
  if (!(params.brightness > 0.0f) || !(params.scale > 0.0f)) {
    // Earlier sub-frames of this frame drew: the frame is theirs, composed
    // over the input now, with this sub-frame's share left dark.
    if ((flags & kSubFrameLast) && *frame_begun) return FinishFrame(renderer);
    ShowNoFlare(layers.output, call.bit_depth, params.render_mode);
    return PF_Err_NONE;
  }
  if (PF_Err err = ReadRemainingParams(in, &params)) return err;
  FrameGeometryInput geometry_in{};
  geometry_in.width = in->width;
  geometry_in.height = in->height;
  geometry_in.downsample_x = in->downsample_x;
  geometry_in.downsample_y = in->downsample_y;
  geometry_in.output_origin_x = layers.output->origin_x;
  geometry_in.output_origin_y = layers.output->origin_y;
  geometry_in.position_x = params.position_x;
  geometry_in.position_y = params.position_y;
  geometry_in.center_x = params.center_x;
  geometry_in.center_y = params.center_y;
  geometry_in.current_time = in->current_time;
  geometry_in.time_scale = in->time_scale;
  const FrameGeometry geometry = DeriveFrameGeometry(geometry_in);

  // The flare document lives in the arbitrary "Options" parameter; it stays checked out while the
  // handle is locked and read.
  ParamCheckout options(in, kIdOptions);
  if (PF_Err err = options.CheckOut()) return err;
  CommandMemory memory(in);
  const PF_Handle flare_handle = options.param().u.arb_d.value;
  const Flare* flare = LockFlare(memory, flare_handle);
  if (!flare) return PF_Err_OUT_OF_MEMORY;
  // The render already holds RenderMutex, which plain sequence set-up takes.
  if (!in->sequence_data)
    if (PF_Err err = SequenceSetupLocked(in, call.out_data)) return err;
  if (SequenceData* seq = InstanceSequenceData(in)) UpdateSequenceRecord(seq, *flare, *renderer, layers);

  CompositionView view;
  // The composition view is fetched only for the camera source types; otherwise it stays default
  // and placement must not read it.
  if (SourceUsesCamera(params.source_type))
    if (PF_Err err = FetchCompositionView(in, call.suites, &view)) return err;

  const PlacementContext placement{in,     renderer, flare,          params,     geometry,
                                   view,   layers,   call.bit_depth, call.suites};
  PF_Err err = PF_Err_NONE;
  try {
    *frame_begun = 1;
    err = BeginFrame(renderer, FrameRequestFor(call, params, geometry, flags, weight));
    if (!err && (flags & kSubFrameFirst)) {
      LayerPixels custom[kCustomLayerSlots];
      // Null entries tell the engine which custom layers this frame has not checked out.
      const LayerPixels* present[kCustomLayerSlots] = {};
      for (int k = 0; k < kCustomLayerSlots; ++k) {
        if (const PF_EffectWorld* w = layers.custom[k]) {
          custom[k] = {w->data, w->width, w->height, w->rowbytes};
          present[k] = &custom[k];
        }
      }
      err = SetCustomLayerTextures(renderer, present);
    }
    if (!err) err = PlaceFlares(placement);
    if (!err && (flags & kSubFrameLast)) err = FinishFrame(renderer);
  } catch (...) {
    // Without an open GPU context nothing can be redone on the CPU, so the exception goes to the
    // caller.
    if (!renderer->gpu.contextOpen) throw;
    ReleaseGpu(renderer);
    renderer->gpu.status = kGpuHostRenderException;
    *redo_on_cpu = true;
    // The error is cleared because the caller redraws the frame on the CPU; the redo flag, not the
    // error, reports what happened.
    err = PF_Err_NONE;
  }
  memory.Unlock(flare_handle);
  return err;
}
