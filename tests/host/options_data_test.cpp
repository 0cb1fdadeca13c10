// The "Options" value through the host's arbitrary-data requests: what a
// project stores must come back as it was, damaged data must not hurt, and
// no request may leave a handle locked, leaked or written past its end.
#include <cstring>
#include <functional>
#include <vector>

#include "fxhost/sim_handles.h"
#include "plugin_fixture.h"

using fxhost::HandleTable;

namespace {

class OptionsTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    live_before_ = HandleTable::Instance().LiveCount();
  }
  void TearDown() override {
    for (PF_Handle h : owned_) EXPECT_EQ(host.ArbDispose(h), PF_Err_NONE);
    EXPECT_EQ(HandleTable::Instance().LiveCount(), live_before_) << "handles left owned by nobody";
    PluginTest::TearDown();
  }

  // A value the test owns (disposed at the end).
  PF_Handle Own(PF_Handle h) {
    if (h) owned_.push_back(h);
    return h;
  }
  std::vector<char> Flat(PF_Handle h) {
    A_u_long size = 0;
    EXPECT_EQ(host.ArbFlatSize(h, &size), PF_Err_NONE);
    std::vector<char> bytes(size);
    EXPECT_EQ(host.ArbFlatten(h, bytes.data(), size), PF_Err_NONE);
    return bytes;
  }
  std::vector<char> DefaultFlat() {
    PF_Handle h = nullptr;
    EXPECT_EQ(host.ArbNew(&h), PF_Err_NONE);
    return Flat(Own(h));
  }

  size_t live_before_ = 0;
  std::vector<PF_Handle> owned_;
};

}  // namespace

TEST_F(OptionsTest, AStoredFlareComesBackByteForByte) {
  ASSERT_TRUE(HandleTable::Instance().moving()) << "no pointer may outlive its lock";
  std::vector<char> first = DefaultFlat();
  ASSERT_GT(first.size(), 4u);
  EXPECT_EQ(std::memcmp(first.data(), "LVP\x03", 4), 0);

  PF_Handle reread = nullptr;
  ASSERT_EQ(host.ArbUnflatten(first.data(), A_u_long(first.size()), &reread), PF_Err_NONE);
  EXPECT_EQ(Flat(Own(reread)), first);

  PF_Handle copy = nullptr;
  ASSERT_EQ(host.ArbCopy(reread, &copy), PF_Err_NONE);
  EXPECT_EQ(Flat(Own(copy)), first);
}

TEST_F(OptionsTest, NothingStoredGivesTheDefaultFlare) {
  const std::vector<char> expected = DefaultFlat();
  for (A_u_long size : {0u, 1u}) {
    SCOPED_TRACE(size);
    const char byte = 'L';
    PF_Handle h = nullptr;
    ASSERT_EQ(host.ArbUnflatten(size ? &byte : nullptr, size, &h), PF_Err_NONE);
    EXPECT_EQ(Flat(Own(h)), expected);
  }
  PF_Handle copy = nullptr;
  ASSERT_EQ(host.ArbCopy(nullptr, &copy), PF_Err_NONE);
  EXPECT_EQ(Flat(Own(copy)), expected);
}

TEST_F(OptionsTest, DamagedDataIsRefusedAndTheDefaultKept) {
  const std::vector<char> expected = DefaultFlat();
  std::vector<std::vector<char>> damaged = {
      {'X', 'Y', 'Z', 3},                                  // not the format
      {'L', 'V', 'P'},                                     // too short
      {'L', 'V', 'P', 3, 1, 0, 100, 0, 1, 0},              // a record running past the end
  };
  std::vector<char> truncated = expected;
  truncated.resize(truncated.size() / 2);
  damaged.push_back(truncated);
  for (const auto& bytes : damaged) {
    SCOPED_TRACE(bytes.size());
    PF_Handle h = nullptr;
    EXPECT_EQ(host.ArbUnflatten(bytes.data(), A_u_long(bytes.size()), &h), PF_Err_INTERNAL_STRUCT_DAMAGED);
    ASSERT_NE(h, nullptr) << "the host keeps the default document";
    EXPECT_EQ(Flat(Own(h)), expected);
  }
}

TEST_F(OptionsTest, FlattenNeverWritesPastTheHostsBuffer) {
  PF_Handle h = nullptr;
  ASSERT_EQ(host.ArbNew(&h), PF_Err_NONE);
  Own(h);
  A_u_long size = 0;
  ASSERT_EQ(host.ArbFlatSize(h, &size), PF_Err_NONE);
  std::vector<char> buffer(size + 16, char(0x5A));
  EXPECT_EQ(host.ArbFlatten(h, buffer.data(), size - 1), PF_Err_INTERNAL_STRUCT_DAMAGED);
  for (char c : buffer) ASSERT_EQ(c, char(0x5A));
  EXPECT_EQ(host.ArbFlatten(h, buffer.data(), size), PF_Err_NONE);
  for (size_t i = size; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], char(0x5A));
}

TEST_F(OptionsTest, RequestsOnHandlesThatCannotBeUsedFailCleanly) {
  // No memory for the new document.
  PF_Handle h = nullptr;
  HandleTable::Instance().FailAllocation(1);
  EXPECT_EQ(host.ArbNew(&h), PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(h, nullptr);
  HandleTable::Instance().FailAllocation(1);
  EXPECT_EQ(host.ArbUnflatten("LVP\x03", 4, &h), PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(h, nullptr);

  // A source that is not a live handle: the copy fails and keeps nothing
  // locked; the new destination is the host's.
  PF_Handle dead = HandleTable::Instance().New(8);
  HandleTable::Instance().Dispose(dead);
  PF_Handle copy = nullptr;
  EXPECT_EQ(host.ArbCopy(dead, &copy), PF_Err_OUT_OF_MEMORY);
  Own(copy);
  A_u_long size = 0;
  EXPECT_EQ(host.ArbFlatSize(dead, &size), PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(host.ArbDispose(dead), PF_Err_INTERNAL_STRUCT_DAMAGED);
  host.TakeComplaints();  // the dead handle's uses were the point
  // Interpolation and the rest are not offered.
  PF_ArbParamsExtra other{};
  other.which_function = PF_Arbitrary_COMPARE_FUNC;
  EXPECT_EQ(host.Call(PF_Cmd_ARBITRARY_CALLBACK, &other), PF_Err_NONE);
}

// The host refuses one lock of a request's flare: a copy then reports no
// memory, the others damaged data, and nothing is left locked or owned by
// nobody.
TEST_F(OptionsTest, AFlareTheHostWillNotLockFailsTheRequestCleanly) {
  PF_Handle source = nullptr;
  ASSERT_EQ(host.ArbNew(&source), PF_Err_NONE);
  Own(source);
  const std::vector<char> flat = Flat(source);
  PF_Handle made = nullptr;
  A_u_long size = 0;
  std::vector<char> buffer(flat.size());
  struct Case {
    const char* what;
    int refused_lock;  // 1 = the request's first lock
    std::function<PF_Err()> request;
    PF_Err expected;
  } cases[] = {
      // The copy locks the new default first, then the source, then the new
      // destination again.
      {"copy, source", 2, [&] { return host.ArbCopy(source, &made); }, PF_Err_OUT_OF_MEMORY},
      {"copy, destination", 3, [&] { return host.ArbCopy(source, &made); }, PF_Err_OUT_OF_MEMORY},
      {"copy, new default", 1, [&] { return host.ArbCopy(source, &made); }, PF_Err_INTERNAL_STRUCT_DAMAGED},
      {"flat size", 1, [&] { return host.ArbFlatSize(source, &size); }, PF_Err_INTERNAL_STRUCT_DAMAGED},
      {"flatten", 1, [&] { return host.ArbFlatten(source, buffer.data(), A_u_long(buffer.size())); },
       PF_Err_INTERNAL_STRUCT_DAMAGED},
      {"unflatten", 2, [&] { return host.ArbUnflatten(flat.data(), A_u_long(flat.size()), &made); },
       PF_Err_INTERNAL_STRUCT_DAMAGED},
      {"dispose", 1, [&] { return host.ArbDispose(source); }, PF_Err_INTERNAL_STRUCT_DAMAGED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    made = nullptr;
    HandleTable::Instance().FailLock(c.refused_lock);
    EXPECT_EQ(c.request(), c.expected);
    HandleTable::Instance().FailLock(0);
    Own(made);  // a handle stored for the host is the host's
    EXPECT_TRUE(HandleTable::Instance().LockedHandles().empty());
    EXPECT_TRUE(HandleTable::Instance().IsLive(source)) << "the host's flare is still there";
    for (const std::string& complaint : host.TakeComplaints()) ADD_FAILURE() << complaint;
  }
  EXPECT_EQ(Flat(source), flat) << "the source is unchanged";
}
