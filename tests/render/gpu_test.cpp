// The GPU path under Wine's OpenGL (Mesa llvmpipe): the context's status
// codes, the programs, the render targets, texture upload, and the
// comparison of GPU frames with CPU frames that every element joins.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/flare_format.h"
#include "engine/render/element_params.h"
#include "engine/render/flare_render.h"
#include "engine/render/frame.h"
#include "engine/render/gpu/gpu_device.h"
#include "engine/render/gpu/gpu_textures.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/gpu_self_test.h"
#include "tests/render/ray_element_cases.h"
#include "tests/render/render_fixture.h"
#include "tests/render/shape_flares.h"

namespace {

int ExpectedFromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

// A device that is closed however the test ends.
struct OpenDevice {
  GpuDevice device;
  int32_t status;
  explicit OpenDevice(bool disabled = false, const ProgramSources* order = nullptr)
      : status(OpenGpuDevice(&device, disabled, order)) {}
  ~OpenDevice() { CloseGpuDevice(&device); }
};

struct CompressedText {
  std::vector<unsigned char> stream;
  EmbeddedShader shader;
  explicit CompressedText(const std::string& text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    stream.resize(size);
    compress(stream.data(), &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()));
    stream.resize(size);
    shader = {stream.data(), static_cast<uint32_t>(size), static_cast<uint32_t>(text.size())};
  }
};

}  // namespace

// ctest runs this once per driver set-up (tests/render/CMakeLists.txt):
// extensions hidden with MESA_EXTENSION_OVERRIDE or the version lowered
// with MESA_GL_VERSION_OVERRIDE, and the status each must give in
// LV_EXPECT_GPU_STATUS (0 for the plain driver).
TEST(GpuStatus, StartMatchesTheDriver) {
  OpenDevice d;
  EXPECT_EQ(d.status, ExpectedFromEnvironment("LV_EXPECT_GPU_STATUS", 0));
  EXPECT_FALSE(d.device.version.empty());
}

// Without "GL_EXT_gpu_shader4" the targets are square powers of two.
TEST(GpuStatus, TargetSizesFollowTheDriver) {
  OpenDevice d;
  ASSERT_EQ(d.status, 0);
  const bool exact = ExpectedFromEnvironment("LV_EXPECT_EXACT_TARGETS", 1) != 0;
  EXPECT_EQ(d.device.exactTargetSize, exact);
  ASSERT_TRUE(EnsureRenderTargets(&d.device, 1000, 300));
  EXPECT_EQ(d.device.targetWidth, exact ? 1000 : 1024);
  EXPECT_EQ(d.device.targetHeight, exact ? 300 : 1024);
  const uint32_t flare = d.device.targetTextures[0];
  ASSERT_TRUE(EnsureRenderTargets(&d.device, 800, 200));  // reused
  EXPECT_EQ(d.device.targetTextures[0], flare);
  EXPECT_EQ(d.device.targetWidth, exact ? 1000 : 1024);

  // Beyond the largest texture: refused, and the targets are not ready.
  EXPECT_FALSE(EnsureRenderTargets(&d.device, d.device.maxTextureSize + 1, 4));
  EXPECT_EQ(d.device.targetWidth, exact ? 1000 : 1024);  // what it had stays usable
  ASSERT_TRUE(EnsureRenderTargets(&d.device, 64, 64));
}

TEST(GpuStatus, DisabledRecordsTheTextsAndBuildsNothing) {
  OpenDevice d(true);
  EXPECT_EQ(d.status, -1);
  EXPECT_FALSE(d.device.vendor.empty());
  EXPECT_FALSE(d.device.renderer.empty());
  EXPECT_FALSE(d.device.version.empty());
  EXPECT_EQ(d.device.quadList, 0u);
  for (const ShaderProgram* p : d.device.programs) EXPECT_EQ(p, nullptr);
}

TEST(GpuStatus, AProgramThatFailsToBuildGivesItsSlotsCode) {
  const CompressedText broken("void main() { gl_FragColor = vec4(1.0) }\n");
  const CompressedText brokenVertex("void main( {}\n");
  const struct {
    GpuProgramSlot slot;
    bool vertex;
    int32_t status;
  } cases[] = {{kProgramGlow, false, 16},
               {kProgramStreak, true, 18},
               {kProgramSpikeBall, false, 31},
               {kProgramCopy, false, 27},
               {kProgramLensTexture, false, 29}};
  for (const auto& c : cases) {
    std::vector<ProgramSources> order(ProgramBuildOrder(), ProgramBuildOrder() + kProgramSlotCount);
    for (ProgramSources& s : order)
      if (s.slot == c.slot) (c.vertex ? s.vertex : s.fragment) = c.vertex ? &brokenVertex.shader : &broken.shader;
    OpenDevice d(false, order.data());
    EXPECT_EQ(d.status, c.status) << "slot " << c.slot;
    EXPECT_EQ(d.device.programs[c.slot], nullptr);
  }
  // A stream that does not inflate to its stated length builds nothing.
  const CompressedText text("void main() {}\n");
  OpenDevice d;
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(BuildShaderProgram(text.shader.stream, text.shader.storedLength, text.shader.textLength + 1,
                               text.shader.stream, text.shader.storedLength, text.shader.textLength),
            nullptr);
  EXPECT_EQ(BuildShaderProgram(text.shader.stream, text.shader.storedLength / 2, text.shader.textLength,
                               text.shader.stream, text.shader.storedLength, text.shader.textLength),
            nullptr);
}

// The same picture uploads to the same texture with and without the ABGR
// extension, and its mipmaps go down to the last level both sides allow.
TEST(GpuTextures, UploadIsTheSameWithoutAbgrAndMipmapsReachTheLastLevel) {
  OpenDevice d;
  ASSERT_EQ(d.status, 0);
  std::vector<uint8_t> argb(256 * 64 * 4);
  for (size_t i = 0; i < argb.size(); ++i) argb[i] = static_cast<uint8_t>(i * 13 + i / 1024);
  std::vector<std::vector<uint8_t>> levels;
  for (bool abgr : {true, false}) {
    d.device.hasAbgr = abgr;
    const uint32_t texture = UploadPicture(&d.device, argb.data(), 256, 64);
    ASSERT_NE(texture, 0u);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint maxLevel = 0, lastWidth = 0, lastHeight = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    EXPECT_EQ(maxLevel, 6);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 6, GL_TEXTURE_WIDTH, &lastWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 6, GL_TEXTURE_HEIGHT, &lastHeight);
    EXPECT_EQ(lastWidth, 4);
    EXPECT_EQ(lastHeight, 1);
    std::vector<uint8_t> level0(argb.size()), level2(64 * 16 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, level0.data());
    glGetTexImage(GL_TEXTURE_2D, 2, GL_RGBA, GL_UNSIGNED_BYTE, level2.data());
    levels.push_back(level0);
    levels.push_back(level2);
    glBindTexture(GL_TEXTURE_2D, 0);
    uint32_t name = texture;
    DeleteTexture(&name);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  // Red of the texture holds the picture's blue, blue holds red.
  EXPECT_EQ(levels[0][0], argb[3]);
  EXPECT_EQ(levels[0][2], argb[1]);
  EXPECT_EQ(levels[0][3], argb[0]);
  EXPECT_EQ(levels[0], levels[2]);
  EXPECT_EQ(levels[1], levels[3]);
  // A 1 x 256 picture has no mipmaps.
  EXPECT_EQ(BuildMipmaps(&d.device, argb.data(), 1, 256, false), 0);
}

// ---- GPU frames against CPU frames ----

namespace {

// Flares compared on both paths. An element whose drawing exists on both
// joins with one line here.
struct ComparedFlare {
  const char* name;
  std::function<void(Flare*)> build;
  // Small or thin shapes with hard rims: a half-pixel shift moves much of
  // their light, and On Transparent rescales a rim pixel that one path
  // leaves at 0 and the other lights by a trace to full colour. Only the
  // ratio and mean of the aligned images hold for them.
  bool hardRims = false;
};

void OneElement(Flare* flare, int32_t type) {
  ClearElements(flare);
  AddElement(flare, type);
}

const std::vector<ComparedFlare>& ComparedFlares() {
  static const std::vector<ComparedFlare> flares = {
      {"Glow", [](Flare* f) { OneElement(f, kElementGlow); }},
      {"Glow, spectrum, Screen blend",
       [](Flare* f) {
         OneElement(f, kElementGlow);
         SetChoice(f->elements[0].get(), pid::kColorSource, 2);
         FindParam(f, pid::kBlendMode)->value.index = 1;
       }},
      {"default flare", [](Flare* f) { ASSERT_EQ(BuildDefaultFlare(f), 0); }},
      {"Ring", [](Flare* f) { shape_flares::GoldenVariants()[0].build(f); }, true},
      {"Multi Iris", [](Flare* f) { shape_flares::GoldenVariants()[1].build(f); }, true},
      {"Lens Orbs", [](Flare* f) { shape_flares::GoldenVariants()[2].build(f); }, true},
      {"Iris folded triangle", [](Flare* f) { shape_flares::GoldenVariants()[4].build(f); }, true},
      {"Caustic", [](Flare* f) { shape_flares::GoldenVariants()[5].build(f); }, true},
      {"Multi Iris, circles",
       [](Flare* f) {
         FlareElement* e = shape_flares::Add(f, kElementMultiIris, shape_flares::kCircle);
         shape_flares::SetF(e, pid::kScale, 60.0f);
         shape_flares::SetF(e, pid::kBrightness, 300.0f);
         shape_flares::SetF(e, pid::kColorRandom, 60.0f);
         shape_flares::SetF(e, pid::kSmoothness, 80.0f);
       },
       true},
      {"Lens Orbs, polygons",
       [](Flare* f) {
         FlareElement* e = shape_flares::Add(f, kElementLensOrbs, shape_flares::kPolygon);
         shape_flares::SetF(e, pid::kScale, 50.0f);
         shape_flares::SetF(e, pid::kLensRadius, 300.0f);
         shape_flares::SetF(e, pid::kSmoothness, 100.0f);
         shape_flares::SetF(e, pid::kBrightness, 300.0f);
         shape_flares::SetF(e, pid::kBladeNotching, -40.0f);
       },
       true},
      {"Iris, circles",
       [](Flare* f) {
         FlareElement* e = shape_flares::Add(f, kElementIris, shape_flares::kCircle);
         shape_flares::SetXY(e, pid::kDistance, 60.0f, 0.0f);
         shape_flares::SetF(e, pid::kScale, 300.0f);
         shape_flares::SetF(e, pid::kBrightness, 250.0f);
         shape_flares::SetF(e, pid::kSmoothness, 90.0f);
         shape_flares::SetF(e, pid::kCompletion, 270.0f);
       },
       true},
      {"Glow, aberration and colour correction",
       [](Flare* f) {
         OneElement(f, kElementGlow);
         FindParam(f, pid::kAberrationType)->value.index = 2;
         FindParam(f, pid::kAberrationIntensity)->value.f = 60.0f;
         FindParam(f, pid::kSaturation)->value.f = -40.0f;
         FindParam(f, pid::kContrast)->value.f = 30.0f;
       }},
      // Thin rays and small specks, with hard rims for the same reasons.
      {"Streak", [](Flare* f) { OneElement(f, kElementStreak); }, true},
      {"Shimmer", [](Flare* f) { OneElement(f, kElementShimmer); }},
      {"Glint", [](Flare* f) { OneElement(f, kElementGlint); }, true},
      {"Sparkle", [](Flare* f) { OneElement(f, kElementSparkle); }, true},
      {"Hoop", [](Flare* f) { OneElement(f, kElementHoop); }, true},
  };
  return flares;
}

// How far two output images lie apart, over red, green and blue in units
// of full white: the GPU self-test's ratio (difference sum over the sum of
// the larger values), the mean and the largest error of a channel.
struct ImageDifference {
  double ratio = 0, mean = 0, largest = 0;
};

ImageDifference Compare(const OutputBuffer& gpu, const OutputBuffer& cpu) {
  const double white = gpu.depth == 32 ? 1.0 : gpu.depth == 16 ? 32768.0 : 255.0;
  double difference = 0, reference = 0, count = 0, largest = 0;
  for (int32_t y = 0; y < gpu.height; ++y)
    for (int32_t x = 0; x < gpu.width; ++x)
      for (int c = 1; c < 4; ++c) {
        const double g = gpu.Get(x, y, c) / white, p = cpu.Get(x, y, c) / white;
        difference += std::fabs(g - p);
        reference += std::max(g, p);
        largest = std::max(largest, std::fabs(g - p));
        count += 1;
      }
  return {reference > 0 ? difference / reference : 0.0, difference / count, largest};
}

class GpuCompareTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_EQ(r.gpu.status, 0) << "the GPU did not start";
  }

  // Draws `flare` into `out`, on the GPU when `gpu` is wished; returns
  // whether the frame took the GPU path. The GPU samples a pixel at its
  // centre, the CPU at its corner: `alignToGpu` moves the CPU buffer's
  // origin by half a pixel on the layer so that both sample the same points
  // (also for elements placed on the layer rather than by the light).
  bool Draw(const Flare& flare, OutputBuffer* out, bool gpu, int32_t mode, LightColor light, bool alignToGpu = false) {
    FrameRequest request = RequestFor(*out, mode);
    request.gpuWish = gpu;
    if (alignToGpu) request.originOffset = {0.5f / out->width, 0.5f / out->height};
    EXPECT_EQ(BeginFrame(&r, request), 0);
    picture(&r);  // what texture shapes show
    const bool onGpu = r.frame.gpuActive != 0;
    PlacedFlare placed = At(lightAt, 100.0f, light);
    placed.center = {0.5f, 0.5f};
    RenderFlare(&r, &flare, placed);
    EXPECT_EQ(FinishFrame(&r), 0);
    return onGpu;
  }

  std::function<void(FlareRenderer*)> picture = shape_flares::InstallPicture;
  Float2 lightAt = {0.3f, 0.35f};
};

// Bounds for every element. Sampling the same points, the paths differ by
// the CPU's table powers and approximate square roots and by rounding: a
// step of an 8-bit channel at most here. At their own sample points (half
// a pixel apart) a steep flare differs more, but stays well inside the
// GPU self-test's limit on the ratio.
constexpr double kMaxRatio = 0.002;
constexpr double kMaxMeanError = 0.001;
constexpr double kMaxChannelError = 0.008;
constexpr double kSelfTestRatio = 0.155;

}  // namespace

TEST_F(GpuCompareTest, GpuFramesMatchCpuFramesAtEveryDepthAndMode) {
  const LightColor lights[] = {{255, 255, 255, 255}, {255, 255, 160, 60}};  // white: copy; orange: colorize
  for (const ComparedFlare& compared : ComparedFlares()) {
    Flare flare;
    compared.build(&flare);
    for (int16_t depth : {8, 16, 32})
      for (int32_t mode : {kOnBlack, kOnTransparent, kOverOriginal})
        for (const LightColor& light : lights) {
          SCOPED_TRACE(std::string(compared.name) + ", depth " + std::to_string(depth) + ", mode " +
                       std::to_string(mode) + (light.blue == 255 ? ", white" : ", orange"));
          const float white = depth == 32 ? 1.0f : depth == 16 ? 32768.0f : 255.0f;
          OutputBuffer gpu(96, 64, depth), aligned(96, 64, depth), cpu(96, 64, depth);
          for (OutputBuffer* out : {&gpu, &aligned, &cpu}) out->Fill(white, 0.25f * white);
          ASSERT_TRUE(Draw(flare, &gpu, true, mode, light));
          ASSERT_FALSE(Draw(flare, &aligned, false, mode, light, true));
          ASSERT_FALSE(Draw(flare, &cpu, false, mode, light));
          const ImageDifference d = Compare(gpu, aligned);
          EXPECT_LE(d.ratio, kMaxRatio);
          EXPECT_LE(d.mean, kMaxMeanError);
          if (!compared.hardRims || mode != kOnTransparent) {
            EXPECT_LE(d.largest, kMaxChannelError);
          }
          if (!compared.hardRims) {
            EXPECT_LE(Compare(gpu, cpu).ratio, kSelfTestRatio);
          }
          if (HasFailure()) return;
        }
  }
}

// Motion-blur sub-frames add up in the targets and are scaled once.
TEST_F(GpuCompareTest, SubFramesWeighTheSameOnBothPaths) {
  Flare flare;
  OneElement(&flare, kElementGlow);
  OutputBuffer gpu(64, 48, 32), cpu(64, 48, 32);
  for (bool onGpu : {true, false}) {
    OutputBuffer& out = onGpu ? gpu : cpu;
    const float half = onGpu ? 0.0f : 0.5f;
    for (int i = 0; i < 4; ++i) {
      const uint32_t flags = (i == 0 ? 1u : 0u) | (i == 3 ? 2u : 0u);
      FrameRequest request = RequestFor(out, kOnBlack, flags, 0.25f);
      request.gpuWish = onGpu;
      ASSERT_EQ(BeginFrame(&r, request), 0);
      ASSERT_EQ(r.frame.gpuActive != 0, onGpu);
      PlacedFlare placed = At({0.2f + 0.1f * i - half / 64, 0.5f - half / 48});
      placed.center = {0.5f - half / 64, 0.5f - half / 48};
      RenderFlare(&r, &flare, placed);
    }
    ASSERT_EQ(FinishFrame(&r), 0);
  }
  const ImageDifference d = Compare(gpu, cpu);
  EXPECT_LE(d.ratio, kMaxRatio);
  EXPECT_LE(d.largest, kMaxChannelError);
}

// A frame wider than the largest texture is drawn on the CPU, gives the
// CPU's image, and leaves the GPU ready for the next frame.
TEST_F(GpuCompareTest, AFrameBeyondTheLargestTextureRendersOnTheCpu) {
  Flare flare;
  OneElement(&flare, kElementGlow);
  const int32_t width = r.gpu.device->maxTextureSize + 1;
  const LightColor white = {255, 255, 255, 255};
  OutputBuffer wide(width, 1, 8), cpu(width, 1, 8);
  EXPECT_FALSE(Draw(flare, &wide, true, kOnBlack, white));
  EXPECT_FALSE(Draw(flare, &cpu, false, kOnBlack, white));
  EXPECT_EQ(wide.bytes, cpu.bytes);

  EXPECT_EQ(r.gpu.status, 0);
  OutputBuffer small(32, 32, 8);
  EXPECT_TRUE(Draw(flare, &small, true, kOnBlack, white));
}

TEST_F(GpuCompareTest, ReleasingTwiceDoesItsWorkOnce) {
  EXPECT_EQ(r.gpu.contextOpen, 1);
  EXPECT_EQ(ReleaseGpu(&r), 0);
  EXPECT_EQ(r.gpu.contextOpen, 0);
  EXPECT_EQ(r.gpu.device, nullptr);
  EXPECT_EQ(ReleaseGpu(&r), 0);
  // Without a context every frame takes the CPU path.
  Flare flare;
  OneElement(&flare, kElementGlow);
  OutputBuffer out(16, 16, 8);
  EXPECT_FALSE(Draw(flare, &out, true, kOnBlack, LightColor{255, 255, 255, 255}));
}

// The shaped elements with every float and point parameter at both ends of
// its range (far out where it is open), trigger live: the GPU frame stays
// finite, and the texture pictures a GPU frame locked are unlocked at its
// end (TearDown counts the locked handles).
TEST_F(GpuCompareTest, ShapedElementsAtTheirRangeEndsStayFinite) {
  OutputBuffer out(32, 18, 32);
  shape_flares::ForEachRangeEndFlare([&](const Flare& flare, const std::string& what, float value) {
    ASSERT_TRUE(Draw(flare, &out, true, kOnBlack, LightColor{255, 255, 255, 255}));
    for (int32_t y = 0; y < out.height; ++y)
      for (int32_t x = 0; x < out.width; ++x)
        for (int c = 1; c < 4; ++c) ASSERT_TRUE(std::isfinite(out.Get(x, y, c))) << what << " = " << value;
  });
}

// A texture shape: the GPU filters the picture with its own bilinear
// weights (and mipmaps where it shrinks it), the CPU with the sampling of
// picture_sampling.h; the aligned images differ along the texel grid by a
// few percent, not more.
TEST_F(GpuCompareTest, TextureShapesMatchWithinTheFilterDifference) {
  Flare flare;
  shape_flares::GoldenVariants()[3].build(&flare);
  for (int32_t mode : {kOnBlack, kOverOriginal}) {
    OutputBuffer gpu(96, 64, 32), aligned(96, 64, 32);
    for (OutputBuffer* out : {&gpu, &aligned}) out->Fill(1.0f, 0.25f);
    ASSERT_TRUE(Draw(flare, &gpu, true, mode, LightColor{255, 255, 255, 255}));
    ASSERT_FALSE(Draw(flare, &aligned, false, mode, LightColor{255, 255, 255, 255}, true));
    const ImageDifference d = Compare(gpu, aligned);
    EXPECT_LE(d.ratio, 0.03) << "mode " << mode;
    EXPECT_LE(d.largest, 0.04) << "mode " << mode;
    double lit = 0;
    for (int32_t y = 0; y < 64; ++y)
      for (int32_t x = 0; x < 96; ++x) lit += aligned.Get(x, y, 1) > 0.3f;
    EXPECT_GT(lit, 200) << "the picture shows";
  }
}

// ---- Lens texture on both paths ----

namespace {

// A lens picture of 64 x 64: white, its alpha a ramp across (which block
// compression keeps), put before the lens list's custom-layer entries.
void AddRampLens(FlareRenderer* r, HandleMemory* memory) {
  TextureEntry entry;
  entry.name = "Ramp";
  entry.width = entry.height = 64;
  entry.pixels = memory->NewHandle(64 * 64 * 4);
  auto* argb = static_cast<uint8_t*>(memory->LockHandle(entry.pixels));
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      uint8_t* p = argb + (y * 64 + x) * 4;
      p[0] = static_cast<uint8_t>(x * 4 + 2);
      p[1] = p[2] = p[3] = 255;
    }
  memory->UnlockHandle(entry.pixels);
  r->lensTextures.insert(r->lensTextures.begin() + 1, std::move(entry));
}

}  // namespace

// The lens pass alone (a flare without elements still lights it), with one
// light and with twelve: both paths sum the lights before the power.
TEST_F(GpuCompareTest, TheLensTextureMatchesOnBothPathsForOneAndTwelveLights) {
  AddRampLens(&r, &host);
  Flare flare;
  FindParam(&flare, pid::kTextureImage)->value.texture.index = 1;
  FindParam(&flare, pid::kLensRadius)->value.f = 60.0f;
  FindParam(&flare, pid::kLensBrightness)->value.f = 40.0f;
  for (int lights : {1, 12}) {
    SCOPED_TRACE(std::to_string(lights) + " lights");
    OutputBuffer gpu(96, 64, 32), cpu(96, 64, 32);
    for (bool onGpu : {true, false}) {
      OutputBuffer& out = onGpu ? gpu : cpu;
      out.Fill(1.0f, 0.0f);
      FrameRequest request = RequestFor(out, kOnBlack);
      request.gpuWish = onGpu;
      ASSERT_EQ(BeginFrame(&r, request), 0);
      ASSERT_EQ(r.frame.gpuActive != 0, onGpu);
      for (int i = 0; i < lights; ++i) RenderFlare(&r, &flare, At({0.2f + 0.05f * i, 0.3f + 0.03f * i}, 60.0f));
      ASSERT_EQ(FinishFrame(&r), 0);
    }
    double energy = 0;
    for (int32_t y = 0; y < 64; ++y)
      for (int32_t x = 0; x < 96; ++x) energy += cpu.Get(x, y, 1);
    ASSERT_GT(energy, 1.0) << "the lens texture draws";
    const ImageDifference d = Compare(gpu, cpu);
    // The GPU's picture is block-compressed: a little apart, far less than
    // a power of partial sums would be.
    EXPECT_LE(d.ratio, 0.008);
    EXPECT_LE(d.largest, 0.02);
  }
}

// ---- The GPU self-test ----

// One run on this machine's GPU; its result is recorded, not judged: a
// software GPU may well be slower than the CPU.
TEST(GpuSelfTestRun, TheTestRunsToAVerdictAndIsRecorded) {
  HeapMemory memory;
  FlareRenderer renderer;
  renderer.gpu.selfTest = 1;
  ASSERT_EQ(InitRenderer(&renderer, &memory, ""), 0);
  const int32_t status = renderer.gpu.status;
  ::testing::Test::RecordProperty("gpu_self_test_status", status);
  std::printf("GPU self-test on %s: status %d\n", renderer.gpu.glRenderer.c_str(), static_cast<int>(status));
  EXPECT_TRUE(status == 0 || status == kGpuSelfTestImageDiffers || status == kGpuSelfTestSlower) << status;
  EXPECT_EQ(renderer.gpu.contextOpen != 0, status == 0) << "a GPU that fails the test is released";
  ReleaseRenderer(&renderer);
  EXPECT_EQ(memory.live_handles(), 0);
}

namespace {

// Memory whose n-th allocation from now throws, as a host's may.
class ThrowingMemory final : public HandleMemory {
 public:
  MemoryHandle NewHandle(uint64_t bytes) override {
    if (throwAt_ > 0 && --throwAt_ == 0) throw std::bad_alloc();
    return heap.NewHandle(bytes);
  }
  void* LockHandle(MemoryHandle h) override { return heap.LockHandle(h); }
  void UnlockHandle(MemoryHandle h) override { heap.UnlockHandle(h); }
  void DisposeHandle(MemoryHandle h) override { heap.DisposeHandle(h); }
  void ThrowAt(int nth) { throwAt_ = nth; }
  HeapMemory heap;

 private:
  int throwAt_ = 0;
};

}  // namespace

// An exception inside the test (here: the CPU frame's buffers) ends it with
// 1003, and the renderer keeps nothing locked and draws on afterwards.
TEST(GpuSelfTestRun, AnExceptionEndsTheTestWith1003AndLeavesNothingHeld) {
  ThrowingMemory memory;
  FlareRenderer renderer;
  ASSERT_EQ(InitRenderer(&renderer, &memory, ""), 0);
  ASSERT_EQ(renderer.gpu.status, 0);
  memory.ThrowAt(1);
  EXPECT_EQ(RunGpuSelfTest(&renderer), kGpuSelfTestException);
  EXPECT_EQ(memory.heap.locked_handles(), 0);
  EXPECT_FALSE(renderer.frame.open);

  renderer.gpu.status = 0;
  OutputBuffer out(32, 16, 8);
  FrameRequest request = RequestFor(out);
  EXPECT_EQ(BeginFrame(&renderer, request), 0);
  EXPECT_EQ(FinishFrame(&renderer), 0);
  ReleaseRenderer(&renderer);
  EXPECT_EQ(memory.heap.live_handles(), 0);
}

// The ray and sprite elements' own cases, beyond one batch of the programs'
// uniform arrays (250 and 500 spikes, 250 sparkles, 1000 sides), and specks
// at the element, whose spectrum coordinates are negative: both paths draw
// the same, and both stay finite at every range end of every parameter.
TEST_F(GpuCompareTest, RayElementsMatchAndStayFiniteOnBothPaths) {
  std::vector<ComparedFlare> flares;
  for (const RayElementCase& c : RayElementCases()) flares.push_back({c.name, [&c](Flare* f) { BuildRayElement(f, c); }});
  flares.push_back({"at their most", [](Flare* f) {
                      ClearElements(f);
                      for (int32_t type : {kElementShimmer, kElementGlint, kElementSparkle, kElementHoop}) {
                        FlareParam* complexity = FindParam(AddElement(f, type), pid::kComplexity);
                        complexity->value.f = complexity->def.f.maxValue;
                      }
                    }});
  flares.push_back({"Sparkle, spectrum, no spread", [](Flare* f) {
                      FlareElement* e = AddElement(f, kElementSparkle);
                      SetChoice(e, pid::kColorSource, 2);
                      SetFloat(e, pid::kSpread, 0.0f);
                      SetFloat(e, pid::kScale, 80.0f);
                    }});
  const LightColor white = {255, 255, 255, 255};
  for (const ComparedFlare& compared : flares) {
    SCOPED_TRACE(compared.name);
    Flare flare;
    compared.build(&flare);
    OutputBuffer gpu(96, 64, 32), aligned(96, 64, 32);
    ASSERT_TRUE(Draw(flare, &gpu, true, kOnBlack, white));
    ASSERT_FALSE(Draw(flare, &aligned, false, kOnBlack, white, true));
    // Every ray meets at the element (at the light here): in the pixels
    // around it a sample point a fraction of a pixel away lies at an angle
    // to each ray that rounding decides (the GPU snaps vertices to 1/256 of
    // a pixel). Those pixels are left out.
    for (OutputBuffer* out : {&gpu, &aligned})
      for (int32_t y = 21; y <= 23; ++y)
        for (int32_t x = 27; x <= 29; ++x)
          for (int c = 1; c < 4; ++c) out->Set(x, y, c, 0.0f);
    const ImageDifference d = Compare(gpu, aligned);
    EXPECT_LE(d.ratio, kMaxRatio);
    EXPECT_LE(d.mean, kMaxMeanError);
    EXPECT_LE(d.largest, kMaxChannelError);
  }

  for (const RayElementCase& c : RayElementCases()) {
    Flare flare;
    BuildRayElement(&flare, c);
    ForEachRangeEnd(flare.elements[0].get(), [&](const std::string& what) {
      for (bool onGpu : {true, false}) {
        OutputBuffer out(48, 32, 32);
        EXPECT_EQ(Draw(flare, &out, onGpu, kOnBlack, white), onGpu);
        bool finite = true;
        for (int32_t y = 0; y < out.height; ++y)
          for (int32_t x = 0; x < out.width; ++x)
            for (int k = 1; k < 4; ++k) finite = finite && std::isfinite(out.Get(x, y, k));
        EXPECT_TRUE(finite) << c.name << ", " << what << (onGpu ? ", GPU" : ", CPU");
      }
    });
  }
}

// Both triangles of every spike are filled on the CPU too: the lit pixels
// of a Spike Ball are the same on both paths, for one spike and for many.
TEST_F(GpuCompareTest, SpikeBallCoversTheSamePixelsOnBothPaths) {
  for (float spikes : {1.0f, 20.0f, 100.0f}) {
    SCOPED_TRACE(spikes);
    Flare flare;
    FlareElement* e = AddElement(&flare, kElementSpikeBall);
    SetFloat(e, pid::kComplexity, spikes);
    OutputBuffer gpu(96, 64, 32), aligned(96, 64, 32);
    const LightColor white = {255, 255, 255, 255};
    ASSERT_TRUE(Draw(flare, &gpu, true, kOnBlack, white));
    ASSERT_FALSE(Draw(flare, &aligned, false, kOnBlack, white, true));
    int lit = 0, differ = 0;
    for (int32_t y = 0; y < gpu.height; ++y)
      for (int32_t x = 0; x < gpu.width; ++x) {
        const bool g = gpu.Get(x, y, 1) > 1e-3f, c = aligned.Get(x, y, 1) > 1e-3f;
        lit += g;
        differ += g != c;
      }
    EXPECT_GT(lit, 30);
    EXPECT_LE(differ, lit / 100 + 1);
  }
}

// ---- Texture shapes at the sizes presets use, triggers, sub-rectangles ----

namespace {

// A picture like the stock iris textures: a w x h grey hexagonal aperture
// filling the picture, opaque, brighter towards its rim, on black.
void InstallIrisPicture(FlareRenderer* r, int32_t w, int32_t h) {
  shape_flares::InstallLayerPicture(r, w, h, [w, h](int32_t x, int32_t y, float* v) {
    const float px = (x + 0.5f) / (0.5f * w) - 1.0f, py = (y + 0.5f) / (0.5f * h) - 1.0f;
    const float sector = 2.0f * 3.14159265f / 6.0f;
    const float angle = std::atan2(py, px);
    const float local = angle - sector * std::floor(angle / sector) - sector / 2;
    const float edge = std::sqrt(px * px + py * py) * std::cos(local) / std::cos(sector / 2);
    auto smooth = [](float a, float b, float t) {
      t = std::min(1.0f, std::max(0.0f, (t - a) / (b - a)));
      return t * t * (3.0f - 2.0f * t);
    };
    const float grey = (1.0f - smooth(0.78f, 0.86f, edge)) * (0.55f + 0.45f * smooth(0.3f, 0.8f, edge));
    v[0] = 1.0f;
    v[1] = v[2] = v[3] = grey;
  });
}

// A picture of fine detail, opaque: grey waves a few texels long over
// longer ones. Each level of its mip chain looks plainly unlike the one
// before, so a level chosen wrongly shows.
void InstallFinePicture(FlareRenderer* r, int32_t w, int32_t h) {
  shape_flares::InstallLayerPicture(r, w, h, [](int32_t x, int32_t y, float* v) {
    const float turn = 6.2831853f;
    const float grey = 0.5f + 0.2f * std::sin(turn * x / 2.7f) * std::cos(turn * y / 3.1f) +
                       0.15f * std::sin(turn * (x + y) / 7.0f) + 0.1f * std::cos(turn * x / 19.0f);
    v[0] = 1.0f;
    v[1] = v[2] = v[3] = grey;
  });
}

int32_t LitPixels(const OutputBuffer& out, float above) {
  int32_t lit = 0;
  for (int32_t y = 0; y < out.height; ++y)
    for (int32_t x = 0; x < out.width; ++x) lit += out.Get(x, y, 1) > above;
  return lit;
}

// Blanks the 3 x 3 pixels around a point of the layer on both images: rays
// meet there, and which side of a ray a sample point falls on is decided by
// rounding (see RayElementsMatchAndStayFiniteOnBothPaths).
void BlankAround(OutputBuffer* a, OutputBuffer* b, Float2 at) {
  const int32_t cx = static_cast<int32_t>(at.x * a->width), cy = static_cast<int32_t>(at.y * a->height);
  for (OutputBuffer* out : {a, b})
    for (int32_t y = cy - 1; y <= cy + 1; ++y)
      for (int32_t x = cx - 1; x <= cx + 1; ++x)
        for (int c = 1; c < 4; ++c) out->Set(x, y, c, 0.0f);
}

}  // namespace

// Multi Iris, Lens Orbs and Iris as they come, with "Shape Type" Texture
// showing a picture of the stock textures' size, square and not, at the
// GPU self-test's frame size. Both paths shrink the picture through the
// same mip chain at the same level of detail: against a GPU that filters
// trilinearly, as GL defines minification, little is left between them
// (0.008). The driver's anisotropic filter, on as the renderer sets it
// up, is a departure of every driver, not of one: any of them reads a
// stretched, sheared or unequally scaled footprint at its short side's
// level, sharper than the trilinear blend; llvmpipe's also reads an
// evenly shrunk picture from one level through a wide footprint, which
// the small objects of Multi Iris show most. Each element's anisotropic
// bound sits a little above what llvmpipe measured, far inside the
// self-test's limit of 0.155, which is what holds a user's GPU to the
// CPU. Both paths draw the shapes; the ratios are recorded.
TEST_F(GpuCompareTest, TextureShapesAtPresetSizesStayInsideTheSelfTestsLimit) {
  const struct {
    const char* name;
    int32_t type;
    double anisotropicRatio;  // bound on the aligned images with the driver's anisotropic filter
    int32_t lit;              // pixels the square picture lights at least
  } kCases[] = {
      {"Multi Iris", kElementMultiIris, 0.06, 1000},
      {"Lens Orbs", kElementLensOrbs, 0.012, 4000},
      {"Iris", kElementIris, 0.01, 2500},
  };
  constexpr double kTrilinearRatio = 0.008;
  const struct { int32_t width, height; } kPictures[] = {{128, 128}, {128, 64}, {72, 128}};
  const LightColor white = {255, 255, 255, 255};
  const float driverAnisotropy = r.gpu.device->maxAnisotropy;
  for (const auto& c : kCases) {
    Flare flare;
    FlareElement* e = AddElement(&flare, c.type);
    SetChoice(e, pid::kShapeType, shape_flares::kTexture);
    FindParam(e, pid::kTextureImage)->value.texture.index = 0;
    for (const auto& p : kPictures) {
      picture = [p](FlareRenderer* renderer) { InstallIrisPicture(renderer, p.width, p.height); };
      for (bool anisotropic : {false, true})
        for (int16_t depth : {8, 16, 32}) {
          if (anisotropic && driverAnisotropy == 0) continue;
          const std::string what = std::string(c.name) + ", " + std::to_string(p.width) + " x " +
                                   std::to_string(p.height) + ", " + std::to_string(depth) + " bits, " +
                                   (anisotropic ? "anisotropic" : "trilinear");
          SCOPED_TRACE(what);
          r.gpu.device->maxAnisotropy = anisotropic ? driverAnisotropy : 0;  // set on the picture at its upload
          OutputBuffer gpu(800, 400, depth), aligned(800, 400, depth);
          ASSERT_TRUE(Draw(flare, &gpu, true, kOnBlack, white));
          ASSERT_FALSE(Draw(flare, &aligned, false, kOnBlack, white, true));
          // Two empty frames would agree perfectly.
          const float dim = depth == 32 ? 0.02f : depth == 16 ? 655.0f : 5.0f;
          const int32_t lit = LitPixels(aligned, dim);
          const int32_t least = p.width == p.height ? c.lit : c.lit / 2;
          EXPECT_GT(lit, least) << "the CPU draws the shapes";
          EXPECT_GT(LitPixels(gpu, dim), least) << "the GPU draws the shapes";
          const ImageDifference d = Compare(gpu, aligned);
          std::printf("texture shape %s: ratio %.4f, mean %.5f, largest %.4f, lit %d\n", what.c_str(), d.ratio, d.mean,
                      d.largest, lit);
          ::testing::Test::RecordProperty("ratio " + what, std::to_string(d.ratio));
          EXPECT_LE(d.ratio, anisotropic ? c.anisotropicRatio : kTrilinearRatio);
        }
    }
  }
  r.gpu.device->maxAnisotropy = driverAnisotropy;
}

namespace {

// A texture Iris on the light showing a 256 x 144 picture of fine detail
// on a 480 x 270 layer (16:9 on 16:9), drawn at a given shrink: texels of
// the picture per pixel on the screen. The GPU reads it trilinearly, as GL
// defines minification (ratio 0.02): the driver's anisotropic filter, on
// as the renderer sets it up, is off for these tests, since it reads a
// footprint that is not square at its short side's level on any driver,
// and llvmpipe's reads even a square one from one level through a wide
// footprint instead of blending two, jumping itself at a shrink of 2.
class ShrunkPictureTest : public GpuCompareTest {
 protected:
  static constexpr int32_t kWidth = 256, kHeight = 144, kLayerWidth = 480, kLayerHeight = 270;
  const LightColor white = {255, 255, 255, 255};

  void SetUp() override {
    GpuCompareTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    picture = [](FlareRenderer* renderer) { InstallFinePicture(renderer, kWidth, kHeight); };
    lightAt = {0.5f, 0.5f};
    driverAnisotropy_ = r.gpu.device->maxAnisotropy;
    r.gpu.device->maxAnisotropy = 0;  // set on the picture at its upload
    // The shrink at "Scale" 100, measured from the area it covers.
    OutputBuffer out(kLayerWidth, kLayerHeight, 32);
    Flare flare;
    Build(&flare, 100.0f);
    ASSERT_FALSE(Draw(flare, &out, false, kOnBlack, white, true));
    const int32_t area = LitPixels(out, 0.0f);
    ASSERT_GT(area, 1000) << "the picture shows";
    shrinkAt100_ = std::sqrt(double(kWidth) * kHeight / area);
  }
  void TearDown() override {
    if (driverAnisotropy_) r.gpu.device->maxAnisotropy = *driverAnisotropy_;
    GpuCompareTest::TearDown();
  }

  // Fills an empty flare with the shape at "Scale" `scale`.
  static void Build(Flare* flare, float scale) {
    FlareElement* e = shape_flares::Add(flare, kElementIris, shape_flares::kTexture);
    shape_flares::SetF(e, pid::kScale, scale);
  }
  void BuildAtShrink(Flare* flare, double shrink) const {
    Build(flare, static_cast<float>(100.0 * shrinkAt100_ / shrink));
  }

 private:
  double shrinkAt100_ = 1;
  std::optional<float> driverAnisotropy_;
};

}  // namespace

// A 16:9 picture on a 16:9 layer shrunk 1.5 and 3 times: the CPU reads it
// at the level of detail the GPU reads it at, from its size on the screen
// (the layer's aspect and the picture's proportions included), and blends
// the two nearest levels as the GPU does.
TEST_F(ShrunkPictureTest, ShrunkNonSquarePicturesAreReadAtTheGpusLevel) {
  for (double shrink : {1.5, 3.0}) {
    Flare flare;
    BuildAtShrink(&flare, shrink);
    for (int16_t depth : {8, 32}) {
      const std::string what = "shrunk " + std::to_string(shrink).substr(0, 3) + ", " + std::to_string(depth) + " bits";
      SCOPED_TRACE(what);
      OutputBuffer gpu(kLayerWidth, kLayerHeight, depth);
      OutputBuffer aligned(kLayerWidth, kLayerHeight, depth);
      ASSERT_TRUE(Draw(flare, &gpu, true, kOnBlack, white));
      ASSERT_FALSE(Draw(flare, &aligned, false, kOnBlack, white, true));
      const int32_t lit = LitPixels(aligned, 0.0f);
      EXPECT_GT(lit, 1000) << "the picture shows";
      const ImageDifference d = Compare(gpu, aligned);
      std::printf("non-square picture %s: ratio %.4f, mean %.5f, largest %.4f, lit %d\n", what.c_str(), d.ratio, d.mean,
                  d.largest, lit);
      ::testing::Test::RecordProperty("ratio " + what, std::to_string(d.ratio));
      EXPECT_LE(d.ratio, 0.02);
    }
  }
}

namespace {

// How sharp a picture looks: the mean change between neighbouring pixels
// over the mean value, inside the lit area (rims left out). Moving the
// picture leaves it alone; reading a smaller level lowers it.
double Sharpness(const OutputBuffer& out) {
  double change = 0, value = 0;
  for (int32_t y = 1; y + 1 < out.height; ++y)
    for (int32_t x = 1; x + 1 < out.width; ++x) {
      const float p = out.Get(x, y, 1), right = out.Get(x + 1, y, 1), below = out.Get(x, y + 1, 1);
      if (!(p > 0 && right > 0 && below > 0 && out.Get(x - 1, y, 1) > 0 && out.Get(x, y - 1, 1) > 0)) continue;
      change += std::fabs(right - p) + std::fabs(below - p);
      value += p;
    }
  return value > 0 ? change / value : 0.0;
}

}  // namespace

// The same picture with its scale animated from larger than its size on
// the screen to a quarter of it: each frame matches the GPU's, and from
// one frame to the next the sharpness changes no more than the GPU's, so
// it jumps nowhere the GPU blends smoothly.
TEST_F(ShrunkPictureTest, AnAnimatedShrinkChangesSharpnessSmoothlyOnBothPaths) {
  constexpr int kFrames = 25;
  double gpuSharpness[kFrames], cpuSharpness[kFrames];
  for (int i = 0; i < kFrames; ++i) {
    const double shrink = 0.8 * std::pow(5.0, i / double(kFrames - 1));  // 0.8 to 4
    Flare flare;
    BuildAtShrink(&flare, shrink);
    OutputBuffer gpu(kLayerWidth, kLayerHeight, 32);
    OutputBuffer cpu(kLayerWidth, kLayerHeight, 32);
    ASSERT_TRUE(Draw(flare, &gpu, true, kOnBlack, white));
    ASSERT_FALSE(Draw(flare, &cpu, false, kOnBlack, white, true));
    const ImageDifference d = Compare(gpu, cpu);
    gpuSharpness[i] = Sharpness(gpu);
    cpuSharpness[i] = Sharpness(cpu);
    std::printf("shrink %.3f: ratio %.4f, sharpness GPU %.4f, CPU %.4f\n", shrink, d.ratio, gpuSharpness[i],
                cpuSharpness[i]);
    ::testing::Test::RecordProperty("ratio at shrink " + std::to_string(shrink), std::to_string(d.ratio));
    EXPECT_LE(d.ratio, 0.02) << "shrink " << shrink;
  }
  // llvmpipe takes the level's logarithm roughly: a little of that is left.
  for (int i = 0; i + 1 < kFrames; ++i) {
    const double gpuStep = gpuSharpness[i + 1] - gpuSharpness[i], cpuStep = cpuSharpness[i + 1] - cpuSharpness[i];
    EXPECT_LE(std::fabs(cpuStep), std::fabs(gpuStep) + 0.05 * gpuSharpness[i]) << "frames " << i << " and " << i + 1;
  }
}

// Every element type with a live trigger (from the light, raising
// brightness and scale near it) draws the same on both paths, at every
// depth; and the trigger visibly changes the picture.
TEST_F(GpuCompareTest, LiveTriggersMatchOnEveryElementType) {
  const struct {
    int32_t type;
    bool hardRims;  // as in ComparedFlares()
  } kTypes[] = {{kElementGlow, false},     {kElementStreak, true},   {kElementMultiIris, true},
                {kElementShimmer, false},  {kElementRing, true},     {kElementHoop, true},
                {kElementGlint, true},     {kElementSparkle, true},  {kElementSpikeBall, true},
                {kElementCaustic, true},   {kElementLensOrbs, true}, {kElementIris, true}};
  const LightColor white = {255, 255, 255, 255};
  const Float2 light = {0.3f, 0.35f};
  for (const auto& t : kTypes) {
    Flare live, still;
    for (Flare* f : {&live, &still}) {
      FlareElement* e = AddElement(f, t.type);
      SetChoice(e, pid::kTriggerType, 2);  // From Light
      SetFloat(e, pid::kOuterFalloff, 100.0f);
      if (f == &live) {
        SetFloat(e, pid::kBrightnessOffset, 60.0f);
        SetFloat(e, pid::kScaleOffset, 30.0f);
      }
    }
    for (int16_t depth : {8, 16, 32}) {
      SCOPED_TRACE("type " + std::to_string(t.type) + ", depth " + std::to_string(depth));
      OutputBuffer gpu(96, 64, depth), aligned(96, 64, depth), untriggered(96, 64, depth);
      ASSERT_TRUE(Draw(live, &gpu, true, kOnBlack, white));
      ASSERT_FALSE(Draw(live, &aligned, false, kOnBlack, white, true));
      ASSERT_FALSE(Draw(still, &untriggered, false, kOnBlack, white, true));
      EXPECT_GT(Compare(aligned, untriggered).ratio, 0.02) << "the trigger changes the picture";
      BlankAround(&gpu, &aligned, light);
      const ImageDifference d = Compare(gpu, aligned);
      EXPECT_LE(d.ratio, kMaxRatio);
      EXPECT_LE(d.mean, kMaxMeanError);
      if (!t.hardRims) {
        EXPECT_LE(d.largest, kMaxChannelError);
      }
    }
  }
}

// Every element type as it comes, at every depth: the ratios between the
// paths are recorded (and printed), and each stays inside the bounds.
TEST_F(GpuCompareTest, EveryElementTypeAsItComesMatches) {
  const struct {
    const char* name;
    int32_t type;
    bool hardRims;  // as in ComparedFlares()
  } kTypes[] = {{"Glow", kElementGlow, false},          {"Streak", kElementStreak, true},
                {"Multi Iris", kElementMultiIris, true}, {"Shimmer", kElementShimmer, false},
                {"Ring", kElementRing, true},            {"Hoop", kElementHoop, true},
                {"Glint", kElementGlint, true},          {"Sparkle", kElementSparkle, true},
                {"Spike Ball", kElementSpikeBall, true}, {"Caustic", kElementCaustic, true},
                {"Lens Orbs", kElementLensOrbs, true},   {"Iris", kElementIris, true}};
  const LightColor white = {255, 255, 255, 255};
  for (const auto& t : kTypes) {
    Flare flare;
    AddElement(&flare, t.type);
    for (int16_t depth : {8, 16, 32}) {
      SCOPED_TRACE(std::string(t.name) + ", depth " + std::to_string(depth));
      OutputBuffer gpu(320, 180, depth), aligned(320, 180, depth);
      ASSERT_TRUE(Draw(flare, &gpu, true, kOnBlack, white));
      ASSERT_FALSE(Draw(flare, &aligned, false, kOnBlack, white, true));
      BlankAround(&gpu, &aligned, {0.3f, 0.35f});
      int lit = 0;
      for (int32_t y = 0; y < aligned.height; ++y)
        for (int32_t x = 0; x < aligned.width; ++x) lit += aligned.Get(x, y, 1) > 0;
      const ImageDifference d = Compare(gpu, aligned);
      std::printf("%s, %d bits: ratio %.5f, mean %.6f, largest %.4f, lit %d\n", t.name, depth, d.ratio, d.mean, d.largest, lit);
      ::testing::Test::RecordProperty(std::string("ratio ") + t.name + " " + std::to_string(depth), std::to_string(d.ratio));
      EXPECT_GT(lit, 1000) << "the element shows";
      EXPECT_LE(d.ratio, kMaxRatio);
      EXPECT_LE(d.mean, kMaxMeanError);
      if (!t.hardRims) {
        EXPECT_LE(d.largest, kMaxChannelError);
      }
    }
  }
}

// A frame of part of the layer (the host renders a sub-rectangle: the
// buffer's origin lies inside the layer) shows on each path what the whole
// layer's frame shows there.
TEST_F(GpuCompareTest, ASubRectangleMatchesTheCropOfTheWholeFrame) {
  Flare flare;
  ASSERT_EQ(BuildDefaultFlare(&flare), 0);
  shape_flares::BuildShowcase(&flare);
  constexpr int32_t kLayerW = 96, kLayerH = 64, kX = 30, kY = 20, kW = 40, kH = 28;
  const LightColor white = {255, 255, 255, 255};
  for (int16_t depth : {8, 16, 32})
    for (bool onGpu : {true, false}) {
      SCOPED_TRACE(std::string(onGpu ? "GPU" : "CPU") + ", depth " + std::to_string(depth));
      OutputBuffer whole(kLayerW, kLayerH, depth), part(kW, kH, depth);
      for (bool sub : {false, true}) {
        OutputBuffer& out = sub ? part : whole;
        FrameRequest request = RequestFor(out, kOnBlack);
        request.layerWidth = kLayerW;
        request.layerHeight = kLayerH;
        if (sub) request.originOffset = {float(kX) / kLayerW, float(kY) / kLayerH};
        request.gpuWish = onGpu;
        ASSERT_EQ(BeginFrame(&r, request), 0);
        ASSERT_EQ(r.frame.gpuActive != 0, onGpu);
        shape_flares::InstallPicture(&r);
        PlacedFlare placed = At({0.45f, 0.4f}, 100.0f, white);
        placed.center = {0.5f, 0.5f};
        RenderFlare(&r, &flare, placed);
        ASSERT_EQ(FinishFrame(&r), 0);
      }
      OutputBuffer crop(kW, kH, depth);
      for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
          for (int c = 0; c < 4; ++c) crop.Set(x, y, c, whole.Get(x + kX, y + kY, c));
      double lit = 0;
      for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) lit += crop.Get(x, y, 1) > 0;
      ASSERT_GT(lit, kW * kH / 4) << "the flare reaches into the rectangle";
      const ImageDifference d = Compare(part, crop);
      EXPECT_LE(d.ratio, kMaxRatio);
      EXPECT_LE(d.mean, kMaxMeanError);
      EXPECT_LE(d.largest, kMaxChannelError);
    }
}

// ---- The lens pass on a custom layer ----

// A texture shape uploads the custom layer first; the lens pass that shows
// the same layer finds it clamped to its edges, as the CPU reads the
// picture, and both paths give one picture.
TEST_F(GpuCompareTest, TheLensPassClampsACustomLayerATextureShapeUploaded) {
  Flare flare;
  shape_flares::Add(&flare, kElementIris, shape_flares::kTexture);
  FindParam(&flare, pid::kTextureImage)->value.texture.index = 1;  // the lens list's "Custom Layer 1"
  FindParam(&flare, pid::kLensRadius)->value.f = 60.0f;
  FindParam(&flare, pid::kLensBrightness)->value.f = 40.0f;
  // Bright left column, dark right one: wrapping would bleed one into the other.
  picture = [](FlareRenderer* renderer) {
    shape_flares::InstallLayerPicture(renderer, 32, 32, [](int32_t x, int32_t, float* v) {
      v[0] = 1.0f;
      v[1] = v[2] = v[3] = x < 4 ? 1.0f : x >= 28 ? 0.0f : 0.5f;
    });
  };
  const LightColor white = {255, 255, 255, 255};
  OutputBuffer gpu(96, 64, 32), cpu(96, 64, 32);
  ASSERT_TRUE(Draw(flare, &gpu, true, kOnBlack, white));
  const uint32_t texture = r.elementTextures[r.elementTextures.size() - kCustomLayerSlots].glTexture;
  ASSERT_NE(texture, 0u) << "the texture shape uploaded the layer";
  ASSERT_TRUE(MakeDeviceCurrent(r.gpu.device));
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint wrapS = 0, wrapT = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
  EXPECT_EQ(wrapT, GL_CLAMP_TO_EDGE);

  ASSERT_FALSE(Draw(flare, &cpu, false, kOnBlack, white));
  // The texture shape's own filters differ by a little (see
  // TextureShapesMatchWithinTheFilterDifference); wrapped edges would add
  // a band of full brightness along the lens picture's sides.
  const ImageDifference d = Compare(gpu, cpu);
  EXPECT_LE(d.ratio, 0.03);
}

// ---- Mends of the GPU path ----

// A GL error pending when a frame starts (left by whoever used the context
// before) is a GPU of no further use: the frame draws on the CPU, the GPU
// is released, the status says 1000, and later frames stay on the CPU.
TEST_F(GpuCompareTest, AGlErrorAtFrameStartReleasesTheGpuWith1000) {
  Flare flare;
  OneElement(&flare, kElementGlow);
  const LightColor white = {255, 255, 255, 255};
  OutputBuffer first(32, 32, 8), cpu(32, 32, 8), later(32, 32, 8);
  ASSERT_TRUE(Draw(flare, &first, true, kOnBlack, white));  // the targets exist
  ASSERT_TRUE(MakeDeviceCurrent(r.gpu.device));
  glEnable(0x7FFF);  // not a capability: GL_INVALID_ENUM
  EXPECT_FALSE(Draw(flare, &first, true, kOnBlack, white));
  EXPECT_EQ(r.gpu.status, kGpuFrameSetupFailed);
  EXPECT_EQ(r.gpu.contextOpen, 0);
  EXPECT_EQ(r.gpu.device, nullptr);
  ASSERT_FALSE(Draw(flare, &cpu, false, kOnBlack, white));
  EXPECT_EQ(first.bytes, cpu.bytes) << "the frame drew on the CPU";
  EXPECT_FALSE(Draw(flare, &later, true, kOnBlack, white));
}

// Without S3TC a picture asked for compressed is stored uncompressed, every
// level byte for byte; with it, compressed. ctest also runs this, and the
// lens pass on both paths, with the extension hidden from the driver.
TEST(GpuTextures, WithoutS3tcACompressedUploadIsStoredPlain) {
  OpenDevice d;
  ASSERT_EQ(d.status, 0);
  std::vector<uint8_t> argb(64 * 32 * 4);
  for (size_t i = 0; i < argb.size(); ++i) argb[i] = static_cast<uint8_t>(i * 7 + i / 256);
  const bool driverHasS3tc = d.device.hasS3tc;
  EXPECT_EQ(driverHasS3tc, ExpectedFromEnvironment("LV_EXPECT_S3TC", 1) != 0);
  for (bool s3tc : {false, true}) {
    if (s3tc && !driverHasS3tc) continue;
    SCOPED_TRACE(s3tc ? "S3TC" : "no S3TC");
    d.device.hasS3tc = s3tc;
    uint32_t texture = UploadPicture(&d.device, argb.data(), 64, 32, true);
    ASSERT_NE(texture, 0u);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (GLint level : {0, 1, 5}) {
      GLint compressed = -1, format = 0;
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_COMPRESSED, &compressed);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_INTERNAL_FORMAT, &format);
      EXPECT_EQ(compressed != 0, s3tc) << "level " << level;
      if (!s3tc) {
        EXPECT_EQ(format, GL_RGBA8) << "level " << level;
      }
    }
    if (!s3tc) {
      std::vector<uint8_t> level0(argb.size());
      glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, level0.data());
      for (size_t i = 0; i < argb.size(); i += 4)
        for (int k = 0; k < 4; ++k) ASSERT_EQ(level0[i + k], argb[i + 3 - k]) << "byte " << i + k;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    DeleteTexture(&texture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

namespace {

// A second OpenGL context on a window of its own, as the host's or the
// editor's would be; current from construction on.
struct OtherContext {
  HWND window = nullptr;
  HDC dc = nullptr;
  HGLRC context = nullptr;
  OtherContext() {
    window = CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr, nullptr, nullptr);
    dc = window != nullptr ? GetDC(window) : nullptr;
    if (dc == nullptr) return;
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    const int format = ChoosePixelFormat(dc, &pfd);
    if (format == 0 || !SetPixelFormat(dc, format, &pfd)) return;
    context = wglCreateContext(dc);
    if (context != nullptr && !wglMakeCurrent(dc, context)) context = nullptr;
  }
  ~OtherContext() {
    wglMakeCurrent(nullptr, nullptr);
    if (context != nullptr) wglDeleteContext(context);
    if (dc != nullptr) ReleaseDC(window, dc);
    if (window != nullptr) DestroyWindow(window);
  }
};

}  // namespace

// An entry's texture is deleted in the renderer's context, whatever context
// the caller has current: a texture of the same name in the caller's
// context survives.
TEST_F(GpuCompareTest, EntryTexturesAreDeletedInTheRenderersContext) {
  std::vector<uint8_t> argb(16 * 16 * 4, 200);
  for (bool another : {false, true}) {
    SCOPED_TRACE(another ? "another context current" : "the renderer's context current");
    ASSERT_TRUE(MakeDeviceCurrent(r.gpu.device));
    TextureEntry entry;
    entry.width = entry.height = 16;
    entry.glTexture = UploadPicture(r.gpu.device, argb.data(), 16, 16);
    ASSERT_NE(entry.glTexture, 0u);
    const uint32_t name = entry.glTexture;
    std::unique_ptr<OtherContext> other;
    GLuint theirs = 0;
    if (another) {
      other = std::make_unique<OtherContext>();
      ASSERT_NE(other->context, nullptr);
      // Names in the other context until it holds one equal to ours.
      for (int i = 0; i < 64 && theirs != name; ++i) {
        glGenTextures(1, &theirs);
        glBindTexture(GL_TEXTURE_2D, theirs);
        glBindTexture(GL_TEXTURE_2D, 0);
      }
      ASSERT_EQ(theirs, name);
    }
    DeleteEntryTexture(&r, &entry);
    EXPECT_EQ(entry.glTexture, 0u);
    if (another) {
      ASSERT_TRUE(wglMakeCurrent(other->dc, other->context));
      EXPECT_TRUE(glIsTexture(theirs)) << "the caller's texture of that name stays";
    }
    ASSERT_TRUE(MakeDeviceCurrent(r.gpu.device));
    EXPECT_FALSE(glIsTexture(name)) << "the renderer's texture is gone";
  }
}

namespace {

// How many texture names the renderer's context gave out since `mark`
// (this driver hands out rising names and does not reuse deleted ones
// while higher ones are free, which the probe itself checks).
GLuint NextTextureName(GpuDevice* d) {
  EXPECT_TRUE(MakeDeviceCurrent(d));
  GLuint name = 0;
  glGenTextures(1, &name);
  glDeleteTextures(1, &name);
  return name;
}

}  // namespace

// The custom layers go up as textures once per flare, before the first
// element that shows one (and not at all for a flare that shows none),
// and never for a CPU frame.
TEST_F(GpuCompareTest, CustomLayersUploadOncePerFlareAndNeverOnTheCpu) {
  const GLuint a = NextTextureName(r.gpu.device), b = NextTextureName(r.gpu.device);
  ASSERT_GT(b, a) << "names rise";
  Flare shows, none;
  OneElement(&none, kElementGlow);
  shape_flares::Add(&shows, kElementGlow);
  shape_flares::Add(&shows, kElementIris, shape_flares::kTexture);
  shape_flares::Add(&shows, kElementMultiIris, shape_flares::kTexture);
  const struct {
    const char* what;
    bool gpu;
    std::vector<const Flare*> flares;
    GLuint uploads;
  } kCases[] = {
      {"one flare, two elements show the layer", true, {&shows}, 1},
      {"three flares", true, {&shows, &shows, &shows}, 3},
      {"a flare that shows none", true, {&none}, 0},
      {"on the CPU", false, {&shows, &shows}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    OutputBuffer out(48, 32, 8);
    FrameRequest request = RequestFor(out, kOnBlack);
    request.gpuWish = c.gpu;
    ASSERT_EQ(BeginFrame(&r, request), 0);
    ASSERT_EQ(r.frame.gpuActive != 0, c.gpu);
    shape_flares::InstallPicture(&r);
    TextureEntry& slot = r.elementTextures[r.elementTextures.size() - kCustomLayerSlots];
    const GLuint before = NextTextureName(r.gpu.device);
    for (const Flare* flare : c.flares) {
      RenderFlare(&r, flare, At({0.4f, 0.4f}));
      // A texture shape that had to upload the layer itself would count
      // as one more upload.
      if (c.gpu && flare == &shows) {
        EXPECT_NE(slot.glTexture, 0u);
      }
    }
    ASSERT_EQ(FinishFrame(&r), 0);
    EXPECT_EQ(NextTextureName(r.gpu.device) - before - 1, c.uploads);
    if (!c.gpu) {
      EXPECT_EQ(slot.glTexture, 0u);
    }
  }
}

// The lens pass draws one picture on both paths, the one worked out here
// from the pass's definition: at each pixel's centre on the layer, the
// lights' summed illumination (with 0.01 under the square root), raised to
// the falloff power, times the brightness and the bilinear texel's colour
// and alpha. The picture is magnified, so no level of detail enters. With
// two lights and with twelve (two of the GPU program's groups of eight),
// the reading that raises each group's sum to the power and adds nothing
// under the square root would draw another picture.
TEST_F(GpuCompareTest, TheLensPassDrawsTheExpectedPictureOnBothPaths) {
  AddRampLens(&r, &host);
  Flare flare;
  FindParam(&flare, pid::kTextureImage)->value.texture.index = 1;
  FindParam(&flare, pid::kLensRadius)->value.f = 60.0f;
  FindParam(&flare, pid::kLensBrightness)->value.f = 40.0f;
  std::vector<Float2> twelve = {{0.35f, 0.4f}, {0.6f, 0.55f}};
  for (int i = 0; i < 10; ++i) twelve.push_back({0.15f + 0.07f * i, 0.25f + 0.05f * (i % 4)});
  const std::vector<Float2> two(twelve.begin(), twelve.begin() + 2);
  const std::vector<Float2>* sets[] = {&two, &twelve};
  // The ratio of two pictures' differences to their larger values.
  const auto ratio = [](const std::vector<float>& a, const std::vector<float>& b) {
    double difference = 0, reference = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      difference += std::fabs(a[i] - b[i]);
      reference += std::max(a[i], b[i]);
    }
    return difference / reference;
  };
  for (const std::vector<Float2>* lights : sets) {
    std::vector<float> expected;
    for (bool onGpu : {true, false}) {
      SCOPED_TRACE(std::to_string(lights->size()) + " lights, " + (onGpu ? "GPU" : "CPU"));
      OutputBuffer out(96, 64, 32);
      FrameRequest request = RequestFor(out, kOnBlack);
      request.gpuWish = onGpu;
      ASSERT_EQ(BeginFrame(&r, request), 0);
      ASSERT_EQ(r.frame.gpuActive != 0, onGpu);
      for (const Float2& light : *lights) RenderFlare(&r, &flare, At(light, 80.0f));
      ASSERT_EQ(FinishFrame(&r), 0);
      const FlareState& s = r.flare;
      ASSERT_EQ(r.frame.lightBrightness.size(), lights->size());
      const double power = std::max(3.0 * s.lensFalloff + 0.2, 0.0);
      double lit = 0;
      std::vector<float> picture, otherReading;
      for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 96; ++x) {
          const double u = (x + 0.5) / 96, v = (y + 0.5) / 64;
          const double tx = (u - 0.5) * s.lensScale.x - s.lensOffset.x, ty = (v - 0.5) * s.lensScale.y - s.lensOffset.y;
          double value = 0, other = 0;
          if (tx >= 0 && tx <= 1 && ty >= 0 && ty <= 1) {
            double sum = 0, group = 0;
            for (size_t i = 0; i < lights->size(); ++i) {
              const double dx = r.frame.lightPositions[i].x - u, dy = r.frame.lightPositions[i].y - v;
              const double b = r.frame.lightBrightness[i];
              sum += std::max(0.0, (1.0 - std::sqrt(dx * dx + dy * dy + 0.01) / s.lensRadius) * b);
              group += std::max(0.0, (1.0 - std::sqrt(dx * dx + dy * dy) / s.lensRadius) * b);
              if (i % 8 == 7 || i + 1 == lights->size()) {
                other += group > 0 ? std::pow(group, power) : 0.0;
                group = 0;
              }
            }
            const double px = std::clamp(tx * 64 - 0.5, 0.0, 63.0);
            const double alpha = (px * 4 + 2) / 255.0;  // the ramp, linear between texel centres
            value = sum > 0 ? std::pow(sum, power) * s.lensBrightness * alpha : 0.0;  // white texels
            other *= s.lensBrightness * alpha;
          }
          picture.push_back(static_cast<float>(value));
          otherReading.push_back(static_cast<float>(other));
          lit += value > 0.01;
        }
      if (expected.empty()) expected = picture;
      ASSERT_EQ(picture, expected) << "the same pass values on both paths";
      ASSERT_GT(lit, 500) << "the pass lights much of the frame";
      const double otherRatio = ratio(otherReading, expected);
      EXPECT_GT(otherRatio, 0.02) << "the other reading draws another picture";
      std::vector<float> got;
      double largest = 0;
      const float peak = *std::max_element(expected.begin(), expected.end());
      for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 96; ++x) {
          const float want = expected[static_cast<size_t>(y) * 96 + x];
          for (int c = 1; c < 4; ++c) {
            got.push_back(out.Get(x, y, c));
            largest = std::max(largest, std::fabs(double(got.back()) - want));
          }
        }
      std::vector<float> wanted;
      for (float w : expected) wanted.insert(wanted.end(), 3, w);
      // The GPU's picture is block-compressed and its filter weights have a
      // few bits; the CPU's power comes from tables. Half a pixel's shift of
      // the sample points would take the ratio past 0.004.
      std::printf("lens pass, %zu lights, %s: ratio %.5f, largest %.5f, peak %.3f; other reading %.4f\n",
                  lights->size(), onGpu ? "GPU" : "CPU", ratio(got, wanted), largest, peak, otherRatio);
      EXPECT_LE(ratio(got, wanted), 0.004);
      EXPECT_LE(largest, 0.005 * std::max(1.0f, peak));
    }
  }
}

// A magnified picture whose first column and first row are bright and the
// rest dim ends at its edges on both paths: the GPU's default wrap would
// blend the bright texels into the last half texel of the far side and the
// bottom, which the CPU never does.
TEST_F(GpuCompareTest, TextureShapePicturesEndAtTheirEdgesOnBothPaths) {
  picture = [](FlareRenderer* renderer) {
    shape_flares::InstallLayerPicture(renderer, 8, 8, [](int32_t x, int32_t y, float* v) {
      v[0] = 1.0f;
      v[1] = v[2] = v[3] = x == 0 || y == 0 ? 1.0f : 0.1f;
    });
  };
  lightAt = {0.5f, 0.5f};
  Flare flare;
  FlareElement* e = shape_flares::Add(&flare, kElementIris, shape_flares::kTexture);
  shape_flares::SetF(e, pid::kScale, 300.0f);
  const LightColor white = {255, 255, 255, 255};
  OutputBuffer gpu(96, 64, 32), aligned(96, 64, 32);
  ASSERT_TRUE(Draw(flare, &gpu, true, kOnBlack, white));
  ASSERT_FALSE(Draw(flare, &aligned, false, kOnBlack, white, true));
  // The shape's box on the layer, from the CPU image.
  int32_t left = 96, right = -1, top = 64, bottom = -1;
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 96; ++x)
      if (aligned.Get(x, y, 1) > 0) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GE(right - left, 31) << "magnified at least four times";
  ASSERT_GE(bottom - top, 31) << "magnified at least four times";
  const ImageDifference d = Compare(gpu, aligned);
  std::printf("picture edges: ratio %.4f, largest %.4f, box %d..%d x %d..%d\n", d.ratio, d.largest, left, right, top,
              bottom);
  EXPECT_LE(d.ratio, 0.03);
  EXPECT_LE(d.largest, 0.1);
  // The far column and the bottom row stay dim on the GPU.
  double farEdges = 0, brightEdge = 0;
  for (int32_t y = top + 2; y <= bottom - 2; ++y) {
    farEdges += gpu.Get(right, y, 1);
    brightEdge += gpu.Get(left, y, 1);
  }
  for (int32_t x = left + 2; x <= right - 2; ++x) farEdges += gpu.Get(x, bottom, 1);
  const double farMean = farEdges / (bottom - top - 3 + right - left - 3), brightMean = brightEdge / (bottom - top - 3);
  std::printf("far edges %.4f, bright edge %.4f\n", farMean, brightMean);
  EXPECT_LT(farMean, 0.5 * brightMean) << "no bright band wraps round";
}

// A texture shape cut by its completion, turned by its orientation, with a
// picture twice as wide as high: the CPU measures the completion angle in
// the picture's own frame, after the pre-scale and the orientation, as the
// GPU does, so the cut lies at the same angle on both paths.
TEST_F(GpuCompareTest, ATextureShapesCompletionCutsAtTheSameAngleOnBothPaths) {
  Flare cut, whole;
  for (Flare* f : {&cut, &whole}) {
    FlareElement* e = shape_flares::Add(f, kElementIris, shape_flares::kTexture);
    shape_flares::SetXY(e, pid::kDistance, 60.0f, 0.0f);
    shape_flares::SetF(e, pid::kScale, 300.0f);
    shape_flares::SetF(e, pid::kShapeOrientation, 35.0f);
    shape_flares::SetF(e, pid::kBrightness, 250.0f);
    if (f == &cut) {
      shape_flares::SetF(e, pid::kCompletion, 200.0f);
      shape_flares::SetF(e, pid::kCompletionFeathering, 20.0f);
    }
  }
  const LightColor white = {255, 255, 255, 255};
  for (int16_t depth : {8, 16, 32}) {
    SCOPED_TRACE(depth);
    OutputBuffer gpu(96, 64, depth), aligned(96, 64, depth), full(96, 64, depth);
    ASSERT_TRUE(Draw(cut, &gpu, true, kOnBlack, white));
    ASSERT_FALSE(Draw(cut, &aligned, false, kOnBlack, white, true));
    ASSERT_FALSE(Draw(whole, &full, false, kOnBlack, white, true));
    EXPECT_GT(Compare(aligned, full).ratio, 0.2) << "the completion cuts much of the picture away";
    // What is left is the filter difference of TextureShapesMatchWithinTheFilterDifference.
    const ImageDifference d = Compare(gpu, aligned);
    EXPECT_LE(d.ratio, 0.03);
    EXPECT_LE(d.largest, 0.04);
  }
}
