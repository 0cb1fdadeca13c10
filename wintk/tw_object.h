// The toolkit's class tree over plain Win32 windows: TWObject (one native
// window, a background, a mouse handler, owned children, an optional box
// layout), TWPanel (a child window of the class "TWPANEL") and TWWindow (a
// top-level window of the class "TWWINDOW" with a modal loop). The text
// entry TWTextControl lives in wintk/text_control.h.
//
// Geometry is in pixels of a 96-dpi desktop: native windows are created with
// the thread switched to DPI-unaware, and Windows scales them on high-DPI
// screens. Everything here runs on the host's user-interface thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wintk/bitmap.h"
#include "wintk/guard.h"

class TWSizer;
class TWObject;
struct TWKeyEvent;

struct TWPoint {
  int32_t x = 0;
  int32_t y = 0;
};
struct TWSize {
  int32_t width = 0;
  int32_t height = 0;
};
inline bool operator==(TWPoint a, TWPoint b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(TWPoint a, TWPoint b) { return !(a == b); }
inline bool operator==(TWSize a, TWSize b) { return a.width == b.width && a.height == b.height; }
inline bool operator!=(TWSize a, TWSize b) { return !(a == b); }

// Red, green, blue, alpha. As a background, (255, 0, 255) with any alpha
// means "no background"; as a fill colour, all four bytes 0 means "no fill".
struct TWColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 0;
};
constexpr TWColor kTWNoBackground{255, 0, 255, 255};
inline bool IsNoBackground(TWColor c) { return c.red == 255 && c.green == 0 && c.blue == 255; }
inline bool IsNoFill(TWColor c) { return c.red == 0 && c.green == 0 && c.blue == 0 && c.alpha == 0; }
// The GDI+ colour word: alpha in the top byte.
inline uint32_t ColorWord(TWColor c) {
  return uint32_t(c.alpha) << 24 | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | uint32_t(c.blue);
}

// The click callback: the object that asked for reports, and the mouse code.
typedef void (*TWMouseHandler)(TWObject* handlerOwner, int code);

class TWObject {
 public:
  explicit TWObject(TWObject* parent);
  virtual ~TWObject();
  TWObject(const TWObject&) = delete;
  TWObject& operator=(const TWObject&) = delete;

  // Destroys the native window once (OnDestroy first); later calls do nothing.
  virtual void Close();
  virtual void SetBackgroundColor(TWColor color);
  // Geometry: supplied by the concrete classes; the base has no window shape.
  virtual TWPoint GetPosition();
  virtual void SetPosition(TWPoint position);
  virtual TWSize GetClientSize();
  virtual void SetClientSize(TWSize size);
  virtual TWSize GetMinSize();
  virtual void SetMinSize(TWSize size);
  virtual void Show(bool show);
  virtual void SetFocus();
  // Handlers, called by the dispatcher (wintk/dispatch.h).
  virtual void OnFirstActivate() {}
  virtual void OnDestroy() {}
  virtual void OnSetFocus() {}
  virtual void OnKillFocus() {}
  virtual void OnPaint();
  virtual bool OnChar(int character) { return true; }
  virtual void OnCaptureChanged() {}
  virtual void OnMouse(int code) {}
  virtual void OnSize() {}
  virtual void OnTimer(int timerId) {}
  virtual bool OnDropFile(const std::string& path) { return false; }
  virtual void OnKeyHook(TWKeyEvent& event) {}
  // Runs before every paint of the object, on screen and into a bitmap,
  // with no painter open: an object that sizes itself to what it shows does
  // it here, so that no paint resizes its own window.
  virtual void OnBeforePaint() {}

  // The window text in UTF-8.
  std::string GetText();
  // The top-left size.width x size.height pixels of the window, frame
  // included, into a new bitmap that replaces `bitmap`.
  void CaptureBitmap(TWBitmap& bitmap, TWSize size);
  // Counted over this object and all its descendants: drawing is off while
  // the count is above 0, and the last resume repaints everything once.
  void SuspendRedraw(bool suspend = true);
  void ResumeRedraw() { SuspendRedraw(false); }
  // Replaces the box layout (the previous one is deleted).
  void SetSizer(TWSizer* newSizer);

  // Finds the object that owns a native window of the toolkit.
  static TWObject* FromWindow(HWND window);

  // Takes this object out of its parent's children (`parent` stays). A
  // destructor that may fault calls it first, with RemoveKeyHook: a fault
  // skips the base destructor, and the parent would delete the remains
  // again.
  void LeaveParent();

  HWND hwnd = nullptr;
  TWColor background = kTWNoBackground;
  TWSize minSize;
  TWMouseHandler mouseHandler = nullptr;
  TWObject* handlerOwner = nullptr;
  TWObject* lastSender = nullptr;
  int id = 0;
  int lastSenderId = 0;
  bool pressed = false;
  bool hovering = false;
  bool shown = false;
  bool activatedOnce = false;
  bool destroyed = false;
  std::vector<TWObject*> children;  // owned, in order of construction
  TWObject* parent = nullptr;
  std::unique_ptr<TWSizer> sizer;
  int redrawSuspendCount = 0;

 protected:
  // Stores this object in the native window (or clears it with null).
  void AttachWindow(HWND window);
  // The shared tail of Close and the destructor: clear the stored pointer,
  // destroy the window, mark it destroyed.
  void DestroyNativeWindow();
};

class TWPanel : public TWObject {
 public:
  TWPanel(TWObject* parent, TWPoint position, TWSize size);

  TWPoint GetPosition() override;
  void SetPosition(TWPoint position) override;
  TWSize GetClientSize() override;
  void SetClientSize(TWSize size) override;

 protected:
  // For TWTextControl, which makes its own native window.
  struct NoWindow {};
  TWPanel(TWObject* parent, NoWindow) : TWObject(parent) {}
};

// Bits of the TWWindow constructor's flags.
enum TWWindowFlags : unsigned {
  kTWResizable = 0x1,     // thick frame and maximize box (not with a popup)
  kTWPopup = 0x2,         // borderless popup
  kTWTopmost = 0x4,
  kTWMinimizeBox = 0x8,   // not with a popup
  kTWKeepDpiContext = 0x20,  // create in the thread's current DPI context
};

class TWWindow : public TWObject {
 public:
  // Created hidden; Show or RunModal reveals it. `position` is in screen
  // coordinates, `clientSize` the size of the client area.
  TWWindow(TWObject* parent, TWPoint position, TWSize clientSize, const std::string& title, unsigned flags);
  // A wrapper around a window the toolkit did not create (the host's main
  // window), as the parent of toolkit windows: it receives no messages and
  // neither Close nor deleting it destroys the native window.
  static TWWindow* WrapNative(HWND window);

  void Close() override;
  TWPoint GetPosition() override;
  void SetPosition(TWPoint position) override;
  TWSize GetClientSize() override;
  void SetClientSize(TWSize size) override;
  virtual bool CanClose() { return true; }

  // Shows the window and runs a nested message loop until the window is
  // closed; returns `result` (0 at the start; 1 after the close box).
  int RunModal();
  // Centres the client area over the parent's window (or the screen), kept
  // inside the monitor's work area.
  void CenterOnParent();
  // Ends every modal loop of this thread's toolkit windows with result 1,
  // as a cancel: what follows a fault inside a handler (wintk/guard.h).
  static void CancelModalWindows();

  // The frame styles that the constructor's flags give.
  static DWORD StyleForFlags(unsigned flags);
  static DWORD ExStyleForFlags(unsigned flags);

  bool modal = false;
  int result = 0;
  // What this window answers for a cancel: RunModal returns it when the
  // loop ends with no answer of the window's own (its native window went
  // without Close, with its owner). 1 as for the close box; a window whose
  // 1 means OK sets its own.
  int cancelResult = 1;
  // Set when CancelModalWindows ended this window's loop: the result then
  // reads 1 whatever the window means by 1, and the caller is being
  // unwound after a fault.
  bool cancelledByFault = false;
  TWWindow* disabledOwner = nullptr;

 private:
  struct Wrapped {};
  explicit TWWindow(Wrapped) : TWObject(nullptr) {}
  void EndModal();
};

// Width and height of a window's client rectangle.
inline TWSize ClientSizeOf(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

// Switches the calling thread's DPI awareness context; returns the previous
// one, or null where the system has no such switch (then nothing changes).
DPI_AWARENESS_CONTEXT SetThreadDpiContext(DPI_AWARENESS_CONTEXT context);
// CreateWindowExW with the thread switched to DPI-unaware for the call.
HWND CreateWindowDpiUnaware(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                            void* param);

// Restores the thread's DPI context when it goes out of scope, and when a
// fault inside it is caught further out: the thread is the host's, whose
// own windows must not become DPI-unaware for the rest of the session.
class TWDpiUnawareScope {
 public:
  TWDpiUnawareScope();
  ~TWDpiUnawareScope();
  TWDpiUnawareScope(const TWDpiUnawareScope&) = delete;
  TWDpiUnawareScope& operator=(const TWDpiUnawareScope&) = delete;

 private:
  static void Restore(void* scope);
  DPI_AWARENESS_CONTEXT previous_;
  TWFaultCleanup restoreAfterFault_{&Restore, this};
};
