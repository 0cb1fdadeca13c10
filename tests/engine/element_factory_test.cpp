/*
 * Tests the element factory for each of the twelve element types listed in kTypes. AddElement must
 * give a fixed name, parameter count and a few spot defaults, with every value at its default and
 * in range, and ids unique apart from group headers. Further tests pin each type's section layout.
 * Small helpers read ids, positions and group sizes from an element's parameter list. The
 * ParamSections tests call AddParamSection directly on bare elements to check each section's ids
 * in order for sections 0 to 5, how they vary with type and with parameters already held, and that
 * other section numbers or a null element add nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "doc_test_util.h"
#include "engine/element_factory.h"
#include "engine/global_params.h"

namespace {

struct TypeRow {
  int32_t type;
  const char* name;
  // The expected size of params, group headers included.
  size_t count;
  // a few defaults: (id, float value or choice index)
  struct { int32_t id; float value; } defaults[3];
};

// One row per type; the per-type loops test only the types listed here.
const TypeRow kTypes[] = {
    {kElementGlow, "Glow", 49, {{0, 125}, {1, 25}, {29, 1}}},
    {kElementStreak, "Streak", 59, {{69, 40}, {31, -100}, {32, 1}}},
    {kElementMultiIris, "Multi Iris", 79, {{1, 25}, {15, 82.5f}, {35, 25}}},
    {kElementShimmer, "Shimmer", 62, {{0, 150}, {52, 65}, {109, 50}}},
    {kElementRing, "Ring", 59, {{56, 30}, {7, 2}, {49, 360}}},
    {kElementHoop, "Hoop", 58, {{103, 180}, {8, 2}, {49, 130}}},
    {kElementGlint, "Glint", 65, {{52, 100}, {69, 250}, {67, 60}}},
    {kElementSparkle, "Sparkle", 70, {{52, 150}, {13, 100}, {95, 50}}},
    {kElementSpikeBall, "Spike Ball", 61, {{0, 75}, {52, 20}, {16, 80}}},
    {kElementCaustic, "Caustic", 50, {{118, 100}, {119, 5}, {116, 30}}},
    {kElementLensOrbs, "Lens Orbs", 73, {{0, 50}, {14, 60}, {11, 1}}},
    {kElementIris, "Iris", 66, {{87, 45}, {12, 6}, {42, 20}}},
};

// Float, choice and every other kind (read as a check state) become one float, so the defaults
// table can hold all three.
float NumericValue(const FlareParam& p) {
  switch (p.kind) {
    case kParamFloat: return p.value.f;
    case kParamChoice: return float(p.value.index);
    default: return float(p.value.check.state);
  }
}

std::vector<int32_t> Ids(const FlareElement& e) {
  std::vector<int32_t> ids;
  for (const FlareParam& p : e.params) ids.push_back(p.id);
  return ids;
}

// Returns params.size() when the id is absent.
size_t IndexOf(const FlareElement& e, int32_t id) {
  for (size_t i = 0; i < e.params.size(); ++i)
    if (e.params[i].id == id) return i;
  return e.params.size();
}

// Parameters from the group header named `group` up to the next header.
size_t GroupSize(const FlareElement& e, const char* group) {
  // Finds the named header, then counts it plus the non-header parameters up to the next header; a
  // header followed by 12 parameters gives 13. Returns 0 if there is no such header.
  size_t i = 0;
  while (i < e.params.size() && !(e.params[i].kind == kParamGroup && std::strcmp(e.params[i].name, group) == 0)) ++i;
  if (i == e.params.size()) return 0;
  size_t n = 1;
  for (++i; i < e.params.size() && e.params[i].kind != kParamGroup; ++i) ++n;
  return n;
}

}  // namespace

// Every type must hold Trigger Stretch (122) and Stretch Offset (123) and start with the Common
// Settings header.
TEST(ElementFactory, TwelveTypes) {
  for (const TypeRow& t : kTypes) {
    SCOPED_TRACE(t.name);
    Flare f;
    FlareElement* e = AddElement(&f, t.type);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(f.elements.size(), 1u);
    EXPECT_EQ(f.elements.back().get(), e);
    EXPECT_STREQ(e->name, t.name);
    EXPECT_EQ(e->type, t.type);
    EXPECT_EQ(e->hidden, 0);
    EXPECT_EQ(e->solo, 0);
    EXPECT_EQ(e->params.size(), t.count);
    EXPECT_EQ(size_t(ElementParamCount(t.type)), t.count);
    EXPECT_TRUE(IsElementType(t.type));
    EXPECT_NE(FindParam(e, 122), nullptr) << "Trigger Stretch";
    EXPECT_NE(FindParam(e, 123), nullptr) << "Stretch Offset";
    EXPECT_EQ(e->params[0].kind, kParamGroup);
    EXPECT_STREQ(e->params[0].name, "Common Settings");
    for (const auto& d : t.defaults) {
      const FlareParam* p = FindParam(e, d.id);
      ASSERT_NE(p, nullptr) << d.id;
      EXPECT_FLOAT_EQ(NumericValue(*p), d.value) << "id " << d.id;
    }
  }
}

TEST(ElementFactory, EveryValueStartsAtItsDefaultAndInRange) {
  for (const TypeRow& t : kTypes) {
    SCOPED_TRACE(t.name);
    Flare f;
    FlareElement* e = AddElement(&f, t.type);
    ASSERT_NE(e, nullptr);
    // A reset copy compared with the original shows that AddElement left each value at its
    // default.
    FlareElement reset(*e);
    ResetParamsToDefaults(&reset.params);
    EXPECT_TRUE(lvtest::ParamsEqual(reset.params, e->params));
    for (const FlareParam& p : e->params) {
      EXPECT_EQ(p.disabledMask, 0);
      // The range is checked only when min is below max.
      if (p.kind == kParamFloat && p.def.f.minValue < p.def.f.maxValue) {
        EXPECT_GE(p.value.f, p.def.f.minValue) << p.name;
        EXPECT_LE(p.value.f, p.def.f.maxValue) << p.name;
      }
      if (p.kind == kParamPoint && p.def.point.minValue < p.def.point.maxValue) {
        EXPECT_GE(p.value.point.x, p.def.point.minValue) << p.name;
        EXPECT_LE(p.value.point.x, p.def.point.maxValue) << p.name;
      }
      if (p.kind == kParamChoice) {
        const std::string labels = p.def.choice.choices;
        // Labels are separated by '|', so "None|To Light|To Center" has 3 choices and the index
        // must be below 3.
        EXPECT_LT(p.value.index, 1 + std::count(labels.begin(), labels.end(), '|')) << p.name;
      }
      if (p.kind == kParamTexture) {
        EXPECT_EQ(p.id, kTextureParamId);
      }
      if (p.kind == kParamGroup) {
        EXPECT_EQ(p.id, kGroupParamId);
      }
    }
  }
}

// Group headers share kGroupParamId; every other id must appear once in an element.
TEST(ElementFactory, IdsAreUniqueExceptGroupHeaders) {
  for (const TypeRow& t : kTypes) {
    SCOPED_TRACE(t.name);
    Flare f;
    FlareElement* e = AddElement(&f, t.type);
    std::set<int32_t> seen;
    for (const FlareParam& p : e->params) {
      if (p.id == kGroupParamId) {
        EXPECT_EQ(p.kind, kParamGroup);
        continue;
      }
      EXPECT_TRUE(seen.insert(p.id).second) << "duplicate id " << p.id;
    }
  }
}

TEST(ElementFactory, InvalidCodesMakeNothing) {
  Flare f;
  AddElement(&f, kElementGlow);
  // Gaps between valid codes and the integer extremes must each return null, leave the stack at
  // one element and report no parameters.
  for (int32_t code : {0, 3, 10, 13, 16, -1, 100, 1000, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(AddElement(&f, code), nullptr) << code;
    EXPECT_EQ(f.elements.size(), 1u) << code;
    EXPECT_FALSE(IsElementType(code)) << code;
    EXPECT_EQ(ElementParamCount(code), 0) << code;
  }
}

TEST(ElementFactory, PaletteOrder) {
  // Twelve type codes and a closing 0, which is not a valid type.
  const int32_t expected[13] = {1, 4, 15, 2, 5, 8, 11, 9, 6, 7, 12, 14, 0};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(ElementPaletteOrder[i], expected[i]) << i;
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(IsElementType(ElementPaletteOrder[i]));
}

TEST(ElementFactory, StackLimit) {
  Flare f;
  // Fills the stack to kMaxFlareElements; one more returns null without growing it.
  for (size_t i = 0; i < kMaxFlareElements; ++i) ASSERT_NE(AddElement(&f, kElementCaustic), nullptr) << i;
  EXPECT_EQ(AddElement(&f, kElementCaustic), nullptr);
  EXPECT_EQ(f.elements.size(), kMaxFlareElements);
}

TEST(ElementFactory, IrisAndMultiIrisShapes) {
  Flare f;
  FlareElement* iris = AddElement(&f, kElementIris);
  FlareElement* multi = AddElement(&f, kElementMultiIris);
  FlareElement* orbs = AddElement(&f, kElementLensOrbs);
  EXPECT_EQ(FindParam(iris, 25), nullptr);   // no "Smoothness Random"
  EXPECT_EQ(FindParam(iris, 113), nullptr);  // no "Orientation Random"
  EXPECT_NE(FindParam(multi, 25), nullptr);
  EXPECT_NE(FindParam(multi, 113), nullptr);
  // Group sizes include the header itself.
  EXPECT_EQ(GroupSize(*multi, "Object Shape"), 13u);
  EXPECT_EQ(GroupSize(*orbs, "Object Shape"), 12u);
  EXPECT_EQ(GroupSize(*iris, "Object Shape"), 11u);
  // The Lens Orbs form.
  EXPECT_EQ(FindParam(orbs, 11)->value.index, 1);
  EXPECT_EQ(FindParam(orbs, 87)->value.f, 0.0f);
  EXPECT_EQ(FindParam(orbs, 12)->value.f, 5.0f);
  EXPECT_EQ(FindParam(orbs, 42)->def.f.minValue, 0.0f);
  EXPECT_EQ(FindParam(orbs, 17)->value.f, 5.0f);
  EXPECT_EQ(FindParam(orbs, 25)->value.f, 100.0f);
  EXPECT_EQ(FindParam(multi, 42)->def.f.minValue, -100.0f);
  EXPECT_EQ(FindParam(multi, 19)->def.texture.useLensList, 0);
  // Circular Completion with "Rotation Random" (62) for Multi Iris and Lens Orbs only.
  EXPECT_EQ(GroupSize(*multi, "Circular Completion"), 6u);
  EXPECT_EQ(GroupSize(*orbs, "Circular Completion"), 6u);
  EXPECT_EQ(GroupSize(*iris, "Circular Completion"), 5u);
  EXPECT_EQ(FindParam(iris, 62), nullptr);
  EXPECT_EQ(FindParam(multi, 59)->value.index, 1);
}

// Hoop and Caustic lack ids 22, 5 and 107, and Hoop uses the float Distance 103 in place of the
// point Distance 2.
TEST(ElementFactory, HoopAndCausticCarryNoRotation) {
  Flare f;
  FlareElement* hoop = AddElement(&f, kElementHoop);
  FlareElement* caustic = AddElement(&f, kElementCaustic);
  for (FlareElement* e : {hoop, caustic}) {
    EXPECT_EQ(FindParam(e, 22), nullptr) << e->name;
    EXPECT_EQ(FindParam(e, 5), nullptr) << e->name;
    EXPECT_EQ(FindParam(e, 107), nullptr) << e->name;  // so no "Rotation Offset"
  }
  EXPECT_EQ(FindParam(hoop, 59), nullptr);
  EXPECT_EQ(GroupSize(*hoop, "Circular Completion"), 4u);
  EXPECT_NE(FindParam(hoop, 78), nullptr);  // "Completion Offset"
  EXPECT_EQ(FindParam(hoop, 10)->value.check.state, 1);
  EXPECT_EQ(FindParam(hoop, 104)->value.check.state, 1);
  EXPECT_EQ(FindParam(hoop, 103)->kind, kParamFloat);
  EXPECT_EQ(FindParam(hoop, 2), nullptr);
  EXPECT_EQ(FindParam(hoop, 7)->value.index, 2);
  const FlareParam* distance = FindParam(caustic, 2);
  EXPECT_EQ(distance->value.point.x, 200.0f);
  EXPECT_EQ(distance->def.point.defaultX, 200.0f);
  EXPECT_EQ(FindParam(caustic, 115)->def.point.hasLink, 1);
  EXPECT_EQ(FindParam(caustic, 7)->value.index, 0);
}

TEST(ElementFactory, RotationPairPosition) {
  Flare f;
  FlareElement* spike = AddElement(&f, kElementSpikeBall);
  FlareElement* glow = AddElement(&f, kElementGlow);
  FlareElement* sparkle = AddElement(&f, kElementSparkle);
  FlareElement* orbs = AddElement(&f, kElementLensOrbs);
  // Index 0 is the group header, so 3 means after two parameters.
  EXPECT_EQ(IndexOf(*spike, 5), 3u);  // after group, Brightness, Scale
  EXPECT_EQ(IndexOf(*glow, 5), 5u);   // after Distance
  EXPECT_EQ(IndexOf(*sparkle, 5), 3u);
  EXPECT_EQ(IndexOf(*orbs, 5), 3u);
  EXPECT_EQ(IndexOf(*glow, 41), 6u);  // "Auto Rotate" follows
  EXPECT_STREQ(FindParam(glow, 41)->def.choice.choices, "None|To Light|To Center");
  EXPECT_EQ(FindParam(glow, 5)->def.f.unit, kUnitAngleWrap);
}

TEST(ElementFactory, ConditionalTriggerOffsets) {
  // Expected ids between Stretch Offset (123) and Color Shift (83) for each type; Caustic has
  // none.
  struct Row { int32_t type; std::vector<int32_t> offsets; } rows[] = {
      {kElementGlow, {107}},           {kElementStreak, {107}},
      {kElementMultiIris, {107, 78, 86}}, {kElementShimmer, {107, 78}},
      {kElementRing, {107, 78, 121}},  {kElementHoop, {78}},
      {kElementGlint, {107, 78}},      {kElementSparkle, {107, 78, 96}},
      {kElementSpikeBall, {107}},      {kElementCaustic, {}},
      {kElementLensOrbs, {107, 78, 86}}, {kElementIris, {107, 78, 86}},
  };
  for (const Row& r : rows) {
    Flare f;
    FlareElement* e = AddElement(&f, r.type);
    // Relies on id 123 being present, as checked in TwelveTypes.
    const size_t at = IndexOf(*e, 123) + 1;  // after "Stretch Offset"
    for (size_t k = 0; k < r.offsets.size(); ++k)
      EXPECT_EQ(e->params[at + k].id, r.offsets[k]) << e->name << " offset " << k;
    EXPECT_EQ(e->params[at + r.offsets.size()].id, 83) << e->name;  // then "Color Shift"
  }
}

TEST(ParamSections, DynamicTriggeringBare) {
  FlareElement e;
  e.type = kElementGlow;
  // The bare element holds nothing before the section, so Color Shift (83) follows Stretch Offset
  // (123) directly.
  AddParamSection(&e, 4);
  ASSERT_EQ(e.params.size(), 20u);
  const std::vector<int32_t> ids = {24, 106, 75, 76, 123, 83, 71, 81, 99, 77, 72, 80, 73, 74, 122, 79, 82, 88, 89, 90};
  EXPECT_EQ(Ids(e), ids);
  // Color Shift is a colour with option 1 that starts disabled.
  const FlareParam& shift = e.params[5];
  EXPECT_EQ(shift.kind, kParamColor);
  EXPECT_EQ(shift.def.color.option, 1);
  EXPECT_EQ(shift.value.color.enabled, 0);
  EXPECT_EQ(e.params[1].value.check.state, 1);  // "Enable Trigger" on
}

TEST(ParamSections, RingOffsetsFollowHeldIds) {
  FlareElement e;
  e.type = kElementRing;
  e.params.push_back(InitFloatParam("Rotation", 5, 0, 0, 0, kUnitAngleWrap));
  e.params.push_back(InitFloatParam("Completion", 49, 360, 0, 360, kUnitAngle));
  AddParamSection(&e, 4);
  // The 20 bare parameters plus three offset ids, because Rotation (5) and Completion (49) are
  // already held.
  ASSERT_EQ(e.params.size(), 2u + 23u);
  EXPECT_EQ(e.params[2 + 5].id, 107);
  EXPECT_EQ(e.params[2 + 6].id, 78);
  EXPECT_EQ(e.params[2 + 7].id, 121);
  EXPECT_EQ(e.params[2 + 8].id, 83);
}

TEST(ParamSections, CommonSettingsVariants) {
  FlareElement hoop, orbs, glow;
  hoop.type = kElementHoop;
  orbs.type = kElementLensOrbs;
  glow.type = kElementGlow;
  AddParamSection(&hoop, 0);
  AddParamSection(&orbs, 0);
  AddParamSection(&glow, 0);
  // Glow has the point Distance (2) and ids 6 and 23. Hoop swaps in the float Distance 103, and
  // Lens Orbs has neither.
  EXPECT_EQ(Ids(glow), (std::vector<int32_t>{24, 0, 1, 85, 2, 3, 6, 23, 8}));
  EXPECT_EQ(Ids(hoop), (std::vector<int32_t>{24, 0, 1, 85, 103, 3, 8}));
  EXPECT_EQ(Ids(orbs), (std::vector<int32_t>{24, 0, 1, 85, 3, 8}));
  EXPECT_EQ(FindParam(&hoop, 103)->kind, kParamFloat);
  EXPECT_STREQ(FindParam(&hoop, 103)->name, "Distance");
  EXPECT_EQ(FindParam(&glow, 2)->def.point.minValue, -500.0f);
  EXPECT_EQ(FindParam(&glow, 8)->def.f.maxValue, 100.0f);
}

TEST(ParamSections, OtherSections) {
  FlareElement e;
  e.type = kElementRing;
  AddParamSection(&e, 1);
  // Each section starts with its group header, listed here as 24.
  EXPECT_EQ(Ids(e), (std::vector<int32_t>{24, 7, 4, 102, 92, 97, 98}));
  // Ring's choice at id 7 starts at, and defaults to, index 2.
  EXPECT_EQ(FindParam(&e, 7)->value.index, 2);
  EXPECT_EQ(FindParam(&e, 7)->def.choice.defaultIndex, 2);
  e.params.clear();
  AddParamSection(&e, 2);
  EXPECT_EQ(Ids(e), (std::vector<int32_t>{24, 10, 26, 27}));
  e.params.clear();
  AddParamSection(&e, 3);
  EXPECT_EQ(Ids(e), (std::vector<int32_t>{24, 39, 40}));
  e.params.clear();
  AddParamSection(&e, 5);
  EXPECT_EQ(Ids(e), (std::vector<int32_t>{24, 110, 108, 109}));
  e.params.clear();
  // Section numbers outside 0 to 5 add nothing; the null-element call must simply return.
  for (int32_t n : {6, -1, 100}) AddParamSection(&e, n);
  EXPECT_TRUE(e.params.empty());
  AddParamSection(nullptr, 0);
}
