// The entry point's dispatch rules, driven through the real plug-in.
#include <windows.h>

#include <cstring>

#include "fxhost/sim_handles.h"
#include "gl_context.h"
#include "plugin_fixture.h"

using fxhost::HandleTable;

TEST_F(PluginTest, UnhandledCommandsReturnZeroWithoutTouchingTheHost) {
  const PF_Cmd commands[] = {2, 7, 10, 11, 12, 13, 16, 17, 19, 20, 21, 25, 99, -1};
  for (PF_Cmd cmd : commands) {
    SCOPED_TRACE(cmd);
    PF_OutData before = host.out_data();
    PF_InData in_before = host.in_data();
    int calls = host.callback_count();
    EXPECT_EQ(host.Call(cmd), PF_Err_NONE);
    EXPECT_EQ(host.callback_count(), calls);
    EXPECT_EQ(std::memcmp(&before, &host.out_data(), sizeof before), 0);
    EXPECT_EQ(std::memcmp(&in_before, &host.in_data(), sizeof in_before), 0);
  }
}

TEST_F(PluginTest, SequenceResetupDisposesTheOldRecordFirst) {
  PF_Handle old = HandleTable::Instance().New(24);
  host.in_data().sequence_data = old;
  EXPECT_EQ(host.Call(PF_Cmd_SEQUENCE_RESETUP), PF_Err_NONE);
  EXPECT_FALSE(HandleTable::Instance().IsLive(old));
  EXPECT_NE(host.in_data().sequence_data, old);
}

TEST_F(PluginTest, SequenceSetdownDisposesTheRecordAndCopesWithNone) {
  EXPECT_EQ(host.Call(PF_Cmd_SEQUENCE_SETDOWN), PF_Err_NONE);

  PF_Handle seq = HandleTable::Instance().New(24);
  host.in_data().sequence_data = seq;
  EXPECT_EQ(host.Call(PF_Cmd_SEQUENCE_SETDOWN), PF_Err_NONE);
  EXPECT_FALSE(HandleTable::Instance().IsLive(seq));
}


// The host draws with OpenGL too: inside its own calls it makes its own
// context current. Whatever was current when a command began is current
// again when it returns, also when that was none.
TEST_F(PluginTest, TheOpenGlContextCurrentAtACommandsStartIsCurrentAgainAfterIt) {
  GlContext callers, hosts_own;
  ASSERT_NE(callers.rc, nullptr);
  ASSERT_NE(hosts_own.rc, nullptr);
  host.SwitchContextInCalls(hosts_own.dc, hosts_own.rc);
  for (bool with_context : {true, false}) {
    SCOPED_TRACE(with_context ? "a context current" : "no context current");
    for (PF_Cmd cmd : {PF_Cmd_GLOBAL_SETUP, PF_Cmd_PARAMS_SETUP, PF_Cmd_QUERY_DYNAMIC_FLAGS,
                       PF_Cmd_SEQUENCE_SETDOWN, PF_Cmd_SEQUENCE_SETUP, PF_Cmd_GLOBAL_SETDOWN}) {
      SCOPED_TRACE(cmd);
      if (with_context) {
        ASSERT_TRUE(wglMakeCurrent(callers.dc, callers.rc));
      } else {
        wglMakeCurrent(nullptr, nullptr);  // fails when none is current: that is fine
      }
      ASSERT_EQ(wglGetCurrentContext(), with_context ? callers.rc : nullptr);
      const int calls = host.callback_count();
      host.Call(cmd);
      EXPECT_GT(host.callback_count(), calls) << "the command made no host call that could switch";
      EXPECT_EQ(wglGetCurrentContext(), with_context ? callers.rc : nullptr);
      EXPECT_EQ(wglGetCurrentDC(), with_context ? callers.dc : nullptr);
    }
  }
  host.SwitchContextInCalls(nullptr, nullptr);
  host.ClearParams();
  wglMakeCurrent(nullptr, nullptr);
}
