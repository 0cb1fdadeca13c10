/*
 * Double-buffered GDI+ painting. A TWPainter chooses its target when it is built: the window
 * through BeginPaint, or the capture DC at an offset while RenderWindowBitmap's walk has set
 * t_capture to its object. It draws into a memory bitmap of the client size and copies that to the
 * target on release. The measure-only painter keeps just a screen-compatible memory DC.
 * RenderWindowBitmap paints a window tree depth-first into one off-screen surface, setting
 * t_capture around each OnPaint.
 */
#include "wintk/painter.h"

#include <algorithm>
#include <cmath>

#include "twsdk/ui/core/text_conversion.h"
#include "wintk/bitmap_internal.h"
#include "wintk/text_control.h"

namespace {

// While RenderWindowBitmap paints an object, that object's painter draws
// into the capture surface at the object's offset instead of the window.
struct CaptureTarget {
  TWObject* object;
  HDC dc;
  TWPoint offset;
};
// Set only for the span of one OnPaint in PaintObjectInto, then put back to the outer value.
thread_local const CaptureTarget* t_capture = nullptr;

Gdiplus::Color ToColor(TWColor c) { return Gdiplus::Color(Gdiplus::ARGB(ColorWord(c))); }

}  // namespace

std::unique_ptr<Gdiplus::Font> MakeFont(const std::string& family, float sizePixels, int style) {
  const std::wstring name = twsdk::ui::to_utf16(family);
  // Bits outside the three styles are dropped: style 0x9 asks for bold only.
  const INT bits = style & (kTWBold | kTWItalic | kTWUnderline);
  auto font = std::make_unique<Gdiplus::Font>(name.c_str(), sizePixels, bits, Gdiplus::UnitPixel);
  if (font->GetLastStatus() != Gdiplus::Ok || !font->IsAvailable())
    font = std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), sizePixels, bits,
                                           Gdiplus::UnitPixel);
  return font;
}

TWPainter::TWPainter(TWObject* paintedObject) : owner(paintedObject) {
  if (t_capture && t_capture->object == owner) {
    target_ = Target::kCapture;
    windowDC = t_capture->dc;
    captureOffset_ = t_capture->offset;
  } else {
    target_ = Target::kWindow;
    windowDC = BeginPaint(owner->hwnd, &paintInfo);
  }
  const TWSize size = ClientSizeOf(owner->hwnd);
  memoryDC = CreateCompatibleDC(windowDC);
  // At least 1 by 1, so an empty client area still gets a bitmap to select.
  memoryBitmap = CreateCompatibleBitmap(windowDC, std::max(size.width, 1), std::max(size.height, 1));
  // Kept so Release can select it back before deleting the memory bitmap.
  previousBitmap_ = SelectObject(memoryDC, memoryBitmap);
  graphics = std::make_unique<Gdiplus::Graphics>(memoryDC);
}

TWPainter::TWPainter(TWObject* measuredObject, MeasureOnly) : owner(measuredObject), target_(Target::kMeasure) {
  // A memory DC of the screen: the window's own DC may be its class's,
  // shared with a panel that is painting right now.
  memoryDC = CreateCompatibleDC(nullptr);
  graphics = std::make_unique<Gdiplus::Graphics>(memoryDC);
  doubleBuffered = false;
}

TWPainter::~TWPainter() {
  // Dismissed first so the fault action can no longer run on a painter that is already released.
  abandonAfterFault_.Dismiss();
  Release(true);
}

void TWPainter::Abandon(void* painter) { static_cast<TWPainter*>(painter)->Release(false); }

// The GDI+ objects are freed before the DC that graphics was made on. Only a window painter began
// a paint, so only it ends one.
void TWPainter::Release(bool show) {
  outlinePen.reset();
  fillBrush.reset();
  textBrush.reset();
  font.reset();
  graphics.reset();
  if (target_ == Target::kMeasure) {
    DeleteDC(memoryDC);
    return;
  }
  if (show) {
    // The client size is read again here; in capture mode the picture lands at the object's offset
    // inside the root's surface.
    const TWSize size = ClientSizeOf(owner->hwnd);
    BitBlt(windowDC, captureOffset_.x, captureOffset_.y, size.width, size.height, memoryDC, 0, 0, SRCCOPY);
  }
  SelectObject(memoryDC, previousBitmap_);
  DeleteObject(memoryBitmap);
  DeleteDC(memoryDC);
  if (target_ == Target::kWindow) EndPaint(owner->hwnd, &paintInfo);
}

void TWPainter::SetFillColor(TWColor color) {
  fillBrush.reset();
  if (!IsNoFill(color)) fillBrush = std::make_unique<Gdiplus::SolidBrush>(ToColor(color));
}

void TWPainter::SetTextColor(TWColor color) { textBrush = std::make_unique<Gdiplus::SolidBrush>(ToColor(color)); }

void TWPainter::SetOutlineColor(TWColor color) {
  outlinePen.reset();
  if (!IsNoFill(color)) outlinePen = std::make_unique<Gdiplus::Pen>(ToColor(color), 1.0f);
}

void TWPainter::SetFont(const std::string& family, float sizePixels, int style) {
  font = MakeFont(family, sizePixels, style);
}

void TWPainter::FillRect(int x, int y, int width, int height) {
  if (fillBrush) graphics->FillRectangle(fillBrush.get(), x, y, width, height);
}

void TWPainter::DrawRect(int x, int y, int width, int height) {
  if (outlinePen) graphics->DrawRectangle(outlinePen.get(), x, y, width, height);
}

void TWPainter::DrawLine(int x1, int y1, int x2, int y2) {
  if (outlinePen) graphics->DrawLine(outlinePen.get(), x1, y1, x2, y2);
}

// The outline spans x to x+width, so width-1 keeps it on the last column and row: a 100 by 50 area
// gets edges at columns 0 and 99.
void TWPainter::FillBackground(TWSize size) {
  FillRect(0, 0, size.width, size.height);
  DrawRect(0, 0, size.width - 1, size.height - 1);
}

// A fresh format each call, since DrawText changes its alignment.
std::unique_ptr<Gdiplus::StringFormat> TWPainter::TypographicFormat() const {
  return std::make_unique<Gdiplus::StringFormat>(Gdiplus::StringFormat::GenericTypographic());
}

TWSize TWPainter::MeasureText(const std::string& text, TWSize limit) {
  if (!font) return {};
  const std::wstring wide = twsdk::ui::to_utf16(text);
  auto format = TypographicFormat();
  // The same hint as DrawText, so measured and drawn text agree.
  graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
  Gdiplus::RectF box;
  graphics->MeasureString(wide.c_str(), INT(wide.size()),
                          font.get(), Gdiplus::RectF(0, 0, Gdiplus::REAL(limit.width), Gdiplus::REAL(limit.height)),
                          format.get(), &box);
  // A measured width of 12.2 becomes 13.
  return {int32_t(std::ceil(box.Width)), int32_t(std::ceil(box.Height))};
}

void TWPainter::DrawText(const std::string& text, int x, int y, int width, int height, int flags) {
  if (!font || !textBrush) return;  // GDI+ would draw nothing
  const std::wstring wide = twsdk::ui::to_utf16(text);
  auto format = TypographicFormat();
  // Right wins over center: flags 0x3 align right.
  if (flags & kTWTextRight)
    format->SetAlignment(Gdiplus::StringAlignmentFar);
  else if (flags & kTWTextCenter)
    format->SetAlignment(Gdiplus::StringAlignmentCenter);
  if (flags & kTWTextMiddle) format->SetLineAlignment(Gdiplus::StringAlignmentCenter);
  graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
  graphics->DrawString(wide.c_str(), INT(wide.size()), font.get(),
                       Gdiplus::RectF(Gdiplus::REAL(x), Gdiplus::REAL(y), Gdiplus::REAL(width), Gdiplus::REAL(height)),
                       format.get(), textBrush.get());
}

void TWPainter::FillGradient(int x, int y, int width, int height, TWColor top, TWColor bottom) {
  Gdiplus::LinearGradientBrush brush(Gdiplus::Rect(x, y, width, height), ToColor(top), ToColor(bottom),
                                     Gdiplus::LinearGradientModeVertical);
  // Flipped tiling mirrors the gradient past the brush rectangle instead of restarting it at the
  // top color.
  brush.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  graphics->FillRectangle(&brush, x, y, width, height);
}

void TWPainter::DrawImage(Gdiplus::Bitmap* image, TWPoint position, TWSize size) {
  if (!image) return;
  // A size of 0 by 40 draws the image at its own size.
  if (size.width < 1 || size.height < 1) size = {INT(image->GetWidth()), INT(image->GetHeight())};
  graphics->DrawImage(image, position.x, position.y, size.width, size.height);
}

void TWObject::OnPaint() {
  if (IsNoBackground(background)) return;  // no painter, no blit
  TWPainter painter(this);
  painter.SetFillColor(background);
  painter.FillBackground(GetClientSize());
}

// --- Off-screen rendering of a window tree

namespace {

void PaintObjectInto(TWObject* object, TWObject* root, HDC dc) {
  {
    TWDpiUnawareScope unaware;
    object->OnBeforePaint();
  }
  // The object's client origin in root client coordinates, converted through screen coordinates.
  POINT origin{0, 0};
  ClientToScreen(object->hwnd, &origin);
  ScreenToClient(root->hwnd, &origin);
  const TWSize size = ClientSizeOf(object->hwnd);
  if (dynamic_cast<TWTextControl*>(object)) {
    // The Edit control paints itself; it is asked to paint into our DC.
    const int saved = SaveDC(dc);
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    IntersectClipRect(dc, 0, 0, size.width, size.height);
    // The viewport moves the Edit control's drawing to its place, and the clip keeps it within its
    // client size.
    SendMessageW(object->hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    RestoreDC(dc, saved);
  } else {
    CaptureTarget target{object, dc, {origin.x, origin.y}};
    // The outer target is kept and put back, so the walk leaves t_capture as it found it.
    const CaptureTarget* outer = t_capture;
    t_capture = &target;
    {
      TWDpiUnawareScope unaware;
      object->OnPaint();
    }
    t_capture = outer;
  }
  // Children are clipped to this object's client area, as on screen.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, origin.x, origin.y, origin.x + size.width, origin.y + size.height);
  // Children are painted after their parent and in list order, so later ones cover earlier ones.
  // Hidden or windowless children and their subtrees are skipped.
  for (TWObject* child : object->children)
    if (child->hwnd && (GetWindowLongPtrW(child->hwnd, GWL_STYLE) & WS_VISIBLE)) PaintObjectInto(child, root, dc);
  RestoreDC(dc, saved);
}

}  // namespace

void RenderWindowBitmap(TWObject* root, TWBitmap& bitmap) {
  // Reset first, so an empty client area leaves no bitmap.
  bitmap.reset();
  const TWSize size = ClientSizeOf(root->hwnd);
  if (size.width < 1 || size.height < 1) return;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP surface = CreateCompatibleBitmap(screen, size.width, size.height);
  // The screen DC is needed only to make compatible objects.
  ReleaseDC(nullptr, screen);
  HGDIOBJ previous = SelectObject(dc, surface);
  // Any area that no object paints stays black.
  PatBlt(dc, 0, 0, size.width, size.height, BLACKNESS);
  PaintObjectInto(root, root, dc);
  // The surface is selected out before it is converted.
  SelectObject(dc, previous);
  DeleteDC(dc);
  bitmap = BitmapFromGdiBitmap(surface, size.width, size.height);
  DeleteObject(surface);
}
