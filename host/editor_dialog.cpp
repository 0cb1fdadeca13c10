// The editor dialog: renders the preview's background and foreground
// pictures through the host, runs the flare editor modally on a copy of the
// effect's flare, and writes the flare back into "Options" as one undoable
// change. The render mutex is held throughout, so no frame renders while
// the editor is open.
//
// The document edited here is the stream value's copy of the flare; the
// effect keeps its own until the host accepts the written value. A write
// that fails, or an accepted edit that cannot be copied back, is the
// command's result, so the host reports it instead of the change passing
// for saved; the effect's flare then stays as it was.
#include <windows.h>

#include <array>

#include "editor/1_core/editor_api.h"
#include "engine/flare_document.h"
#include "engine/param_ids.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/renderer.h"
#include "host/aegp_ref.h"
#include "host/command_cleanup.h"
#include "host/effect_params.h"
#include "host/global_setup_seams.h"
#include "host/handlers.h"
#include "host/host_globals.h"
#include "host/host_memory.h"
#include "host/occlusion_flicker.h"
#include "host/param_checkout.h"
#include "host/renderer_instance.h"
#include "host/sequence_data.h"
#include "host/suite_handler.h"
#include "wintk/tw_object.h"

namespace {

struct DialogSuites {
  const AEGP_PFInterfaceSuite1* effect_host;
  const AEGP_LayerSuite5* layers;
  const AEGP_StreamSuite2* streams;
  const AEGP_RenderOptionsSuite2* render_options;
  const AEGP_RenderSuite2* render;
  const AEGP_WorldSuite2* worlds;
  const AEGP_EffectSuite2* effects;

  bool Acquire(SuiteHandler& suites) {
    effect_host = suites.Get<AEGP_PFInterfaceSuite1>(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion);
    layers = suites.Get<AEGP_LayerSuite5>(kAEGPLayerSuite, kAEGPLayerSuiteVersion);
    streams = suites.Get<AEGP_StreamSuite2>(kAEGPStreamSuite, kAEGPStreamSuiteVersion);
    render_options = suites.Get<AEGP_RenderOptionsSuite2>(kAEGPRenderOptionsSuite, kAEGPRenderOptionsSuiteVersion);
    render = suites.Get<AEGP_RenderSuite2>(kAEGPRenderSuite, kAEGPRenderSuiteVersion);
    worlds = suites.Get<AEGP_WorldSuite2>(kAEGPWorldSuite, kAEGPWorldSuiteVersion);
    effects = suites.Get<AEGP_EffectSuite2>(kAEGPEffectSuite, kAEGPEffectSuiteVersion);
    return effect_host && layers && streams && render_options && render && worlds && effects;
  }
};

// What the dialog reads of the effect before the editor opens.
struct DialogContext {
  const DialogSuites& suites;
  AEGP_EffectRefH effect;
  AEGP_CompH comp;
  A_Time time;  // the composition time of the current frame
};

// The source item of the layer a layer parameter names, rendered for the
// preview at the dialog's time, in 8 bits at full resolution. The stream,
// its value, the render options and the frame are held until the dialog
// ends (the picture's pixels belong to the frame).
class LayerPicture {
 public:
  explicit LayerPicture(const DialogSuites& s)
      : stream_(s.streams->AEGP_DisposeStream),
        value_(s.streams),
        options_(s.render_options->AEGP_Dispose),
        frame_(s.render->AEGP_CheckinFrame) {}

  // No picture (and 0) when the parameter names no layer or the layer has
  // no source item; otherwise the first failing host call's result.
  A_Err Render(const DialogContext& c, int32_t param_id) {
    const DialogSuites& s = c.suites;
    if (A_Err err =
            s.streams->AEGP_GetNewEffectStreamByIndex(AegpPluginId, c.effect, ParamIndex(param_id), stream_.out()))
      return err;
    if (A_Err err = value_.Read(AegpPluginId, stream_.get(), c.time)) return err;
    if (value_.val().layer_id == 0) return 0;
    AEGP_LayerH layer = nullptr;
    AEGP_ItemH item = nullptr;
    if (A_Err err = s.layers->AEGP_GetLayerFromLayerID(c.comp, value_.val().layer_id, &layer)) return err;
    if (A_Err err = s.layers->AEGP_GetLayerSourceItem(layer, &item)) return err;
    if (!item) return 0;
    if (A_Err err = s.render_options->AEGP_NewFromItem(AegpPluginId, item, options_.out())) return err;
    if (A_Err err = s.render_options->AEGP_SetTime(options_.get(), c.time)) return err;
    if (A_Err err = s.render_options->AEGP_SetWorldType(options_.get(), AEGP_WorldType_8)) return err;
    if (A_Err err = s.render_options->AEGP_SetDownsampleFactor(options_.get(), 1, 1)) return err;
    if (A_Err err = s.render->AEGP_RenderAndCheckoutFrame(options_.get(), nullptr, nullptr, frame_.out())) return err;
    AEGP_WorldH world = nullptr;
    if (A_Err err = s.render->AEGP_GetReceiptWorld(frame_.get(), &world)) return err;
    if (A_Err err = s.worlds->AEGP_FillOutPFEffectWorld(world, &world_)) return err;
    picture_ = EditorPicture{world_.width, world_.height, world_.rowbytes, static_cast<const uint8_t*>(world_.data)};
    present_ = world_.data != nullptr;
    return 0;
  }

  const EditorPicture* picture() const { return present_ ? &picture_ : nullptr; }

 private:
  AegpRef<AEGP_StreamRefH> stream_;
  AegpStreamValue value_;
  AegpRef<AEGP_RenderOptionsH> options_;
  AegpRef<AEGP_FrameReceiptH> frame_;
  PF_EffectWorld world_{};
  EditorPicture picture_;
  bool present_ = false;
};

// A parameter's value at the current time, checked out and in again.
A_Err ReadParam(PF_InData* in_data, int32_t id, PF_ParamDef* value) {
  ParamCheckout param(in_data, id);
  if (PF_Err err = param.CheckOut()) return err;
  *value = param.param();
  return PF_Err_NONE;
}

// Every element's first "Preview Trigger" goes off: the trigger preview is
// the editor's, never the render's.
void TurnOffPreviewTriggers(Flare* flare) {
  for (auto& element : flare->elements)
    if (element)
      if (FlareParam* trigger = FindParam(element.get(), pid::kPreviewTrigger)) trigger->value.check.state = 0;
}

// The lens pictures load again when the lens pass next needs one; the
// editor's previews may have loaded many.
void UnloadLensPictures(FlareRenderer* renderer) {
  if (!renderer) return;
  for (TextureEntry& entry : renderer->lensTextures) {
    if (entry.glTexture != 0) DeleteEntryTexture(renderer, &entry);
    if (entry.pixels) {
      renderer->memory->DisposeHandle(entry.pixels);
      entry.pixels = nullptr;
    }
  }
}

void DestroyFlareOf(void* flare) {
  DestroyFlare(static_cast<Flare*>(flare));
}
// The wrapper of the host's window, which a fault would otherwise leak.
void DeleteOwnerWrapper(void* owner) { delete static_cast<TWWindow*>(owner); }

// A fault inside the editor's modal loop must not leave the host's window
// disabled.
void EnableHostWindow(void*) {
  if (HostMainWindow) EnableWindow(HostMainWindow, TRUE);
}

// The preview's occlusion: the same sampling as a render's, over the
// pictures the dialog rendered (8 bits), a 2D light on the fitted picture
// and a window of radius 5.
constexpr int32_t kPreviewOcclusionRadius = 5;

void OccludePreview(PF_InData* in_data, const std::array<const EditorPicture*, 5>& pictures, int occlusion_mode,
                    const PreviewLight& light, float* brightness, float* scale) {
  PF_EffectWorld worlds[kForegroundLayers]{};
  PF_EffectWorld* foreground[kForegroundLayers] = {};
  for (int k = 0; k < kForegroundLayers; ++k) {
    const EditorPicture* picture = pictures[size_t(k)];
    if (!picture || !picture->pixels) continue;
    worlds[k].data = const_cast<uint8_t*>(picture->pixels);
    worlds[k].rowbytes = A_long(picture->rowBytes);
    worlds[k].width = picture->width;
    worlds[k].height = picture->height;
    foreground[k] = &worlds[k];
  }
  const OcclusionLight at{{light.x, light.y}, light.pixelX, light.pixelY, 0.0f, false};
  // A failed host call leaves the light as bright as it was.
  float dimmed = *brightness;
  if (SampleForegroundOcclusion(in_data, foreground, occlusion_mode, kPreviewOcclusionRadius, 8, at, light.width,
                                light.height, &dimmed, scale, nullptr) == PF_Err_NONE)
    *brightness = dimmed;
}

// Steps from the locked flare to the written value.
struct EditRequest {
  PF_InData* in_data;
  const DialogSuites& suites;
  AEGP_StreamRefH options_stream;
  AEGP_StreamValue* options_value;
  const EditorPicture* background;
  std::array<const EditorPicture*, 5> foregrounds;
  bool gpu;
  int occlusion_mode;
};

PF_Err EditAndWriteBack(const EditRequest& r) {
  // Declared after the stream value: on a fault the lock is undone before
  // the value (and the flare in it) is given back.
  CommandMemory memory(r.in_data);
  const PF_Handle handle = r.options_value->val.arbH;
  Flare* document = handle ? LockFlare(memory, handle) : nullptr;
  if (!document) return PF_Err_INTERNAL_STRUCT_DAMAGED;

  Flare edited;
  CleanupEntry release_edited(&DestroyFlareOf, &edited);
  // An incomplete copy would be written back as the user's flare.
  if (PF_Err err = CopyFlare(&edited, document)) return err;
  if (FlareRenderer* renderer = TheRenderer()) UploadCustomLayerTextures(renderer);

  HWND main_window = HostMainWindow;
  if (r.in_data->utils && r.in_data->utils->get_platform_data &&
      r.in_data->utils->get_platform_data(r.in_data->effect_ref, PF_PlatData_MAIN_WND, &main_window) == PF_Err_NONE)
    HostMainWindow = main_window;
  TWWindow* owner = TWWindow::WrapNative(HostMainWindow);
  CleanupEntry delete_owner(&DeleteOwnerWrapper, owner);
  CleanupEntry enable_host(&EnableHostWindow, nullptr);

  EditorSession session;
  session.parent = owner;
  session.document = &edited;
  session.hostData = r.in_data;
  session.memory = &memory;
  session.gpu = r.gpu;
  session.occlusionMode = r.occlusion_mode;
  session.background = r.background;
  session.foregrounds = r.foregrounds;
  session.textures = RendererTextureNames();
  session.renderer = TheRenderer();
  session.occlusion = &OccludePreview;
  const bool accepted = RunFlareEditor(session) == 0;
  enable_host.Dismiss();
  if (HostMainWindow) SetFocus(HostMainWindow);

  TurnOffPreviewTriggers(document);
  delete_owner.Dismiss();
  delete owner;
  PF_Err result = accepted ? CopyFlare(document, &edited) : PF_Err_NONE;
  memory.Unlock(handle);
  const A_Err written = r.suites.streams->AEGP_SetStreamValue(AegpPluginId, r.options_stream, r.options_value);
  release_edited.Dismiss();
  DestroyFlare(&edited);
  return result ? result : written;
}

}  // namespace

PF_Err DoDialog(PF_InData* in_data) {
  RenderMutexLock render_lock;
  SuiteHandler suite_handler(in_data->pica_basicP);
  DialogSuites suites{};
  if (!suites.Acquire(suite_handler)) return PF_Err_INTERNAL_STRUCT_DAMAGED;

  A_Time time{0, 1};
  if (A_Err err = suites.effect_host->AEGP_ConvertEffectToCompTime(in_data->effect_ref, in_data->current_time,
                                                                   in_data->time_scale, &time))
    return err;
  AegpRef<AEGP_EffectRefH> effect(suites.effects->AEGP_DisposeEffect);
  if (A_Err err = suites.effect_host->AEGP_GetNewEffectForEffect(AegpPluginId, in_data->effect_ref, effect.out()))
    return err;
  AEGP_LayerH layer = nullptr;
  AEGP_CompH comp = nullptr;
  if (A_Err err = suites.effect_host->AEGP_GetEffectLayer(in_data->effect_ref, &layer)) return err;
  if (A_Err err = suites.layers->AEGP_GetLayerParentComp(layer, &comp)) return err;
  const DialogContext context{suites, effect.get(), comp, time};

  LayerPicture background(suites);
  if (A_Err err = background.Render(context, kIdPreviewLayer)) return err;

  PF_ParamDef value{};
  if (PF_Err err = ReadParam(in_data, kIdSampleMethod, &value)) return err;
  const int occlusion_mode = value.u.pd.value;

  // Foreground pictures only over a background.
  LayerPicture foregrounds[kForegroundLayers] = {LayerPicture(suites), LayerPicture(suites), LayerPicture(suites),
                                                 LayerPicture(suites), LayerPicture(suites)};
  std::array<const EditorPicture*, 5> foreground_pictures{};
  if (background.picture())
    for (int k = 0; k < kForegroundLayers; ++k) {
      if (A_Err err = foregrounds[k].Render(context, kForegroundGroups[k].layer)) return err;
      foreground_pictures[size_t(k)] = foregrounds[k].picture();
    }

  if (PF_Err err = ReadParam(in_data, kIdGpu, &value)) return err;
  const bool gpu = value.u.bd.value != 0;

  AegpRef<AEGP_StreamRefH> options_stream(suites.streams->AEGP_DisposeStream);
  if (A_Err err = suites.streams->AEGP_GetNewEffectStreamByIndex(AegpPluginId, effect.get(), ParamIndex(kIdOptions),
                                                                 options_stream.out()))
    return err;
  AegpStreamValue options_value(suites.streams);
  if (A_Err err = options_value.Read(AegpPluginId, options_stream.get(), time)) return err;

  const PF_Err result = EditAndWriteBack(EditRequest{in_data, suites, options_stream.get(), options_value.value(),
                                                     background.picture(), foreground_pictures, gpu, occlusion_mode});
  UnloadLensPictures(TheRenderer());
  return result;
}
