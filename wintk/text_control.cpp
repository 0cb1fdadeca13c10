/*
 * Creates a system Edit child window in place of the panel's own and gives it a GDI font of the
 * painted text's face. Its messages are routed through the toolkit procedure while the Edit
 * control's own procedure is kept. The destructor detaches that font and deletes it.
 */
#include "wintk/text_control.h"

#include "twsdk/ui/core/text_conversion.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"

TWTextControl::TWTextControl(TWObject* parentObject, TWPoint position, TWSize size, const std::string& text)
    : TWPanel(parentObject, NoWindow{}) {
  const std::wstring wide = twsdk::ui::to_utf16(text);
  hwnd = CreateWindowDpiUnaware(0, L"Edit", wide.c_str(), WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, position.x,
                                position.y, size.width, size.height, parent ? parent->hwnd : nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (hwnd) {
    // The same face as painted text, with the same fallback when the
    // system lacks it.
    std::unique_ptr<Gdiplus::Font> font = MakeFont("Verdana", 11.0f, 0);
    Gdiplus::Graphics graphics(hwnd);
    LOGFONTW logFont{};
    // The Graphics on the window supplies the device whose resolution turns the pixel size into a
    // LOGFONT height.
    if (font->GetLogFontW(&graphics, &logFont) == Gdiplus::Ok) editFont = CreateFontIndirectW(&logFont);
    if (editFont) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(editFont), FALSE);
  }
  AttachWindow(hwnd);
  // Read before the swap, so TextControlWndProc has the Edit control's own procedure to forward
  // to.
  editProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  if (hwnd) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TextControlWndProc));
  shown = true;
  if (!IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
}

TWTextControl::~TWTextControl() {
  // The Edit control lets go of the font before it is deleted.
  if (!destroyed && hwnd) SendMessageW(hwnd, WM_SETFONT, 0, FALSE);
  if (editFont) DeleteObject(editFont);
  editFont = nullptr;
}
