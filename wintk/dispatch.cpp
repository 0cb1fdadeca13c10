#include "wintk/dispatch.h"

#include <shellapi.h>

#include <algorithm>
#include <string>

#include "twsdk/ui/core/text_conversion.h"
#include "wintk/guard.h"
#include "wintk/sizer.h"
#include "wintk/text_control.h"
#include "wintk/timer.h"
#include "wintk/tw_object.h"

std::vector<TWObject*> KeyHookWindows;

void RemoveKeyHook(TWObject* window) {
  KeyHookWindows.erase(std::remove(KeyHookWindows.begin(), KeyHookWindows.end(), window), KeyHookWindows.end());
}

namespace {

bool IsMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= 0x20E; }

// Offers the message to the key hooks, newest first. True when one of them
// swallowed it.
bool OfferToKeyHooks(TWObject* object, UINT message, WPARAM wParam) {
  TWKeyEvent event{object, 0, 0, true};
  switch (message) {
    case WM_KEYDOWN:
      event.code = kTWKeyDown;
      event.value = int(wParam);
      break;
    case WM_KEYUP:
      event.code = kTWKeyUp;
      event.value = int(wParam);
      break;
    case WM_CHAR:
      event.code = kTWCharacter;
      event.value = int(wParam);
      break;
    case WM_MOUSELEAVE:
      event.code = kTWMouseLeave;
      event.value = int(wParam);
      break;
    default:
      if (!IsMouseMessage(message)) return false;
      event.code = int(message - WM_MOUSEFIRST);
      // A wheel notch (120) reads as 840; the X buttons as 7 or 14.
      event.value = int(short(HIWORD(wParam))) * 7;
      break;
  }
  // A hook may delete windows, so the list is read afresh at every step.
  for (size_t i = KeyHookWindows.size(); i-- > 0;) {
    if (i >= KeyHookWindows.size()) continue;
    TWObject* hook = KeyHookWindows[i];
    if (!IsWindowEnabled(hook->hwnd)) continue;
    hook->OnKeyHook(event);
    if (!event.pass) return true;
  }
  return false;
}

LRESULT DispatchMouse(TWObject* object, UINT message) {
  const int code = int(message - WM_MOUSEFIRST);
  if (!GetCapture()) {
    if (code == kTWLeftUp) {
      if (!object->pressed) return 1;  // the press began elsewhere
      object->pressed = false;
    } else if (code == kTWLeftDown) {
      object->pressed = true;
    } else if (code == kTWMouseLeave) {  // WM_XBUTTONUP
      object->pressed = false;
    }
  }
  object->OnMouse(code);
  if (object->mouseHandler && object->handlerOwner) {
    object->handlerOwner->lastSender = object;
    object->handlerOwner->lastSenderId = object->id;
    object->mouseHandler(object->handlerOwner, code);
  }
  return 0;
}

LRESULT DispatchPaint(TWObject* object, HWND window) {
  {
    // A resize here invalidates the whole window, which this paint covers.
    TWDpiUnawareScope unaware;
    object->OnBeforePaint();
  }
  RECT update{};
  if (!GetUpdateRect(window, &update, TRUE) || IsRectEmpty(&update)) return 0;
  {
    TWDpiUnawareScope unaware;
    object->OnPaint();
  }
  ValidateRect(window, nullptr);
  return 0;
}

LRESULT DispatchDropFiles(TWObject* object, WPARAM wParam) {
  HDROP drop = reinterpret_cast<HDROP>(wParam);
  wchar_t name[MAX_PATH + 1] = L"";
  UINT length = DragQueryFileW(drop, 0, name, MAX_PATH + 1);
  DragFinish(drop);
  name[length <= MAX_PATH ? length : MAX_PATH] = L'\0';
  return object->OnDropFile(twsdk::ui::to_utf8(name)) ? 0 : 1;
}

// The default processing that follows the toolkit's own: "not handled" (1)
// adds nothing to the default result.
LRESULT WithDefault(LRESULT r, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (r == 1) r = 0;
  return r | DefWindowProcW(window, message, wParam, lParam);
}

constexpr LRESULT kWantAllKeys = DLGC_WANTALLKEYS;

}  // namespace

LRESULT DispatchToolkitMessage(TWObject* object, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (OfferToKeyHooks(object, message, wParam)) return 0;

  switch (message) {
    case WM_SIZE:
      InvalidateRect(window, nullptr, TRUE);
      if (object->sizer) object->sizer->Layout(object->GetClientSize());
      object->OnSize();
      return 0;
    case WM_ACTIVATE:
      if (wParam == WA_ACTIVE && !object->activatedOnce) {
        object->activatedOnce = true;
        object->OnFirstActivate();
      }
      return 1;
    case WM_SETFOCUS:
      object->OnSetFocus();
      return 1;
    case WM_KILLFOCUS:
      object->OnKillFocus();
      return 1;
    case WM_PAINT:
      return DispatchPaint(object, window);
    case WM_ERASEBKGND:
      return 0;
    case WM_GETDLGCODE:
      return kWantAllKeys;
    case WM_CHAR:
      return object->OnChar(int(wParam)) ? 1 : 0;
    case WM_CAPTURECHANGED:
      object->OnCaptureChanged();
      return 0;
    case WM_MOUSELEAVE:
      object->hovering = false;
      object->OnMouse(kTWMouseLeave);
      return 1;
    case WM_DROPFILES:
      return DispatchDropFiles(object, wParam);
    case WM_MOUSEMOVE:
      if (!object->hovering) {
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        object->OnMouse(kTWMouseEnter);
        object->hovering = true;
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = window;
        track.dwHoverTime = HOVER_DEFAULT;
        TrackMouseEvent(&track);
        DispatchToolkitMessage(object, window, message, wParam, lParam);
        return 1;
      }
      return DispatchMouse(object, message);
    case WM_LBUTTONDOWN:
      if (GetFocus() != window) ::SetFocus(window);
      return DispatchMouse(object, message);
    default:
      if (IsMouseMessage(message)) return DispatchMouse(object, message);
      return 1;
  }
}

namespace {

LRESULT PanelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TWObject* object = TWObject::FromWindow(window);
  if (!object) return DefWindowProcW(window, message, wParam, lParam);
  LRESULT r = DispatchToolkitMessage(object, window, message, wParam, lParam);
  // A wheel the panel used never travels on to the parent window.
  if (r == 0 && message == WM_MOUSEWHEEL) return 0;
  return WithDefault(r, window, message, wParam, lParam);
}

LRESULT WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TWObject* object = TWObject::FromWindow(window);
  if (!object) return DefWindowProcW(window, message, wParam, lParam);
  auto* topLevel = static_cast<TWWindow*>(object);
  switch (message) {
    case WM_CLOSE:
      if (topLevel->CanClose()) {
        topLevel->result = 1;
        topLevel->Close();
      }
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETMINMAXINFO: {
      TWSize least = topLevel->GetMinSize();
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize = {least.width, least.height};
      return 0;
    }
    default:
      return WithDefault(DispatchToolkitMessage(object, window, message, wParam, lParam), window, message, wParam,
                         lParam);
  }
}

LRESULT TextControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* control = static_cast<TWTextControl*>(TWObject::FromWindow(window));
  // Once the control has let go of the window (it is being destroyed), the
  // Edit class's own procedure still has to see every message, or the
  // control's state is never freed.
  WNDPROC edit = control ? control->editProc : reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC));
  if (!control) return CallWindowProcW(edit, window, message, wParam, lParam);
  if (message == WM_CHAR) {
    // Characters pass the key hooks and OnChar before the Edit control.
    if (DispatchToolkitMessage(control, window, message, wParam, lParam) == 0) return 0;
    return CallWindowProcW(edit, window, message, wParam, lParam);
  }
  LRESULT editResult = CallWindowProcW(edit, window, message, wParam, lParam);
  if (message == WM_MOUSELEAVE) SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  if (DispatchToolkitMessage(control, window, message, wParam, lParam) == 0) return 0;
  if (message == WM_GETDLGCODE &&
      (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_OEM_PERIOD))
    editResult |= kWantAllKeys;
  return editResult;
}

// One message through a procedure inside the crash guard (wintk/guard.h);
// after a fault the message counts as handled.
template <LRESULT (*Procedure)(HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK Guarded(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  struct Call {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
  } call{window, message, wParam, lParam, 0};
  const auto body = [](void* p) {
    Call& c = *static_cast<Call*>(p);
    c.result = Procedure(c.window, c.message, c.wParam, c.lParam);
  };
  if (RunHandlerGuarded(body, &call)) return 0;
  return call.result;
}

// The toolkit windows running a modal loop on this thread, innermost last.
thread_local std::vector<TWWindow*> t_modalWindows;

}  // namespace

LRESULT CALLBACK PanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Guarded<&PanelProcedure>(window, message, wParam, lParam);
}
LRESULT CALLBACK WindowWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Guarded<&WindowProcedure>(window, message, wParam, lParam);
}
LRESULT CALLBACK TextControlWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Guarded<&TextControlProcedure>(window, message, wParam, lParam);
}

// --- Modal loop and centring

void TWWindow::EndModal() {
  if (!modal) return;
  modal = false;
  if (disabledOwner) {
    EnableWindow(disabledOwner->hwnd, TRUE);
    disabledOwner->SetFocus();
  }
}

int TWWindow::RunModal() {
  disabledOwner = nullptr;
  for (TWObject* above = parent; above; above = above->parent) {
    if (auto* window = dynamic_cast<TWWindow*>(above)) {
      disabledOwner = window;
      EnableWindow(window->hwnd, FALSE);
      break;
    }
  }
  result = 0;
  cancelledByFault = false;
  modal = true;
  t_modalWindows.push_back(this);
  Show(true);
  MSG msg;
  while (modal) {
    while (modal && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The application is ending: leave the loop and hand the request on
        // to the loop that called us.
        modal = false;
        PostQuitMessage(int(msg.wParam));
        break;
      }
      if (!IsDialogMessageW(hwnd, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    if (!modal) break;
    // A window that is gone without Close (never created, or destroyed with
    // its owner) can never end the loop: it ends as the window's cancel.
    if (!IsWindow(hwnd)) {
      result = cancelResult;
      modal = false;
      break;
    }
    WaitMessage();
  }
  t_modalWindows.erase(std::remove(t_modalWindows.begin(), t_modalWindows.end(), this), t_modalWindows.end());
  if (disabledOwner && !IsWindowEnabled(disabledOwner->hwnd)) {
    EnableWindow(disabledOwner->hwnd, TRUE);
    disabledOwner->SetFocus();
  }
  TWTimer::LoopEnded();
  return result;
}

void TWWindow::CancelModalWindows() {
  // A handler that faults again while the windows close is already being
  // answered by this call.
  static thread_local bool cancelling = false;
  if (cancelling) return;
  cancelling = true;
  // Innermost first; each Close ends its loop, which then returns its
  // result to its caller once control gets back there.
  const std::vector<TWWindow*> windows = t_modalWindows;
  for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
    if ((*w)->destroyed) continue;
    (*w)->result = 1;
    (*w)->cancelledByFault = true;
    (*w)->Close();
  }
  cancelling = false;
}

void TWWindow::CenterOnParent() {
  const TWSize c = GetClientSize();
  RECT p{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (parent) GetWindowRect(parent->hwnd, &p);
  int x = p.left + (p.right - c.width - p.left) / 2;
  int y = p.top + (p.bottom - c.height - p.top) / 2;

  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(parent ? parent->hwnd : hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  RECT outer{0, 0, c.width, c.height};
  AdjustWindowRectEx(&outer, DWORD(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
  const int outerWidth = outer.right - outer.left;
  const int outerHeight = outer.bottom - outer.top;
  if (x + outerWidth > work.right) x = work.right - outerWidth;
  if (x < work.left) x = work.left + 1;
  if (y + outerHeight > work.bottom) y = work.bottom - outerHeight;
  if (y < work.top) y = work.top + 1;
  SetPosition({x, y});
}
