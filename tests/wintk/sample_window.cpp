/*
 * Builds the toolkit's sample window: a gradient header with a centred title, a panel of shapes
 * and images, a text entry and two painted buttons. Nested sizers place them, not the positions
 * given to their constructors. Each panel repaints from its current client size in OnPaint.
 * SaveBitmapPng writes any GDI+ bitmap as a PNG by reading every pixel into alpha, red, green,
 * blue bytes.
 */
#include "sample_window.h"

#include <vector>

#include "common/png_io.h"
#include "wintk/painter.h"
#include "wintk/sizer.h"
#include "wintk/text_control.h"

namespace wintk_test {

namespace {

constexpr TWColor kPaper{236, 236, 232, 255};
constexpr TWColor kInk{24, 24, 32, 255};
constexpr TWColor kAccent{230, 120, 20, 255};
constexpr TWColor kSky{40, 90, 170, 255};

class Header : public TWPanel {
 public:
  using TWPanel::TWPanel;
  void OnPaint() override {
    TWPainter p(this);
    const TWSize size = GetClientSize();
    p.FillGradient(0, 0, size.width, size.height, kSky, kInk);
    p.SetFont("Verdana", 14, kTWBold);
    p.SetTextColor({255, 255, 255, 255});
    p.DrawText("Lumivane toolkit", 0, 0, size.width, size.height, kTWTextCenter | kTWTextMiddle);
  }
};

class Shapes : public TWPanel {
 public:
  Shapes(TWObject* parent, TWPoint position, TWSize size) : TWPanel(parent, position, size) {
    CreateSolidBitmap(image_, 12, 12);
  }
  void OnPaint() override {
    TWPainter p(this);
    const TWSize size = GetClientSize();
    p.SetFillColor({255, 255, 255, 255});
    p.SetOutlineColor(kInk);
    p.FillBackground(size);
    p.SetFillColor(kAccent);
    p.FillRect(8, 8, 30, 20);
    p.DrawRect(46, 8, 30, 20);
    p.DrawLine(8, 36, size.width - 8, 36);
    p.DrawImage(image_.get(), {8, 44}, {0, 0});
    p.DrawImage(image_.get(), {28, 44}, {24, 12});
    // Draws through the painter's own brush, which still holds kAccent from the FillRect above, so
    // the ellipse matches the filled rectangle.
    p.graphics->FillEllipse(p.fillBrush.get(), 60, 44, 16, 16);
  }

 private:
  TWBitmap image_;
};

class Button : public TWPanel {
 public:
  Button(TWObject* parent, const char* label) : TWPanel(parent, {0, 0}, {80, 24}), label_(label) {}
  void OnPaint() override {
    TWPainter p(this);
    const TWSize size = GetClientSize();
    p.SetFillColor({250, 250, 250, 255});
    p.SetOutlineColor(kInk);
    p.FillBackground(size);
    p.SetFont("Verdana", 11, 0);
    p.SetTextColor(kInk);
    p.DrawText(label_, 0, 0, size.width, size.height, kTWTextCenter | kTWTextMiddle);
  }

 private:
  // Kept as a pointer, not a copy, so the label must outlive the button; the string literals
  // passed below do.
  const char* label_;
};

}  // namespace

std::unique_ptr<TWWindow> BuildSampleWindow() {
  // Placed at -3000, -3000 and made with no flags, so it stays hidden and off screen unless a
  // caller shows it.
  auto window = std::make_unique<TWWindow>(nullptr, TWPoint{-3000, -3000}, kSampleSize, "Toolkit sample", 0);
  window->SetBackgroundColor(kPaper);
  auto* header = new Header(window.get(), {0, 0}, {320, 36});
  auto* shapes = new Shapes(window.get(), {0, 0}, {100, 70});
  auto* text = new TWTextControl(window.get(), {0, 0}, {150, 22}, "Edit me");
  auto* ok = new Button(window.get(), "Ok");
  auto* cancel = new Button(window.get(), "Cancel");

  auto* column = new TWSizer(true);
  column->AddObject(header);
  column->AddSpacer(10);
  auto* middle = new TWSizer(false);
  middle->AddSpacer(10);
  middle->AddObject(shapes, true);
  middle->AddSpacer(10);
  auto* right = new TWSizer(true);
  right->AddObject(text);
  right->AddGap(true);
  middle->AddSizer(right);
  middle->AddSpacer(10);
  column->AddSizer(middle, true);
  column->AddSpacer(10);
  auto* buttons = new TWSizer(false);
  buttons->AddGap(true);
  buttons->AddObject(ok);
  buttons->AddSpacer(8);
  buttons->AddObject(cancel);
  buttons->AddSpacer(10);
  column->AddSizer(buttons);
  column->AddSpacer(10);
  window->SetSizer(column);
  // Lays the children out once, for the window's current client size.
  column->Layout(window->GetClientSize());
  return window;
}

bool SaveBitmapPng(Gdiplus::Bitmap& bitmap, const std::string& path) {
  const int width = int(bitmap.GetWidth());
  const int height = int(bitmap.GetHeight());
  // The size is computed in size_t so that width times height times 4 cannot overflow int.
  std::vector<uint8_t> argb(size_t(width) * size_t(height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Gdiplus::Color c;
      bitmap.GetPixel(x, y, &c);
      uint8_t* p = &argb[(size_t(y) * size_t(width) + size_t(x)) * 4];
      // Stored as alpha, red, green, blue, the byte order WritePngArgb8 reads.
      p[0] = c.GetA();
      p[1] = c.GetR();
      p[2] = c.GetG();
      p[3] = c.GetB();
    }
  // Rows are packed with no padding, so the stride is width * 4.
  return WritePngArgb8(path, argb.data(), width, height, width * 4);
}

}  // namespace wintk_test
