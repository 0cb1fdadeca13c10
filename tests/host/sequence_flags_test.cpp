// The sequence record and the dynamic flags that the last rendered frame's
// record and the parameters give.
#include <cstring>

#include "effect_fixture.h"

using fxhost::HandleTable;

namespace {

// The 24 bytes a freshly made sequence record must match byte for byte; the entries after the four
// given are zero.
const uint8_t kFreshRecord[24] = {0xFF, 0xFF, 0xFF, 0xFF};

// Reads through the master pointer on each call, so it finds the record wherever the host has
// moved it.
uint8_t* RecordBytes(PF_Handle h) { return static_cast<uint8_t*>(*h); }

}  // namespace

TEST_F(EffectTest, SequenceSetUpMakesOneFreshRecordAndKeepsIt) {
  ASSERT_EQ(host.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
  PF_Handle seq = host.in_data().sequence_data;
  ASSERT_NE(seq, nullptr);
  EXPECT_EQ(host.out_data().sequence_data, seq);
  // A record is exactly 24 bytes, which the byte comparisons below depend on.
  EXPECT_EQ(HandleTable::Instance().Size(seq), 24u);
  EXPECT_EQ(std::memcmp(RecordBytes(seq), kFreshRecord, 24), 0);

  // Marks one byte so that a second set-up which re-made the record would show: the mark must
  // survive and the number of live handles must not grow.
  RecordBytes(seq)[20] = 1;
  size_t live = HandleTable::Instance().LiveCount();
  ASSERT_EQ(host.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
  EXPECT_EQ(host.in_data().sequence_data, seq);
  EXPECT_EQ(RecordBytes(seq)[20], 1);
  EXPECT_EQ(HandleTable::Instance().LiveCount(), live);

  // Re-set-up replaces it with a fresh one.
  ASSERT_EQ(host.Call(PF_Cmd_SEQUENCE_RESETUP), PF_Err_NONE);
  // The old handle is disposed rather than reused, and the new record matches the fresh image.
  EXPECT_FALSE(HandleTable::Instance().IsLive(seq));
  EXPECT_EQ(std::memcmp(RecordBytes(host.in_data().sequence_data), kFreshRecord, 24), 0);
}

TEST_F(EffectTest, SequenceSetUpWithoutMemoryReportsItAndStoresNothing) {
  // Only the next allocation is refused, so the record's allocation fails and neither
  // sequence_data slot is left holding a handle.
  HandleTable::Instance().FailAllocation(1);
  EXPECT_EQ(host.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(host.in_data().sequence_data, nullptr);
  EXPECT_EQ(host.out_data().sequence_data, nullptr);
  // The query needs the record too.
  HandleTable::Instance().FailAllocation(1);
  // With no record, the query allocates one itself, so a refused allocation comes back as the
  // query's error too.
  EXPECT_EQ(host.Call(PF_Cmd_QUERY_DYNAMIC_FLAGS), PF_Err_OUT_OF_MEMORY);
}

TEST_F(EffectTest, DynamicFlagsFollowTheRecordAndTheParameters) {
  // Each case writes record bytes and popup values over a fresh record, then names which of the
  // four dynamic flags the query must leave set.
  struct Case {
    const char* what;
    int source;
    std::vector<std::pair<int, uint8_t>> record;  // byte offset, value
    std::vector<std::pair<A_long, int>> popups;   // id, value
    float flicker_speed, flicker_amount;
    bool camera, lights, wide_time, non_param_vary;
  } cases[] = {
      {"nothing used, 2D", 1, {}, {}, 0, 0, false, false, false, false},
      {"3D", 2, {}, {}, 0, 0, true, false, false, false},
      {"tracked lights", 3, {}, {}, 0, 0, true, true, false, false},
      {"mask", 4, {}, {}, 0, 0, false, false, false, false},
      {"luminance", 5, {}, {}, 0, 0, false, false, false, false},
      {"custom layer 3 present, slot unused", 1, {{7, 1}}, {{39, 2}}, 0, 0, false, false, false, false},
      {"custom layer 3 present and used, current time", 1, {{7, 1}, {12, 1}}, {{39, 2}}, 0, 0, false, false, true,
       false},
      {"custom layer 3 present and used, still frame", 1, {{7, 1}, {12, 1}}, {{39, 1}}, 0, 0, false, false, false,
       false},
      {"foreground layer 2 at current time", 1, {{16, 1}}, {{68, 2}}, 0, 0, false, false, true, false},
      {"foreground layer 2 still", 1, {{16, 1}}, {{68, 1}}, 0, 0, false, false, false, false},
      {"foreground layer 2 empty, sampled at current time", 1, {}, {{68, 2}}, 0, 0, false, false, false, false},
      {"flicker speed without amount", 1, {}, {}, 10, 0, false, false, false, false},
      {"flicker", 1, {}, {}, 10, 5, false, false, false, true},
      {"self-animated flare", 1, {{20, 1}}, {}, 0, 0, false, false, false, true},
  };
  // One set-up serves every case; each case rewrites the same record in place.
  ASSERT_EQ(host.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Through the master pointer each time: the host moves the record.
    uint8_t* record = RecordBytes(host.in_data().sequence_data);
    // Resets the record first so that bytes set by an earlier case cannot carry into a later one.
    std::memcpy(record, kFreshRecord, 24);
    for (auto [offset, value] : c.record) record[offset] = value;
    // Every listed layer popup starts at 2, the value the cases use for the current time, so a
    // case names only the popup it changes.
    for (A_long id : {37, 38, 39, 90, 91, 67, 68, 69, 82, 83}) Param(id).u.pd.value = 2;
    for (auto [id, value] : c.popups) Param(id).u.pd.value = value;
    // Layers other than the ones a case names sample at the current time
    // but are empty or unused, so they must not count.
    Param(9).u.pd.value = c.source;
    // NON_PARAM_VARY needs both speed and amount: the case with speed 10 and amount 0 expects it
    // clear.
    Param(51).u.fs_d.value = c.flicker_speed;
    Param(52).u.fs_d.value = c.flicker_amount;
    // The host starts from the flags the effect declared.
    host.out_data().out_flags = LV_OUT_FLAGS | PF_OutFlag_WIDE_TIME_INPUT;
    host.out_data().out_flags2 = LV_OUT_FLAGS2;
    ASSERT_EQ(host.Call(PF_Cmd_QUERY_DYNAMIC_FLAGS), PF_Err_NONE);
    const A_long f = host.out_data().out_flags, f2 = host.out_data().out_flags2;
    EXPECT_EQ((f2 & PF_OutFlag2_I_USE_3D_CAMERA) != 0, c.camera);
    EXPECT_EQ((f2 & PF_OutFlag2_I_USE_3D_LIGHTS) != 0, c.lights);
    EXPECT_EQ((f & PF_OutFlag_WIDE_TIME_INPUT) != 0, c.wide_time);
    EXPECT_EQ((f & PF_OutFlag_NON_PARAM_VARY) != 0, c.non_param_vary);
    // Nothing else is touched.
    const A_long dynamic = PF_OutFlag_WIDE_TIME_INPUT | PF_OutFlag_NON_PARAM_VARY;
    const A_long dynamic2 = PF_OutFlag2_I_USE_3D_CAMERA | PF_OutFlag2_I_USE_3D_LIGHTS;
    // The four dynamic bits are masked off; every other bit must equal the declared flags.
    EXPECT_EQ(f & ~dynamic, A_long(LV_OUT_FLAGS) & ~dynamic);
    EXPECT_EQ(f2 & ~dynamic2, A_long(LV_OUT_FLAGS2) & ~dynamic2);
  }
}

TEST_F(EffectTest, DynamicFlagsMakeTheRecordWhenTheInstanceHasNone) {
  ASSERT_EQ(host.in_data().sequence_data, nullptr);
  // With no set-up beforehand, the query makes the record itself, and that record is fresh.
  ASSERT_EQ(host.Call(PF_Cmd_QUERY_DYNAMIC_FLAGS), PF_Err_NONE);
  ASSERT_NE(host.in_data().sequence_data, nullptr);
  EXPECT_EQ(std::memcmp(RecordBytes(host.in_data().sequence_data), kFreshRecord, 24), 0);
}

TEST_F(EffectTest, AShortRecordFromADamagedProjectIsNotRead) {
  // A 4-byte record, shorter than the 24 bytes of a fresh one, filled with ones. With popup 68 at
  // 2, the query must still set neither time flag, answering without the record's contents.
  PF_Handle shortRecord = HandleTable::Instance().New(4);
  std::memset(*shortRecord, 1, 4);
  host.in_data().sequence_data = shortRecord;
  Param(68).u.pd.value = 2;
  host.out_data().out_flags = LV_OUT_FLAGS;
  ASSERT_EQ(host.Call(PF_Cmd_QUERY_DYNAMIC_FLAGS), PF_Err_NONE);
  EXPECT_EQ(host.out_data().out_flags & (PF_OutFlag_WIDE_TIME_INPUT | PF_OutFlag_NON_PARAM_VARY), 0);
}
