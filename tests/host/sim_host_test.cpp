// The simulated host's own checks: they must catch what they claim to.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "fxhost/sim_handles.h"
#include "plugin_fixture.h"

using fxhost::HandleTable;

TEST(SimHandles, MovingAnUnlockedHandleKeepsItsBytesAndPoisonsTheOldBlock) {
  HandleTable& t = HandleTable::Instance();
  PF_Handle h = t.New(16);
  ASSERT_NE(h, nullptr);
  auto* p = static_cast<uint8_t*>(t.Lock(h));
  std::memset(p, 0x42, 16);
  t.Unlock(h);
  t.MoveUnlocked();
  auto* q = static_cast<uint8_t*>(t.Lock(h));
  EXPECT_NE(p, q);
  EXPECT_EQ(q[0], 0x42);
  EXPECT_EQ(q[15], 0x42);
  EXPECT_EQ(p[0], HandleTable::kPoison);  // a pointer kept across the unlock now reads garbage
  t.Unlock(h);
  t.Dispose(h);
  EXPECT_TRUE(t.TakeComplaints().empty());
}

TEST(SimHandles, AllocationFailureCanBeInjected) {
  HandleTable& t = HandleTable::Instance();
  t.FailAllocation(2);
  PF_Handle first = t.New(8);
  PF_Handle second = t.New(8);
  PF_Handle third = t.New(8);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  t.Dispose(first);
  t.Dispose(third);
}

TEST(SimHandles, MisuseIsReported) {
  HandleTable& t = HandleTable::Instance();
  PF_Handle h = t.New(8);
  t.Unlock(h);  // not locked
  t.Dispose(h);
  t.Lock(h);  // dead
  EXPECT_EQ(t.TakeComplaints().size(), 2u);
}

TEST(SimHandles, AHandleTwoThreadsHoldAtOnceIsReported) {
  HandleTable& t = HandleTable::Instance();
  PF_Handle h = t.New(8);
  t.Lock(h);
  std::thread([&] {
    t.Lock(h);    // while this thread's caller holds it
    t.Unlock(h);  // one lock of the two, but not this thread's
  }).join();
  t.Unlock(h);
  EXPECT_EQ(t.TakeComplaints().size(), 2u);
  // One thread after the other is fine.
  std::thread([&] {
    t.Lock(h);
    t.Unlock(h);
  }).join();
  t.Lock(h);
  t.Unlock(h);
  t.Dispose(h);
  EXPECT_TRUE(t.TakeComplaints().empty());
}

TEST_F(PluginTest, SuitesAreRefusedUnlessOfferedAndMustBeReleased) {
  static const int dummy_suite = 0;
  host.OfferSuite("Test Suite", 3, &dummy_suite);
  const void* suite = nullptr;
  EXPECT_EQ(host.AcquireSuite("Test Suite", 2, &suite), kSPSuiteNotFoundError);
  ASSERT_EQ(host.refused_suites().size(), 1u);
  EXPECT_EQ(host.refused_suites()[0].second, 2);

  // Acquired but not released by the end of a command: the host complains.
  EXPECT_EQ(host.AcquireSuite("Test Suite", 3, &suite), kSPNoError);
  EXPECT_EQ(suite, &dummy_suite);
  host.Call(PF_Cmd_UNUSED_0);
  EXPECT_EQ(host.TakeComplaints().size(), 1u);
}

TEST_F(PluginTest, AHandleLeftLockedAfterACommandIsReported) {
  PF_Handle h = HandleTable::Instance().New(8);
  HandleTable::Instance().Lock(h);
  host.Call(PF_Cmd_UNUSED_0);
  EXPECT_EQ(host.TakeComplaints().size(), 1u);
  HandleTable::Instance().Unlock(h);
  HandleTable::Instance().Dispose(h);
}
