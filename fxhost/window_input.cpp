#include "fxhost/window_input.h"

namespace fxhost {

namespace {

struct LabelSearch {
  const std::wstring* label;
  HWND found;
};

BOOL CALLBACK FindLabelledChild(HWND child, LPARAM out) {
  auto& search = *reinterpret_cast<LabelSearch*>(out);
  if (!IsWindowVisible(child)) return TRUE;
  wchar_t text[128] = L"";
  // Read without a message: the window's thread may be inside a modal loop.
  InternalGetWindowText(child, text, 128);
  if (*search.label != text) return TRUE;
  search.found = child;
  return FALSE;
}

}  // namespace

HWND FindLabelled(HWND window, const std::wstring& label) {
  LabelSearch search{&label, nullptr};
  EnumChildWindows(window, &FindLabelledChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void PostClick(HWND target, int x, int y) {
  PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

bool PressButton(HWND window, const std::wstring& label) {
  HWND button = FindLabelled(window, label);
  if (!button) return false;
  PostClick(button, 5, 5);
  return true;
}

bool ClickAt(HWND window, POINT client, const std::vector<UINT>& then) {
  POINT screen = client;
  ClientToScreen(window, &screen);
  bool placed = false;
  for (int attempt = 0; attempt < 50 && !placed; ++attempt) {
    SetCursorPos(screen.x, screen.y);
    POINT now{};
    placed = GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
    if (!placed) Sleep(20);
  }
  if (!placed) return false;
  HWND target = window;
  POINT at = client;
  for (;;) {
    HWND child = ChildWindowFromPointEx(target, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!child || child == target) break;
    MapWindowPoints(target, child, &at, 1);
    target = child;
  }
  // The keys come between the press and the release: a menu that the press
  // opens has them chosen before the release could reach it.
  PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  for (UINT key : then) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
  }
  PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  return true;
}

}  // namespace fxhost
