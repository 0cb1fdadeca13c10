// The plug-in driven through global set-up, parameter set-up, sequence
// set-up and a smart pre-render and render, with the output record read as
// the real host reads it: by byte offset, not through our declarations. The
// flags must land at the host's offsets and nothing may be written into the
// record's sound world, where a mis-declared record would put them.
#include <cstring>

#include "fxhost/sim_world.h"
#include "plugin_fixture.h"

namespace {

// Offsets and bits of the host's 64-bit output record.
constexpr size_t kOutFlagsAt = 96;
constexpr size_t kNumParamsAt = 48;
constexpr size_t kSequenceDataAt = 56;
constexpr size_t kSoundWorldAt = 368, kSoundWorldSize = 32;
constexpr size_t kOutFlags2At = 400;
constexpr size_t kOutRecordSize = 408;

constexpr uint32_t Bits(std::initializer_list<int> bits) {
  uint32_t word = 0;
  for (int b : bits) word |= 1u << b;
  return word;
}
// Wide time input, non-parameter variation, pixel independence, custom user
// interface, deep colour, parameter-interface updates.
constexpr uint32_t kIntendedOutFlags = Bits({1, 2, 10, 15, 25, 26});
// Dynamic-flag queries, 3D camera, 3D lights, collapsed groups, smart
// render, float colour, threaded rendering, mutable sequence data.
constexpr uint32_t kIntendedOutFlags2 = Bits({0, 1, 2, 3, 10, 12, 27, 28});

constexpr uint8_t kPoison = 0xA5;

}  // namespace

class HostAbiTest : public PluginTest {
 protected:
  void TearDown() override {
    host.ClearParams();
    if (host.in_data().sequence_data) host.Call(PF_Cmd_SEQUENCE_SETDOWN);
    host.Call(PF_Cmd_GLOBAL_SETDOWN);
    PluginTest::TearDown();
  }

  uint8_t* OutBytes() { return reinterpret_cast<uint8_t*>(&host.out_data()); }
  uint32_t Word(size_t offset) {
    uint32_t w;
    std::memcpy(&w, OutBytes() + offset, sizeof w);
    return w;
  }
  void* Pointer(size_t offset) {
    void* p;
    std::memcpy(&p, OutBytes() + offset, sizeof p);
    return p;
  }
  void PoisonSoundWorld() { std::memset(OutBytes() + kSoundWorldAt, kPoison, kSoundWorldSize); }
  bool SoundWorldUntouched() {
    for (size_t i = 0; i < kSoundWorldSize; ++i)
      if (OutBytes()[kSoundWorldAt + i] != kPoison) return false;
    return true;
  }
};

TEST_F(HostAbiTest, CommandsLeaveTheirResultsAtTheHostsOffsets) {
  ASSERT_EQ(sizeof(PF_OutData), kOutRecordSize);
  std::memset(OutBytes(), 0, kOutRecordSize);
  PoisonSoundWorld();

  ASSERT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  EXPECT_EQ(Word(kOutFlagsAt), kIntendedOutFlags);
  EXPECT_EQ(Word(kOutFlags2At), kIntendedOutFlags2);
  EXPECT_TRUE(SoundWorldUntouched());

  ASSERT_EQ(host.Call(PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
  EXPECT_EQ(Word(kNumParamsAt), host.params().size());
  // The custom-UI record as registered: a reserved word, then the events.
  const PF_CustomUIInfo* ui = host.registered_ui();
  ASSERT_NE(ui, nullptr);
  uint32_t reserved, events;
  std::memcpy(&reserved, reinterpret_cast<const uint8_t*>(ui) + 0, 4);
  std::memcpy(&events, reinterpret_cast<const uint8_t*>(ui) + 4, 4);
  EXPECT_EQ(reserved, 0u);
  EXPECT_EQ(events, 4u);  // events of the effect controls

  ASSERT_EQ(host.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
  EXPECT_NE(Pointer(kSequenceDataAt), nullptr);
  EXPECT_EQ(Word(kOutFlagsAt), kIntendedOutFlags);
  EXPECT_EQ(Word(kOutFlags2At), kIntendedOutFlags2);
  EXPECT_TRUE(SoundWorldUntouched());

  // Smart pre-render and render: the render reads its callbacks right after
  // the input in the extra record, and draws into the output.
  host.comp().Reset(64, 36);
  ASSERT_EQ(host.ApplyEffect(), PF_Err_NONE);
  fxhost::RenderOutcome outcome;
  ASSERT_EQ(host.Render(fxhost::RenderJob{}, &outcome), PF_Err_NONE);
  EXPECT_EQ(outcome.pre_render, PF_Err_NONE);
  EXPECT_EQ(outcome.render, PF_Err_NONE);
  ASSERT_NE(outcome.output, nullptr);
  EXPECT_EQ(outcome.output->width(), 64);
  EXPECT_FLOAT_EQ(outcome.output->Get(0, 0).alpha, 1.0f);  // drawn over, not the host's fill
  EXPECT_EQ(Word(kOutFlagsAt), kIntendedOutFlags);
  EXPECT_EQ(Word(kOutFlags2At), kIntendedOutFlags2);
  EXPECT_TRUE(SoundWorldUntouched());
}
