#include "editor/panels/flare_bitmap.h"

#include <cstdint>
#include <vector>

#include "editor/panels/panel_contents.h"
#include "engine/flare_document.h"
#include "engine/heap_memory.h"
#include "engine/param_ids.h"
#include "engine/render/flare_render.h"
#include "engine/render/frame.h"
#include "engine/render/renderer.h"

namespace {

constexpr Float2 kThumbnailLight{0.3f, 0.3f};
constexpr float kSingleElementGain = 3.5f;

// The editor's own renderer on the CPU path until the live preview renders
// through the process's one renderer: started at the first picture, kept
// for the life of the process, used on the user-interface thread only.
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

 private:
  HeapMemory memory_;
  FlareRenderer renderer_;
  bool started_ = false;
};

FlareRenderer* Renderer() {
  static PictureRenderer renderer;
  return renderer.Get();
}

// `flare` into `argb` (rows of alpha, red, green, blue bytes, width x
// height), on black.
void RenderInto(std::vector<uint8_t>& argb, int32_t width, int32_t height, const Flare* flare) {
  FlareRenderer* renderer = Renderer();
  if (!renderer) return;
  FrameRequest request;
  request.outputPixels = argb.data();
  request.bufferWidth = request.layerWidth = width;
  request.bufferHeight = request.layerHeight = height;
  request.outputRowBytes = width * 4;
  request.bitDepth = 8;
  request.renderMode = kOnBlack;
  request.colorMode = kColorTint;
  request.flags = 3;
  if (BeginFrame(renderer, request) != 0) {
    FinishFrame(renderer);
    return;
  }
  PlacedFlare placed;
  placed.lightPosition = kThumbnailLight;
  RenderFlare(renderer, flare, placed);
  FinishFrame(renderer);
}

}  // namespace

void RenderFlareBitmap(LVPreviewWindow* preview, TWBitmap* bitmap, const Flare* flare, bool followPreviewLight) {
  if (!bitmap || !*bitmap) return;
  Gdiplus::Bitmap& picture = **bitmap;
  const int32_t width = int32_t(picture.GetWidth()), height = int32_t(picture.GetHeight());
  if (width < 1 || height < 1) return;

  std::vector<uint8_t> argb(size_t(width) * size_t(height) * 4, 0);
  const Flare* document = preview ? preview->document : nullptr;
  if (flare && flare->elements.size() == 1 && flare->elements[0]) {
    // One element, as its thumbnail shows it: alone, visible, and brighter
    // unless it is a Glow or a Streak, whose light is their whole look.
    Flare single;
    if (CopyFlare(&single, flare) == 0 && !single.elements.empty()) {
      if (followPreviewLight && IsUsableFlare(document)) {
        const FlareParam* color = FindParam(document, pid::kColor);
        if (FlareParam* own = FindParam(&single, pid::kColor); own && color) own->value = color->value;
      }
      FlareElement& element = *single.elements[0];
      element.hidden = 0;
      if (element.type != kElementGlow && element.type != kElementStreak)
        if (FlareParam* brightness = FindParam(&element, pid::kBrightness)) brightness->value.f *= kSingleElementGain;
      RenderInto(argb, width, height, &single);
    }
  } else if (const Flare* drawn = flare ? flare : document; IsUsableFlare(drawn)) {
    RenderInto(argb, width, height, drawn);
  }

  Gdiplus::BitmapData data{};
  Gdiplus::Rect all(0, 0, width, height);
  if (picture.LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* from = &argb[size_t(y) * size_t(width) * 4];
    auto* to = static_cast<uint8_t*>(data.Scan0) + ptrdiff_t(y) * data.Stride;
    for (int32_t x = 0; x < width; ++x, from += 4, to += 4) {
      to[0] = from[3];  // blue
      to[1] = from[2];  // green
      to[2] = from[1];  // red
      to[3] = 255;
    }
  }
  picture.UnlockBits(&data);
}
