// fxbench: times the CPU and the GPU render paths at 1920 x 1080 and at the
// editor's preview size (400 x 300).
//
// For 8-, 16- and 32-bit output it renders the floor (clear and compose, no
// flare), the built-in default flare, and each element type whose drawing
// exists, alone with its default parameters, on both paths. Each case is
// printed as the median of several runs in milliseconds, as a multiple of
// the path's floor, and as the CPU time over the GPU time. Then the GPU
// frame of the default flare is split into upload, draw, read-back and
// compose (measured in separate runs that wait for the GPU between steps).
//
// The texture shapes (Iris, Multi Iris and Lens Orbs with "Shape Type"
// Texture showing a 2048 x 2048 picture of fine detail) are timed at
// 1920 x 1080 in 8 and 32 bits on both paths, against the floor: an Iris
// magnified (bilinear in the picture), shrunk to between two mip levels
// (level of detail about 1.5), the same stretched ("Aspect Ratio" 2.5),
// and Multi Iris and Lens Orbs as they come (many small objects).
//
// The after-passes (lens texture, chromatic aberration, colour correction)
// are timed each alone and all together over a Glow at 1920 x 1080, on
// both paths, and set against the floor; and the occlusion of one light by
// five foreground layers (2D and 3D) is timed at the largest light radius.
// Last, the editor's preview picture (RenderFlareBitmap of the default flare
// at 400 x 300 with the guides) on both paths.
//
// With --catalogue DIR it times only the preset browser's work instead: the
// scan of the presets folder DIR into a catalogue (built-ins, presets,
// custom objects), then every entry's 178 x 88 thumbnail rendered back to
// back as the browser renders them.
//
// With --cpu it leaves the GPU path out (and the editor's preview, which
// times both): the quick run while working on the CPU shaders.
//
//   fxbench [--runs N] [--png file] [--cpu]   (--png: the default flare, 8-bit, On Black)
//   fxbench --catalogue DIR
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/preview_timing.h"
#include "common/pixel_format.h"
#include "common/png_io.h"
#include "editor/1_core/preset_catalogue.h"
#include "editor/1_core/preset_store.h"
#include "editor/4_panels/flare_bitmap.h"
#include "engine/element_factory.h"
#include "engine/flare_format.h"
#include "engine/heap_memory.h"
#include "engine/param_ids.h"
#include "engine/render/flare_render.h"
#include "engine/render/frame.h"
#include "engine/render/gpu/gpu_device.h"
#include "engine/render/renderer.h"
#include "fxhost/host_gdiplus.h"
#include "host/render_math/occlusion.h"
#include "twsdk/ui/core/text_conversion.h"

namespace {

struct Size {
  int32_t width, height;
};
constexpr Size kSizes[] = {{1920, 1080}, {400, 300}};

// Element types whose drawing is built; the others draw nothing yet.
const int32_t kBuiltTypes[] = {kElementGlow,   kElementStreak,  kElementMultiIris, kElementShimmer, kElementRing,
                               kElementHoop,   kElementGlint,   kElementSparkle,   kElementSpikeBall, kElementCaustic,
                               kElementLensOrbs, kElementIris};

// An opaque black output buffer (On Black keeps the alpha that is there).
struct Output {
  int32_t width, height;
  int16_t depth;
  int32_t rowBytes;
  std::vector<uint8_t> bytes;
  Output(Size size, int16_t d)
      : width(size.width),
        height(size.height),
        depth(d),
        rowBytes(size.width * BytesPerPixel(d)),
        bytes(static_cast<size_t>(rowBytes) * size.height) {
    const size_t pixel = static_cast<size_t>(BytesPerPixel(d));
    for (size_t at = 0; at < bytes.size(); at += pixel) {
      if (d == 32) {
        const float one = 1.0f;
        std::memcpy(&bytes[at], &one, sizeof one);
      } else if (d == 16) {
        const uint16_t white = 32768;
        std::memcpy(&bytes[at], &white, sizeof white);
      } else {
        bytes[at] = 255;
      }
    }
  }
};

// One frame: begin, the flare if any, finish. Returns the frame's status.
int32_t RenderOnce(FlareRenderer* r, Output* out, const Flare* flare, bool gpu) {
  FrameRequest request;
  request.outputPixels = out->bytes.data();
  request.bufferWidth = request.layerWidth = out->width;
  request.bufferHeight = request.layerHeight = out->height;
  request.outputRowBytes = out->rowBytes;
  request.bitDepth = out->depth;
  request.flags = 3;
  request.gpuWish = gpu;
  int32_t status = BeginFrame(r, request);
  if (status != 0) return status;
  if (r->frame.gpuActive != gpu) return -1;  // not the path asked for
  if (flare != nullptr) {
    PlacedFlare placed;
    placed.lightPosition = {0.35f, 0.4f};
    RenderFlare(r, flare, placed);
  }
  return FinishFrame(r);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double MedianMs(FlareRenderer* r, Output* out, const Flare* flare, bool gpu, int runs) {
  if (RenderOnce(r, out, flare, gpu) != 0) return -1.0;  // warm-up: buffers, targets, caches
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (RenderOnce(r, out, flare, gpu) != 0) return -1.0;
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return Median(times);
}

// The medians of the GPU frame's steps; false when the GPU is not there.
bool GpuSplit(FlareRenderer* r, Output* out, const Flare* flare, int runs, GpuFrameTimes* split) {
  if (r->gpu.device == nullptr) return false;
  r->gpu.device->profile = true;
  std::vector<double> upload, draw, readBack, compose;
  bool ok = true;
  for (int i = 0; i < runs && ok; ++i) {
    ok = RenderOnce(r, out, flare, true) == 0;
    const GpuFrameTimes& t = r->gpu.device->times;
    upload.push_back(t.upload);
    draw.push_back(t.draw);
    readBack.push_back(t.readBack);
    compose.push_back(t.compose);
  }
  r->gpu.device->profile = false;
  if (ok) *split = {Median(upload), Median(draw), Median(readBack), Median(compose)};
  return ok;
}

// A side x side opaque grey picture in a new handle of `memory`, each
// texel's grey from `grey(x, y)`; false when the handle cannot be locked.
template <class Grey>
bool MakeBenchPicture(HandleMemory* memory, const char* name, int32_t side, Grey grey, TextureEntry* entry) {
  entry->name = name;
  entry->width = entry->height = side;
  entry->pixels = memory->NewHandle(static_cast<uint64_t>(side) * side * 4);
  auto* argb = static_cast<uint8_t*>(memory->LockHandle(entry->pixels));
  if (argb == nullptr) return false;
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x) {
      uint8_t* p = argb + (static_cast<size_t>(y) * side + x) * 4;
      p[0] = 255;
      p[1] = p[2] = p[3] = grey(x, y);
    }
  memory->UnlockHandle(entry->pixels);
  return true;
}

// A lens picture for the lens texture cases: 512 x 512, a soft grey dust,
// put into the lens list before its custom-layer entries.
bool AddBenchLensPicture(FlareRenderer* r, HandleMemory* memory) {
  constexpr int32_t kSide = 512;
  TextureEntry entry;
  const auto dust = [](int32_t x, int32_t y) {
    return static_cast<uint8_t>((static_cast<uint32_t>(y * kSide + x) * 2654435761u) >> 24);
  };
  if (!MakeBenchPicture(memory, "Bench Dust", kSide, dust, &entry)) return false;
  r->lensTextures.insert(r->lensTextures.begin() + 1, std::move(entry));
  return true;
}

// An element picture for the texture-shape cases: 2048 x 2048, opaque grey
// waves a few texels long, so that every mip level differs from the next.
// Appended to the element list; returns its index, or -1.
int32_t AddBenchShapePicture(FlareRenderer* r, HandleMemory* memory) {
  TextureEntry entry;
  const auto waves = [](int32_t x, int32_t y) {
    const float turn = 6.2831853f;
    const float grey = 0.5f + 0.25f * std::sin(turn * x / 2.7f) * std::cos(turn * y / 3.1f) +
                       0.2f * std::sin(turn * (x + y) / 7.0f);
    return static_cast<uint8_t>(grey * 255.0f);
  };
  if (!MakeBenchPicture(memory, "Bench Waves", 2048, waves, &entry)) return -1;
  r->elementTextures.push_back(std::move(entry));
  return static_cast<int32_t>(r->elementTextures.size()) - 1;
}

enum AfterPass { kLensPass = 1, kAberrationPass = 2, kCorrectionPass = 4 };

// A Glow with the global groups of the asked passes switched on.
void SwitchOnPasses(Flare* flare, int passes) {
  AddElement(flare, kElementGlow);
  if (passes & kLensPass) {
    FindParam(flare, pid::kTextureImage)->value.texture.index = 1;
    FindParam(flare, pid::kLensRadius)->value.f = 150.0f;
  }
  if (passes & kAberrationPass) {
    FindParam(flare, pid::kAberrationType)->value.index = 1;
    FindParam(flare, pid::kAberrationIntensity)->value.f = 100.0f;
  }
  if (passes & kCorrectionPass) {
    FindParam(flare, pid::kSaturation)->value.f = 40.0f;
    FindParam(flare, pid::kContrast)->value.f = 30.0f;
  }
}

// Five foreground layers of 1920 x 1080 at 8 bits (alpha a ramp across),
// the light in the middle, the window 41 x 41: the median time of one
// light's occlusion in microseconds, with the layers flat or in 3D.
double OcclusionMicroseconds(bool in3d, int runs) {
  constexpr int32_t kW = 1920, kH = 1080;
  std::vector<PF_Pixel> pixels(static_cast<size_t>(kW) * kH);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x)
      pixels[static_cast<size_t>(y) * kW + x] = PF_Pixel{static_cast<A_u_char>(x * 255 / kW), 200, 180, 160};
  PF_EffectWorld world{};
  world.data = pixels.data();
  world.width = kW;
  world.height = kH;
  world.rowbytes = kW * 4;
  OcclusionCamera camera{};
  for (int k = 0; k < 4; ++k) camera.matrix.mat[k][k] = 1.0;
  camera.matrix.mat[3][0] = kW / 2.0, camera.matrix.mat[3][1] = kH / 2.0, camera.matrix.mat[3][2] = -2666.7;
  InvertMatrix4(camera.matrix, &camera.inverse);
  camera.distance = 2666.7;
  camera.plane_width = kW, camera.plane_height = kH;
  A_Matrix4 to_world{};
  for (int k = 0; k < 4; ++k) to_world.mat[k][k] = 1.0;
  to_world.mat[3][2] = 100.0;
  const ForegroundView layer{&world, 8, 0.8f, in3d, MakeLayerPlane(to_world)};
  const OcclusionWindow window{kW / 2.0 + 0.3, kH / 2.0 + 0.6, kMaxOcclusionRadius, kOccludeAlpha, 1.0, 1.0};
  const double light_depth = 3000.0;
  std::vector<OcclusionSample> scratch;
  std::vector<double> times;
  float sink = 0;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    float brightness = 1.0f;
    for (int k = 0; k < 5; ++k)
      brightness *= SampleLayerWindow(window, layer, &camera, in3d ? &light_depth : nullptr, &scratch).visibility;
    sink += brightness;
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  return sink >= 0 ? Median(times) : -1.0;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The preset browser's scan and thumbnails, timed once each as a user meets
// them when the editor opens.
int CatalogueCase(const std::string& presetsFolder) {
  // A folder that cannot be read scans as the built-ins alone, which would
  // time as a catalogue all the same.
  std::error_code error;
  if (!std::filesystem::is_directory(std::filesystem::u8path(presetsFolder), error)) {
    std::fprintf(stderr, "fxbench: %s is no folder that can be read\n", presetsFolder.c_str());
    return 1;
  }
  if (!fxhost::StartHostGdiplus()) {
    std::fprintf(stderr, "fxbench: GDI+ did not start\n");
    return 1;
  }
  const auto scanStart = std::chrono::steady_clock::now();
  std::unique_ptr<PresetCatalogue> catalogue = ScanPresetCatalogue(presetsFolder, NativePresetStore(), nullptr, nullptr);
  const double scanMs = MillisecondsSince(scanStart);
  int counts[4] = {};
  for (const auto& entry : catalogue->entries) ++counts[entry->kind & 3];
  // The first picture also starts the pictures' renderer, which the editor
  // has started for its preview before the browser draws anything.
  std::vector<double> each;
  for (const auto& entry : catalogue->entries) {
    const auto start = std::chrono::steady_clock::now();
    CreateSolidBitmap(entry->thumbnail, kThumbnailWidth, kThumbnailHeight);
    RenderFlareBitmap(nullptr, &entry->thumbnail, &entry->flare, false);
    entry->thumbnailDone = true;
    each.push_back(MillisecondsSince(start));
  }
  const size_t n = each.size();
  double rest = 0;
  for (size_t i = 1; i < n; ++i) rest += each[i];
  std::printf("catalogue of %s\n", presetsFolder.c_str());
  std::printf("  %zu entries: %d built-in, %d presets, %d custom objects\n", n, counts[kPresetBuiltIn],
              counts[kPresetFile], counts[kPresetCustomObject]);
  std::printf("  scan %.1f ms; first thumbnail (renderer start-up) %.1f ms; the other %zu thumbnails %.1f ms (%.2f ms "
              "each)\n",
              scanMs, n ? each[0] : 0.0, n ? n - 1 : 0, rest, n > 1 ? rest / double(n - 1) : 0.0);
  std::printf("  scan and thumbnails back to back: %.1f ms (goal under 2000 ms)\n", scanMs + (n ? each[0] : 0.0) + rest);
  return 0;
}

}  // namespace

// The command line is taken wide and carried as UTF-8, the encoding of the
// paths of the libraries: the narrow arguments of `main` are in the ANSI
// code page, which cannot name every folder (a user's "山田" becomes "??").
int wmain(int argc, wchar_t** wide_argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(twsdk::ui::to_utf8(wide_argv[i]));
  int runs = 9;
  std::string png;
  bool cpuOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (args[i] == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(args[++i].c_str()));
    } else if (args[i] == "--png" && i + 1 < argc) {
      png = args[++i];
    } else if (args[i] == "--cpu") {
      cpuOnly = true;
    } else if (args[i] == "--catalogue" && i + 1 < argc) {
      return CatalogueCase(args[++i]);
    } else {
      std::fprintf(stderr, "usage: fxbench [--runs N] [--png file] [--cpu] | fxbench --catalogue DIR\n");
      return 2;
    }
  }

  HeapMemory host;
  FlareRenderer renderer;
  if (InitRenderer(&renderer, &host, "") != 0 || !AddBenchLensPicture(&renderer, &host)) {
    std::fprintf(stderr, "fxbench: the renderer did not start\n");
    return 1;
  }

  struct Case {
    std::string name;
    Flare flare;
    bool empty = false;
  };
  std::vector<Case> cases(2 + std::size(kBuiltTypes));
  cases[0].name = "floor (clear + compose)";
  cases[0].empty = true;
  cases[1].name = "default flare";
  if (BuildDefaultFlare(&cases[1].flare) != 0) {
    std::fprintf(stderr, "fxbench: the default flare could not be built\n");
    return 1;
  }
  for (size_t i = 0; i < std::size(kBuiltTypes); ++i) {
    cases[2 + i].name = std::string(ElementTypeName(kBuiltTypes[i])) + " alone";
    AddElement(&cases[2 + i].flare, kBuiltTypes[i]);
  }

  const bool gpu = !cpuOnly && renderer.gpu.status == kGpuReady;
  std::printf("GPU: %s (status %d)%s\n", renderer.gpu.status == kGpuReady ? renderer.gpu.glRenderer.c_str() : "not started",
              static_cast<int>(renderer.gpu.status), cpuOnly ? ", not timed (--cpu)" : "");
  int failures = 0;
  for (const Size& size : kSizes) {
    std::printf("\n%d x %d, median of %d runs\n", size.width, size.height, runs);
    std::printf("%-26s %5s %10s %8s %10s %8s %9s\n", "case", "bits", "CPU ms", "x floor", "GPU ms", "x floor",
                "CPU/GPU");
    for (int16_t depth : {8, 16, 32}) {
      Output out(size, depth);
      double floor[2] = {0, 0};
      for (Case& c : cases) {
        const Flare* flare = c.empty ? nullptr : &c.flare;
        double ms[2] = {MedianMs(&renderer, &out, flare, false, runs), gpu ? MedianMs(&renderer, &out, flare, true, runs) : -1};
        if (ms[0] < 0 || (gpu && ms[1] < 0)) ++failures;
        if (c.empty) floor[0] = ms[0], floor[1] = ms[1];
        std::printf("%-26s %5d %10.2f %8.2f %10.2f %8.2f %9.2f\n", c.name.c_str(), depth, ms[0],
                    floor[0] > 0 ? ms[0] / floor[0] : 0.0, ms[1], floor[1] > 0 ? ms[1] / floor[1] : 0.0,
                    ms[1] > 0 ? ms[0] / ms[1] : 0.0);
      }
    }
    GpuFrameTimes split;
    Output out(size, 8);
    if (gpu && GpuSplit(&renderer, &out, &cases[1].flare, runs, &split))
      std::printf("GPU frame of the default flare, 8 bits: upload %.2f ms, draw %.2f ms, read-back %.2f ms, "
                  "compose %.2f ms\n",
                  split.upload, split.draw, split.readBack, split.compose);
  }

  // The texture shapes, full size, 8 and 32 bits; before the after-passes,
  // whose global groups the floor's frames (no flare) would still apply.
  {
    const int32_t picture = AddBenchShapePicture(&renderer, &host);
    constexpr int32_t kShapeTexture = 2;  // "Shape Type"
    const struct {
      const char* name;
      int32_t type;
      float scale, aspect;  // 0: the element's own
    } kShapeCases[] = {{"Iris, magnified", kElementIris, 1000.0f, 0},
                       {"Iris, shrunk", kElementIris, 238.0f, 0},
                       {"Iris, shrunk, stretched", kElementIris, 238.0f, 2.5f},
                       {"Multi Iris", kElementMultiIris, 0, 0},
                       {"Lens Orbs", kElementLensOrbs, 0, 0}};
    std::printf("\ntexture shapes (a 2048 x 2048 picture), %d x %d, median of %d runs\n", kSizes[0].width,
                kSizes[0].height, runs);
    std::printf("%-26s %5s %10s %8s %10s %8s %9s\n", "case", "bits", "CPU ms", "x floor", "GPU ms", "x floor",
                "CPU/GPU");
    for (int16_t depth : {8, 32}) {
      Output out(kSizes[0], depth);
      const double floor[2] = {MedianMs(&renderer, &out, nullptr, false, runs),
                               gpu ? MedianMs(&renderer, &out, nullptr, true, runs) : -1};
      for (const auto& c : kShapeCases) {
        Flare flare;
        FlareElement* e = AddElement(&flare, c.type);
        if (e == nullptr || picture < 0) {
          ++failures;
          continue;
        }
        FindParam(e, pid::kShapeType)->value.index = kShapeTexture;
        FindParam(e, pid::kTextureImage)->value.texture.index = picture;
        if (c.scale > 0) FindParam(e, pid::kScale)->value.f = c.scale;
        if (c.aspect > 0) FindParam(e, pid::kAspectRatio)->value.f = c.aspect;
        const double ms[2] = {MedianMs(&renderer, &out, &flare, false, runs),
                              gpu ? MedianMs(&renderer, &out, &flare, true, runs) : -1};
        if (ms[0] < 0 || (gpu && ms[1] < 0)) ++failures;
        std::printf("%-26s %5d %10.2f %8.2f %10.2f %8.2f %9.2f\n", c.name, depth, ms[0],
                    floor[0] > 0 ? ms[0] / floor[0] : 0.0, ms[1], floor[1] > 0 ? ms[1] / floor[1] : 0.0,
                    ms[1] > 0 ? ms[0] / ms[1] : 0.0);
      }
    }
  }

  // The after-passes over a Glow, full size, 8 bits.
  {
    const struct {
      const char* name;
      int passes;
    } kPassCases[] = {{"Glow alone", 0},
                      {"+ lens texture", kLensPass},
                      {"+ chromatic aberration", kAberrationPass},
                      {"+ colour correction", kCorrectionPass},
                      {"+ all three", kLensPass | kAberrationPass | kCorrectionPass}};
    Output out(kSizes[0], 8);
    const double floor[2] = {MedianMs(&renderer, &out, nullptr, false, runs),
                             gpu ? MedianMs(&renderer, &out, nullptr, true, runs) : -1};
    std::printf("\nafter-passes, %d x %d, 8 bits, median of %d runs (floor %.2f ms CPU, %.2f ms GPU)\n",
                kSizes[0].width, kSizes[0].height, runs, floor[0], floor[1]);
    std::printf("%-26s %10s %12s %10s %12s\n", "case", "CPU ms", "pass/floor", "GPU ms", "pass/floor");
    double alone[2] = {0, 0};
    for (const auto& c : kPassCases) {
      Flare flare;
      SwitchOnPasses(&flare, c.passes);
      const double ms[2] = {MedianMs(&renderer, &out, &flare, false, runs),
                            gpu ? MedianMs(&renderer, &out, &flare, true, runs) : -1};
      if (ms[0] < 0 || (gpu && ms[1] < 0)) ++failures;
      if (c.passes == 0) alone[0] = ms[0], alone[1] = ms[1];
      // What the passes add to the Glow, as a multiple of the floor.
      std::printf("%-26s %10.2f %12.2f %10.2f %12.2f\n", c.name, ms[0], (ms[0] - alone[0]) / floor[0], ms[1],
                  gpu ? (ms[1] - alone[1]) / floor[1] : 0.0);
    }
  }
  std::printf("\nocclusion of one light by five foreground layers, window 41 x 41: %.1f us flat, %.1f us in 3D\n",
              OcclusionMicroseconds(false, runs * 10), OcclusionMicroseconds(true, runs * 10));

  if (!cpuOnly && !TimePreview(&renderer, runs)) {
    std::fprintf(stderr, "fxbench: the editor's preview could not be built\n");
    ++failures;
  }

  if (!png.empty()) {
    Output out(kSizes[0], 8);
    if (RenderOnce(&renderer, &out, &cases[1].flare, gpu) != 0 ||
        !WritePngArgb8(png, out.bytes.data(), out.width, out.height, out.rowBytes)) {
      std::fprintf(stderr, "fxbench: could not write %s\n", png.c_str());
      ++failures;
    } else {
      std::printf("default flare written to %s\n", png.c_str());
    }
  }
  ReleaseRenderer(&renderer);
  return failures == 0 ? 0 : 1;
}
