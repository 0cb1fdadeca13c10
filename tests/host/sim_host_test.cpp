// The simulated host's own checks: they must catch what they claim to.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fxhost/sim_handles.h"
#include "plugin_fixture.h"

using fxhost::HandleTable;

// The test locks the handle, writes 0x42 through the lock, unlocks it and forces every unlocked
// handle to move. The bytes follow the handle, while the old block's first byte now reads kPoison.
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
  // Only the second allocation from now is refused: the first and third succeed.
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
  // Two complaints: unlocking a handle that is not locked, and locking a disposed one. The dispose
  // between them raises none.
  EXPECT_EQ(t.TakeComplaints().size(), 2u);
}

// The table knows which thread holds each lock, so a second thread locking a handle that is still
// held, and then unlocking it, is caught.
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
  // Only version 3 is offered. A request for version 2 fails with kSPSuiteNotFoundError and is
  // recorded, with its version, in refused_suites.
  host.OfferSuite("Test Suite", 3, &dummy_suite);
  const void* suite = nullptr;
  EXPECT_EQ(host.AcquireSuite("Test Suite", 2, &suite), kSPSuiteNotFoundError);
  ASSERT_EQ(host.refused_suites().size(), 1u);
  EXPECT_EQ(host.refused_suites()[0].second, 2);

  // Acquired but not released by the end of a command: the host complains.
  EXPECT_EQ(host.AcquireSuite("Test Suite", 3, &suite), kSPNoError);
  EXPECT_EQ(suite, &dummy_suite);
  // The host's checks run at the end of any command. The suite acquired above is still held, which
  // gives exactly one complaint.
  host.Call(PF_Cmd_UNUSED_0);
  EXPECT_EQ(host.TakeComplaints().size(), 1u);
}

TEST_F(PluginTest, AHandleLeftLockedAfterACommandIsReported) {
  // The test locks the handle itself, yet any handle still locked when a command ends is one
  // complaint. The handle is unlocked and disposed afterwards, so it does not stay in the shared
  // table.
  PF_Handle h = HandleTable::Instance().New(8);
  HandleTable::Instance().Lock(h);
  host.Call(PF_Cmd_UNUSED_0);
  EXPECT_EQ(host.TakeComplaints().size(), 1u);
  HandleTable::Instance().Unlock(h);
  HandleTable::Instance().Dispose(h);
}

// --- A plug-in that does what a demanding host must catch, one fault at a
// time. Each case runs one command (or one render) of this plug-in and names
// the complaint the host must raise.
namespace {

using Misdeed = std::function<PF_Err(PF_Cmd, PF_InData*, PF_OutData*, void*)>;
// The plug-in's behaviour for the current case; when it is empty, every command succeeds and does
// nothing.
Misdeed g_misdeed;

// Entry point the host is attached to. It hands the command, in and out data and the extra pointer
// to g_misdeed, and ignores the parameters and the output world.
PF_Err MisbehavingEntry(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef*[], PF_LayerDef*, void* extra) {
  return g_misdeed ? g_misdeed(cmd, in, out, extra) : PF_Err_NONE;
}

// Pre-render as a well-behaved effect does it: the input, and an output
// as large.
PF_Err PreRenderInputOnly(PF_InData* in, void* extra) {
  // Checks out layer 0 at the current time with the host's own request, then claims an output
  // exactly the size of the input's rectangle. An error from the checkout is returned unchanged.
  auto* pre = static_cast<PF_PreRenderExtra*>(extra);
  PF_CheckoutResult input{};
  if (PF_Err err = pre->cb->checkout_layer(in->effect_ref, 0, 0, &pre->input->output_request, in->current_time,
                                           in->time_step, in->time_scale, &input))
    return err;
  pre->output->result_rect = pre->output->max_result_rect = input.result_rect;
  return PF_Err_NONE;
}

// Renders with `deed` given the input and output worlds.
Misdeed Rendering(std::function<void(PF_EffectWorld* input, PF_EffectWorld* output)> deed) {
  return [deed](PF_Cmd cmd, PF_InData* in, PF_OutData*, void* extra) -> PF_Err {
    // Pre-render gets the well-behaved answer, and every command other than smart render does
    // nothing.
    if (cmd == PF_Cmd_SMART_PRE_RENDER) return PreRenderInputOnly(in, extra);
    if (cmd != PF_Cmd_SMART_RENDER) return PF_Err_NONE;
    auto* render = static_cast<PF_SmartRenderExtra*>(extra);
    PF_EffectWorld *input = nullptr, *output = nullptr;
    render->cb->checkout_layer_pixels(in->effect_ref, 0, &input);
    render->cb->checkout_output(in->effect_ref, &output);
    // If either world is missing, the deed never runs on a null world.
    if (!input || !output) return PF_Err_INTERNAL_STRUCT_DAMAGED;
    deed(input, output);
    return PF_Err_NONE;
  };
}

// Runs `deed` inside a command (with a host call to make before it when
// it needs one).
Misdeed InCommand(std::function<void(PF_InData* in)> deed) {
  return [deed](PF_Cmd cmd, PF_InData* in, PF_OutData*, void*) -> PF_Err {
    // Only sequence set-up runs the deed, which is the command Complaints sends when it is not
    // rendering.
    if (cmd == PF_Cmd_SEQUENCE_SETUP) deed(in);
    return PF_Err_NONE;
  };
}

// Any host call at all: the handle-size query.
void SomeHostCall(PF_InData* in, PF_Handle h) { in->utils->host_get_handle_size(h); }

class StrictHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Attaches the misbehaving entry directly instead of loading a plug-in file.
    host.Attach(&MisbehavingEntry);
    host.comp().Reset(16, 8);
    // One parameter to check out: a slider (id 1).
    PF_ParamDef slider{};
    slider.param_type = PF_Param_FLOAT_SLIDER;
    slider.uu.id = 1;
    host.AddParam(-1, &slider);
  }
  // Clears the deed even when a test stops early, so no later host call runs it.
  void TearDown() override { g_misdeed = nullptr; }

  // Complaints of one command (or render) of the plug-in doing `deed`.
  std::vector<std::string> Complaints(const Misdeed& deed, bool render) {
    // Discards earlier complaints so that only this command's complaints are returned.
    host.TakeComplaints();
    g_misdeed = deed;
    if (render) {
      fxhost::RenderOutcome outcome;
      // The render's result is ignored; only the complaints it raises count.
      host.Render(fxhost::RenderJob{}, &outcome);
    } else {
      host.Call(PF_Cmd_SEQUENCE_SETUP);
    }
    g_misdeed = nullptr;
    return host.TakeComplaints();
  }

  fxhost::SimHost host;
};

}  // namespace

TEST_F(StrictHostTest, EachMisdeedIsReported) {
  // Each case pairs a misdeed with a fragment that must appear in at least one complaint. Other
  // complaints may come with it.
  struct Case {
    const char* what;
    Misdeed deed;
    bool render;
    const char* complaint;  // a part of the complaint raised
  } cases[] = {
      {"a pointer kept across a host call is written through",
       InCommand([](PF_InData* in) {
         PF_Handle h = in->utils->host_new_handle(32);
         auto* p = static_cast<uint8_t*>(in->utils->host_lock_handle(h));
         in->utils->host_unlock_handle(h);
         // The handle is unlocked, so this call moves its block, and the write through p lands in
         // the old block.
         SomeHostCall(in, h);
         p[3] = 1;
         in->utils->host_dispose_handle(h);
       }),
       false, "written after it moved"},
      {"the master pointer's block kept across a host call is written through",
       InCommand([](PF_InData* in) {
         PF_Handle h = in->utils->host_new_handle(24);
         auto* p = static_cast<uint8_t*>(*h);  // as the sequence record is used: without a lock
         // The host call moves even a handle used only through its master pointer, so byte 20 is
         // written through a stale pointer.
         SomeHostCall(in, h);
         p[20] = 1;
         in->utils->host_dispose_handle(h);
       }),
       false, "written after it moved"},
      {"a disposed handle is written through",
       InCommand([](PF_InData* in) {
         PF_Handle h = in->utils->host_new_handle(8);
         in->utils->host_dispose_handle(h);
         // After dispose, *h still points at a block, one filled with kPoison (see the last test),
         // and the host checks writes to it.
         static_cast<uint8_t*>(*h)[0] = 1;
       }),
       false, "master pointer of a disposed handle"},
      {"a parameter checked in twice",
       InCommand([](PF_InData* in) {
         PF_ParamDef p{};
         // Checks out parameter 1 at time 0, step 1 and scale 30. The second check-in finds
         // nothing checked out.
         in->inter.checkout_param(in->effect_ref, 1, 0, 1, 30, &p);
         in->inter.checkin_param(in->effect_ref, &p);
         in->inter.checkin_param(in->effect_ref, &p);
       }),
       false, "not checked out"},
      {"a parameter checked in that was never checked out",
       InCommand([](PF_InData* in) {
         PF_ParamDef p{};
         p.uu.id = 1;
         // Never checked out, although its id matches the slider's.
         in->inter.checkin_param(in->effect_ref, &p);
       }),
       false, "not checked out"},
      {"a copy checked in instead of the definition the host filled",
       InCommand([](PF_InData* in) {
         PF_ParamDef p{};
         in->inter.checkout_param(in->effect_ref, 1, 0, 1, 30, &p);
         PF_ParamDef copy = p;
         // The copy has the same contents at another address, and the host does not count it as
         // checked out.
         in->inter.checkin_param(in->effect_ref, &copy);
       }),
       false, "not checked out"},
      {"a parameter never checked in",
       InCommand([](PF_InData* in) {
         // Static, so the definition outlives the command; the host finds it still held when the
         // command ends.
         static PF_ParamDef p{};
         in->inter.checkout_param(in->effect_ref, 1, 0, 1, 30, &p);
       }),
       false, "parameter(s) held"},
      {"an effect reference disposed twice",
       InCommand([](PF_InData* in) {
         const AEGP_PFInterfaceSuite1* pf = nullptr;
         const AEGP_EffectSuite2* effects = nullptr;
         in->pica_basicP->AcquireSuite(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion,
                                       reinterpret_cast<const void**>(&pf));
         in->pica_basicP->AcquireSuite(kAEGPEffectSuite, kAEGPEffectSuiteVersion,
                                       reinterpret_cast<const void**>(&effects));
         AEGP_EffectRefH effect = nullptr;
         // Makes a new effect reference for this effect, which is then disposed twice. Both suites
         // are released afterwards, so no held-suite complaint is added.
         pf->AEGP_GetNewEffectForEffect(0x4C56, in->effect_ref, &effect);
         effects->AEGP_DisposeEffect(effect);
         effects->AEGP_DisposeEffect(effect);
         in->pica_basicP->ReleaseSuite(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion);
         in->pica_basicP->ReleaseSuite(kAEGPEffectSuite, kAEGPEffectSuiteVersion);
       }),
       false, "disposed twice"},
      {"a byte written into the padding of an output row",
       Rendering([](PF_EffectWorld*, PF_EffectWorld* out) {
         // One byte past the pixels of row 2, at 4 bytes a pixel, which falls inside the row's
         // padding.
         static_cast<uint8_t*>(out->data)[out->rowbytes * 2 + out->width * 4] = 0;
       }),
       true, "padding of row 2"},
      {"a pixel written after the output's last row",
       Rendering([](PF_EffectWorld*, PF_EffectWorld* out) {
         // rowbytes times height is the end of the last row; the +1 reaches one byte further.
         static_cast<uint8_t*>(out->data)[out->rowbytes * out->height + 1] = 0;
       }),
       true, "after the last row"},
      {"a pixel written before the output's first row",
       Rendering([](PF_EffectWorld*, PF_EffectWorld* out) { static_cast<uint8_t*>(out->data)[-3] = 0; }), true,
       "before the first row"},
      {"a pixel written into the input",
       Rendering([](PF_EffectWorld* input, PF_EffectWorld*) { static_cast<volatile uint8_t*>(input->data)[5] = 9; }),
       true, "wrote into an input world"},
      {"a read past the input's last row",
       Rendering([](PF_EffectWorld* input, PF_EffectWorld* out) {
         // The read 16 bytes past the input's end is kept by volatile and stored into the output.
         static_cast<uint8_t*>(out->data)[0] =
             static_cast<volatile uint8_t*>(input->data)[input->rowbytes * input->height + 16];
       }),
       true, "read past the end of an input world"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> complaints = Complaints(c.deed, c.render);
    bool found = false;
    // Any complaint that contains the fragment counts.
    for (const std::string& complaint : complaints) found |= complaint.find(c.complaint) != std::string::npos;
    EXPECT_TRUE(found) << "no complaint like \"" << c.complaint << "\" among " << complaints.size();
  }
}

TEST_F(StrictHostTest, AWellBehavedCommandAndRenderRaiseNoComplaint) {
  // Each step is a misdeed done right: writing only while the handle is locked, re-reading the
  // master pointer after unlocking, checking in the exact definition that was checked out, and
  // disposing once.
  EXPECT_TRUE(Complaints(InCommand([](PF_InData* in) {
                           PF_Handle h = in->utils->host_new_handle(24);
                           auto* p = static_cast<uint8_t*>(in->utils->host_lock_handle(h));
                           SomeHostCall(in, h);
                           p[0] = 1;  // locked: it stays where it is
                           in->utils->host_unlock_handle(h);
                           static_cast<uint8_t*>(*h)[1] = 2;  // the master pointer read afresh
                           PF_ParamDef param{};
                           in->inter.checkout_param(in->effect_ref, 1, 0, 1, 30, &param);
                           in->inter.checkin_param(in->effect_ref, &param);
                           in->utils->host_dispose_handle(h);
                         }),
                         false)
                  .empty());
  // Copies width times 4 bytes of each row, using each world's own rowbytes, so no padding and no
  // byte outside either world is touched.
  EXPECT_TRUE(Complaints(Rendering([](PF_EffectWorld* input, PF_EffectWorld* out) {
                           for (A_long y = 0; y < out->height; ++y)
                             std::memcpy(static_cast<uint8_t*>(out->data) + y * out->rowbytes,
                                         static_cast<const uint8_t*>(input->data) + y * input->rowbytes,
                                         size_t(out->width) * 4);
                         }),
                         true)
                  .empty());
}

// One host call inside a command moves an unlocked handle, and its bytes move with it. The old
// block then reads kPoison, and a disposed handle's master pointer points at poison.
TEST(SimHandles, UnlockedHandlesMoveAtEveryHostCallAndDisposedOnesPointAtPoison) {
  fxhost::SimHost host;
  PF_Handle h = nullptr;
  uint8_t *before = nullptr, *after_call = nullptr;
  uint8_t seen_through_old = 0;
  g_misdeed = [&](PF_Cmd, PF_InData* in, PF_OutData*, void*) -> PF_Err {
    h = in->utils->host_new_handle(16);
    before = static_cast<uint8_t*>(*h);
    before[0] = 0x42;
    SomeHostCall(in, h);
    after_call = static_cast<uint8_t*>(*h);
    // Reads through the stale pointer after the move, to see what the old block now holds.
    seen_through_old = before[0];
    return PF_Err_NONE;
  };
  host.Attach(&MisbehavingEntry);
  host.Call(PF_Cmd_SEQUENCE_SETUP);
  g_misdeed = nullptr;
  EXPECT_NE(before, after_call);
  EXPECT_EQ(after_call[0], 0x42) << "the bytes move with the block";
  EXPECT_EQ(seen_through_old, HandleTable::kPoison);

  // The next command finds it elsewhere again.
  host.Call(PF_Cmd_SEQUENCE_FLATTEN);
  // A new command moves the block again, and the contents still follow it.
  EXPECT_NE(static_cast<uint8_t*>(*h), after_call);
  EXPECT_EQ(static_cast<uint8_t*>(*h)[0], 0x42);

  // The handle is disposed by the table directly; *h must still point at a block, now filled with
  // poison.
  HandleTable::Instance().Dispose(h);
  ASSERT_NE(*h, nullptr);
  EXPECT_EQ(static_cast<uint8_t*>(*h)[0], HandleTable::kPoison);
  // Both the host's and the table's complaint lists stay empty: the stale pointer was read, not
  // written through.
  EXPECT_TRUE(host.TakeComplaints().empty());
  EXPECT_TRUE(HandleTable::Instance().TakeComplaints().empty());
}
