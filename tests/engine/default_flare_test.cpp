#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "doc_test_util.h"
#include "engine/element_factory.h"
#include "engine/flare_format.h"

namespace {

float F(const FlareElement* e, int32_t id) { return FindParam(e, id)->value.f; }
int32_t I(const FlareElement* e, int32_t id) { return FindParam(e, id)->value.index; }

}  // namespace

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
    EXPECT_EQ(e->params.size(), size_t(ElementParamCount(types[i]))) << i;
    EXPECT_EQ(e->hidden, 0);
    EXPECT_EQ(e->solo, 0);
    EXPECT_STREQ(e->name, ElementTypeName(types[i]));
  }
}

TEST(DefaultFlare, GlobalsAreDefaultsExceptColor) {
  Flare fresh, f;
  ASSERT_EQ(BuildDefaultFlare(&f), kFlareOk);
  EXPECT_EQ(FindParam(&f, 4)->value.color.color, 0xB8B0A1);
  FindParam(&f, 4)->value.color.color = FindParam(&fresh, 4)->value.color.color;
  EXPECT_TRUE(lvtest::ParamsEqual(f.params, fresh.params));
}

TEST(DefaultFlare, TableValues) {
  Flare f;
  ASSERT_EQ(BuildDefaultFlare(&f), kFlareOk);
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
  EXPECT_EQ(FindParam(e(8), 102)->value.color.color, 0x47210B);
  EXPECT_EQ(F(e(8), 52), 19.199993f);
  EXPECT_EQ(F(e(8), 111), 71.5f);
  EXPECT_EQ(F(e(8), 65), 6.5f);
}

TEST(DefaultFlare, RoundTripsThroughTheByteFormat) {
  Flare f, g;
  ASSERT_EQ(BuildDefaultFlare(&f), kFlareOk);
  ASSERT_EQ(lvtest::Read(&g, lvtest::Flatten(f)), kFlareOk);
  EXPECT_TRUE(lvtest::FlaresEqual(f, g));
}

namespace {

// A stand-in for a host's handle memory, counting what happens.
struct FakeHost final : HandleMemory {
  bool refuseNew = false, refuseLock = false;
  int newCalls = 0, locks = 0, unlocks = 0, disposes = 0;
  void* block = nullptr;

  MemoryHandle NewHandle(uint64_t size) override {
    ++newCalls;
    if (refuseNew) return nullptr;
    block = std::malloc(size);
    return static_cast<MemoryHandle>(block);
  }
  void* LockHandle(MemoryHandle handle) override {
    ++locks;
    return refuseLock ? nullptr : handle;
  }
  void UnlockHandle(MemoryHandle) override { ++unlocks; }
  void DisposeHandle(MemoryHandle handle) override {
    ++disposes;
    std::free(handle);
  }
};

}  // namespace

TEST(DefaultFlare, CreateInHostMemory) {
  FakeHost host;
  MemoryHandle handle = nullptr;
  ASSERT_EQ(CreateDefaultFlare(&host, &handle), kFlareOk);
  ASSERT_EQ(static_cast<void*>(handle), host.block);
  EXPECT_EQ(host.locks, 1);
  EXPECT_EQ(host.unlocks, 1);
  Flare* f = std::launder(static_cast<Flare*>(static_cast<void*>(handle)));
  EXPECT_EQ(f->elements.size(), 9u);
  EXPECT_EQ(f->params.size(), 26u);
  DestroyFlare(f);  // what the host layer does before disposing
  host.DisposeHandle(handle);
}

TEST(DefaultFlare, CreateFailures) {
  const MemoryHandle untouched = reinterpret_cast<MemoryHandle>(1);
  MemoryHandle handle = untouched;
  FakeHost refused;
  refused.refuseNew = true;
  EXPECT_EQ(CreateDefaultFlare(&refused, &handle), kFlareOutOfMemory);
  EXPECT_EQ(handle, untouched);

  FakeHost locked;
  locked.refuseLock = true;
  EXPECT_EQ(CreateDefaultFlare(&locked, &handle), kFlareError);
  EXPECT_EQ(locked.disposes, 1);  // the handle is given back
  EXPECT_EQ(handle, untouched);

  EXPECT_EQ(CreateDefaultFlare(nullptr, &handle), kFlareError);
  EXPECT_EQ(CreateDefaultFlare(&locked, nullptr), kFlareError);
}
