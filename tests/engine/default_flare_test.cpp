/*
 * Checks that BuildDefaultFlare produces a fixed nine-element stack: one Glint, two Glows, five
 * Multi Irises and one Spike Ball, each holding particular parameter values. It also checks that
 * the globals stay at their defaults apart from the colour, and that the flare survives flattening
 * and reading back. One test rebuilds the expected flare on its own, adding factory elements with
 * AddElement and overwriting named parameters from a table, then compares every value union and
 * the flattened bytes with the built flare. The last tests drive CreateDefaultFlare through a
 * counting HandleMemory to check one allocation, one lock and one unlock, and what failures leave
 * behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "doc_test_util.h"
#include "engine/element_factory.h"
#include "engine/flare_format.h"

namespace {

// Reads a parameter's float by id. FindParam's result is dereferenced without a check, so the id
// must exist in the element.
float F(const FlareElement* e, int32_t id) { return FindParam(e, id)->value.f; }
// Reads the choice index from the same value union, for Choice parameters.
int32_t I(const FlareElement* e, int32_t id) { return FindParam(e, id)->value.index; }

}  // namespace

// The stack order comes from the types table below. Each element keeps exactly its type's factory
// parameter count, is neither hidden nor solo, and carries its type's display name.
TEST(DefaultFlare, NineElementsInOrder) {
  Flare f;
  ASSERT_EQ(BuildDefaultFlare(&f), kFlareOk);
  const int32_t types[9] = {kElementGlint,     kElementGlow,      kElementGlow,
                            kElementMultiIris, kElementMultiIris, kElementMultiIris,
                            kElementMultiIris, kElementMultiIris, kElementSpikeBall};
  ASSERT_EQ(f.elements.size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    const FlareElement* e = f.elements[i].get();
    EXPECT_EQ(e->type, types[i]) << i;
    // The count must equal ElementParamCount, so building the default flare neither adds nor
    // removes parameters.
    EXPECT_EQ(e->params.size(), size_t(ElementParamCount(types[i]))) << i;
    EXPECT_EQ(e->hidden, 0);
    EXPECT_EQ(e->solo, 0);
    EXPECT_STREQ(e->name, ElementTypeName(types[i]));
  }
}

// The built flare's global colour is checked and then overwritten with the fresh flare's, so
// ParamsEqual then shows that every other global is unchanged.
TEST(DefaultFlare, GlobalsAreDefaultsExceptColor) {
  Flare fresh, f;
  ASSERT_EQ(BuildDefaultFlare(&f), kFlareOk);
  EXPECT_EQ(FindParam(&f, 4)->value.color.color, 0xB8B0A1);
  FindParam(&f, 4)->value.color.color = FindParam(&fresh, 4)->value.color.color;
  EXPECT_TRUE(lvtest::ParamsEqual(f.params, fresh.params));
}

// Exact float equality is used, so each literal must be the very float stored after rounding, such
// as 18.199999f rather than 18.2f.
TEST(DefaultFlare, TableValues) {
  Flare f;
  ASSERT_EQ(BuildDefaultFlare(&f), kFlareOk);
  // e(i) indexes elements from 0, while the comments below number them from 1.
  auto e = [&](size_t i) { return f.elements[i].get(); };
  // 1 Glint
  EXPECT_EQ(F(e(0), 52), 18.199999f);
  EXPECT_EQ(F(e(0), 69), 100.0f);
  EXPECT_EQ(F(e(0), 67), 23.5f);
  EXPECT_EQ(F(e(0), 65), 50.0f);
  EXPECT_EQ(F(e(0), 0), 100.0f);  // untouched default
  // 2, 3 Glow
  EXPECT_EQ(F(e(1), 29), 0.40000004f);
  EXPECT_EQ(F(e(1), 1), 6.0f);
  EXPECT_EQ(F(e(2), 0), 139.5f);
  EXPECT_EQ(I(e(2), 7), 1);
  EXPECT_EQ(FindParam(e(2), 4)->value.color.color, 0x5F4C3D);
  // 4, 5 Multi Iris
  EXPECT_EQ(F(e(3), 18), 5015.004f);
  EXPECT_EQ(F(e(3), 1), 38.5f);
  EXPECT_EQ(I(e(3), 11), 1);
  EXPECT_EQ(F(e(3), 87), 0.0f);
  EXPECT_EQ(F(e(3), 17), 100.0f);
  EXPECT_EQ(F(e(4), 1), 107.0f);
  EXPECT_EQ(F(e(4), 18), 5003.4023f);
  EXPECT_EQ(F(e(4), 35), 48.0f);  // as element 4
  EXPECT_EQ(FindParam(e(4), 4)->value.color.color, 0x7C4409);
  // 6, 7, 8 Multi Iris
  EXPECT_EQ(FindParam(e(5), 2)->value.point.x, 99.5f);
  EXPECT_EQ(F(e(5), 13), 22.0f);
  EXPECT_EQ(F(e(5), 17), 60.0f);
  EXPECT_EQ(F(e(5), 18), 5004.401f);
  EXPECT_EQ(F(e(6), 0), 224.5f);
  EXPECT_EQ(FindParam(e(6), 2)->value.point.x, 303.5f);
  EXPECT_EQ(FindParam(e(6), 4)->value.color.color, 0xCF6082);
  EXPECT_EQ(F(e(6), 18), 5000.0f);
  EXPECT_EQ(F(e(6), 13), 22.0f);  // as element 6
  EXPECT_EQ(F(e(7), 1), 20.5f);
  EXPECT_EQ(FindParam(e(7), 2)->value.point.x, 82.5f);
  EXPECT_EQ(FindParam(e(7), 4)->value.color.color, 0x684226);
  EXPECT_EQ(F(e(7), 14), 5.0f);
  // 9 Spike Ball
  EXPECT_EQ(F(e(8), 5), 153.5f);
  // Id 102 holds the same value that the table test below lists as the ninth element's "Color 2".
  EXPECT_EQ(FindParam(e(8), 102)->value.color.color, 0x47210B);
  EXPECT_EQ(F(e(8), 52), 19.199993f);
  EXPECT_EQ(F(e(8), 111), 71.5f);
  EXPECT_EQ(F(e(8), 65), 6.5f);
}

namespace {

// One value of the default flare that differs from the factory's, by the
// parameter's name: a float, a point, or an integer (choice index, colour).
struct Changed {
  // Matched with strcmp by Named, which skips group headers.
  const char* name;
  // x holds a float or a point's x; y is read only for points.
  float x, y;
  // Holds a choice index or a colour; Set picks which by the parameter's kind.
  int32_t i;
  bool exception = false;  // "as element N, except": may restore a default
};
// Four initialisers leave exception at its default of false, so only except() marks an entry.
Changed V(const char* name, float x) { return {name, x, 0, 0}; }
Changed P(const char* name, float x, float y) { return {name, x, y, 0}; }
// Overloads the earlier I(element, id) reader; the argument types decide which one a call gets.
Changed I(const char* name, int32_t i) { return {name, 0, 0, i}; }

// Linear search by name that returns the first non-header match, or nullptr if the element has
// none.
FlareParam* Named(FlareElement* e, const char* name) {
  for (FlareParam& p : e->params)
    if (p.kind != kParamGroup && std::strcmp(p.name, name) == 0) return &p;
  return nullptr;
}

// Writes only the union member that matches the kind. A listed parameter of any other kind keeps
// its default, so the memcmp check below would report it as unchanged.
void Set(FlareParam* p, const Changed& c) {
  if (p->kind == kParamFloat) p->value.f = c.x;
  // The comma operator sets both coordinates in one statement.
  if (p->kind == kParamPoint) p->value.point.x = c.x, p->value.point.y = c.y;
  if (p->kind == kParamChoice) p->value.index = c.i;
  if (p->kind == kParamColor) p->value.color.color = c.i;
}

}  // namespace

// The default flare is the factory's elements with exactly these values
// changed, written here from its description rather than from the code
// that builds it: every listed value differs from the factory default, and
// the whole flare equals, byte for byte once flattened, the factory flare
// with the listed changes (an "as element N, except" value may put a
// default back).
TEST(DefaultFlare, DiffersFromTheFactoryInExactlyTheListedValues) {
  // The full change list for the fourth element; the fifth reuses it with two overrides.
  const std::vector<Changed> iris4 = {
      V("Brightness", 50),        V("Scale", 38.5f),        I("Color Source", 1),       I("Color 1", 0x7C4409),
      V("Color Random", 48),      V("Spread Random", 40),   V("Number of Objects", 20), V("Scale Random", 50),
      V("Brightness Random", 50), V("Random Seed", 5015.004f), I("Shape Type", 1),      V("Shape Orientation", 0),
      V("Polygon Sides", 5),      V("Smoothness", 100)};
  // The shared change list for elements 6 to 8, each of which overrides part of it.
  const std::vector<Changed> iris6 = {
      V("Brightness", 203.5f),  V("Scale", 11.5f),    P("Distance", 99.5f, 0), I("Color Source", 1),
      I("Color 1", 0x5A8339),   V("Color Random", 0), V("Spread", 22),         V("Spread Random", 0),
      V("Number of Objects", 5), V("Scale Random", 50), V("Brightness Random", 50), V("Random Seed", 5004.401f),
      I("Shape Type", 1),       V("Shape Orientation", 0), V("Polygon Sides", 5), V("Smoothness", 60)};
  // Takes base by value and replaces each same-named entry with the override, marking it so the
  // "differs from the factory" check is skipped. An override whose name is not in base is silently
  // dropped.
  const auto except = [](std::vector<Changed> base, std::vector<Changed> changes) {
    for (Changed c : changes) {
      c.exception = true;
      for (Changed& b : base)
        if (std::strcmp(b.name, c.name) == 0) b = c;
    }
    return base;
  };
  // One row per element, in build order; row.type goes straight to AddElement.
  const struct {
    int32_t type;
    std::vector<Changed> changed;
  } stack[] = {
      {kElementGlint, {V("Complexity", 18.199999f), V("Length", 100), V("Thickness", 23.5f), V("Spacing Random", 50)}},
      {kElementGlow, {V("Brightness", 100), V("Scale", 6), V("Gamma", 0.40000004f)}},
      {kElementGlow, {V("Brightness", 139.5f), V("Scale", 15), I("Color Source", 1), I("Color 1", 0x5F4C3D)}},
      {kElementMultiIris, iris4},
      {kElementMultiIris, except(iris4, {V("Scale", 107), V("Random Seed", 5003.4023f)})},
      {kElementMultiIris, iris6},
      {kElementMultiIris, except(iris6, {V("Brightness", 224.5f), V("Scale", 9.5f), P("Distance", 303.5f, 0),
                                         I("Color 1", 0xCF6082), V("Random Seed", 5000)})},
      {kElementMultiIris, except(iris6, {V("Brightness", 126), V("Scale", 20.5f), P("Distance", 82.5f, 0),
                                         I("Color 1", 0x684226), V("Random Seed", 5000)})},
      {kElementSpikeBall,
       {V("Brightness", 100), V("Rotation", 153.5f), I("Color Source", 1), I("Color 1", 0x342821),
        I("Color 2", 0x47210B), V("Complexity", 19.199993f), V("Length", 146), V("Length Random", 68),
        V("Thickness", 100), V("Thickness Random", 71.5f), V("Brightness Random", 25), V("Spacing Random", 6.5f)}},
  };

  Flare expected;
  FindParam(&expected, pid::kColor)->value.color.color = 0xB8B0A1;
  for (const auto& row : stack) {
    FlareElement* e = AddElement(&expected, row.type);
    ASSERT_NE(e, nullptr);
    // A separate fresh flare gives an untouched factory element of the same type to serve as the
    // baseline for the listed values.
    Flare fresh;
    const FlareElement* factory = AddElement(&fresh, row.type);
    for (const Changed& c : row.changed) {
      FlareParam* p = Named(e, c.name);
      // A misspelt or absent name stops the test here rather than being skipped.
      ASSERT_NE(p, nullptr) << e->name << " has no \"" << c.name << "\"";
      Set(p, c);
      const FlareParam* before = FindParam(factory, p->id);
      if (!c.exception) {
        // memcmp over the whole union catches a change in any member. A match means the list
        // claims a change that the factory value already has.
        EXPECT_NE(std::memcmp(p->value.bytes, before->value.bytes, sizeof p->value.bytes), 0)
            << e->name << " \"" << c.name << "\" is listed but equals the factory default";
      }
    }
  }

  Flare built;
  ASSERT_EQ(BuildDefaultFlare(&built), kFlareOk);
  ASSERT_EQ(built.elements.size(), expected.elements.size());
  // Comparing parameter by parameter first gives a failure that names the element (from 1) and the
  // parameter, before the whole-record check below.
  for (size_t k = 0; k < built.elements.size(); ++k) {
    const FlareElement& a = *built.elements[k];
    const FlareElement& b = *expected.elements[k];
    ASSERT_EQ(a.params.size(), b.params.size()) << k;
    for (size_t j = 0; j < a.params.size(); ++j)
      EXPECT_EQ(std::memcmp(a.params[j].value.bytes, b.params[j].value.bytes, sizeof(FlareValue)), 0)
          << "element " << k + 1 << " \"" << a.params[j].name << "\" differs from the listed default flare";
  }
  // The flattened images also cover globals and element headers.
  EXPECT_EQ(lvtest::Flatten(built), lvtest::Flatten(expected)) << "the records, byte for byte";
}

TEST(DefaultFlare, RoundTripsThroughTheByteFormat) {
  Flare f, g;
  ASSERT_EQ(BuildDefaultFlare(&f), kFlareOk);
  // g starts as a fresh flare, and Read fills it from f's image.
  ASSERT_EQ(lvtest::Read(&g, lvtest::Flatten(f)), kFlareOk);
  EXPECT_TRUE(lvtest::FlaresEqual(f, g));
}

namespace {

// A stand-in for a host's handle memory, counting what happens.
struct FakeHost final : HandleMemory {
  // The refuse flags make NewHandle or LockHandle return null; the counters record every call.
  bool refuseNew = false, refuseLock = false;
  int newCalls = 0, locks = 0, unlocks = 0, disposes = 0;
  // Remembers the last block allocated, so a test can match it against the handle that was handed
  // back.
  void* block = nullptr;

  MemoryHandle NewHandle(uint64_t size) override {
    ++newCalls;
    if (refuseNew) return nullptr;
    block = std::malloc(size);
    // The handle is the malloc'd pointer itself, and LockHandle returns it unchanged.
    return static_cast<MemoryHandle>(block);
  }
  void* LockHandle(MemoryHandle handle) override {
    ++locks;
    return refuseLock ? nullptr : handle;
  }
  void UnlockHandle(MemoryHandle) override { ++unlocks; }
  void DisposeHandle(MemoryHandle handle) override {
    ++disposes;
    // Frees with free to match the malloc in NewHandle.
    std::free(handle);
  }
};

}  // namespace

TEST(DefaultFlare, CreateInHostMemory) {
  FakeHost host;
  MemoryHandle handle = nullptr;
  ASSERT_EQ(CreateDefaultFlare(&host, &handle), kFlareOk);
  // The caller receives exactly the block that NewHandle produced.
  ASSERT_EQ(static_cast<void*>(handle), host.block);
  EXPECT_EQ(host.locks, 1);
  EXPECT_EQ(host.unlocks, 1);
  // The test treats the handle's block as holding a Flare object; std::launder is needed to reach
  // it through a pointer taken from raw memory.
  Flare* f = std::launder(static_cast<Flare*>(static_cast<void*>(handle)));
  EXPECT_EQ(f->elements.size(), 9u);
  // The 26 global parameters.
  EXPECT_EQ(f->params.size(), 26u);
  DestroyFlare(f);  // what the host layer does before disposing
  // Disposal comes after DestroyFlare, since DestroyFlare works on the object that lives in this
  // block.
  host.DisposeHandle(handle);
}

TEST(DefaultFlare, CreateFailures) {
  // A sentinel that is never dereferenced, used to detect whether a failed call writes the
  // out-parameter.
  const MemoryHandle untouched = reinterpret_cast<MemoryHandle>(1);
  MemoryHandle handle = untouched;
  FakeHost refused;
  refused.refuseNew = true;
  // A refused allocation reports out of memory, which is distinct from the generic error of a
  // refused lock below.
  EXPECT_EQ(CreateDefaultFlare(&refused, &handle), kFlareOutOfMemory);
  EXPECT_EQ(handle, untouched);

  FakeHost locked;
  locked.refuseLock = true;
  EXPECT_EQ(CreateDefaultFlare(&locked, &handle), kFlareError);
  EXPECT_EQ(locked.disposes, 1);  // the handle is given back
  EXPECT_EQ(handle, untouched);

  // A null host or a null out-pointer each give kFlareError.
  EXPECT_EQ(CreateDefaultFlare(nullptr, &handle), kFlareError);
  EXPECT_EQ(CreateDefaultFlare(&locked, nullptr), kFlareError);
}
