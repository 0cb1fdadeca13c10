#include "editor/4_panels/flare_bitmap.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/fixed_point.h"
#include "editor/1_core/preview_geometry.h"
#include "editor/4_panels/panel_owner.h"
#include "editor/4_panels/preview_window.h"
#include "editor/4_panels/stack_window.h"
#include "engine/flare_document.h"
#include "engine/heap_memory.h"
#include "engine/param_ids.h"
#include "engine/render/after_passes.h"
#include "engine/render/flare_render.h"
#include "engine/render/frame.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/renderer.h"
#include "sdk/host_api.h"
#include "wintk/guard.h"

namespace {

constexpr Float2 kFixedLight{0.3f, 0.3f};
constexpr float kSingleElementGain = 3.5f;
// Narrower previews are thumbnails: no background, guides, occlusion or
// trigger overlay.
constexpr int32_t kWidestThumbnail = 200;

// The editor's own renderer on the CPU path, for pictures drawn without the
// host's renderer (an editor built alone, a picture without a preview):
// started at the first such picture, kept for the life of the process, used
// on the user-interface thread only.
class PictureRenderer {
 public:
  ~PictureRenderer() {
    if (started_) ReleaseRenderer(&renderer_);
  }
  // Null when its memory could not be had.
  FlareRenderer* Get() {
    if (!started_) {
      started_ = true;
      renderer_.gpu.disabled = 1;
      InitRenderer(&renderer_, &memory_, "");
    }
    return renderer_.cpu.scratchHandle ? &renderer_ : nullptr;
  }
  // The renderer if a picture started it, without starting it.
  FlareRenderer* IfStarted() { return started_ ? &renderer_ : nullptr; }

 private:
  HeapMemory memory_;
  FlareRenderer renderer_;
  bool started_ = false;
};

PictureRenderer& OwnRenderer() {
  static PictureRenderer own;
  return own;
}

FlareRenderer* RendererFor(const LVPreviewWindow* preview) {
  if (preview && preview->editor && preview->editor->renderer) return preview->editor->renderer;
  return OwnRenderer().Get();
}

// Gives back the frame an attempt left open, its buffers locked.
void CloseOpenFrame(FlareRenderer* renderer) {
  if (renderer && (renderer->frame.open || renderer->cpu.locked)) ReleaseFrameBuffers(renderer);
}

// What one picture asks of the renderer.
struct PictureJob {
  uint8_t* argb = nullptr;  // alpha, red, green, blue; width x height
  int32_t width = 0, height = 0;
  float timeSeconds = 0;
  bool gpu = false;
  const Flare* flare = nullptr;  // drawn as it is
  PlacedFlare placed;
  const FlareElement* previewElement = nullptr;
};

// One attempt: may throw, or fault, from anywhere inside the renderer.
// `onGpu`: the frame is begun on the GPU or not at all, for an attempt that
// runs in the quiet guard. False when it was not begun for that reason.
bool RenderAttempt(FlareRenderer* renderer, const PictureJob& job, bool onGpu) {
  std::memset(job.argb, 0, size_t(job.width) * size_t(job.height) * 4);
  FrameRequest request;
  request.outputPixels = job.argb;
  request.bufferWidth = request.layerWidth = job.width;
  request.bufferHeight = request.layerHeight = job.height;
  request.outputRowBytes = job.width * 4;
  request.bitDepth = 8;
  request.renderMode = kOnBlack;
  request.colorMode = kColorTint;
  request.timeSeconds = job.timeSeconds;
  request.gpuWish = onGpu;
  request.cpuFallback = !onGpu;
  request.readsLensFile = !onGpu;
  request.flags = 3;
  request.weight = 1;
  if (BeginFrame(renderer, request) == 0) {
    FlareBitmapGpuAttempt(renderer);
    renderer->previewElement = job.previewElement;
    RenderFlare(renderer, job.flare, job.placed);
  } else if (renderer->frame.status == EngineStatus::kNotBegunOnGpu) {
    return false;
  }
  FinishFrame(renderer);
  return true;
}

struct GpuAttempt {
  FlareRenderer* renderer;
  const PictureJob* job;
  bool begun;
};

void RunGpuAttempt(void* p) {
  GpuAttempt& attempt = *static_cast<GpuAttempt*>(p);
  attempt.begun = RenderAttempt(attempt.renderer, *attempt.job, true);
}

// The frame the attempt begins may draw on the GPU (BeginFrame's own test).
bool MayDrawOnGpu(const FlareRenderer* renderer, const PictureJob& job) {
  return job.gpu && renderer->gpu.status == kGpuReady && renderer->gpu.contextOpen != 0;
}

// True when the attempt threw. Only language exceptions are caught here.
bool CpuAttemptThrew(FlareRenderer* renderer, const PictureJob& job) {
  try {
    RenderAttempt(renderer, job, false);
    return false;
  } catch (...) {
    return true;
  }
}

// True when the attempt failed. Work on the GPU runs in the quiet guard,
// since a processor fault there may be the GL driver's, and drawing on the
// CPU is its remedy: no dump, no message, the editor stays open with the
// user's edits. Drawing on the CPU never runs in it, not even where the GPU
// gave up the frame at its start (a failed set-up, a frame too large): a
// processor fault there is a fault of our own code, which is not caught
// here but goes on to the crash guard around the handler (dump, message,
// the editor ended as a cancel), as any other fault does. Language
// exceptions on the CPU are retried. For the same reason the lens picture
// is read from its file before the GPU's attempt, outside the quiet guard.
bool AttemptFailed(FlareRenderer* renderer, const PictureJob& job) {
  if (!MayDrawOnGpu(renderer, job)) return CpuAttemptThrew(renderer, job);
  try {
    LoadLensPictureOf(renderer, job.flare);
  } catch (...) {
    // No memory to read it: the frame goes without it, as with a file
    // that cannot be read, and the next picture reads it again.
  }
  GpuAttempt call{renderer, &job, false};
  if (RunQuietGuarded(&RunGpuAttempt, &call)) return true;
  return !call.begun && CpuAttemptThrew(renderer, job);
}

// The picture into `job.argb`: a render that fails releases the GPU and is
// tried again on the CPU; a second failure leaves black.
void RenderWithRetry(FlareRenderer* renderer, const PictureJob& job) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool faulted = AttemptFailed(renderer, job);
    renderer->previewElement = nullptr;
    if (!faulted) return;
    CloseOpenFrame(renderer);
    if (attempt == 0) {
      ReleaseGpu(renderer);
      // A status the GPU already had (switched off, failed) says more.
      if (renderer->gpu.status == kGpuReady) renderer->gpu.status = kGpuEditorRenderException;
    }
  }
  std::memset(job.argb, 0, size_t(job.width) * size_t(job.height) * 4);
}

const EditorPicture* FirstForeground(const LVPreviewWindow& preview) {
  for (const EditorPicture* p : preview.foregrounds)
    if (p) return p;
  return nullptr;
}

float AspectOf(const EditorPicture* picture) {
  return picture && picture->height > 0 ? float(picture->width) / float(picture->height) : 0;
}

// The preview's brightness dimmed by the foreground pictures where they
// cover the light, as the render would.
float OccludedBrightness(const LVPreviewWindow& preview, int32_t width, int32_t height, Float2 light) {
  float brightness = preview.brightness, scale = preview.scale;
  const EditorPicture* first = FirstForeground(preview);
  if (!first || !preview.showBackground || !preview.occlusion) return brightness;
  const EditorPicture* shape = preview.background ? preview.background : first;
  const FittedPicture fit = FitPicture(width, height, AspectOf(shape));
  const FittedLight on = LightOnPicture(width, height, fit, light.x, light.y);
  // The sampling window is placed in the pictures' own pixels.
  const PreviewLight asked{on.x, on.y, on.pixelX, on.pixelY, shape->width, shape->height};
  preview.occlusion(preview.hostData, preview.foregrounds, preview.occlusionMode, asked, &brightness, &scale);
  return brightness;
}

// The background under the rendered flare in `bgra` (the bitmap's bytes):
// the picture fitted and sampled through the host's sub-pixel sampling,
// combined by screen; the bands around it black. Nothing without the host's
// sampler.
void ComposeBackground(const LVPreviewWindow& preview, uint8_t* bgra, ptrdiff_t rowBytes, int32_t width,
                       int32_t height) {
  const EditorPicture* picture = preview.background;
  const PF_InData* in = preview.hostData;
  if (!picture || !picture->pixels || picture->width < 1 || picture->height < 1 || !in || !in->utils ||
      !in->utils->subpixel_sample)
    return;
  PF_EffectWorld world{};
  world.data = const_cast<uint8_t*>(picture->pixels);
  world.rowbytes = A_long(picture->rowBytes);
  world.width = picture->width;
  world.height = picture->height;
  PF_SampPB sampling{};
  sampling.src = &world;

  const FittedPicture fit = FitPicture(width, height, AspectOf(picture));
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = bgra + ptrdiff_t(y) * rowBytes;
    const bool inside = y >= fit.top && y < fit.top + fit.height;
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = row + ptrdiff_t(x) * 4;
      if (!inside || x < fit.left || x >= fit.left + fit.width) {
        p[0] = p[1] = p[2] = 0;
        continue;
      }
      const double sx = double(x - fit.left) / fit.width * picture->width;
      const double sy = double(y - fit.top) / fit.height * picture->height;
      PF_Pixel sample{};
      if (in->utils->subpixel_sample(in->effect_ref, DoubleToFixed(sx), DoubleToFixed(sy), &sampling, &sample) !=
          PF_Err_NONE)
        continue;
      const int bg[3] = {sample.blue * sample.alpha / 255, sample.green * sample.alpha / 255,
                         sample.red * sample.alpha / 255};
      for (int c = 0; c < 3; ++c) p[c] = ScreenOver(bg[c], p[c]);
    }
  }
}

}  // namespace

void RenderFlareBitmap(LVPreviewWindow* preview, TWBitmap* bitmap, const Flare* flare, bool followPreviewLight) {
  if (!bitmap || !*bitmap) return;
  Gdiplus::Bitmap& picture = **bitmap;
  const int32_t width = int32_t(picture.GetWidth()), height = int32_t(picture.GetHeight());
  if (width < 1 || height < 1) return;

  PictureJob job;
  job.width = width;
  job.height = height;
  std::vector<uint8_t> ownBuffer;
  if (preview) {
    job.argb = preview->RenderBuffer(width, height);
    job.timeSeconds = float(preview->animationTime * 0.001);
    job.gpu = preview->gpu;
  } else {
    ownBuffer.assign(size_t(width) * size_t(height) * 4, 0);
    job.argb = ownBuffer.data();
  }
  job.placed.lightPosition =
      preview && followPreviewLight ? Float2{preview->lightX * 0.01f, preview->lightY * 0.01f} : kFixedLight;

  const Flare* document = preview ? preview->document : nullptr;
  const bool previewPicture = !flare && preview && IsUsableFlare(document);
  const bool wide = previewPicture && width > kWidestThumbnail;
  Flare single;
  if (flare && flare->elements.size() == 1 && flare->elements[0]) {
    // One element, as its thumbnail shows it: alone, visible, and brighter
    // unless it is a Glow or a Streak, whose light is their whole look.
    // Without memory for the copy the bitmap keeps the picture it has: a
    // black one would pass for an element that draws nothing, and the next
    // change draws it again.
    if (CopyFlare(&single, flare) != 0 || single.elements.empty() || !single.elements[0]) return;
    if (followPreviewLight && IsUsableFlare(document)) {
      const FlareParam* color = FindParam(document, pid::kColor);
      if (FlareParam* own = FindParam(&single, pid::kColor); own && color) own->value = color->value;
    }
    FlareElement& element = *single.elements[0];
    element.hidden = 0;
    if (element.type != kElementGlow && element.type != kElementStreak)
      if (FlareParam* brightness = FindParam(&element, pid::kBrightness)) brightness->value.f *= kSingleElementGain;
    job.flare = &single;
  } else if (flare) {
    job.flare = IsUsableFlare(flare) ? flare : nullptr;
  } else if (previewPicture) {
    job.flare = document;
    job.placed.brightness = wide ? OccludedBrightness(*preview, width, height, job.placed.lightPosition)
                                 : preview->brightness;
    job.placed.scale = preview->scale;
    if (wide && preview->stackWindow) job.previewElement = preview->stackWindow->selectedElement;
  }

  if (job.flare)
    if (FlareRenderer* renderer = RendererFor(preview)) RenderWithRetry(renderer, job);

  Gdiplus::BitmapData data{};
  Gdiplus::Rect all(0, 0, width, height);
  if (picture.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB,
                       &data) != Gdiplus::Ok)
    return;
  auto* bgra = static_cast<uint8_t*>(data.Scan0);
  const ptrdiff_t rowBytes = data.Stride;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* from = job.argb + size_t(y) * size_t(width) * 4;
    uint8_t* to = bgra + ptrdiff_t(y) * rowBytes;
    for (int32_t x = 0; x < width; ++x, from += 4, to += 4) {
      to[0] = from[3];  // blue
      to[1] = from[2];  // green
      to[2] = from[1];  // red
      to[3] = 255;
    }
  }
  if (wide) {
    if (preview->showBackground) ComposeBackground(*preview, bgra, rowBytes, width, height);
    if (preview->guides) DrawGuides(bgra, rowBytes, width, height);
  }
  picture.UnlockBits(&data);
}

void CloseFaultedPictureFrames(FlareRenderer* renderer) {
  CloseOpenFrame(renderer);
  CloseOpenFrame(OwnRenderer().IfStarted());
}
