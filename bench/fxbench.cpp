// fxbench: times the CPU render path at 1920 x 1080.
//
// For 8-, 16- and 32-bit output it renders the floor (clear both buffers and
// compose, no flare), the built-in default flare, and each element type whose
// drawing exists, alone with its default parameters. Each case is printed as
// the median of several runs in milliseconds and as a multiple of the floor.
//
//   fxbench [--runs N] [--png file]   (--png: the default flare, 8-bit, On Black)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/pixel_format.h"
#include "common/png_io.h"
#include "engine/element_factory.h"
#include "engine/flare_format.h"
#include "engine/render/flare_render.h"
#include "engine/render/frame.h"
#include "engine/heap_memory.h"
#include "engine/render/renderer.h"

namespace {

constexpr int32_t kWidth = 1920, kHeight = 1080;

// Element types whose drawing is built; the others draw nothing yet.
const int32_t kBuiltTypes[] = {kElementGlow};

// An opaque black output buffer (On Black keeps the alpha that is there).
struct Output {
  int16_t depth;
  int32_t rowBytes;
  std::vector<uint8_t> bytes;
  explicit Output(int16_t d)
      : depth(d),
        rowBytes(kWidth * BytesPerPixel(d)),
        bytes(static_cast<size_t>(rowBytes) * kHeight) {
    const size_t pixel = static_cast<size_t>(rowBytes / kWidth);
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
int32_t RenderOnce(FlareRenderer* r, Output* out, const Flare* flare) {
  FrameRequest request;
  request.outputPixels = out->bytes.data();
  request.bufferWidth = request.layerWidth = kWidth;
  request.bufferHeight = request.layerHeight = kHeight;
  request.outputRowBytes = out->rowBytes;
  request.bitDepth = out->depth;
  request.flags = 3;
  int32_t status = BeginFrame(r, request);
  if (status != 0) return status;
  if (flare != nullptr) {
    PlacedFlare placed;
    placed.lightPosition = {0.35f, 0.4f};
    RenderFlare(r, flare, placed);
  }
  return FinishFrame(r);
}

double MedianMs(FlareRenderer* r, Output* out, const Flare* flare, int runs) {
  RenderOnce(r, out, flare);  // warm-up: buffers, caches
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (RenderOnce(r, out, flare) != 0) return -1.0;
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 9;
  std::string png;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
      png = argv[++i];
    } else {
      std::fprintf(stderr, "usage: fxbench [--runs N] [--png file]\n");
      return 2;
    }
  }

  HeapMemory host;
  FlareRenderer renderer;
  if (InitRenderer(&renderer, &host, "") != 0) {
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

  std::printf("CPU path, %d x %d, median of %d runs\n", kWidth, kHeight, runs);
  std::printf("%-26s %5s %10s %8s\n", "case", "bits", "ms", "x floor");
  int failures = 0;
  for (int16_t depth : {8, 16, 32}) {
    Output out(depth);
    double floor = 0;
    for (Case& c : cases) {
      const double ms = MedianMs(&renderer, &out, c.empty ? nullptr : &c.flare, runs);
      if (ms < 0) {
        std::printf("%-26s %5d %10s\n", c.name.c_str(), depth, "failed");
        ++failures;
        continue;
      }
      if (c.empty) floor = ms;
      std::printf("%-26s %5d %10.2f %8.2f\n", c.name.c_str(), depth, ms, floor > 0 ? ms / floor : 0.0);
    }
  }

  if (!png.empty()) {
    Output out(8);
    if (RenderOnce(&renderer, &out, &cases[1].flare) != 0 ||
        !WritePngArgb8(png, out.bytes.data(), kWidth, kHeight, out.rowBytes)) {
      std::fprintf(stderr, "fxbench: could not write %s\n", png.c_str());
      ++failures;
    } else {
      std::printf("default flare written to %s\n", png.c_str());
    }
  }
  ReleaseRenderer(&renderer);
  return failures == 0 ? 0 : 1;
}
