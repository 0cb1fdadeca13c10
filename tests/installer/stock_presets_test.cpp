// The stock presets the build writes: the themed "Lens Dadova" tree, every
// element type in use, texture names the texture library knows, and
// pictures that tell the presets apart.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/element_factory.h"
#include "engine/flare_document.h"
#include "engine/flare_format.h"
#include "engine/heap_memory.h"
#include "engine/render/flare_render.h"
#include "engine/render/frame.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_library.h"
#include "scratch_folder.h"
#include "tools/preset_light.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::u8path(LV_ASSET_FOLDER) / "Tarnwell" / "Lumivane";
const fs::path kPresets = kData / "Lumivane Presets";

struct StockPreset {
  std::string path;  // below "Lens Dadova"
  std::unique_ptr<Flare> flare;
  std::vector<std::uint8_t> bytes;  // the file
};

// The preset as the host and the preset browser read it: its pictures
// found again by name in the renderer's texture lists.
std::unique_ptr<Flare> AsUsersRead(const StockPreset& preset, const FlareRenderer& renderer) {
  auto flare = std::make_unique<Flare>();
  const TextureListNames names(&renderer);
  EXPECT_EQ(UnflattenFlare(flare.get(), preset.bytes.data(), preset.bytes.size(), &names), 0) << preset.path;
  return flare;
}

// Every preset under "Lens Dadova", read without texture lists so that the
// stored texture names stay as they were written.
std::vector<StockPreset> ReadPresets(const fs::path& folder) {
  std::vector<StockPreset> presets;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".lvp") continue;
    StockPreset preset{fs::relative(entry.path(), folder).generic_u8string(), std::make_unique<Flare>(),
                       lv_test::read_bytes(entry.path())};
    EXPECT_EQ(UnflattenFlare(preset.flare.get(), preset.bytes.data(), preset.bytes.size(), nullptr), 0) << preset.path;
    presets.push_back(std::move(preset));
  }
  return presets;
}

class StockPresets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    presets_ = new std::vector<StockPreset>(ReadPresets(kPresets / "Lens Dadova"));
  }
  static void TearDownTestSuite() {
    delete presets_;
    presets_ = nullptr;
  }
  static std::vector<StockPreset>* presets_;
};
std::vector<StockPreset>* StockPresets::presets_ = nullptr;

}  // namespace

TEST_F(StockPresets, ThemedFoldersHoldEveryElementTypeManyTimes) {
  ASSERT_EQ(presets_->size(), 112u);
  std::map<int32_t, int> presetsUsing;
  std::set<std::string> folders, twoDeep;
  for (const StockPreset& p : *presets_) {
    std::set<int32_t> types;
    for (const auto& e : p.flare->elements) types.insert(e->type);
    for (int32_t t : types) ++presetsUsing[t];
    const fs::path folder = fs::u8path(p.path).parent_path();
    EXPECT_FALSE(folder.empty()) << p.path << " lies loose in Lens Dadova";
    folders.insert(folder.generic_u8string());
    if (std::distance(folder.begin(), folder.end()) >= 2) twoDeep.insert(folder.generic_u8string());
  }
  for (int i = 0; ElementPaletteOrder[i] != 0; ++i)
    EXPECT_GE(presetsUsing[ElementPaletteOrder[i]], 10) << ElementTypeName(ElementPaletteOrder[i]);
  EXPECT_GE(folders.size(), 8u);
  EXPECT_GE(twoDeep.size(), 2u);

  // The user's own folder ships empty; a custom object per element type.
  const fs::path custom = kPresets / "Lens Dadova" / "_Custom Presets";
  EXPECT_TRUE(fs::is_directory(custom));
  EXPECT_TRUE(fs::is_empty(custom));
  std::set<int32_t> objectTypes;
  for (const StockPreset& p : ReadPresets(kPresets / "Custom Objects")) {
    ASSERT_EQ(p.flare->elements.size(), 1u) << p.path;
    objectTypes.insert(p.flare->elements[0]->type);
  }
  EXPECT_EQ(objectTypes.size(), 12u);
}

TEST_F(StockPresets, AfterPassesBlendModesAndTriggersAreAllInUse) {
  int lens = 0, aberration = 0, graded = 0, screen = 0, triggered = 0, textured = 0;
  for (const StockPreset& p : *presets_) {
    const Flare& f = *p.flare;
    lens += FindParam(&f, pid::kTextureImage)->value.texture.name[0] != 0;
    aberration += FindParam(&f, pid::kAberrationType)->value.index != 0;
    graded += FindParam(&f, pid::kSaturation)->value.f != 0;
    screen += FindParam(&f, pid::kBlendMode)->value.index == 1;
    bool anyTrigger = false, anyTexture = false;
    for (const auto& e : f.elements) {
      if (const FlareParam* b = FindParam(e.get(), pid::kBrightnessOffset)) anyTrigger |= b->value.f != 0;
      if (const FlareParam* s = FindParam(e.get(), pid::kShapeType)) anyTexture |= s->value.index == 2;
    }
    triggered += anyTrigger;
    textured += anyTexture;
  }
  for (int count : {lens, aberration, graded, screen, triggered, textured}) {
    EXPECT_GE(count, 10);
    EXPECT_LT(count, 112);
  }
}

TEST_F(StockPresets, TextureNamesResolveAgainstTheLibrary) {
  HeapMemory memory;
  FlareRenderer renderer;
  renderer.gpu.disabled = 1;
  ASSERT_EQ(InitRenderer(&renderer, &memory, kData.u8string().c_str()), 0);
  const TextureListNames names(&renderer);
  ASSERT_GT(names.Count(false), kCustomLayerSlots);
  ASSERT_GT(names.Count(true), kCustomLayerSlots + 1);

  for (const StockPreset& p : *presets_) {
    auto check = [&](const FlareElement* owner, bool mustName) {
      const FlareParam* t = FindParam(owner, pid::kTextureImage);
      if (!t) return;
      const bool lens = t->def.texture.useLensList != 0;
      const std::string stored = t->value.texture.name;
      if (stored.empty()) {
        EXPECT_FALSE(mustName) << p.path << ": a texture-shaped " << owner->name << " names no texture";
        return;
      }
      // Files keep names, not places: the name must be one the library
      // lists (a real picture, not a custom-layer slot or "None").
      int32_t found = -1;
      for (int32_t i = 0; i < names.Count(lens) - kCustomLayerSlots && found < 0; ++i)
        if (EqualNoCase(names.Name(lens, i), stored.c_str())) found = i;
      EXPECT_GE(found, lens ? 1 : 0) << p.path << ": " << owner->name << " names \"" << stored << "\"";
    };
    check(p.flare.get(), false);
    for (const auto& e : p.flare->elements) {
      const FlareParam* shape = FindParam(e.get(), pid::kShapeType);
      check(e.get(), shape && shape->value.index == 2);
    }
  }
  ReleaseRenderer(&renderer);
}

// A preset as the generator wrote it is the document users get: read as
// the host reads it and written again, it gives the same bytes (every
// picture's index is the place its name has in the lists).
TEST_F(StockPresets, FilesWriteBackUnchangedAfterReading) {
  HeapMemory memory;
  FlareRenderer renderer;
  renderer.gpu.disabled = 1;
  ASSERT_EQ(InitRenderer(&renderer, &memory, kData.u8string().c_str()), 0);
  for (const StockPreset& p : *presets_) {
    const std::unique_ptr<Flare> flare = AsUsersRead(p, renderer);
    std::vector<std::uint8_t> again(FlareFlatSize(flare.get()));
    ASSERT_EQ(FlattenFlare(flare.get(), again.data(), again.size()), 0) << p.path;
    EXPECT_TRUE(again == p.bytes) << p.path << " changes when read and written again";
  }
  ReleaseRenderer(&renderer);
}

// Each preset drawn small on the CPU path, the light off-centre as the
// browser's tiles show it: no two pictures may be alike.
TEST_F(StockPresets, ThumbnailsArePairwiseDistinct) {
  HeapMemory memory;
  FlareRenderer renderer;
  renderer.gpu.disabled = 1;
  ASSERT_EQ(InitRenderer(&renderer, &memory, kData.u8string().c_str()), 0);
  constexpr int32_t kWidth = 89, kHeight = 44;
  std::vector<std::vector<std::uint8_t>> pictures;
  for (const StockPreset& p : *presets_) {
    std::vector<std::uint8_t> argb(size_t(kWidth) * kHeight * 4, 0);
    FrameRequest request;
    request.outputPixels = argb.data();
    request.bufferWidth = request.layerWidth = kWidth;
    request.bufferHeight = request.layerHeight = kHeight;
    request.outputRowBytes = kWidth * 4;
    request.bitDepth = 8;
    request.renderMode = kOnBlack;
    request.colorMode = kColorTint;
    request.flags = 3;
    ASSERT_EQ(BeginFrame(&renderer, request), 0) << p.path;
    PlacedFlare placed;
    placed.lightPosition = {0.3f, 0.3f};
    const std::unique_ptr<Flare> flare = AsUsersRead(p, renderer);
    RenderFlare(&renderer, flare.get(), placed);
    FinishFrame(&renderer);
    double sum = 0;
    for (size_t i = 0; i < argb.size(); i += 4) sum += argb[i + 1] + argb[i + 2] + argb[i + 3];
    EXPECT_GT(sum / (argb.size() / 4 * 3), 4.0) << p.path << " is nearly black";
    pictures.push_back(std::move(argb));
  }
  for (size_t a = 0; a < pictures.size(); ++a)
    for (size_t b = a + 1; b < pictures.size(); ++b) {
      double difference = 0;
      for (size_t i = 0; i < pictures[a].size(); ++i) difference += std::abs(int(pictures[a][i]) - int(pictures[b][i]));
      EXPECT_GT(difference / pictures[a].size(), 2.0)
          << (*presets_)[a].path << " and " << (*presets_)[b].path << " look alike";
    }
  ReleaseRenderer(&renderer);
}

// As a user first sees each preset (On Black, its light off-centre): a flare
// keeps the frame away from its light dark; only the few names that ask for
// a haze light all of it. The library runs from subtle to bold.
TEST_F(StockPresets, NoPresetWashesTheFrameUnlessItsNameAsksForHaze) {
  HeapMemory memory;
  FlareRenderer renderer;
  renderer.gpu.disabled = 1;
  ASSERT_EQ(InitRenderer(&renderer, &memory, kData.u8string().c_str()), 0);
  int hazes = 0, subtle = 0, bold = 0;
  for (const StockPreset& p : *presets_) {
    PresetLight light;
    ASSERT_TRUE(MeasurePresetLight(&renderer, *AsUsersRead(p, renderer), light)) << p.path;
    const std::string name = fs::u8path(p.path).stem().u8string();
    if (NameAsksForHaze(name)) {
      ++hazes;
      EXPECT_GT(light.mean, kFlareMeanLimit) << p.path << " is named for a haze";
      continue;
    }
    EXPECT_LE(light.mean, kFlareMeanLimit) << p.path << " washes the frame";
    EXPECT_LE(light.corner, kFlareCornerLimit) << p.path << " lights the corners";
    subtle += light.mean < 0.035;
    bold += light.mean > 0.06;
  }
  ReleaseRenderer(&renderer);
  EXPECT_EQ(hazes, 5) << "every haze name is a stock preset";
  EXPECT_GE(subtle, 15);
  EXPECT_GE(bold, 15);
}
