/*
 * Builds the object tree over native windows: each TWObject joins its parent's children on
 * construction, and its destructor deletes the children first, then leaves the parent and destroys
 * its own window unless Close already did. The object pointer lives in the window's GWLP_USERDATA
 * slot, set by AttachWindow and cleared before DestroyWindow. TWPanel and TWWindow register their
 * class on first use and create their windows with the thread switched to DPI-unaware; TWWindow
 * can keep the current context instead. The two subclasses supply the geometry that the base
 * leaves empty. Redraw suspension is a per-object counter that each call pushes down the whole
 * tree.
 */
#include "wintk/tw_object.h"

#include <algorithm>

#include "twsdk/ui/core/text_conversion.h"
#include "wintk/dispatch.h"
#include "wintk/sizer.h"

namespace {

// GetModuleHandleW(nullptr) gives the process's executable module, used as hInstance both to look
// up and to register the classes.
HINSTANCE ProcessModule() { return GetModuleHandleW(nullptr); }

// Every geometry change moves with repaint and paints at once.
void MoveAndUpdate(HWND window, TWPoint position, int width, int height) {
  MoveWindow(window, position.x, position.y, width, height, TRUE);
  UpdateWindow(window);
}

// Registers a toolkit class once per process. A class left behind by an
// earlier copy of this module (the plug-in unloaded and loaded again) points
// at code that is gone: it is registered afresh with this copy's procedure.
void RegisterToolkitClass(bool& registered, const wchar_t* name, UINT style, WNDPROC procedure) {
  if (registered) return;
  // The flag is set before registering, so a failed registration is not tried again.
  registered = true;
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(ProcessModule(), name, &existing)) {
    // The class already points at this copy's procedure, so it stays as it is.
    if (existing.lpfnWndProc == procedure) return;
    // RegisterClassExW fails for a name already registered for the module, so the stale class goes
    // first.
    UnregisterClassW(name, ProcessModule());
  }
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = procedure;
  wc.hInstance = ProcessModule();
  wc.lpszClassName = name;
  // No class cursor: the dispatcher sets the arrow when the mouse enters,
  // and a shape a control sets is not reset on every move.
  RegisterClassExW(&wc);
}

// One flag per class, checked on the first panel or window each loaded copy of the module creates.
bool g_panelClassRegistered = false;
bool g_windowClassRegistered = false;

}  // namespace

// --- DPI context

DPI_AWARENESS_CONTEXT SetThreadDpiContext(DPI_AWARENESS_CONTEXT context) {
  typedef DPI_AWARENESS_CONTEXT(WINAPI * SetContext)(DPI_AWARENESS_CONTEXT);
  // The function is looked up at run time; where it is absent, previous stays null and the context
  // is left unchanged.
  HMODULE user32 = LoadLibraryW(L"User32.dll");
  if (!user32) return nullptr;
  DPI_AWARENESS_CONTEXT previous = nullptr;
  if (auto set = reinterpret_cast<SetContext>(
          reinterpret_cast<void*>(GetProcAddress(user32, "SetThreadDpiAwarenessContext"))))
    previous = set(context);
  // Drops the reference that LoadLibraryW added.
  FreeLibrary(user32);
  return previous;
}

// previous_ is null when the switch is unavailable, and Restore then does nothing.
TWDpiUnawareScope::TWDpiUnawareScope() : previous_(SetThreadDpiContext(DPI_AWARENESS_CONTEXT_UNAWARE)) {}
TWDpiUnawareScope::~TWDpiUnawareScope() {
  // The normal exit restores here itself, so the fault-time restore is dismissed first and the
  // context is not restored twice.
  restoreAfterFault_.Dismiss();
  Restore(this);
}

// Static and taking void* so it fits the fault cleanup's callback form; scope is this
// TWDpiUnawareScope.
void TWDpiUnawareScope::Restore(void* scope) {
  const DPI_AWARENESS_CONTEXT previous = static_cast<TWDpiUnawareScope*>(scope)->previous_;
  if (previous) SetThreadDpiContext(previous);
}

HWND CreateWindowDpiUnaware(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                            void* param) {
  // A window keeps the DPI context it was created in, while the scope returns the thread to its
  // previous context once the call returns.
  TWDpiUnawareScope unaware;
  return CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, menu, instance, param);
}

// --- TWObject

TWObject::TWObject(TWObject* parentObject) : parent(parentObject) {
  if (parent) {
    parent->children.push_back(this);
    // A child made under a suspended parent starts with the same count, so the resumes that walk
    // down the tree bring both to 0 together.
    if (parent->redrawSuspendCount > 0) redrawSuspendCount = parent->redrawSuspendCount;
  }
}

TWObject::~TWObject() {
  // Each child's destructor erases itself from this vector through LeaveParent, which is what lets
  // the front-deleting loop below end.
  RemoveKeyHook(this);
  while (!children.empty()) delete children.front();
  LeaveParent();
  // Virtual calls from here reach the base, so no OnDestroy override runs.
  if (!destroyed && hwnd) DestroyNativeWindow();
  sizer.reset();
}

void TWObject::LeaveParent() {
  if (!parent) return;
  auto& siblings = parent->children;
  // Erase-remove drops every occurrence of this object; the parent pointer itself is left as it
  // was.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
}

TWObject* TWObject::FromWindow(HWND window) {
  // Null for a null window, and for a window whose user-data slot was never set or was cleared by
  // DestroyNativeWindow.
  return window ? reinterpret_cast<TWObject*>(GetWindowLongPtrW(window, GWLP_USERDATA)) : nullptr;
}

void TWObject::AttachWindow(HWND window) {
  if (window) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void TWObject::DestroyNativeWindow() {
  // Cleared first so that messages sent during DestroyWindow, such as WM_DESTROY, find no object.
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  DestroyWindow(hwnd);
  destroyed = true;
}

void TWObject::Close() {
  // A wrapped native window is marked destroyed from the start, so it never reaches OnDestroy or
  // DestroyWindow.
  if (destroyed || !hwnd) return;
  // OnDestroy runs here, while the object is still whole; the destructor path skips it.
  OnDestroy();
  DestroyNativeWindow();
}

void TWObject::SetBackgroundColor(TWColor color) { background = color; }
TWPoint TWObject::GetPosition() { return {}; }
void TWObject::SetPosition(TWPoint) {}
TWSize TWObject::GetClientSize() { return {}; }
void TWObject::SetClientSize(TWSize) {}
TWSize TWObject::GetMinSize() { return minSize; }
void TWObject::SetMinSize(TWSize size) { minSize = size; }

void TWObject::Show(bool show) {
  shown = show;
  // IsWindowVisible is also false when an ancestor is hidden, so ShowWindow still runs then;
  // hiding always calls it.
  if (!show || !IsWindowVisible(hwnd)) ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
  if (show) UpdateWindow(hwnd);
}

void TWObject::SetFocus() { ::SetFocus(hwnd); }

std::string TWObject::GetText() {
  int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return std::string();
  // One extra character for the terminating NUL that GetWindowTextW writes.
  std::wstring text(size_t(length) + 1, L'\0');
  int copied = GetWindowTextW(hwnd, &text[0], length + 1);
  // Trimmed to the count actually copied: the text may be shorter than the length reported, and a
  // failed copy returns 0.
  text.resize(size_t(std::max(copied, 0)));
  return twsdk::ui::to_utf8(text);
}

void TWObject::SetSizer(TWSizer* newSizer) { sizer.reset(newSizer); }

void TWObject::SuspendRedraw(bool suspend) {
  // Children first, so every descendant's count moves together with this one.
  for (TWObject* child : children) child->SuspendRedraw(suspend);
  if (suspend) {
    // Only the step from 0 to 1 turns drawing off; two suspends give a count of 2 but a single
    // WM_SETREDRAW.
    if (redrawSuspendCount == 0 && hwnd) SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    ++redrawSuspendCount;
    return;
  }
  // A resume without its suspend would leave the count below 0, and the
  // next suspend would then no longer stop drawing.
  if (redrawSuspendCount == 0) return;
  // Only the resume that reaches 0 on a shown window turns drawing back on and repaints frame,
  // client and all children once.
  if (--redrawSuspendCount == 0 && hwnd && shown) {
    SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    UpdateWindow(hwnd);
  }
}

// --- TWPanel

TWPanel::TWPanel(TWObject* parentObject, TWPoint position, TWSize size) : TWObject(parentObject) {
  // CS_CLASSDC makes all panels of the class share one device context.
  RegisterToolkitClass(g_panelClassRegistered, L"TWPANEL", CS_DBLCLKS | CS_CLASSDC, &PanelWndProc);
  // Created without WS_VISIBLE; it is shown below, after the object is attached.
  hwnd = CreateWindowDpiUnaware(0, L"TWPANEL", L"", WS_CHILD | WS_CLIPCHILDREN, position.x, position.y, size.width,
                                size.height, parent ? parent->hwnd : nullptr, nullptr, ProcessModule(), nullptr);
  // Messages sent during CreateWindowExW itself come before this call and find no object.
  AttachWindow(hwnd);
  shown = true;
  if (!IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
}

TWPoint TWPanel::GetPosition() {
  // Geometry runs DPI-unaware, so reads and writes use the same 96-dpi pixels the panel was
  // created in.
  TWDpiUnawareScope unaware;
  RECT r{};
  GetWindowRect(hwnd, &r);
  POINT corner{r.left, r.top};
  HWND parentWindow = GetParent(hwnd);
  // GetWindowRect gives screen coordinates; MoveWindow on a child expects the parent's client
  // coordinates.
  if (parentWindow) ScreenToClient(parentWindow, &corner);
  return {corner.x, corner.y};
}

void TWPanel::SetPosition(TWPoint position) {
  TWDpiUnawareScope unaware;
  if (position == GetPosition()) return;
  const TWSize size = GetClientSize();
  // The panel has no border style, so its client size is also the outer size MoveWindow takes.
  MoveAndUpdate(hwnd, position, size.width, size.height);
}

TWSize TWPanel::GetClientSize() {
  TWDpiUnawareScope unaware;
  return ClientSizeOf(hwnd);
}

void TWPanel::SetClientSize(TWSize size) {
  TWDpiUnawareScope unaware;
  if (size == GetClientSize()) return;
  MoveAndUpdate(hwnd, GetPosition(), size.width, size.height);
}

// --- TWWindow

DWORD TWWindow::StyleForFlags(unsigned flags) {
  // Example: kTWResizable | kTWMinimizeBox (0x9) gives caption, system menu, minimize box, thick
  // frame and maximize box; kTWPopup ignores both bits.
  DWORD style;
  if (flags & kTWPopup) {
    style = WS_POPUP;
  } else {
    style = WS_CAPTION | WS_SYSMENU;
    if (flags & kTWMinimizeBox) style |= WS_MINIMIZEBOX;
    if (flags & kTWResizable) style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
  }
  return style | WS_CLIPCHILDREN;
}

DWORD TWWindow::ExStyleForFlags(unsigned flags) {
  DWORD exStyle = 0;
  // Only flags without popup and without minimize box get the dialog frame, e.g. 0 or kTWResizable
  // alone.
  if (!(flags & (kTWPopup | kTWMinimizeBox))) exStyle |= WS_EX_DLGMODALFRAME;
  if (flags & kTWTopmost) exStyle |= WS_EX_TOPMOST;
  return exStyle;
}

TWWindow::TWWindow(TWObject* parentObject, TWPoint position, TWSize clientSize, const std::string& title,
                   unsigned flags)
    : TWObject(parentObject) {
  RegisterToolkitClass(g_windowClassRegistered, L"TWWINDOW", CS_HREDRAW | CS_VREDRAW, &WindowWndProc);
  const DWORD style = StyleForFlags(flags);
  const DWORD exStyle = ExStyleForFlags(flags);
  // clientSize is the client area; AdjustWindowRectEx grows it by the frame of these styles to
  // give the creation size.
  RECT outer{0, 0, clientSize.width, clientSize.height};
  AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  const std::wstring wideTitle = twsdk::ui::to_utf16(title);
  // For a top-level window, the parent's window becomes the owner rather than a container.
  HWND owner = parent ? parent->hwnd : nullptr;
  if (flags & kTWKeepDpiContext)
    hwnd = CreateWindowExW(exStyle, L"TWWINDOW", wideTitle.c_str(), style, position.x, position.y, width, height,
                           owner, nullptr, ProcessModule(), nullptr);
  else
    hwnd = CreateWindowDpiUnaware(exStyle, L"TWWINDOW", wideTitle.c_str(), style, position.x, position.y, width,
                                  height, owner, nullptr, ProcessModule(), nullptr);
  AttachWindow(hwnd);
  // The minimum is the outer size, frame included.
  minSize = {width, height};
}

TWWindow* TWWindow::WrapNative(HWND window) {
  // The private constructor registers no class and creates no window.
  TWWindow* wrapper = new TWWindow(Wrapped{});
  wrapper->hwnd = window;
  wrapper->destroyed = true;  // never ours to destroy
  return wrapper;
}

void TWWindow::Close() {
  EndModal();
  TWObject::Close();
}

TWPoint TWWindow::GetPosition() {
  // The outer rectangle in screen coordinates; unlike TWPanel, this runs in the thread's current
  // DPI context.
  RECT r{};
  GetWindowRect(hwnd, &r);
  return {r.left, r.top};
}

void TWWindow::SetPosition(TWPoint position) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  // The current outer size is kept, so only the position changes.
  MoveAndUpdate(hwnd, position, r.right - r.left, r.bottom - r.top);
}

TWSize TWWindow::GetClientSize() { return ClientSizeOf(hwnd); }

void TWWindow::SetClientSize(TWSize size) {
  RECT current{};
  GetWindowRect(hwnd, &current);
  RECT outer{0, 0, size.width, size.height};
  // The window's live styles are used rather than the constructor's flags; the top-left corner
  // stays where it is.
  AdjustWindowRectEx(&outer, DWORD(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
  MoveAndUpdate(hwnd, {current.left, current.top}, outer.right - outer.left, outer.bottom - outer.top);
}
