/*
 * Tests the flat byte image of a flare: a 4-byte header of "LVP" and version 3, followed by
 * records that each have a 2-byte tag, a 2-byte little-endian length and a payload. FlareFlatSize
 * and FlattenFlare write images, and ReadFlareImage and UnflattenFlare read them; the first
 * returns a detailed EngineStatus, the second only kFlareOk or kFlareError. Images come either
 * from flattening a real flare or from the lvtest::Image builder. The tests check exact sizes and
 * round trips, tolerant reading of missing, unknown, out-of-range or mismatched values,
 * texture-name lookup, and the rejection of damaged images, which must leave the target flare
 * unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "doc_test_util.h"
#include "engine/element_factory.h"
#include "engine/flare_format.h"

using lvtest::FlaresEqual;
using lvtest::Image;

namespace {

// One code for each element type built by FillRich; 3 is not among them, and a later test shows
// the reader skips an element of type 3.
const int32_t kAllTypes[] = {1, 2, 4, 5, 6, 7, 8, 9, 11, 12, 14, 15};

// A flare with one element of every type and some values off their defaults.
void FillRich(Flare* f) {
  FindParam(f, 112)->value.f = 180;
  FindParam(f, 4)->value.color.color = 0x102030;
  std::strcpy(FindParam(f, 19)->value.texture.name, "Streaks");
  // Each element gets id 0 set to ten times its type code, so the elements differ from each other;
  // for example, type 7 gets 70.
  for (int32_t t : kAllTypes) {
    FlareElement* e = AddElement(f, t);
    ASSERT_NE(e, nullptr);
    FindParam(e, 0)->value.f = float(t) * 10;
    // Ids 0, 122 and 83 are dereferenced without a null check, so every type in kAllTypes is
    // expected to carry them.
    FindParam(e, 122)->value.point.x = 50;
    FindParam(e, 83)->value.color.enabled = 1;
  }
  // The indexes follow kAllTypes order because one element is added for each type.
  std::strcpy(f->elements[2]->name, "Renamed Iris");
  f->elements[3]->hidden = 1;
  f->elements[4]->solo = 1;
}

// 14 bytes of fixed overhead, 57 per global parameter, and for each non-null element 91 plus 57
// per parameter; null slots cost nothing. With no elements: 14 + 57 × 26 = 1496.
uint32_t ExpectedSize(const Flare& f) {
  uint32_t size = 14 + 57 * uint32_t(f.params.size());
  for (const auto& e : f.elements)
    if (e) size += 91 + 57 * uint32_t(e->params.size());
  return size;
}

// Returns the builder's finished image.
std::vector<uint8_t> Bytes(const Image& image) { return image.bytes(); }

// The reader must fail for the expected reason, answer the host 512 and
// leave the flare exactly as it was.
void ExpectRejected(const std::vector<uint8_t>& image, EngineStatus why, const char* what) {
  // Starting from a FillRich flare gives a partial read plenty to spoil.
  Flare f;
  FillRich(&f);
  const std::vector<uint8_t> before = lvtest::Flatten(f);
  // ReadFlareImage must report the exact status, and UnflattenFlare below must report the same
  // failure as kFlareError, each time without changing the flare.
  EXPECT_EQ(ReadFlareImage(&f, image.data(), image.size(), nullptr), why) << what;
  EXPECT_EQ(lvtest::Flatten(f), before) << what;
  EXPECT_EQ(UnflattenFlare(&f, image.data(), image.size(), nullptr), kFlareError) << what;
  EXPECT_EQ(lvtest::Flatten(f), before) << what;
}

}  // namespace

TEST(FlareFormat, EmptyFlareIs1496BytesAndRoundTrips) {
  Flare f;
  // One global is set away from its default, so the round trip checks a value and not only the
  // layout.
  FindParam(&f, 51)->value.f = 12.5f;
  // 1496 is 14 + 57 × 26, the 26 globals with no elements.
  EXPECT_EQ(FlareFlatSize(&f), 1496u);
  const std::vector<uint8_t> image = lvtest::Flatten(f);
  ASSERT_EQ(image.size(), 1496u);
  // The 4-byte literal compares the magic and the version byte only; its terminator is not
  // included.
  EXPECT_EQ(std::memcmp(image.data(), "LVP\x03", 4), 0);
  // Record 3000, then the first parameter group (id 24, kind 6).
  const uint8_t head[] = {0xB8, 0x0B, 1, 0, 0, 50, 0, 4, 0, 24, 0, 0, 0, 51, 0, 4, 0, 6, 0, 0, 0, 52, 0, 32, 0};
  EXPECT_EQ(std::memcmp(image.data() + 4, head, sizeof head), 0);
  // The image ends with record 4000.
  const uint8_t tail[] = {0xA0, 0x0F, 1, 0, 0};
  EXPECT_EQ(std::memcmp(image.data() + image.size() - 5, tail, 5), 0);
  Flare g;
  ASSERT_EQ(lvtest::Read(&g, image), kFlareOk);
  EXPECT_TRUE(FlaresEqual(f, g));
  EXPECT_EQ(FindParam(&g, 51)->value.f, 12.5f);
}

// The image of a flare with one element of every type must have the exact predicted size, read
// back equal, and flatten again to the same bytes.
TEST(FlareFormat, RichFlareRoundTripsWithTheExactSize) {
  Flare f;
  FillRich(&f);
  // The size must match both ExpectedSize over the actual lists and a formula built from
  // ElementParamCount, so each element created by the factory has exactly that many parameters.
  EXPECT_EQ(FlareFlatSize(&f), ExpectedSize(f));
  uint32_t formula = 14 + 57 * 26;
  for (int32_t t : kAllTypes) formula += 91 + 57 * uint32_t(ElementParamCount(t));
  EXPECT_EQ(FlareFlatSize(&f), formula);
  const std::vector<uint8_t> image = lvtest::Flatten(f);
  Flare g;
  // Reading replaces the stack, so this glow must be gone afterwards.
  AddElement(&g, kElementGlow);  // replaced by the stored stack
  ASSERT_EQ(lvtest::Read(&g, image), kFlareOk);
  EXPECT_TRUE(FlaresEqual(f, g));
  EXPECT_STREQ(g.elements[2]->name, "Renamed Iris");
  EXPECT_EQ(g.elements[3]->hidden, 1);
  EXPECT_EQ(g.elements[4]->solo, 1);
  // Flattening the flare that was read reproduces the original bytes, so writing and reading lose
  // nothing for this document.
  EXPECT_EQ(lvtest::Flatten(g), image);
}

TEST(FlareFormat, EmptySlotsAreNotWritten) {
  Flare f;
  AddElement(&f, kElementGlow);
  f.elements.emplace_back();
  AddElement(&f, kElementRing);
  // A glow has 49 parameters and a ring 59; the null slot adds nothing to the size and is not
  // recreated when reading.
  EXPECT_EQ(FlareFlatSize(&f), 1496u + 91 + 57 * 49 + 91 + 57 * 59);
  Flare g;
  ASSERT_EQ(lvtest::Read(&g, lvtest::Flatten(f)), kFlareOk);
  ASSERT_EQ(g.elements.size(), 2u);
  EXPECT_EQ(g.elements[1]->type, kElementRing);
}

// FlattenFlare needs a non-null buffer of at least FlareFlatSize bytes; one byte short fails.
TEST(FlareFormat, FlattenNeedsTheWholeBuffer) {
  Flare f;
  AddElement(&f, kElementGlow);
  std::vector<uint8_t> buffer(FlareFlatSize(&f));
  EXPECT_EQ(FlattenFlare(&f, buffer.data(), buffer.size() - 1), kFlareError);
  EXPECT_EQ(FlattenFlare(&f, nullptr, buffer.size()), kFlareError);
  EXPECT_EQ(FlattenFlare(&f, buffer.data(), buffer.size()), kFlareOk);
}

// A header with no records is a valid image: reading it empties the stack while the globals keep
// their values.
TEST(FlareFormat, HeaderOnlyImageClearsTheStackAndKeepsGlobals) {
  Flare f;
  AddElement(&f, kElementGlow);
  FindParam(&f, 112)->value.f = 300;
  const uint8_t image[] = {'L', 'V', 'P', 3};
  ASSERT_EQ(UnflattenFlare(&f, image, sizeof image, nullptr), kFlareOk);
  EXPECT_TRUE(f.elements.empty());
  EXPECT_EQ(FindParam(&f, 112)->value.f, 300.0f);
}

// Reading sets only the ids present in the image; the other globals keep their previous values.
TEST(FlareFormat, GlobalsMissingFromTheImageKeepTheirValues) {
  Flare f;
  FindParam(&f, 124)->value.check.state = 1;
  FindParam(&f, 112)->value.f = 300;
  Image image;
  image.Globals().Float(112, 5).EndGlobals();
  ASSERT_EQ(lvtest::Read(&f, Bytes(image)), kFlareOk);
  EXPECT_EQ(FindParam(&f, 112)->value.f, 5.0f);
  EXPECT_EQ(FindParam(&f, 124)->value.check.state, 1);
}

// An element that stores only some ids still gets the full current parameter list, with defaults
// for the rest, and the default name "Glow" when no name record comes.
TEST(FlareFormat, OlderElementsLoadIntoCompleteCurrentLists) {
  Image image;
  image.Element(kElementGlow).Float(0, 70).EndElement();  // no ids 122/123 stored
  Flare f;
  ASSERT_EQ(lvtest::Read(&f, Bytes(image)), kFlareOk);
  ASSERT_EQ(f.elements.size(), 1u);
  FlareElement* e = f.elements[0].get();
  EXPECT_EQ(e->params.size(), 49u);
  EXPECT_EQ(FindParam(e, 0)->value.f, 70.0f);
  // 100 is the default x that AddElement gives id 122.
  EXPECT_EQ(FindParam(e, 122)->value.point.x, 100.0f);
  EXPECT_STREQ(e->name, "Glow");
}

// A float with a range is clamped into it, e.g. 2000 becomes 1000 and −3 becomes 0, while a float
// without a range is kept as read.
TEST(FlareFormat, FloatsAreClampedToTheirRange) {
  Image image;
  image.Element(kElementGlow).Float(0, 2000).Float(5, 2000).Float(29, -3).EndElement();
  Flare f;
  ASSERT_EQ(lvtest::Read(&f, Bytes(image)), kFlareOk);
  FlareElement* e = f.elements[0].get();
  EXPECT_EQ(FindParam(e, 0)->value.f, 1000.0f);  // "Brightness" 0..1000
  EXPECT_EQ(FindParam(e, 5)->value.f, 2000.0f);  // "Rotation": no range
  EXPECT_EQ(FindParam(e, 29)->value.f, 0.0f);    // "Gamma" 0..10
}

// For ranged values NaN takes the default, +inf the maximum and −inf the minimum; for unranged
// ones any non-finite number becomes the default while finite numbers stay. The same rule applies
// to each coordinate of a point.
TEST(FlareFormat, NonFiniteNumbersAreBroughtIntoRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  FlareValue point = lvtest::ZeroValue();
  point.point.x = nan;
  point.point.y = inf;
  FlareValue offset = lvtest::ZeroValue();  // "Offset": a Point without range
  offset.point.x = -inf;
  offset.point.y = 3;
  Image image;
  image.Element(kElementGlow)
      .Float(0, nan)       // ranged: default
      .Float(1, inf)       // ranged: maximum
      .Float(29, -inf)     // ranged: minimum
      .Float(5, nan)       // unranged: default
      .Float(97, -inf)     // unranged: default
      .Value(85, kParamPoint, point)
      .Value(3, kParamPoint, offset)
      .EndElement();
  Flare f;
  ASSERT_EQ(lvtest::Read(&f, Bytes(image)), kFlareOk);
  FlareElement* e = f.elements[0].get();
  // 125 is the default of id 0, the same value the kind-check test leaves untouched.
  EXPECT_EQ(FindParam(e, 0)->value.f, 125.0f);
  EXPECT_EQ(FindParam(e, 1)->value.f, 1000.0f);
  EXPECT_EQ(FindParam(e, 29)->value.f, 0.0f);
  EXPECT_EQ(FindParam(e, 5)->value.f, 0.0f);
  EXPECT_EQ(FindParam(e, 97)->value.f, 0.0f);
  EXPECT_EQ(FindParam(e, 85)->value.point.x, 100.0f);
  EXPECT_EQ(FindParam(e, 85)->value.point.y, 1000.0f);
  EXPECT_EQ(FindParam(e, 3)->value.point.x, 0.0f);
  EXPECT_EQ(FindParam(e, 3)->value.point.y, 3.0f);
}

// A choice index is clamped between 0 and the last label, so 99 becomes 3 for four labels and −5
// becomes 0; any nonzero checkbox state and any nonzero hidden or solo byte is stored as 1.
TEST(FlareFormat, ChoicesAndCheckboxesAreHeldInRange) {
  FlareValue big = lvtest::ZeroValue();
  big.index = 99;
  FlareValue negative = lvtest::ZeroValue();
  negative.index = -5;
  FlareValue check = lvtest::ZeroValue();
  check.check.state = 7;
  FlareValue hidden = lvtest::ZeroValue();
  hidden.check.state = -1;
  Image image;
  image.Element(kElementGlow)
      .Value(7, kParamChoice, big)          // 4 labels: index 3
      .Value(41, kParamChoice, negative)    // index 0
      .Value(26, kParamCheckbox, check)     // 1
      .Value(27, kParamCheckbox, hidden)    // 1
      .Byte(3, 9)
      .Byte(4, 2)
      .EndElement();
  Flare f;
  ASSERT_EQ(lvtest::Read(&f, Bytes(image)), kFlareOk);
  FlareElement* e = f.elements[0].get();
  EXPECT_EQ(FindParam(e, 7)->value.index, 3);
  EXPECT_EQ(FindParam(e, 41)->value.index, 0);
  EXPECT_EQ(FindParam(e, 26)->value.check.state, 1);
  EXPECT_EQ(FindParam(e, 27)->value.check.state, 1);
  EXPECT_EQ(e->hidden, 1);
  EXPECT_EQ(e->solo, 1);
}

TEST(FlareFormat, Id91IsReadAsColorSource) {
  FlareValue v = lvtest::ZeroValue();
  v.index = 3;
  Image image;
  // A choice stored under id 91 on a multi-iris element lands in id 7.
  image.Element(kElementMultiIris).Value(91, kParamChoice, v).EndElement();
  Flare f;
  ASSERT_EQ(lvtest::Read(&f, Bytes(image)), kFlareOk);
  EXPECT_EQ(FindParam(f.elements[0].get(), 7)->value.index, 3);
}

// Float and Point records may stand in for each other and are read bytewise, so a point takes x
// from the float and y from the next four bytes; any other kind mismatch drops the record and the
// default stays.
TEST(FlareFormat, KindCheck) {
  FlareValue asFloat = lvtest::ZeroValue();
  asFloat.f = 40;
  asFloat.point.y = 60;  // the bytes after a Float are taken as they are
  FlareValue wrong = lvtest::ZeroValue();
  wrong.index = 1;
  Image image;
  image.Element(kElementGlow)
      .Value(85, kParamFloat, asFloat)    // Float into Point: accepted
      .Value(1, kParamPoint, asFloat)     // Point into Float: accepted
      .Value(0, kParamChoice, wrong)      // Choice into Float: dropped
      .Value(7, kParamColor, wrong)       // Color into Choice: dropped
      .EndElement();
  Flare f;
  ASSERT_EQ(lvtest::Read(&f, Bytes(image)), kFlareOk);
  FlareElement* e = f.elements[0].get();
  EXPECT_EQ(FindParam(e, 85)->value.point.x, 40.0f);
  EXPECT_EQ(FindParam(e, 85)->value.point.y, 60.0f);
  EXPECT_EQ(FindParam(e, 1)->value.f, 40.0f);
  // 125 is id 0's untouched default, showing the choice record was dropped.
  EXPECT_EQ(FindParam(e, 0)->value.f, 125.0f);
  EXPECT_EQ(FindParam(e, 7)->value.index, 0);
}

// The reader skips unknown tags, empty records, value records with no selected parameter, and
// elements of a type that does not exist. A parameter selection does not carry over into the next
// element, neither from the stray one before the globals nor from the earlier glow.
TEST(FlareFormat, UnknownTagsAndStrayRecordsAreSkipped) {
  FlareValue v = lvtest::ZeroValue();
  v.f = 33;
  const uint8_t junk[7] = {1, 2, 3, 4, 5, 6, 7};
  Image image;
  image.Record(77, junk, 7)
      .Int(50, 0).Record(52, v.bytes, 32)            // no target yet: nothing
      .Globals().Record(9999, junk, 3).Float(112, 44).EndGlobals()
      .Record(52, v.bytes, 32)                       // no parameter: nothing
      .Element(kElementGlow)
      .Record(52, v.bytes, 32)                       // before any 50 of this element
      .Float(0, 80)
      .Record(65535, junk, 0)
      .EndElement()
      .Element(kElementRing)
      .Record(52, v.bytes, 32)                       // after tag 1, without its own 50
      .EndElement()
      .Element(3).Float(0, 1).Byte(3, 1).EndElement()  // not a type: skipped
      .Element(kElementGlow).Int(50, 0).Element(kElementIris).Record(52, v.bytes, 32).EndElement();
  Flare f;
  ASSERT_EQ(lvtest::Read(&f, Bytes(image)), kFlareOk);
  EXPECT_EQ(FindParam(&f, 112)->value.f, 44.0f);
  // Four elements come out: glow, ring, a second glow and iris; the type-3 element creates none.
  ASSERT_EQ(f.elements.size(), 4u);
  EXPECT_EQ(FindParam(f.elements[0].get(), 0)->value.f, 80.0f);
  Flare reference;
  AddElement(&reference, kElementRing);
  AddElement(&reference, kElementGlow);
  AddElement(&reference, kElementIris);
  // The three later elements must equal freshly added ones, which shows that none of the stray
  // value records was applied.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_TRUE(lvtest::ParamsEqual(f.elements[i + 1]->params, reference.elements[i]->params)) << i;
}

// A name keeps at most 63 characters plus a terminator, so payloads of 64 and 80 bytes are both
// cut to 63; an empty payload leaves the default name.
TEST(FlareFormat, NamesAreTerminatedInsideTheirField) {
  char full[64];
  std::memset(full, 'A', sizeof full);
  Image image;
  image.Element(kElementGlow).Record(2, full, 64).EndElement();
  image.Element(kElementGlow).Record(2, "Short", 5).EndElement();
  image.Element(kElementGlow).Record(2, "", 0).EndElement();
  std::vector<char> longer(80, 'B');
  image.Element(kElementGlow).Record(2, longer.data(), 80).EndElement();
  Flare f;
  ASSERT_EQ(lvtest::Read(&f, Bytes(image)), kFlareOk);
  ASSERT_EQ(f.elements.size(), 4u);
  EXPECT_EQ(std::string(f.elements[0]->name), std::string(63, 'A'));
  EXPECT_STREQ(f.elements[1]->name, "Short");
  EXPECT_STREQ(f.elements[2]->name, "Glow");
  EXPECT_EQ(std::string(f.elements[3]->name), std::string(63, 'B'));
}

// The index is taken from looking up the name, not from the stored number; the match ignores case
// and drops a trailing " (U)". Globals use the lens list and elements the element list. A name
// that is not found gets index 0 but keeps its text.
TEST(FlareFormat, TextureNamesResolveAgainstTheLists) {
  SimpleTextureNameLists lists({"Hexagon", "Star Burst", "Custom Layer 1"}, {"None", "Dust", "Smudge", "Custom Layer 1"});
  auto texture = [](const char* name, int32_t index) {
    FlareValue v = lvtest::ZeroValue();
    v.texture.index = index;
    std::strncpy(v.texture.name, name, sizeof v.texture.name);
    return v;
  };
  Image image;
  image.Globals().Value(19, kParamTexture, texture("smudge", 0)).EndGlobals();
  image.Element(kElementMultiIris).Value(19, kParamTexture, texture("STAR BURST (U)", 9)).EndElement();
  image.Element(kElementIris).Value(19, kParamTexture, texture("Gone", 2)).EndElement();
  image.Element(kElementLensOrbs).Value(19, kParamTexture, texture("Gone (U)", 2)).EndElement();
  FlareValue unterminated = lvtest::ZeroValue();
  std::memset(unterminated.texture.name, 'x', sizeof unterminated.texture.name);
  std::memset(unterminated.texture.zero, 'y', sizeof unterminated.texture.zero);
  image.Element(kElementIris).Value(19, kParamTexture, unterminated).EndElement();
  image.Element(kElementIris).Value(19, kParamTexture, texture("Custom Layer 1", 0)).EndElement();
  Flare f;
  ASSERT_EQ(lvtest::Read(&f, Bytes(image), &lists), kFlareOk);

  const FlareParam* lens = FindParam(&f, 19);
  EXPECT_EQ(lens->value.texture.index, 2);  // lens list, ignoring case
  EXPECT_STREQ(lens->value.texture.name, "smudge");
  const FlareParam* star = FindParam(f.elements[0].get(), 19);
  EXPECT_EQ(star->value.texture.index, 1);
  EXPECT_STREQ(star->value.texture.name, "STAR BURST");  // lost its " (U)"
  const FlareParam* gone = FindParam(f.elements[1].get(), 19);
  EXPECT_EQ(gone->value.texture.index, 0);
  EXPECT_STREQ(gone->value.texture.name, "Gone");  // kept
  const FlareParam* goneU = FindParam(f.elements[2].get(), 19);
  EXPECT_EQ(goneU->value.texture.index, 0);
  EXPECT_STREQ(goneU->value.texture.name, "Gone");
  const FlareParam* x = FindParam(f.elements[3].get(), 19);
  // The unterminated name is cut one byte short of its field, and the 'y' bytes after it do not
  // leak in.
  EXPECT_EQ(std::string(x->value.texture.name), std::string(23, 'x'));
  EXPECT_EQ(x->value.texture.index, 0);
  // "Custom Layer 1" is at index 2 in the element list but at 3 in the lens list, so 2 shows which
  // list the element used.
  EXPECT_EQ(FindParam(f.elements[4].get(), 19)->value.texture.index, 2);  // element list

  // Without lists every texture falls back to index 0.
  Flare g;
  ASSERT_EQ(lvtest::Read(&g, Bytes(image), nullptr), kFlareOk);
  EXPECT_EQ(FindParam(g.elements[0].get(), 19)->value.texture.index, 0);
  EXPECT_EQ(FindParam(&g, 19)->value.texture.index, 0);
}

// The stored name "ring (u)" matches the entry "Ring (U)" directly at index 1, which wins over
// removing the suffix and matching "Ring" at 0; the stored text stays as it was.
TEST(FlareFormat, LongerTextureNameWinsOverTheFallback) {
  SimpleTextureNameLists lists({"Ring", "Ring (U)"}, {"None"});
  FlareValue v = lvtest::ZeroValue();
  std::strcpy(v.texture.name, "ring (u)");
  Image image;
  image.Element(kElementIris).Value(19, kParamTexture, v).EndElement();
  Flare f;
  ASSERT_EQ(lvtest::Read(&f, Bytes(image), &lists), kFlareOk);
  EXPECT_EQ(FindParam(f.elements[0].get(), 19)->value.texture.index, 1);
  EXPECT_STREQ(FindParam(f.elements[0].get(), 19)->value.texture.name, "ring (u)");
}

// Fewer than 4 bytes is too short, the magic is compared case-sensitively, only version 3 is
// accepted, and null data with a nonzero size is a bad argument.
TEST(FlareFormat, BadHeadersAreRejected) {
  ExpectRejected({}, EngineStatus::kImageTooShort, "empty");
  ExpectRejected({'L', 'V', 'P'}, EngineStatus::kImageTooShort, "3 bytes");
  ExpectRejected({'L', 'V', 'X', 3}, EngineStatus::kNotAFlareImage, "magic");
  ExpectRejected({'l', 'v', 'p', 3}, EngineStatus::kNotAFlareImage, "magic case");
  ExpectRejected({'L', 'V', 'P', 2}, EngineStatus::kUnknownVersion, "version 2");
  ExpectRejected({'L', 'V', 'P', 4}, EngineStatus::kUnknownVersion, "version 4");
  Flare f;
  EXPECT_EQ(UnflattenFlare(&f, nullptr, 10, nullptr), kFlareError);
  EXPECT_EQ(ReadFlareImage(&f, nullptr, 10, nullptr), EngineStatus::kBadArgument);
}

TEST(FlareFormat, TruncatedRecordsAreRejected) {
  Flare f;
  FillRich(&f);
  const std::vector<uint8_t> good = lvtest::Flatten(f);
  // Every cut that does not fall on a record boundary is an error.
  size_t boundaries = 0, cuts = 0;
  // Marks every offset where a record starts, plus the end of the image: starting after the
  // header, each step adds the 4 header bytes and the little-endian length found in bytes 2 and 3.
  std::vector<bool> boundary(good.size() + 1, false);
  for (size_t pos = 4; pos <= good.size();) {
    boundary[pos] = true;
    if (pos == good.size()) break;
    pos += 4 + size_t(good[pos + 2] | (good[pos + 3] << 8));
  }
  // A stride of 7 samples many offsets; a cut on a boundary is a complete shorter image and reads
  // fine, while any other cut must fail with one of the two past-end statuses and leave g's hoop
  // in place.
  for (size_t cut = 4; cut < good.size(); cut += 7) {
    std::vector<uint8_t> part(good.begin(), good.begin() + long(cut));
    Flare g;
    AddElement(&g, kElementHoop);
    const int32_t status = lvtest::Read(&g, part);
    if (boundary[cut]) {
      ++boundaries;
      EXPECT_EQ(status, kFlareOk) << cut;
    } else {
      ++cuts;
      ASSERT_EQ(status, kFlareError) << cut;
      const EngineStatus why = ReadFlareImage(&g, part.data(), part.size(), nullptr);
      EXPECT_TRUE(why == EngineStatus::kRecordHeaderPastEnd || why == EngineStatus::kRecordPayloadPastEnd) << cut;
      ASSERT_EQ(g.elements.size(), 1u) << cut;
      EXPECT_EQ(g.elements[0]->type, kElementHoop);
    }
  }
  // Makes sure the stride produced enough cuts that fall inside records.
  EXPECT_GT(cuts, 100u);

  // Only three bytes of a record header follow the magic.
  ExpectRejected({'L', 'V', 'P', 3, 1, 0, 4}, EngineStatus::kRecordHeaderPastEnd, "header cut short");
  // The record announces more payload than the image still holds.
  ExpectRejected({'L', 'V', 'P', 3, 1, 0, 4, 0, 1, 0, 0}, EngineStatus::kRecordPayloadPastEnd, "payload past the end");
  // The largest possible length with only one payload byte after the header.
  ExpectRejected({'L', 'V', 'P', 3, 0xB8, 0x0B, 0xFF, 0xFF, 0}, EngineStatus::kRecordPayloadPastEnd, "length 65535");
}

// A payload shorter than the field it fills is rejected; for example, tag 52 needs all 32 value
// bytes, so 31, 4 or 0 bytes fail.
TEST(FlareFormat, PayloadsShorterThanTheirFieldAreRejected) {
  const uint8_t zeros[32] = {};
  struct Case { uint16_t tag; uint16_t length; } cases[] = {
      {1, 3}, {1, 0}, {3, 0}, {4, 0}, {50, 3}, {51, 2}, {52, 31}, {52, 4}, {52, 0}};
  for (const Case& c : cases) {
    Image image;
    image.Element(kElementGlow).Int(50, 0).Int(51, 0);
    image.Record(c.tag, zeros, c.length).EndElement();
    ExpectRejected(Bytes(image), EngineStatus::kFieldTooShort,
                   ("tag " + std::to_string(c.tag) + " length " + std::to_string(c.length)).c_str());
  }
  // Longer payloads are fine: the field is taken from their start.
  uint8_t longer[40] = {};
  float v = 9;
  std::memcpy(longer, &v, 4);
  Image image;
  // Both 40-byte records are read from their first bytes, so the float 9 in the first four bytes
  // reaches id 0 and the extra bytes are ignored.
  image.Element(kElementGlow).Int(50, 0).Int(51, 0).Record(52, longer, 40).Record(3, longer, 40).EndElement();
  Flare f;
  ASSERT_EQ(lvtest::Read(&f, Bytes(image)), kFlareOk);
  EXPECT_EQ(FindParam(f.elements[0].get(), 0)->value.f, 9.0f);
}

// Exactly kMaxFlareElements elements are allowed; one more fails with kTooManyElements and leaves
// the existing stack as it was.
TEST(FlareFormat, ElementCountIsBounded) {
  Image ok;
  for (size_t i = 0; i < kMaxFlareElements; ++i) ok.Element(kElementCaustic);
  // These records create no elements, so they do not count toward the limit.
  ok.Element(3).Element(0);  // not element types: they create nothing
  Flare f;
  ASSERT_EQ(lvtest::Read(&f, ok.bytes()), kFlareOk);
  EXPECT_EQ(f.elements.size(), kMaxFlareElements);

  Image tooMany = ok;
  tooMany.Element(kElementCaustic);
  Flare g;
  AddElement(&g, kElementGlow);
  EXPECT_EQ(lvtest::Read(&g, tooMany.bytes()), kFlareError);
  EXPECT_EQ(g.elements.size(), 1u);
  const std::vector<uint8_t> bytes = tooMany.bytes();
  EXPECT_EQ(ReadFlareImage(&g, bytes.data(), bytes.size(), nullptr), EngineStatus::kTooManyElements);
  EXPECT_EQ(g.elements.size(), 1u);
}

// A read that fails late applies none of the values it already parsed, so 112 keeps 321 rather
// than the 5 from the globals block.
TEST(FlareFormat, FailedReadLeavesGlobalsAlone) {
  Flare f;
  FindParam(&f, 112)->value.f = 321;
  Image image;
  // The two U16 values form a record header announcing 32 bytes, and no payload follows.
  image.Globals().Float(112, 5).EndGlobals().Int(50, 0).U16(52).U16(32);  // value runs past the end
  EXPECT_EQ(lvtest::Read(&f, image.bytes()), kFlareError);
  EXPECT_EQ(FindParam(&f, 112)->value.f, 321.0f);
}

// A group header keeps no value: 0x5A bytes stored for it are dropped and its value stays all
// zero.
TEST(FlareFormat, GroupValuesAreNotKept) {
  FlareValue v = lvtest::ZeroValue();
  std::memset(v.bytes, 0x5A, sizeof v.bytes);
  Image image;
  image.Element(kElementGlow).Value(24, kParamGroup, v).EndElement();
  Flare f;
  ASSERT_EQ(lvtest::Read(&f, Bytes(image)), kFlareOk);
  // params[0] is the glow's group header, as the FindParam test showed.
  for (uint8_t b : f.elements[0]->params[0].value.bytes) EXPECT_EQ(b, 0);
}
