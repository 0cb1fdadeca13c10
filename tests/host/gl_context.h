// A hidden window with an OpenGL context of its own, standing in for the
// host's context or for one a handler makes current.
#pragma once

#include <windows.h>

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
    RegisterClassW(&wc);  // fails harmlessly for the second context
    window = CreateWindowW(L"LvTestGl", L"", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr, wc.hInstance, nullptr);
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
    if (wglGetCurrentContext() == rc) wglMakeCurrent(nullptr, nullptr);
    if (rc) wglDeleteContext(rc);
    if (dc) ReleaseDC(window, dc);
    if (window) DestroyWindow(window);
  }
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
};
