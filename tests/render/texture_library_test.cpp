// The texture library: texture files and PNGs from hostile bytes, the two
// lists built from fixture folders, custom-layer conversion and mipmaps.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/heap_memory.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_file.h"
#include "engine/render/texture_library.h"
#include "engine/render/texture_reading.h"
#include "tests/render/texture_test_util.h"

using texture_test::EncodePng;
using texture_test::Scratch;
using texture_test::SolidPng;
using texture_test::WriteFile;

namespace {

// Tests for the texture library: the decoders, the folder-built lists, custom-layer conversion and
// mipmap halving, all fed with bytes built here or written to a scratch folder. Texture files come
// from EncodeLvtTexture and are then damaged by rewriting header fields with PutU32, while PNGs
// come from the libpng-based helpers. Every decoded pixel is four bytes in alpha, red, green, blue
// order, and ArgbAt reads them back. TextureLibraryTest wires a FlareRenderer to a HeapMemory
// before each load, and after each test it releases the lists and requires that no handle is left
// live.
std::vector<uint8_t> Gradient(int w, int h) {
  std::vector<uint8_t> argb(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < argb.size(); ++i) argb[i] = static_cast<uint8_t>(i * 7 + 3);
  return argb;
}

// Stores v little-endian in bytes at..at+3; for example, 65535 becomes FF FF 00 00. The caller
// must keep at+3 inside the vector.
void PutU32(std::vector<uint8_t>* bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Rows are width*4 bytes with no padding, so pixel (x, y) starts at (y*width + x)*4.
std::vector<uint8_t> ArgbAt(const TexturePixels& p, int x, int y) {
  const uint8_t* px = &p.argb[(static_cast<size_t>(y) * p.width + x) * 4];
  return {px[0], px[1], px[2], px[3]};
}

}  // namespace

// "a.lvt.png" shows that only the last extension counts, and "pngfile" shows that an extension
// needs a dot.
TEST(TextureFile, KindFollowsTheNameInAnyCase) {
  const struct {
    const char* name;
    TextureKind kind;
  } cases[] = {{"Disc.png", TextureKind::kPng},  {"DISC.PNG", TextureKind::kPng}, {"a.lvt.png", TextureKind::kPng},
               {"Star.Lvt", TextureKind::kLvt},  {"photo.jpg", TextureKind::kNone}, {"pngfile", TextureKind::kNone},
               {"", TextureKind::kNone}};
  for (const auto& c : cases) EXPECT_EQ(TextureKindOfName(c.name), c.kind) << c.name;
}

TEST(TextureFile, TextureFileRoundTripsAndIsScrambled) {
  const std::vector<uint8_t> argb = Gradient(5, 3);
  // An odd 5 x 3 size gives 60 pixel bytes, so any row padding would break the round trip.
  const std::vector<uint8_t> file = EncodeLvtTexture(5, 3, argb);
  ASSERT_GT(file.size(), kTextureFileHeaderBytes);
  // The stored stream is not a plain zlib stream (0x78 first byte).
  EXPECT_NE(file[kTextureFileHeaderBytes], 0x78);
  TexturePixels p;
  ASSERT_TRUE(DecodeLvtTexture(file.data(), file.size(), &p));
  EXPECT_EQ(p.width, 5);
  EXPECT_EQ(p.height, 3);
  EXPECT_EQ(p.argb, argb);
}

TEST(TextureFile, DamagedTextureFilesAreRefused) {
  const std::vector<uint8_t> good = EncodeLvtTexture(4, 4, Gradient(4, 4));
  // This is the length of the stream after the header; edits use it to point past the file's end
  // or to cut the stream.
  const uint32_t packed = static_cast<uint32_t>(good.size() - kTextureFileHeaderBytes);
  using Edit = void (*)(std::vector<uint8_t>*, uint32_t);
  const struct {
    const char* what;
    Edit edit;
  } cases[] = {
      {"wrong magic", [](std::vector<uint8_t>* b, uint32_t) { (*b)[3] = 0x98; }},
      {"65535 x 65535 declared",
       [](std::vector<uint8_t>* b, uint32_t) {
         // The edits treat offsets 4, 8, 12 and 16 as width, height, unpacked size and packed
         // size.
         PutU32(b, 4, 65535);
         PutU32(b, 8, 65535);
         // The product wraps to 4294443012, so the file must be refused for its declared size even
         // though this field is consistent in 32 bits.
         PutU32(b, 12, 65535u * 65535u * 4u);  // wraps in 32 bits
       }},
      {"zero width", [](std::vector<uint8_t>* b, uint32_t) { PutU32(b, 4, 0); }},
      {"unpacked size not w*h*4", [](std::vector<uint8_t>* b, uint32_t) { PutU32(b, 12, 60); }},
      {"packed size beyond the file", [](std::vector<uint8_t>* b, uint32_t n) { PutU32(b, 16, n + 1); }},
      {"packed size zero", [](std::vector<uint8_t>* b, uint32_t) { PutU32(b, 16, 0); }},
      {"short stream",
       [](std::vector<uint8_t>* b, uint32_t n) {
         // Drops half of the stream and declares the rest, so the header agrees with the file but
         // the stream ends early.
         b->resize(b->size() - n / 2);
         PutU32(b, 16, n - n / 2);
       }},
      {"stream inflates to more than declared",
       [](std::vector<uint8_t>* b, uint32_t) {
         // The stream still inflates to the original 64 bytes, but only 2*2*4 = 16 are declared.
         PutU32(b, 4, 2);
         PutU32(b, 8, 2);
         PutU32(b, 12, 16);
       }},
      {"stream not scrambled",
       [](std::vector<uint8_t>* b, uint32_t) {
         // Flips every stream byte with the scramble byte, which this case treats as leaving a
         // plain stream that must be refused.
         for (size_t i = kTextureFileHeaderBytes; i < b->size(); ++i) (*b)[i] ^= kTextureScrambleByte;
       }},
      {"header only", [](std::vector<uint8_t>* b, uint32_t) { b->resize(kTextureFileHeaderBytes); }},
      {"cut inside the header", [](std::vector<uint8_t>* b, uint32_t) { b->resize(11); }},
  };
  for (const auto& c : cases) {
    // Each case starts from an unedited copy, so one case's damage never carries into the next.
    std::vector<uint8_t> bytes = good;
    c.edit(&bytes, packed);
    TexturePixels p;
    EXPECT_FALSE(DecodeLvtTexture(bytes.data(), bytes.size(), &p)) << c.what;
    // A refused file must also leave no pixels behind.
    EXPECT_TRUE(p.argb.empty()) << c.what;
  }
}

TEST(TextureFile, PngTransformsGiveAlphaRedGreenBlue) {
  using Rows = std::vector<std::vector<uint8_t>>;
  // With trns {128}, index 0 gets alpha 128 and index 1, which has no trns entry, stays opaque.
  const std::vector<png_color> palette = {{200, 100, 50}, {1, 2, 3}};
  const struct {
    const char* what;
    std::vector<uint8_t> png;
    std::vector<uint8_t> first, second;  // pixels (0,0) and (1,0), alpha first
  } cases[] = {
      {"RGBA 8", EncodePng(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, Rows{{10, 20, 30, 40, 1, 2, 3, 4}}), {40, 10, 20, 30},
       {4, 1, 2, 3}},
      {"RGB 8", EncodePng(2, 1, PNG_COLOR_TYPE_RGB, 8, Rows{{10, 20, 30, 1, 2, 3}}), {255, 10, 20, 30},
       {255, 1, 2, 3}},
      {"grey 8", EncodePng(2, 1, PNG_COLOR_TYPE_GRAY, 8, Rows{{77, 5}}), {255, 77, 77, 77}, {255, 5, 5, 5}},
      {"grey and alpha 8", EncodePng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, Rows{{77, 100, 5, 6}}), {100, 77, 77, 77},
       {6, 5, 5, 5}},
      {"RGBA 16 stripped to 8",
       EncodePng(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16,
                 Rows{{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0, 1, 0, 2, 0, 3, 0x80, 0}}),
       {255, 0x12, 0x56, 0x9A}, {0x80, 0, 0, 0}},
      {"palette with transparency", EncodePng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, Rows{{0, 1}}, palette, {128}),
       {128, 200, 100, 50}, {255, 1, 2, 3}},
      {"grey 1 bit", EncodePng(2, 1, PNG_COLOR_TYPE_GRAY, 1, Rows{{0x80}}), {255, 255, 255, 255}, {255, 0, 0, 0}},
  };
  // Each case is 2 x 1. The 16-bit case keeps each channel's high byte (0x1234 becomes 0x12), and
  // the 1-bit row 0x80 gives white then black.
  for (const auto& c : cases) {
    TexturePixels p;
    ASSERT_TRUE(DecodePngTexture(c.png.data(), c.png.size(), &p)) << c.what;
    EXPECT_EQ(p.width, 2) << c.what;
    EXPECT_EQ(p.height, 1) << c.what;
    EXPECT_EQ(ArgbAt(p, 0, 0), c.first) << c.what;
    EXPECT_EQ(ArgbAt(p, 1, 0), c.second) << c.what;
  }
}

TEST(TextureFile, DamagedPngsAreRefused) {
  const std::vector<uint8_t> good = SolidPng(8, 8, 1, 2, 3, 4);
  std::vector<uint8_t> huge = good;
  // IHDR data starts at byte 16; a 100,000 x 100,000 picture with a valid
  // checksum is refused by its size before any row is decoded.
  PutU32(&huge, 16, 0);
  // Big-endian 00 01 86 A0 is the width field at bytes 16..19.
  huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;
  huge[20] = 0x00, huge[21] = 0x01, huge[22] = 0x86, huge[23] = 0xA0;
  // The IHDR checksum covers the 4-byte chunk type at byte 12 plus the 13 data bytes, and it is
  // stored big-endian at bytes 29..32.
  const uLong crc = crc32(0, huge.data() + 12, 17);
  for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  // Half the file cuts through the image data.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> badSignature = good;
  badSignature[1] = 'Q';
  // The first four bytes look like a signature, but the file is too short to hold a signature and
  // IHDR.
  std::vector<uint8_t> garbage = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const struct {
    const char* what;
    // A reference is enough because the named vectors above outlive the loop.
    const std::vector<uint8_t>& bytes;
  } cases[] = {{"huge", huge}, {"truncated", truncated}, {"signature", badSignature}, {"garbage", garbage}};
  for (const auto& c : cases) {
    TexturePixels p;
    EXPECT_FALSE(DecodePngTexture(c.bytes.data(), c.bytes.size(), &p)) << c.what;
  }
}

class TextureLibraryTest : public ::testing::Test {
 protected:
  // Releasing first and then counting live handles checks that every allocation made by a load is
  // freed by ReleaseTextureLists.
  void TearDown() override {
    ReleaseTextureLists(&r);
    EXPECT_EQ(memory.live_handles(), 0);
  }
  std::vector<std::string> Names(const std::vector<TextureEntry>& list) {
    std::vector<std::string> names;
    for (const TextureEntry& e : list) names.push_back(e.name);
    return names;
  }
  // The memory must be attached before any load allocates pixels.
  void SetUp() override { r.memory = &memory; }
  // The status is 0 on success; the out-of-memory test expects 4.
  int32_t Load() { return LoadTextureLibrary(&r, scratch.utf8().c_str()); }
  texture_test::fs::path Elements() { return scratch.root() / "Lumivane Textures" / "Elements"; }
  texture_test::fs::path Glass() { return scratch.root() / "Lumivane Textures" / "Glass"; }

  Scratch scratch;
  HeapMemory memory;
  FlareRenderer r;
};

TEST_F(TextureLibraryTest, FoldersListUsableFilesByNameThenTheCustomSlots) {
  // Only the declared size changes, so the file passes no size check, and it is left out of the
  // list.
  std::vector<uint8_t> hugeLvt = EncodeLvtTexture(2, 2, Gradient(2, 2));
  PutU32(&hugeLvt, 4, 65535);
  PutU32(&hugeLvt, 8, 65535);
  std::vector<uint8_t> damagedLvt = EncodeLvtTexture(4, 4, Gradient(4, 4));
  // Losing the last 8 bytes cuts the stream, so this file is left out too.
  damagedLvt.resize(damagedLvt.size() - 8);
  WriteFile(Elements() / "Disc.PNG", SolidPng(3, 2, 9, 8, 7, 6));
  WriteFile(Elements() / "Two.dots.png", SolidPng(1, 1, 0, 0, 0, 255));
  WriteFile(Elements() / "Star.lvt", EncodeLvtTexture(2, 2, Gradient(2, 2)));
  WriteFile(Elements() / "Notes.txt", {1, 2, 3});
  WriteFile(Elements() / "Photo.jpg", {0xFF, 0xD8});
  WriteFile(Elements() / "Broken.png", {0x89, 'P', 'N', 'G', 0, 0});
  WriteFile(Elements() / "Huge.lvt", hugeLvt);
  WriteFile(Elements() / "Damaged.lvt", damagedLvt);
  WriteFile(Glass() / "Scratch.LVT", {0});  // lens pictures load on first use: not read now
  WriteFile(Glass() / "dirt.png", {0});
  WriteFile(Glass() / "Readme.md", {0});

  ASSERT_EQ(Load(), 0);
  // Files that fail to decode (Broken, Huge, Damaged) and files with other extensions are absent.
  // Only the last extension is stripped, and the five custom slots follow the files.
  EXPECT_EQ(Names(r.elementTextures),
            (std::vector<std::string>{"Disc", "Star", "Two.dots", "Custom Layer 1", "Custom Layer 2", "Custom Layer 3",
                                      "Custom Layer 4", "Custom Layer 5"}));
  // "dirt" before "Scratch" shows that the order ignores case, since a case-sensitive order would
  // put 'S' first. "None" always comes first.
  EXPECT_EQ(Names(r.lensTextures), (std::vector<std::string>{"None", "dirt", "Scratch", "Custom Layer 1",
                                                             "Custom Layer 2", "Custom Layer 3", "Custom Layer 4",
                                                             "Custom Layer 5"}));
  const TextureEntry& disc = ElementTextureAt(&r, 0);
  // Element entries decoded at load time keep no path.
  EXPECT_TRUE(disc.path.empty());
  ASSERT_EQ(disc.width, 3);
  ASSERT_EQ(disc.height, 2);
  const auto* px = static_cast<const uint8_t*>(memory.LockHandle(disc.pixels));
  ASSERT_NE(px, nullptr);
  // RGBA 9,8,7,6 is stored alpha first as 6,9,8,7.
  EXPECT_EQ(std::vector<uint8_t>(px, px + 4), (std::vector<uint8_t>{6, 9, 8, 7}));
  memory.UnlockHandle(disc.pixels);
  // Index 3 onward are the custom slots, which hold no pixels until layers are set.
  for (size_t i = 3; i < r.elementTextures.size(); ++i) EXPECT_EQ(r.elementTextures[i].pixels, nullptr);

  // Index 1 because index 0 is "None".
  const TextureEntry& dirt = GlassTextureAt(&r, 1);
  EXPECT_EQ(dirt.pixels, nullptr);
  EXPECT_EQ(texture_test::fs::u8path(dirt.path), Glass() / "dirt.png");
}

TEST_F(TextureLibraryTest, EmptyOrMissingFoldersHoldOnlyTheFixedEntries) {
  ASSERT_EQ(Load(), 0);  // no folders at all
  // With no files, the lists hold only the five custom slots, plus "None" for lens pictures.
  EXPECT_EQ(r.elementTextures.size(), 5u);
  EXPECT_EQ(r.lensTextures.size(), 6u);
  texture_test::fs::create_directories(Elements());
  texture_test::fs::create_directories(Glass());
  // Releasing before reloading makes the second load start from empty lists.
  ReleaseTextureLists(&r);
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(r.elementTextures.size(), 5u);
  EXPECT_EQ(r.lensTextures.size(), 6u);
  EXPECT_EQ(r.lensTextures[0].name, "None");
}

TEST_F(TextureLibraryTest, RunningOutOfMemoryEndsTheLoadWith4) {
  WriteFile(Elements() / "A.png", SolidPng(2, 2, 1, 1, 1, 1));
  WriteFile(Elements() / "B.png", SolidPng(2, 2, 1, 1, 1, 1));
  // With this allocation failure set, A's pixels are allocated and B's are not. The load stops
  // with 4 and the list holds A alone, without the custom slots.
  memory.FailAllocation(2);
  EXPECT_EQ(Load(), 4);
  ASSERT_EQ(r.elementTextures.size(), 1u);  // A was loaded, B was not
}

TEST_F(TextureLibraryTest, CustomLayersConvertByBitDepth) {
  ASSERT_EQ(Load(), 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    int16_t depth;
    std::vector<float> in;  // one pixel, alpha red green blue, in the depth's units
    std::vector<uint8_t> out;
  } cases[] = {
      {8, {255, 0, 128, 7}, {255, 0, 128, 7}},
      {16, {32768, 16384, 0, 65535}, {255, 127, 0, 255}},  // above 32768 is clamped
      {32, {2.0f, 0.5f, -1.0f, nan}, {255, 127, 0, 0}},
      {32, {1.0f, 0.0f, 1e30f, -0.0f}, {255, 0, 255, 0}},
  };
  for (const auto& c : cases) {
    r.frame.bitDepth = c.depth;
    // Bytes per channel are 1, 2 or 4.
    const int bytes = c.depth / 8;
    // Two rows of one pixel with a gap of 3 bytes, to check the row step.
    const int rowBytes = 4 * bytes + 3;
    // At depth 16, for example, a row is 4*2 + 3 = 11 bytes, and the two rows take 22.
    std::vector<uint8_t> rows(static_cast<size_t>(rowBytes) * 2, 0);
    for (int row = 0; row < 2; ++row)
      for (int k = 0; k < 4; ++k) {
        uint8_t* at = rows.data() + row * rowBytes + k * bytes;
        if (c.depth == 8) *at = static_cast<uint8_t>(c.in[k]);
        if (c.depth == 16) {
          const uint16_t v = static_cast<uint16_t>(c.in[k]);
          std::memcpy(at, &v, 2);
        }
        if (c.depth == 32) std::memcpy(at, &c.in[k], 4);
      }
    // The layer is one pixel wide and two rows high, with rowBytes as its row step.
    const LayerPixels layer = {rows.data(), 1, 2, rowBytes};
    // Only the second slot is given; with no files loaded, element entries 0..4 are exactly the
    // five slots.
    const LayerPixels* const layers[kCustomLayerSlots] = {nullptr, &layer, nullptr, nullptr, nullptr};
    ASSERT_EQ(SetCustomLayerTextures(&r, layers), 0);
    const TextureEntry& missing = r.elementTextures[0];
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(missing.pixels, nullptr);
    const TextureEntry& slot = r.elementTextures[1];
    ASSERT_EQ(slot.width, 1);
    ASSERT_EQ(slot.height, 2);
    const auto* px = static_cast<const uint8_t*>(memory.LockHandle(slot.pixels));
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(px, px + 4), c.out) << "depth " << c.depth;
    // The second row matches only if the conversion steps by rowBytes rather than by 4*bytes.
    EXPECT_EQ(std::vector<uint8_t>(px + 4, px + 8), c.out) << "second row, depth " << c.depth;
    memory.UnlockHandle(slot.pixels);
  }
  // A layer whose rows are shorter than its pixels is not read.
  std::vector<uint8_t> rows(16);
  // At depth 8, two pixels need 8 bytes per row, but only 4 are declared.
  const LayerPixels narrow = {rows.data(), 2, 1, 4};
  const LayerPixels* const layers[kCustomLayerSlots] = {&narrow, nullptr, nullptr, nullptr, nullptr};
  r.frame.bitDepth = 8;
  ASSERT_EQ(SetCustomLayerTextures(&r, layers), 0);
  EXPECT_EQ(r.elementTextures[0].pixels, nullptr);
  EXPECT_EQ(r.elementTextures[1].pixels, nullptr);  // emptied: layer 2 is not given this time
}

TEST(TextureMipmaps, LevelCountsAndTwoByTwoAverages) {
  const struct {
    int32_t w, h, levels;
  } counts[] = {{256, 64, 6}, {1, 256, 0}, {256, 1, 0}, {2, 2, 1}, {3, 3, 1}, {1000, 300, 8}};
  for (const auto& c : counts) EXPECT_EQ(MipmapLevelCount(c.w, c.h), c.levels) << c.w << "x" << c.h;

  // avg(avg(tl, tr), avg(bl, br)) with avg(a, b) = (a + b + 1) >> 1; the odd
  // last row and column of a 3 x 3 picture are dropped.
  std::vector<uint8_t> three(3 * 3 * 4, 200);
  const uint8_t block[4] = {0, 1, 0, 0};  // top-left, top-right, bottom-left, bottom-right
  for (int k = 0; k < 4; ++k) {
    // In a 3-wide picture, the 2x2 block's pixels sit at indices 0, 1, 3 and 4.
    three[0 * 4 + k] = block[0];
    three[1 * 4 + k] = block[1];
    three[3 * 4 + k] = block[2];
    three[4 * 4 + k] = block[3];
  }
  uint8_t out[4];
  HalvePixels(three.data(), 3, 3, out);
  EXPECT_EQ(out[0], 1);  // avg(avg(0,1)=1, avg(0,0)=0) = 1

  // In place gives what a separate buffer gives, level after level.
  std::vector<uint8_t> picture = Gradient(16, 8);
  std::vector<uint8_t> separate(picture.size()), inPlace = picture;
  int32_t w = 16, h = 8;
  std::vector<uint8_t> from = picture;
  // The loop runs the same halvings that MipmapLevelCount counts, 16x8 down to 2x1.
  while (w >= 2 && h >= 2) {
    HalvePixels(from.data(), w, h, separate.data());
    // The source and destination are the same buffer, so each output pixel must be written only
    // after the inputs it overwrites have been read.
    HalvePixels(inPlace.data(), w, h, inPlace.data());
    w /= 2;
    h /= 2;
    ASSERT_EQ(std::vector<uint8_t>(separate.begin(), separate.begin() + w * h * 4),
              std::vector<uint8_t>(inPlace.begin(), inPlace.begin() + w * h * 4));
    // The next level is halved from this level's separate result, matching the in-place buffer's
    // prefix.
    from.assign(separate.begin(), separate.begin() + w * h * 4);
  }
}
