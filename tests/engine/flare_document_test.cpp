/*
 * Exercises the in-memory flare document: a default Flare holds a fixed list of 26 global
 * parameters, AddElement appends typed elements to its stack, and FindParam looks parameters up by
 * id in either list. The tests cover the parameter constructors, resetting values to their
 * defaults, clearing, copying and moving flares and elements, the hidden/solo drawing rule, and
 * how null or destroyed flares are refused. Whole documents are compared with lvtest::Flatten and
 * FlaresEqual. The last test builds a Flare in raw storage, copies its bytes elsewhere and expects
 * the copy to keep working, through to DestroyFlare.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "doc_test_util.h"
#include "engine/element_factory.h"
#include "engine/flare_document.h"
#include "engine/flare_format.h"
#include "engine/global_params.h"

using lvtest::FlaresEqual;

namespace {

// Counts the entries whose kind equals the given one; used to check how many group headers the
// global list holds.
size_t CountKind(const std::vector<FlareParam>& list, int32_t kind) {
  size_t n = 0;
  // The comparison yields 0 or 1, so each matching entry adds one to the count.
  for (const FlareParam& p : list) n += p.kind == kind;
  return n;
}

}  // namespace

// A default-constructed Flare is the global record: named "GLOBAL PARAMETERS", with no elements
// and 26 parameters, 5 of them group headers.
TEST(FlareDocument, NewFlareHoldsTheGlobalList) {
  Flare f;
  EXPECT_STREQ(f.name, "GLOBAL PARAMETERS");
  EXPECT_EQ(f.type, kFlareGlobalType);
  EXPECT_TRUE(f.elements.empty());
  ASSERT_EQ(f.params.size(), 26u);
  EXPECT_EQ(CountKind(f.params, kParamGroup), 5u);
  EXPECT_TRUE(IsUsableFlare(&f));

  // Id 1 in the global list is the lens texture's Point "Scale".
  const FlareParam* scale = FindParam(&f, 1);
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(scale->kind, kParamPoint);
  EXPECT_STREQ(scale->name, "Scale");
  // Subtracting the list's base pointer gives the entry's position, so Scale must sit at index 16,
  // after the "Lens Texture" entry checked at index 11.
  EXPECT_EQ(scale - f.params.data(), 16);
  // Both the definition's link option and the value's link state start switched on.
  EXPECT_EQ(scale->def.point.hasLink, 1);
  EXPECT_EQ(scale->value.point.linked, 1);
  EXPECT_STREQ(f.params[11].name, "Lens Texture");
}

TEST(FlareDocument, GlobalListInOrder) {
  Flare f;
  // Ids in list order; 24 appears five times, once for each group header counted in the first
  // test.
  const int32_t ids[26] = {24, 112, 124, 8, 9, 4, 18, 24, 36, 37, 38, 24, 19, 63, 101, 100, 1, 3, 24, 55, 51, 84, 24, 0, 66, 54};
  for (size_t i = 0; i < 26; ++i) EXPECT_EQ(f.params[i].id, ids[i]) << i;
  // Spot checks of one default per kind: a color value, the texture's lens-list flag, a float
  // value, a float minimum and a choice's '|'-separated labels.
  EXPECT_EQ(FindParam(&f, 4)->value.color.color, 0xB4927E);
  EXPECT_EQ(FindParam(&f, 19)->def.texture.useLensList, 1);
  EXPECT_FLOAT_EQ(FindParam(&f, 101)->value.f, 0.5f);
  EXPECT_EQ(FindParam(&f, 0)->def.f.minValue, -100.0f);
  EXPECT_STREQ(FindParam(&f, 55)->def.choice.choices, "None|Purple Fringe|Red/Blue Shift");
}

// FindParam returns the first entry with the id, and null for unknown or negative ids and for a
// null element.
TEST(FlareDocument, FindParamFirstMatchAndAbsentId) {
  Flare f;
  const FlareParam* group = FindParam(&f, 24);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group, &f.params[0]);  // the first of five group headers
  EXPECT_STREQ(group->name, "Common Settings");
  EXPECT_EQ(FindParam(&f, 999), nullptr);
  EXPECT_EQ(FindParam(&f, -1), nullptr);
  // The cast selects the FlareElement overload, so the null check runs on the element variant.
  EXPECT_EQ(FindParam(static_cast<FlareElement*>(nullptr), 1), nullptr);

  FlareElement* glow = AddElement(&f, kElementGlow);
  ASSERT_NE(glow, nullptr);
  // An element's list also opens with a group header at index 0.
  EXPECT_EQ(FindParam(glow, 24), &glow->params[0]);
  const FlareParam* brightness = FindParam(glow, 0);  // element id space: a Float 0..1000
  ASSERT_NE(brightness, nullptr);
  EXPECT_EQ(brightness->kind, kParamFloat);
  EXPECT_EQ(brightness->def.f.maxValue, 1000.0f);
  // Elements and globals use separate id sets, so an id that only the global list has is not found
  // on an element.
  EXPECT_EQ(FindParam(glow, 112), nullptr);  // a global id only
}

// Each Init*Param helper fills the whole record, and the bytes of the 32-byte value union that the
// kind does not use must be zero.
TEST(FlareDocument, ConstructorsFillTheWholeRecord) {
  FlareParam p = InitFloatParam("F", 7, 2.5f, -1, 3, kUnitTwoDecimals);
  EXPECT_EQ(p.kind, kParamFloat);
  EXPECT_EQ(p.disabledMask, 0);
  EXPECT_EQ(p.value.f, 2.5f);
  // A float uses the first four bytes, so bytes 4 to 31 stay zero.
  for (int i = 4; i < 32; ++i) EXPECT_EQ(p.value.bytes[i], 0) << i;

  p = InitPointParam("P", 8, 1, 2, 0, 10, kUnitPercent, true);
  EXPECT_EQ(p.value.point.x, 1.0f);
  EXPECT_EQ(p.value.point.y, 2.0f);
  EXPECT_EQ(p.value.point.linked, 1);
  EXPECT_EQ(p.def.point.hasLink, 1);
  // A point's x, y and linked fill the first 12 bytes; the remaining 20 stay zero.
  for (int i = 12; i < 32; ++i) EXPECT_EQ(p.value.bytes[i], 0) << i;

  // The fourth argument picks the kind: true builds a Color whose value starts with enabled 0, and
  // the last argument lands in def.color.option.
  p = InitColorOrCheckParam("C", 9, 0x123456, true, 1);
  EXPECT_EQ(p.kind, kParamColor);
  EXPECT_EQ(p.value.color.color, 0x123456);
  EXPECT_EQ(p.value.color.enabled, 0);
  EXPECT_EQ(p.def.color.option, 1);
  // With false a Checkbox is built instead, and the third argument 1 becomes check.state while
  // check.second stays 0.
  p = InitColorOrCheckParam("B", 10, 1, false, 0);
  EXPECT_EQ(p.kind, kParamCheckbox);
  EXPECT_EQ(p.value.check.state, 1);
  EXPECT_EQ(p.value.check.second, 0);

  p = InitChoiceParam("Ch", 11, "a|b|c", 2);
  EXPECT_EQ(p.value.index, 2);
  EXPECT_STREQ(p.def.choice.choices, "a|b|c");

  // Textures always get the fixed kTextureParamId; the bool sets useLensList, and the value starts
  // at index 0 with an empty name.
  p = InitTextureParam("T", true);
  EXPECT_EQ(p.id, kTextureParamId);
  EXPECT_EQ(p.def.texture.useLensList, 1);
  EXPECT_EQ(p.value.texture.index, 0);
  EXPECT_STREQ(p.value.texture.name, "");

  // Group headers get the fixed kGroupParamId and an all-zero value.
  p = InitGroupParam("G");
  EXPECT_EQ(p.id, kGroupParamId);
  EXPECT_EQ(p.kind, kParamGroup);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(p.value.bytes[i], 0) << i;
}

// ResetParamsToDefaults restores each value from its definition according to the kind, with two
// exceptions this test pins down: a texture resets its index but keeps its name, and a group's
// value bytes are left untouched.
TEST(FlareDocument, ResetParamsToDefaultsByKind) {
  Flare f;
  FlareElement* iris = AddElement(&f, kElementMultiIris);
  ASSERT_NE(iris, nullptr);
  FlareParam* texture = FindParam(iris, kTextureParamId);
  FlareParam* shift = FindParam(iris, 83);   // "Color Shift"
  FlareParam* stretch = FindParam(iris, 85);  // Point
  FlareParam* scale = FindParam(iris, 1);
  FlareParam* source = FindParam(iris, 7);
  FlareParam* enable = FindParam(iris, 106);
  FlareParam* group = FindParam(iris, 24);
  ASSERT_TRUE(texture && shift && stretch && scale && source && enable && group);
  std::strcpy(texture->value.texture.name, "Hexagon");
  texture->value.texture.index = 5;
  shift->value.color.color = 0x00FF00;
  shift->value.color.enabled = 1;
  stretch->value.point.x = 3;
  stretch->value.point.linked = 0;
  scale->value.f = 99;
  source->value.index = 3;
  enable->value.check.state = 0;
  group->value.bytes[0] = 7;  // a group is left alone

  // Afterwards the texture index is 0 while "Hexagon" stays, and the group keeps its stray byte 7;
  // every other kind returns to the default held in its definition.
  ResetParamsToDefaults(&iris->params);
  EXPECT_EQ(texture->value.texture.index, 0);
  EXPECT_STREQ(texture->value.texture.name, "Hexagon");
  EXPECT_EQ(shift->value.color.color, 0xFFFFFF);
  EXPECT_EQ(shift->value.color.enabled, 0);
  EXPECT_EQ(stretch->value.point.x, 100.0f);
  EXPECT_EQ(stretch->value.point.linked, 1);
  EXPECT_EQ(scale->value.f, 25.0f);
  EXPECT_EQ(source->value.index, 0);
  EXPECT_EQ(enable->value.check.state, 1);
  EXPECT_EQ(group->value.bytes[0], 7);
  ResetParamsToDefaults(nullptr);  // nothing happens
}

// ClearElements drops every slot, null ones included, but leaves the global list and its values as
// they were.
TEST(FlareDocument, ClearElementsKeepsGlobals) {
  Flare f;
  FindParam(&f, 112)->value.f = 321;
  AddElement(&f, kElementGlow);
  AddElement(&f, kElementRing);
  // A default-constructed slot holds no element, and clearing has to cope with it.
  f.elements.emplace_back();  // an empty slot
  ClearElements(&f);
  EXPECT_TRUE(f.elements.empty());
  ASSERT_EQ(f.params.size(), 26u);
  EXPECT_EQ(FindParam(&f, 112)->value.f, 321.0f);
  // A null flare is accepted and nothing happens.
  ClearElements(nullptr);
}

// CopyFlare writes the source's global values into the destination and replaces the destination's
// stack with new copies of each source element.
TEST(FlareDocument, CopyFlareCopiesValuesByIdAndDeepCopiesTheStack) {
  Flare src, dst;
  FindParam(&src, 112)->value.f = 250;
  FindParam(&src, 4)->value.color.color = 0x010203;
  FlareElement* glow = AddElement(&src, kElementGlow);
  std::strcpy(glow->name, "My Glow");
  glow->hidden = 1;
  FindParam(glow, 0)->value.f = 42;
  AddElement(&src, kElementHoop)->solo = 1;
  // The destination's own caustic must be gone after the copy.
  AddElement(&dst, kElementCaustic);  // replaced

  ASSERT_EQ(CopyFlare(&dst, &src), kFlareOk);
  EXPECT_TRUE(FlaresEqual(dst, src));
  EXPECT_STREQ(dst.elements[0]->name, "My Glow");
  // The pointers differ, so the elements were allocated anew and not shared with the source.
  EXPECT_NE(dst.elements[0].get(), src.elements[0].get());

  // Deep: changing the source afterwards leaves the copy alone.
  FindParam(src.elements[0].get(), 0)->value.f = 7;
  EXPECT_EQ(FindParam(dst.elements[0].get(), 0)->value.f, 42.0f);
}

// Moving takes the elements themselves over (no copy to fail) and the
// global values, leaving the source's stack empty.
TEST(FlareDocument, MoveFlareTakesTheStackOverAndCopiesTheGlobals) {
  Flare src, dst;
  FindParam(&src, 9)->value.index = 1;
  FlareElement* glow = AddElement(&src, kElementGlow);
  AddElement(&dst, kElementCaustic);  // replaced
  // The destination's caustic is dropped, and its stack then holds the very glow object that was
  // created in src.
  MoveFlare(&dst, &src);
  ASSERT_EQ(dst.elements.size(), 1u);
  EXPECT_EQ(dst.elements[0].get(), glow);
  EXPECT_EQ(FindParam(&dst, 9)->value.index, 1);
  EXPECT_TRUE(src.elements.empty());
}

// Global ids that the source lacks keep the destination's value, while ids present in both take
// the source's value.
TEST(FlareDocument, CopyFlareKeepsValuesForIdsMissingInTheSource) {
  Flare src, dst;
  FindParam(&dst, 63)->value.f = 777;  // "Illumination Radius"
  FindParam(&dst, 9)->value.index = 1;
  FindParam(&src, 9)->value.index = 0;
  FindParam(&src, 63)->value.f = 1;
  // A source written by an older version without these ids.
  auto& list = src.params;
  // The index only advances when nothing was erased, so adjacent entries with id 63 are not
  // skipped.
  for (size_t i = 0; i < list.size();)
    if (list[i].id == 63) list.erase(list.begin() + long(i)); else ++i;
  ASSERT_EQ(src.params.size(), 25u);

  ASSERT_EQ(CopyFlare(&dst, &src), kFlareOk);
  // The copy writes into the destination's existing entries and does not rebuild the list, so it
  // keeps all 26 entries.
  ASSERT_EQ(dst.params.size(), 26u);  // the destination's set is unchanged
  // 777 survives because src no longer has id 63, while id 9 takes src's 0.
  EXPECT_EQ(FindParam(&dst, 63)->value.f, 777.0f);
  EXPECT_EQ(FindParam(&dst, 9)->value.index, 0);
}

// Only the value block of each global is copied; the name pointer and the definition, here
// maxValue, stay the destination's.
TEST(FlareDocument, CopyFlareTouchesOnlyValueBlocksOfGlobals) {
  Flare src, dst;
  const char* name = dst.params[1].name;
  src.params[1].name = "Other";
  src.params[1].def.f.maxValue = 5;
  src.params[1].value.f = 4;
  ASSERT_EQ(CopyFlare(&dst, &src), kFlareOk);
  // This compares pointers, not text, so the destination still points at its own name.
  EXPECT_EQ(dst.params[1].name, name);
  EXPECT_EQ(dst.params[1].def.f.maxValue, 1000.0f);
  EXPECT_EQ(dst.params[1].value.f, 4.0f);
}

// Null slots in the source are dropped, so the copy holds two elements in the source's order.
TEST(FlareDocument, CopyFlareSkipsEmptySlots) {
  Flare src, dst;
  AddElement(&src, kElementGlow);
  src.elements.emplace_back();
  AddElement(&src, kElementIris);
  ASSERT_EQ(CopyFlare(&dst, &src), kFlareOk);
  ASSERT_EQ(dst.elements.size(), 2u);
  EXPECT_EQ(dst.elements[0]->type, kElementGlow);
  EXPECT_EQ(dst.elements[1]->type, kElementIris);
}

// Copying a flare onto itself must not lose its elements: the flattened image has to be the same
// before and after.
TEST(FlareDocument, CopyFlareOntoItselfChangesNothing) {
  Flare f;
  AddElement(&f, kElementGlow);
  AddElement(&f, kElementStreak);
  FindParam(&f, 112)->value.f = 12;
  const std::vector<uint8_t> before = lvtest::Flatten(f);
  EXPECT_EQ(CopyFlare(&f, &f), kFlareOk);
  EXPECT_EQ(f.elements.size(), 2u);
  EXPECT_EQ(lvtest::Flatten(f), before);
}

// DestroyFlare leaves a flare with no parameters and no elements, which IsUsableFlare rejects, and
// every operation then refuses it the same way it refuses null.
TEST(FlareDocument, NullAndEmptyFlaresDoNothing) {
  Flare good, empty;
  AddElement(&good, kElementGlow);
  DestroyFlare(&empty);
  EXPECT_FALSE(IsUsableFlare(&empty));
  EXPECT_FALSE(IsUsableFlare(nullptr));
  EXPECT_TRUE(empty.params.empty());
  EXPECT_TRUE(empty.elements.empty());

  EXPECT_EQ(CopyFlare(&good, nullptr), kFlareError);
  EXPECT_EQ(CopyFlare(nullptr, &good), kFlareError);
  EXPECT_EQ(CopyFlare(&good, &empty), kFlareError);
  EXPECT_EQ(CopyFlare(&empty, &good), kFlareError);
  // The failed copies leave both flares as they were.
  EXPECT_EQ(good.elements.size(), 1u);
  EXPECT_TRUE(empty.elements.empty());

  EXPECT_EQ(AddElement(&empty, kElementGlow), nullptr);
  EXPECT_EQ(AddElement(nullptr, kElementGlow), nullptr);
  EXPECT_EQ(FlareFlatSize(&empty), 0u);
  EXPECT_EQ(FlareFlatSize(nullptr), 0u);
  uint8_t buffer[64];
  EXPECT_EQ(FlattenFlare(&empty, buffer, sizeof buffer), kFlareError);
  EXPECT_EQ(FlattenFlare(nullptr, buffer, sizeof buffer), kFlareError);
  // A valid header-only image, so the errors below come from the flare and not from the image.
  const uint8_t image[4] = {'L', 'V', 'P', 3};
  EXPECT_EQ(UnflattenFlare(&empty, image, 4, nullptr), kFlareError);
  EXPECT_EQ(UnflattenFlare(nullptr, image, 4, nullptr), kFlareError);
  EXPECT_TRUE(empty.params.empty());
  EXPECT_EQ(BuildDefaultFlare(&empty), kFlareError);
  EXPECT_EQ(BuildDefaultFlare(nullptr), kFlareError);
  EXPECT_FALSE(FlareHasSolo(nullptr));
  DestroyFlare(nullptr);
  DestroyFlare(&empty);  // twice is fine
}

// AssignElement copies name, type, hidden, solo and a separate parameter list into the target and
// returns it; if either side is null it returns null.
TEST(FlareDocument, AssignAndCopyElement) {
  Flare f;
  FlareElement* a = AddElement(&f, kElementGlow);
  FlareElement* b = AddElement(&f, kElementSparkle);
  std::strcpy(a->name, "Source");
  a->hidden = 1;
  a->solo = 1;
  FindParam(a, 29)->value.f = 3;
  // b was a sparkle, and assigning turns it into a glow, type included.
  EXPECT_EQ(AssignElement(b, a), b);
  EXPECT_STREQ(b->name, "Source");
  EXPECT_EQ(b->type, kElementGlow);
  EXPECT_EQ(b->hidden, 1);
  EXPECT_EQ(b->solo, 1);
  EXPECT_TRUE(lvtest::ParamsEqual(a->params, b->params));
  // The data pointers differ, so the parameter vector was copied and not shared.
  EXPECT_NE(a->params.data(), b->params.data());

  EXPECT_EQ(AssignElement(a, a), a);  // self-assignment keeps everything
  // 49 is the glow's parameter count, which self-assignment leaves intact.
  EXPECT_EQ(a->params.size(), 49u);
  EXPECT_EQ(AssignElement(nullptr, a), nullptr);
  EXPECT_EQ(AssignElement(a, nullptr), nullptr);

  FlareElement copy(*a);  // CopyElement
  // memcmp over the whole name array also checks the bytes after the terminator.
  EXPECT_EQ(std::memcmp(copy.name, a->name, sizeof copy.name), 0);
  EXPECT_TRUE(lvtest::ParamsEqual(copy.params, a->params));
}

// hidden/solo of two elements -> which draw.
TEST(FlareDocument, VisibilityTable) {
  // The table follows one rule: when no element is solo, an element draws unless it is hidden;
  // when any element is solo, only solo elements draw, whether hidden or not.
  struct Case { uint8_t h0, s0, h1, s1; bool draw0, draw1; } cases[] = {
      {0, 0, 0, 0, true, true},   {1, 0, 0, 0, false, true},  {1, 0, 1, 0, false, false},
      {0, 1, 0, 0, true, false},  {1, 1, 0, 0, true, false},  {0, 0, 1, 1, false, true},
      {1, 1, 1, 1, true, true},   {0, 1, 0, 1, true, true},   {1, 0, 0, 1, false, true},
  };
  for (const Case& c : cases) {
    Flare f;
    FlareElement* e0 = AddElement(&f, kElementGlow);
    FlareElement* e1 = AddElement(&f, kElementRing);
    e0->hidden = c.h0; e0->solo = c.s0; e1->hidden = c.h1; e1->solo = c.s1;
    // FlareHasSolo is computed once per flare and passed to IsElementDrawn for each element.
    const bool solo = FlareHasSolo(&f);
    EXPECT_EQ(solo, c.s0 || c.s1);
    EXPECT_EQ(IsElementDrawn(*e0, solo), c.draw0) << int(c.h0) << int(c.s0) << int(c.h1) << int(c.s1);
    EXPECT_EQ(IsElementDrawn(*e1, solo), c.draw1) << int(c.h0) << int(c.s0) << int(c.h1) << int(c.s1);
  }
}

// The host may move an unlocked handle's bytes: a Flare copied bytewise to
// other memory must work there, with the old bytes overwritten.
TEST(FlareDocument, SurvivesItsBytesBeingMoved) {
  // Two raw byte buffers aligned for Flare; the flare is built with placement new in the first.
  alignas(Flare) unsigned char original[sizeof(Flare)];
  alignas(Flare) unsigned char moved[sizeof(Flare)];
  Flare* f = new (original) Flare();
  FlareElement* iris = AddElement(f, kElementIris);
  std::strcpy(iris->name, "Moved Iris");
  FindParam(iris, 0)->value.f = 55;
  FindParam(f, 112)->value.f = 123;
  AddElement(f, kElementGlow)->hidden = 1;
  const std::vector<uint8_t> before = lvtest::Flatten(*f);

  // After the bitwise copy the old bytes are overwritten with 0xCD, so nothing can keep working by
  // reading the original storage.
  std::memcpy(moved, original, sizeof(Flare));
  std::memset(original, 0xCD, sizeof original);
  // std::launder gives a usable pointer to the Flare that now lives in the moved bytes.
  Flare* g = std::launder(reinterpret_cast<Flare*>(moved));

  EXPECT_EQ(lvtest::Flatten(*g), before);
  ASSERT_EQ(g->params.size(), 26u);
  EXPECT_EQ(FindParam(g, 112)->value.f, 123.0f);
  Flare copy;
  ASSERT_EQ(CopyFlare(&copy, g), kFlareOk);
  EXPECT_TRUE(FlaresEqual(copy, *g));
  EXPECT_STREQ(copy.elements[0]->name, "Moved Iris");
  ASSERT_NE(AddElement(g, kElementStreak), nullptr);  // the moved lists still grow
  EXPECT_EQ(g->elements.size(), 3u);
  Flare back;
  // Reading the moved flare's image into a fresh flare gives an equal document.
  ASSERT_EQ(lvtest::Read(&back, lvtest::Flatten(*g)), kFlareOk);
  EXPECT_TRUE(FlaresEqual(back, *g));

  DestroyFlare(g);  // frees everything; the host then frees the bytes
  EXPECT_TRUE(g->elements.empty());
  EXPECT_TRUE(g->params.empty());
}
