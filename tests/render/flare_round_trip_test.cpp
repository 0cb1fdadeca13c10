// A flare written with the flare writer and read back draws as it did in
// memory. The reader rebuilds each element from the factory and takes only
// the stored values; a texture parameter's index is found again from its
// stored name in the texture lists the reader is given, so the round trip
// holds when the reader is given the renderer's lists, as the host and the
// preset browser read flares.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/flare_format.h"
#include "engine/render/texture_library.h"
#include "render_fixture.h"
#include "tests/engine/doc_test_util.h"
#include "texture_test_util.h"

namespace {

using texture_test::SolidPng;
using texture_test::WriteFile;

void SetTexture(FlareElement* owner, int32_t index, const char* name) {
  FlareParam* p = FindParam(owner, pid::kTextureImage);
  ASSERT_NE(p, nullptr);
  p->value.texture.index = index;
  std::memset(p->value.texture.name, 0, sizeof p->value.texture.name);
  std::strncpy(p->value.texture.name, name, sizeof p->value.texture.name - 1);
}

// A renderer whose data folder holds two element pictures and one lens
// picture: element list "Disc", "Ring", then the custom-layer slots; lens
// list "None", "Haze", then the slots.
class FlareRoundTrip : public RenderTest {
 protected:
  void SetUp() override {
    const auto textures = scratch.root() / "Lumivane Textures";
    WriteFile(textures / "Elements" / "Disc.png", SolidPng(16, 16, 250, 240, 200, 255));
    WriteFile(textures / "Elements" / "Ring.png", SolidPng(16, 16, 90, 160, 255, 180));
    WriteFile(textures / "Glass" / "Haze.png", SolidPng(32, 32, 200, 200, 220, 255));
    r.gpu.disabled = 1;
    ASSERT_EQ(InitRenderer(&r, &host, scratch.utf8().c_str()), 0);
    ASSERT_EQ(std::string(ElementTextureAt(&r, 1).name), "Ring");
    ASSERT_EQ(std::string(GlassTextureAt(&r, 1).name), "Haze");
  }

  // The flare drawn On Black on the CPU path, 8 bits, its light off-centre.
  std::vector<uint8_t> Draw(const Flare& flare) {
    OutputBuffer out(96, 54, 8);
    EXPECT_EQ(Begin(out), 0);
    Render(flare, {0.35f, 0.4f});
    EXPECT_EQ(FinishFrame(&r), 0);
    return out.bytes;
  }

  std::vector<uint8_t> WrittenAndRead(const Flare& flare, Flare* copy, const TextureNameLists* lists) {
    const std::vector<uint8_t> bytes = lvtest::Flatten(flare);
    EXPECT_EQ(lvtest::Read(copy, bytes, lists), 0);
    return bytes;
  }

  texture_test::Scratch scratch;
};

// The default flare with values changed across every kind the format
// carries: pictures by index and name, switched colours, unlinked points,
// hidden and renamed elements, after-passes.
void Vary(Flare* flare) {
  ASSERT_EQ(BuildDefaultFlare(flare), 0);
  SetTexture(flare, 1, "Haze");
  SetFloat(flare, pid::kLensBrightness, 120);
  SetFloat(flare, pid::kLensRadius, 140);
  SetChoice(flare, pid::kAberrationType, 1);
  SetFloat(flare, pid::kAberrationIntensity, 80);
  SetFloat(flare, pid::kContrast, 12);
  SetFloat(flare, pid::kSaturation, -20);
  SetColor(flare, pid::kColor, 0x4080C0);
  FlareElement* iris = flare->elements[3].get();  // a Multi Iris
  ASSERT_EQ(iris->type, kElementMultiIris);
  SetChoice(iris, pid::kShapeType, 2);  // Texture
  SetTexture(iris, 1, "Ring");
  std::strcpy(iris->name, "Ringed iris");
  FlareElement* glow = flare->elements[2].get();
  SetFloat(glow, pid::kScale, 23.5f);
  SetPoint(glow, pid::kOffset, 0.25f, -0.5f);
  FindParam(glow, pid::kOffset)->value.point.linked = 0;
  FlareElement* trigger = flare->elements[5].get();
  SetCheck(trigger, pid::kEnableTrigger, true);
  FindParam(trigger, pid::kColorShift)->value.color = {0x20A0FF, 1};
  SetFloat(trigger, pid::kBrightnessOffset, -40);
  flare->elements[7]->hidden = 1;
  flare->elements[8]->solo = 0;
}

}  // namespace

TEST_F(FlareRoundTrip, ReadBackWithTheRenderersListsEqualsAndDrawsAsInMemory) {
  Flare plain;
  ASSERT_EQ(BuildDefaultFlare(&plain), 0);
  Flare varied;
  Vary(&varied);
  Flare soloed;
  Vary(&soloed);
  soloed.elements[3]->solo = 1;
  soloed.elements[6]->solo = 1;
  const struct {
    const char* what;
    const Flare* flare;
  } cases[] = {{"default flare", &plain}, {"varied flare", &varied}, {"soloed elements", &soloed}};

  const TextureListNames lists(&r);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Flare copy;
    const std::vector<uint8_t> bytes = WrittenAndRead(*c.flare, &copy, &lists);
    EXPECT_TRUE(lvtest::FlaresEqual(*c.flare, copy));
    EXPECT_EQ(lvtest::Flatten(copy), bytes) << "the copy writes another image";
    const std::vector<uint8_t> inMemory = Draw(*c.flare);
    const std::vector<uint8_t> readBack = Draw(copy);
    EXPECT_TRUE(inMemory == readBack) << "the read-back copy draws differently";
  }
  // The pictures take part in the varied flare's frame.
  Flare bare;
  Vary(&bare);
  SetTexture(&bare, 0, "");
  SetTexture(bare.elements[3].get(), 0, "");
  EXPECT_NE(Draw(bare), Draw(varied));
}

// Files keep a picture's name, not its place in a list: read without lists,
// every texture index falls back to 0 with its stored name kept, and
// nothing else changes. Such a copy lacks its pictures, so it draws
// differently; a reader given the lists finds them again.
TEST_F(FlareRoundTrip, ReadBackWithoutListsLosesOnlyTheTextureIndices) {
  Flare varied;
  Vary(&varied);
  Flare copy;
  const std::vector<uint8_t> bytes = WrittenAndRead(varied, &copy, nullptr);

  Flare withoutIndices;
  Vary(&withoutIndices);
  FindParam(&withoutIndices, pid::kTextureImage)->value.texture.index = 0;
  FindParam(withoutIndices.elements[3].get(), pid::kTextureImage)->value.texture.index = 0;
  EXPECT_TRUE(lvtest::FlaresEqual(withoutIndices, copy));
  EXPECT_STREQ(FindParam(&copy, pid::kTextureImage)->value.texture.name, "Haze");
  EXPECT_STREQ(FindParam(copy.elements[3].get(), pid::kTextureImage)->value.texture.name, "Ring");
  EXPECT_NE(Draw(copy), Draw(varied));

  const TextureListNames lists(&r);
  Flare again;
  ASSERT_EQ(lvtest::Read(&again, lvtest::Flatten(copy), &lists), 0);
  EXPECT_TRUE(lvtest::FlaresEqual(varied, again));
  EXPECT_EQ(Draw(again), Draw(varied));
}
