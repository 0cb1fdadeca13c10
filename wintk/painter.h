// Painting: every OnPaint builds one TWPainter on its object. The painter
// draws with GDI+ into an off-screen bitmap of the client size and copies it
// to the window in one blit when it goes out of scope, so nothing flickers.
// Its drawing calls are thin; anything else is drawn directly on `graphics`.
//
// The plug-in neither starts nor shuts down GDI+: the host has started it.
#pragma once

#include <memory>
#include <string>

#include "wintk/bitmap.h"
#include "wintk/tw_object.h"

// Text flags of DrawText; 0 is left and top.
enum TWTextFlags : int {
  kTWTextCenter = 0x1,
  kTWTextRight = 0x2,  // wins over kTWTextCenter
  kTWTextMiddle = 0x4,
};
// Font style bits of SetFont.
enum TWFontStyle : int { kTWBold = 0x1, kTWItalic = 0x2, kTWUnderline = 0x4 };

// A font of the family, size in pixels and style bits; the generic
// sans-serif family when the system cannot make the one asked for.
std::unique_ptr<Gdiplus::Font> MakeFont(const std::string& family, float sizePixels, int style);

class TWPainter {
 public:
  // A painter inside WM_PAINT: begins the paint and makes the memory bitmap.
  explicit TWPainter(TWObject* owner);
  // A painter that only measures text (outside WM_PAINT): it touches neither
  // the window nor its paint state, and copies nothing anywhere.
  struct MeasureOnly {};
  TWPainter(TWObject* owner, MeasureOnly);
  ~TWPainter();
  TWPainter(const TWPainter&) = delete;
  TWPainter& operator=(const TWPainter&) = delete;

  void SetFillColor(TWColor color);     // all-zero: no fill brush
  void SetTextColor(TWColor color);
  void SetOutlineColor(TWColor color);  // all-zero: no pen
  void SetFont(const std::string& family, float sizePixels, int style);

  void FillRect(int x, int y, int width, int height);
  void DrawRect(int x, int y, int width, int height);
  void DrawLine(int x1, int y1, int x2, int y2);
  void FillBackground(TWSize size);
  // Whole pixels, rounded up.
  TWSize MeasureText(const std::string& text, TWSize limit);
  void DrawText(const std::string& text, int x, int y, int width, int height, int flags);
  void FillGradient(int x, int y, int width, int height, TWColor top, TWColor bottom);
  // Size below 1 in either direction: the image's own size.
  void DrawImage(Gdiplus::Bitmap* image, TWPoint position, TWSize size);

  TWObject* owner;
  HDC windowDC = nullptr;
  HDC memoryDC = nullptr;
  HBITMAP memoryBitmap = nullptr;
  PAINTSTRUCT paintInfo{};
  bool doubleBuffered = true;
  std::unique_ptr<Gdiplus::Graphics> graphics;
  std::unique_ptr<Gdiplus::Pen> outlinePen;
  std::unique_ptr<Gdiplus::SolidBrush> fillBrush;
  std::unique_ptr<Gdiplus::SolidBrush> textBrush;
  std::unique_ptr<Gdiplus::Font> font;

 private:
  enum class Target { kWindow, kCapture, kMeasure };
  Target target_ = Target::kMeasure;  // until a paint has begun
  HGDIOBJ previousBitmap_ = nullptr;
  TWPoint captureOffset_;
  std::unique_ptr<Gdiplus::StringFormat> TypographicFormat() const;
  // Gives back the drawing objects, the memory bitmap and DC, and ends the
  // paint; `show` copies the picture to its target first.
  void Release(bool show);
  // A fault caught further out skips the destructor: the paint still ends
  // (a half-drawn picture is not shown) and nothing it made is left.
  static void Abandon(void* painter);
  TWFaultCleanup abandonAfterFault_{&Abandon, this};
};

// Paints `root` and its visible descendants, each through its own OnPaint
// (and the painter's off-screen bitmap), into a new 32-bit bitmap of the
// root's client size that replaces `bitmap`. Needs no visible window: the
// screenshots of the tests and the sample program are made this way.
void RenderWindowBitmap(TWObject* root, TWBitmap& bitmap);
