// The entry point's dispatch rules, driven through the real plug-in.
#include <windows.h>

#include <cstring>

#include "fxhost/sim_handles.h"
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

namespace {

// A hidden window with its own OpenGL context, standing in for the host's.
struct GlContext {
  HWND window = nullptr;
  HDC dc = nullptr;
  HGLRC rc = nullptr;

  GlContext() {
    WNDCLASSW wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LvTestGl";
    RegisterClassW(&wc);
    window = CreateWindowW(L"LvTestGl", L"", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr,
                           wc.hInstance, nullptr);
    dc = GetDC(window);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
    rc = wglCreateContext(dc);
  }
  ~GlContext() {
    wglMakeCurrent(nullptr, nullptr);
    if (rc) wglDeleteContext(rc);
    if (dc) ReleaseDC(window, dc);
    if (window) DestroyWindow(window);
  }
};

}  // namespace

TEST_F(PluginTest, TheHostsOpenGlContextIsCurrentAgainAfterEveryCommand) {
  GlContext gl;
  ASSERT_NE(gl.rc, nullptr);
  for (bool with_context : {true, false}) {
    SCOPED_TRACE(with_context ? "host context current" : "no context current");
    ASSERT_TRUE(with_context ? wglMakeCurrent(gl.dc, gl.rc) : wglMakeCurrent(nullptr, nullptr));
    for (PF_Cmd cmd : {PF_Cmd_GLOBAL_SETUP, PF_Cmd_PARAMS_SETUP, PF_Cmd_SEQUENCE_SETUP,
                       PF_Cmd_SEQUENCE_SETDOWN, PF_Cmd_QUERY_DYNAMIC_FLAGS, PF_Cmd_GLOBAL_SETDOWN}) {
      SCOPED_TRACE(cmd);
      host.Call(cmd);
      EXPECT_EQ(wglGetCurrentContext(), with_context ? gl.rc : nullptr);
      EXPECT_EQ(wglGetCurrentDC(), with_context ? gl.dc : nullptr);
    }
  }
  wglMakeCurrent(nullptr, nullptr);
}
