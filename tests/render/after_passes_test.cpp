// The after-passes over the frame's float image: colour correction,
// chromatic aberration, lens texture and trigger preview.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/after_passes.h"
#include "engine/render/color_space.h"
#include "engine/render/element_params.h"
#include "engine/render/texture_file.h"
#include "tests/render/render_fixture.h"

namespace {

// A frame of float pixels handed to the passes directly, with the frame
// state they read.
class PassTest : public RenderTest {
 protected:
  // Frame state of a width x height frame at `depth`, pixels all `rgb`.
  std::vector<float> Frame(int32_t width, int32_t height, int16_t depth, Rgb rgb) {
    r.frame.bufferWidth = r.frame.layerWidth = width;
    r.frame.bufferHeight = r.frame.layerHeight = height;
    r.frame.pixelCount = static_cast<uint32_t>(width * height);
    r.frame.bitDepth = depth;
    r.frame.originOffset = {0, 0};
    std::vector<float> pixels;
    for (int32_t i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {rgb.red, rgb.green, rgb.blue, 1.0f});
    return pixels;
  }
  float* At(std::vector<float>& pixels, int32_t x, int32_t y) {
    return &pixels[(static_cast<size_t>(y) * r.frame.bufferWidth + x) * 4];
  }
};

struct CorrectionCase {
  const char* what;
  float saturation, contrast;  // the parameters, -100..100
  int16_t depth;
  Rgb in, expected;
  float tolerance;
};

const CorrectionCase kCorrections[] = {
    {"Saturation -100 turns a colour grey", -100, 0, 8, {0.8f, 0.2f, 0.4f}, {0.5f, 0.5f, 0.5f}, 1e-4f},
    {"Contrast -100 makes every channel 0.5", 0, -100, 8, {0.9f, 0.1f, 0.3f}, {0.5f, 0.5f, 0.5f}, 1e-6f},
    {"Contrast 100 keeps 0.5 and sends 0.25 to 1/257",
     0,
     100,
     32,
     {0.5f, 0.25f, 0.0f},
     {0.5f, 1.0f / 257.0f, 0.0f},
     1e-6f},
    {"an 8-bit frame sees channels clamped to 1", -100, 0, 8, {2.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, 1e-4f},
    {"a 16-bit frame sees channels clamped to 1", 0, -50, 16, {3.0f, 1.0f, 0.0f}, {0.75f, 0.75f, 0.25f}, 1e-6f},
    {"a 32-bit frame passes values above 1", 0, -50, 32, {3.0f, 1.0f, 0.0f}, {1.75f, 0.75f, 0.25f}, 1e-6f},
    {"no change at 0 and 0", 0, 0, 8, {2.0f, 0.3f, 0.1f}, {2.0f, 0.3f, 0.1f}, 0.0f},
};

TEST_F(PassTest, ColorCorrectionFollowsSaturationAndContrast) {
  for (const CorrectionCase& c : kCorrections) {
    SCOPED_TRACE(c.what);
    std::vector<float> pixels = Frame(3, 2, c.depth, c.in);
    r.flare.saturation = 1.0f + c.saturation / 100.0f;
    r.flare.contrast = 1.0f + c.contrast / 100.0f;
    EXPECT_EQ(ApplyColorCorrection(&r, pixels.data()), 0);
    for (int32_t i = 0; i < 6; ++i) {
      EXPECT_NEAR(pixels[i * 4 + 0], c.expected.red, c.tolerance);
      EXPECT_NEAR(pixels[i * 4 + 1], c.expected.green, c.tolerance);
      EXPECT_NEAR(pixels[i * 4 + 2], c.expected.blue, c.tolerance);
      EXPECT_EQ(pixels[i * 4 + 3], 1.0f) << "the fourth channel is not touched";
    }
  }
}

class AberrationTest : public PassTest {
 protected:
  // A frame with a bright square off centre.
  std::vector<float> Square() {
    std::vector<float> pixels = Frame(40, 30, 32, {0.1f, 0.2f, 0.3f});
    for (int32_t y = 4; y < 12; ++y)
      for (int32_t x = 4; x < 12; ++x) At(pixels, x, y)[0] = At(pixels, x, y)[1] = At(pixels, x, y)[2] = 1.0f;
    return pixels;
  }
  void Set(int32_t type, float intensity, float spread) {
    r.flare.aberrationType = type;
    r.flare.aberrationIntensity = intensity / 100.0f;
    r.flare.aberrationSpread = spread / 100.0f;
  }
};

TEST_F(AberrationTest, TypeNoneIntensityOrSpreadZeroLeaveTheImage) {
  const struct {
    int32_t type;
    float intensity, spread;
  } kUnchanged[] = {{0, 100, 100}, {1, 0, 100}, {2, 100, 0}};
  for (const auto& c : kUnchanged) {
    Set(c.type, c.intensity, c.spread);
    std::vector<float> pixels = Square();
    const std::vector<float> before = pixels;
    EXPECT_EQ(ApplyChromaticAberration(&r, pixels.data()), 0);
    EXPECT_EQ(pixels, before) << "type " << c.type;
  }
  EXPECT_EQ(r.cpu.copyHandle, nullptr) << "nothing to do allocates nothing";
}

TEST_F(AberrationTest, ShiftIsZeroAtTheCentreAndGrowsTowardTheEdges) {
  for (int32_t type : {1, 2}) {
    SCOPED_TRACE(type);
    Set(type, 100, 500);
    // A frame with a vertical line at every column: any shift shows.
    std::vector<float> pixels = Frame(41, 41, 32, {0, 0, 0});
    for (int32_t y = 0; y < 41; ++y)
      for (int32_t x = 0; x < 41; x += 2) At(pixels, x, y)[0] = At(pixels, x, y)[1] = At(pixels, x, y)[2] = 1.0f;
    const std::vector<float> before = pixels;
    ApplyChromaticAberration(&r, pixels.data());
    // Pixel (20.5, 20.5) is the centre: the four pixels around it move by a
    // hundredth of a pixel, the corners by several pixels.
    const auto change = [&](int32_t x, int32_t y) {
      float sum = 0;
      for (int c = 0; c < 3; ++c) sum += std::fabs(pixels[(y * 41 + x) * 4 + c] - before[(y * 41 + x) * 4 + c]);
      return sum;
    };
    EXPECT_LT(change(20, 20), 0.1f);
    EXPECT_GT(change(1, 1), 0.5f);
    EXPECT_GT(change(39, 39), 0.5f);
  }
}

// At an intensity near 0 both fringes leave the image as it was.
TEST_F(AberrationTest, BothTypesReduceToTheImageAsIntensityVanishes) {
  for (int32_t type : {1, 2}) {
    Set(type, 0.001f, 300);
    std::vector<float> pixels = Square();
    const std::vector<float> before = pixels;
    ApplyChromaticAberration(&r, pixels.data());
    for (size_t i = 0; i < pixels.size(); ++i)
      ASSERT_NEAR(pixels[i], before[i], 1e-4f) << "type " << type << " at " << i;
  }
}

TEST_F(AberrationTest, AFrameOneByOnePixelStaysFinite) {
  Set(2, 100, 100);
  std::vector<float> pixels = Frame(1, 1, 32, {0.5f, 0.25f, 0.125f});
  ApplyChromaticAberration(&r, pixels.data());
  EXPECT_FLOAT_EQ(pixels[0], 0.5f);
  EXPECT_FLOAT_EQ(pixels[1], 0.25f);
  EXPECT_FLOAT_EQ(pixels[2], 0.125f);
}

TEST_F(AberrationTest, TheCopyIsKeptFromFrameToFrameAndItsFailureChangesNothing) {
  Set(1, 50, 100);
  std::vector<float> pixels = Square();
  ASSERT_EQ(ApplyChromaticAberration(&r, pixels.data()), 0);
  const MemoryHandle copy = r.cpu.copyHandle;
  ASSERT_NE(copy, nullptr);
  const int allocations = host.allocations();
  pixels = Square();
  ASSERT_EQ(ApplyChromaticAberration(&r, pixels.data()), 0);
  EXPECT_EQ(r.cpu.copyHandle, copy);
  EXPECT_EQ(host.allocations(), allocations) << "a frame of the same size allocates nothing";
  EXPECT_EQ(host.locked_handles(), 0);

  // A larger frame needs a larger copy; when it cannot be had the image
  // stays as it was.
  std::vector<float> larger = Frame(80, 60, 32, {0.1f, 0.2f, 0.3f});
  At(larger, 3, 3)[0] = 1.0f;
  const std::vector<float> before = larger;
  host.FailAllocation(1);
  EXPECT_EQ(ApplyChromaticAberration(&r, larger.data()), 4);
  EXPECT_EQ(larger, before);
  EXPECT_EQ(ApplyChromaticAberration(&r, larger.data()), 0) << "the next frame tries again";
}

// ---- Lens texture ----

// A data folder with one lens picture, "Dust.lvt": 8 x 8 pixels, opaque,
// red 200, green 100, blue 50.
class LensTest : public PassTest {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("lv_lens_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "Lumivane Textures" / "Glass");
    std::vector<uint8_t> argb;
    for (int i = 0; i < 64; ++i) argb.insert(argb.end(), {255, 200, 100, 50});
    const std::vector<uint8_t> file = EncodeLvtTexture(8, 8, argb);
    std::ofstream(folder_ / "Lumivane Textures" / "Glass" / "Dust.lvt", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    ASSERT_EQ(InitRenderer(&r, &host, folder_.string().c_str()), 0);
    ASSERT_EQ(r.lensTextures.size(), 7u);  // None, Dust, five custom layers
  }
  void TearDown() override {
    RenderTest::TearDown();
    std::filesystem::remove_all(folder_);
  }

  // The lens group as RenderFlare sets it: the picture over the whole
  // layer, one light of brightness 1 at the centre.
  void Lens(int32_t texture, float radius = 100.0f, Float2 scale = {100.0f, 100.0f}) {
    r.flare.lensTexture = texture;
    r.flare.lensRadius = radius / 100.0f;
    r.flare.lensBrightness = 1.0f;
    r.flare.lensFalloff = 0.5f;
    r.flare.lensOffset = {-0.5f, -0.5f};  // "Offset" (0, 0)
    r.flare.lensScale = {scale.x != 0 && scale.y != 0 ? 100.0f / scale.x : scale.x / 100.0f,
                         scale.x != 0 && scale.y != 0 ? 100.0f / scale.y : scale.y / 100.0f};
    r.frame.lightPositions = {{0.5f, 0.5f}};
    r.frame.lightBrightness = {1.0f};
  }

  std::filesystem::path folder_;
};

TEST_F(LensTest, NoneRadiusZeroScaleZeroOrNoLightLeaveTheImage) {
  const struct {
    const char* what;
    int32_t texture;
    float radius;
    Float2 scale;
    bool lights;
  } kUnchanged[] = {{"texture None", 0, 100, {100, 100}, true},
                    {"radius 0", 1, 0, {100, 100}, true},
                    {"scale 0 across", 1, 100, {0, 100}, true},
                    {"scale 0 down", 1, 100, {100, 0}, true},
                    {"a frame without flares", 1, 100, {100, 100}, false}};
  for (const auto& c : kUnchanged) {
    SCOPED_TRACE(c.what);
    std::vector<float> pixels = Frame(16, 12, 8, {0.1f, 0.1f, 0.1f});
    const std::vector<float> before = pixels;
    Lens(c.texture, c.radius, c.scale);
    if (!c.lights) r.frame.lightPositions.clear(), r.frame.lightBrightness.clear();
    ApplyLensTexture(&r, pixels.data());
    EXPECT_EQ(pixels, before);
  }
}

// The picture loads on its first use and is lit most at the light: at the
// centre pixel the illumination is 1 - sqrt(0.01) / radius.
TEST_F(LensTest, APictureLoadsOnFirstUseAndIsLitAroundTheLight) {
  EXPECT_EQ(r.lensTextures[1].pixels, nullptr) << "nothing is read before a frame needs it";
  std::vector<float> pixels = Frame(21, 21, 32, {0, 0, 0});
  Lens(1);
  ApplyLensTexture(&r, pixels.data());
  ASSERT_NE(r.lensTextures[1].pixels, nullptr);
  EXPECT_EQ(r.lensTextures[1].width, 8);

  const float centre = std::pow(1.0f - 0.1f, 3.0f * 0.5f + 0.2f);
  EXPECT_NEAR(At(pixels, 10, 10)[0], centre * 200.0f / 255.0f, 2e-3f);
  EXPECT_NEAR(At(pixels, 10, 10)[1], centre * 100.0f / 255.0f, 1e-3f);
  EXPECT_NEAR(At(pixels, 10, 10)[2], centre * 50.0f / 255.0f, 1e-3f);
  EXPECT_LT(At(pixels, 0, 10)[0], At(pixels, 5, 10)[0]);
  EXPECT_LT(At(pixels, 5, 10)[0], At(pixels, 10, 10)[0]);
  EXPECT_EQ(At(pixels, 10, 10)[3], 1.0f);
}

// The lights' terms are summed first and the power applies to the sum.
TEST_F(LensTest, ManyLightsAreSummedBeforeTheFalloffPower) {
  std::vector<float> pixels = Frame(9, 9, 32, {0, 0, 0});
  Lens(1, 1000.0f);
  r.frame.lightPositions.assign(12, {0.5f, 0.5f});
  r.frame.lightBrightness.assign(12, 0.1f);
  ApplyLensTexture(&r, pixels.data());
  const float term = (1.0f - std::sqrt(0.01f) / 10.0f) * 0.1f;
  EXPECT_NEAR(At(pixels, 4, 4)[0], std::pow(12.0f * term, 1.7f) * 200.0f / 255.0f, 2e-3f);
}

TEST_F(LensTest, ACustomLayerChoiceDrawsTheElementListsSlot) {
  // Custom layer 2 holds a green picture; the lens list's "Custom Layer 2"
  // is index 3 (None, Dust, Custom Layer 1, Custom Layer 2, ...).
  std::vector<float> pixels = Frame(8, 8, 8, {0, 0, 0});
  r.frame.bitDepth = 8;
  std::vector<uint8_t> green;
  for (int i = 0; i < 16; ++i) green.insert(green.end(), {255, 0, 255, 0});
  const LayerPixels layer{green.data(), 4, 4, 16};
  const LayerPixels* layers[kCustomLayerSlots] = {nullptr, &layer, nullptr, nullptr, nullptr};
  ASSERT_EQ(SetCustomLayerTextures(&r, layers), 0);
  Lens(3);
  ApplyLensTexture(&r, pixels.data());
  EXPECT_GT(At(pixels, 4, 4)[1], 0.5f);
  EXPECT_EQ(At(pixels, 4, 4)[0], 0.0f);
  EXPECT_EQ(At(pixels, 4, 4)[2], 0.0f);

  // An empty slot draws nothing.
  std::vector<float> other = Frame(8, 8, 8, {0, 0, 0});
  const std::vector<float> before = other;
  Lens(2);
  ApplyLensTexture(&r, other.data());
  EXPECT_EQ(other, before);
}

TEST_F(LensTest, AFileThatDoesNotDecodeIsSkippedAndTriedAgain) {
  std::ofstream(folder_ / "Lumivane Textures" / "Glass" / "Dust.lvt", std::ios::binary | std::ios::trunc) << "LVT?";
  std::vector<float> pixels = Frame(8, 8, 8, {0, 0, 0});
  const std::vector<float> before = pixels;
  Lens(1);
  ApplyLensTexture(&r, pixels.data());
  EXPECT_EQ(pixels, before);
  EXPECT_EQ(r.lensTextures[1].pixels, nullptr);
}

// ---- A pass stopped before its unlock ----

// The fixture's memory, except that the unlock of one chosen handle throws
// instead of unlocking: the pass holding it stops there with the handle
// locked, as a processor fault inside the pass leaves it when the crash
// guard skips the rest of the pass.
class StoppingMemory final : public HandleMemory {
 public:
  struct Stopped {};
  explicit StoppingMemory(HeapMemory* heap) : heap_(heap) {}
  MemoryHandle NewHandle(uint64_t bytes) override { return heap_->NewHandle(bytes); }
  void* LockHandle(MemoryHandle handle) override { return heap_->LockHandle(handle); }
  void UnlockHandle(MemoryHandle handle) override {
    if (handle != nullptr && handle == stopAt_) {
      stopAt_ = nullptr;
      throw Stopped{};
    }
    heap_->UnlockHandle(handle);
  }
  // A handle disposed while still locked is counted: the host would see a
  // lock that is never undone.
  void DisposeHandle(MemoryHandle handle) override {
    const int locked = heap_->locked_handles();
    heap_->DisposeHandle(handle);
    disposedLocked += heap_->locked_handles() < locked;
  }
  void StopAtUnlockOf(MemoryHandle handle) { stopAt_ = handle; }
  int disposedLocked = 0;

 private:
  HeapMemory* heap_;
  MemoryHandle stopAt_ = nullptr;
};

// The lens fixture's renderer on the stopping memory.
class StoppedPassTest : public LensTest {
 protected:
  void SetUp() override {
    LensTest::SetUp();
    ReleaseRenderer(&r);
    ASSERT_EQ(InitRenderer(&r, &memory, folder_.string().c_str()), 0);
  }
  StoppingMemory memory{&host};
};

// Every way that closes a faulted frame (the release the editor and the
// host's render guard call, a new frame begun over it) unlocks what the
// stopped pass held.
TEST_F(StoppedPassTest, AFrameClosedAfterAPassStoppedInsideItLeavesNothingLocked) {
  const struct {
    const char* what;
    bool lens;
  } kPasses[] = {{"lens texture", true}, {"chromatic aberration", false}};
  const struct {
    const char* what;
    void (*close)(FlareRenderer*, OutputBuffer&);
  } kCloses[] = {
      {"released", [](FlareRenderer* r, OutputBuffer&) { ReleaseFrameBuffers(r); }},
      {"a new frame begun", [](FlareRenderer* r, OutputBuffer& out) { EXPECT_EQ(BeginFrame(r, RequestFor(out)), 0); }},
  };
  for (const auto& pass : kPasses) {
    for (const auto& close : kCloses) {
      SCOPED_TRACE(std::string(pass.what) + ", " + close.what);
      OutputBuffer out(16, 12, 32);
      ASSERT_EQ(Begin(out), 0);
      MemoryHandle held = nullptr;
      if (pass.lens) {
        Lens(1);
        ASSERT_TRUE(LoadLensPicture(&r, &r.lensTextures[1]));
        held = r.lensTextures[1].pixels;
      } else {
        r.flare.aberrationType = 1;
        r.flare.aberrationIntensity = r.flare.aberrationSpread = 1.0f;
        ASSERT_EQ(ApplyChromaticAberration(&r, r.cpu.frameBuffer), 0);  // makes the copy
        held = r.cpu.copyHandle;
      }
      memory.StopAtUnlockOf(held);
      EXPECT_THROW(FinishFrame(&r), StoppingMemory::Stopped);
      ASSERT_EQ(host.locked_handles(), 4) << "the frame's three buffers and the pass's handle";
      close.close(&r, out);
      EXPECT_EQ(r.frame.passLock, nullptr);
      FinishFrame(&r);
      EXPECT_EQ(host.locked_handles(), 0);
      EXPECT_EQ(memory.disposedLocked, 0);
      r.flare = FlareState{};
    }
  }
}

// ---- Trigger preview ----

TEST_F(PassTest, TriggerPreviewIsDrawnForOneFrameAndNotWhenSwitchedOff) {
  Flare flare;
  FlareElement* glow = AddElement(&flare, kElementGlow);
  ASSERT_NE(glow, nullptr);
  std::vector<float> pixels = Frame(6, 4, 8, {0.25f, 0.25f, 0.25f});
  const std::vector<float> before = pixels;
  SetCheck(glow, pid::kPreviewTrigger, false);
  r.previewElement = glow;
  DrawTriggerPreview(&r, pixels.data());
  EXPECT_EQ(r.previewElement, nullptr);
  EXPECT_EQ(pixels, before);

  SetCheck(glow, pid::kPreviewTrigger, true);
  r.previewElement = glow;
  DrawTriggerPreview(&r, pixels.data());
  EXPECT_EQ(r.previewElement, nullptr) << "the overlay is drawn for one frame per request";
  for (size_t i = 0; i < pixels.size(); i += 4) {
    EXPECT_GE(pixels[i], 0.25f);
    EXPECT_LE(pixels[i], 0.75f);
    EXPECT_EQ(pixels[i + 1], 0.25f) << "only red carries the overlay";
  }
}

}  // namespace
