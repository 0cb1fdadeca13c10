// Painting and bitmaps: what the painter draws (read back through the
// toolkit's off-screen rendering), text placement and measurement, the
// measuring painter outside WM_PAINT, bitmaps from hostile bytes, window
// capture, redraw suspension, and no GDI objects left behind.
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

#include "common/png_io.h"
#include "wintk/menu.h"
#include "wintk/painter.h"
#include "wintk/text_control.h"
#include "wintk_fixture.h"

using namespace wintk_test;

namespace {

// A panel whose OnPaint draws what the test asks for.
class PaintedPanel : public TWPanel {
 public:
  PaintedPanel(TWObject* parent, TWPoint p, TWSize s, std::function<void(TWPainter&)> draw)
      : TWPanel(parent, p, s), draw_(std::move(draw)) {}
  void OnPaint() override {
    TWPainter painter(this);
    draw_(painter);
  }

 private:
  std::function<void(TWPainter&)> draw_;
};

uint32_t PixelAt(Gdiplus::Bitmap& bitmap, int x, int y) {
  Gdiplus::Color c;
  bitmap.GetPixel(x, y, &c);
  return c.GetValue() & 0xFFFFFF;  // red, green, blue
}

// The box of pixels that differ from `background`, as left, top, right,
// bottom (inclusive); left > right when there are none.
RECT InkBox(Gdiplus::Bitmap& bitmap, RECT area, uint32_t background) {
  RECT box{area.right, area.bottom, area.left - 1, area.top - 1};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (PixelAt(bitmap, x, y) != background) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x);
        box.bottom = std::max<LONG>(box.bottom, y);
      }
  return box;
}

constexpr TWColor kWhite{255, 255, 255, 255};
constexpr TWColor kBlack{0, 0, 0, 255};
constexpr TWColor kRed{255, 0, 0, 255};
constexpr TWColor kBlue{0, 0, 255, 255};
constexpr TWColor kGreen{0, 255, 0, 255};

class PaintTest : public ToolkitTest {
 protected:
  TWWindow window{nullptr, {-3000, -3000}, {200, 120}, "paint", kTWPopup};
  TWBitmap shot;
  void Render() {
    RenderWindowBitmap(&window, shot);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->GetWidth(), 200u);
    ASSERT_EQ(shot->GetHeight(), 120u);
  }
};

TEST_F(PaintTest, ShapesFillsAndTheNoFillColour) {
  window.SetBackgroundColor(kBlue);
  new PaintedPanel(&window, {10, 10}, {100, 100}, [](TWPainter& p) {
    p.SetFillColor(kWhite);
    p.FillBackground({100, 100});
    p.SetFillColor(kRed);
    p.FillRect(10, 10, 20, 20);
    p.SetOutlineColor(kBlack);
    p.DrawRect(40, 10, 20, 20);
    p.DrawLine(0, 50, 99, 50);
    // The no-fill colour removes the brush: nothing is filled.
    p.SetFillColor({0, 0, 0, 0});
    p.FillRect(70, 10, 20, 20);
    p.FillGradient(10, 60, 80, 30, kRed, kBlue);
  });
  // No background: paints nothing, so the window's blue shows through.
  new TWPanel(&window, {120, 10}, {50, 50});
  Render();
  EXPECT_EQ(PixelAt(*shot, 5, 5), 0x0000FFu);      // window background
  EXPECT_EQ(PixelAt(*shot, 15, 15), 0xFFFFFFu);    // panel background
  EXPECT_EQ(PixelAt(*shot, 25, 25), 0xFF0000u);    // filled rectangle
  EXPECT_EQ(PixelAt(*shot, 50, 20), 0x000000u);    // outline: left edge at x 40+10
  EXPECT_EQ(PixelAt(*shot, 60, 30), 0xFFFFFFu);    // inside the outline
  EXPECT_EQ(PixelAt(*shot, 60, 60), 0x000000u);    // the line
  EXPECT_EQ(PixelAt(*shot, 90, 30), 0xFFFFFFu);    // nothing filled
  const uint32_t top = PixelAt(*shot, 50, 71);
  const uint32_t bottom = PixelAt(*shot, 50, 99);
  EXPECT_GT(top >> 16, bottom >> 16);              // red fades towards the bottom
  EXPECT_LT(top & 0xFF, bottom & 0xFF);            // blue grows
  EXPECT_EQ(PixelAt(*shot, 140, 30), 0x0000FFu);   // the panel without background
}

TEST_F(PaintTest, DrawImageAtItsOwnSizeOrScaled) {
  TWBitmap image;
  CreateSolidBitmap(image, 8, 6);
  ASSERT_TRUE(image);
  EXPECT_EQ(PixelAt(*image, 7, 5), 0x000000u);
  Gdiplus::Color c;
  image->GetPixel(3, 3, &c);
  EXPECT_EQ(c.GetA(), 255);
  new PaintedPanel(&window, {0, 0}, {200, 120}, [&](TWPainter& p) {
    p.SetFillColor(kWhite);
    p.FillRect(0, 0, 200, 120);
    p.DrawImage(image.get(), {10, 10}, {0, 0});
    p.DrawImage(image.get(), {100, 10}, {40, 30});
    p.DrawImage(nullptr, {0, 0}, {10, 10});
  });
  Render();
  RECT own = InkBox(*shot, {0, 0, 90, 120}, 0xFFFFFF);
  EXPECT_EQ(own.right - own.left + 1, 8);
  EXPECT_EQ(own.bottom - own.top + 1, 6);
  RECT scaled = InkBox(*shot, {90, 0, 200, 120}, 0xFFFFFF);
  EXPECT_NEAR(scaled.right - scaled.left + 1, 40, 1);
  EXPECT_NEAR(scaled.bottom - scaled.top + 1, 30, 1);
}

TEST_F(PaintTest, TextFlagsPlaceTheText) {
  struct Case {
    int flags;
    const char* name;
  } cases[] = {{0, "left top"}, {kTWTextCenter | kTWTextMiddle, "centred"}, {kTWTextCenter | kTWTextRight, "right"}};
  const RECT area{20, 20, 180, 100};
  RECT boxes[3];
  for (int i = 0; i < 3; ++i) {
    auto* panel = new PaintedPanel(&window, {0, 0}, {200, 120}, [&](TWPainter& p) {
      p.SetFillColor(kWhite);
      p.FillRect(0, 0, 200, 120);
      p.SetFont("Verdana", 14, kTWBold);
      p.SetTextColor(kBlack);
      p.DrawText("MMM", 20, 20, 160, 80, cases[i].flags);
    });
    Render();
    boxes[i] = InkBox(*shot, area, 0xFFFFFF);
    delete panel;
  }
  for (int i = 0; i < 3; ++i) ASSERT_LE(boxes[i].left, boxes[i].right) << cases[i].name << ": no text drawn";
  const int width = boxes[0].right - boxes[0].left;
  EXPECT_LT(boxes[0].left, 20 + 6);
  EXPECT_LT(boxes[0].top, 20 + 8);
  const int centreX = (boxes[1].left + boxes[1].right) / 2;
  const int centreY = (boxes[1].top + boxes[1].bottom) / 2;
  EXPECT_NEAR(centreX, 100, 4);
  EXPECT_NEAR(centreY, 60, 6);
  EXPECT_GT(boxes[2].right, 180 - 6);
  EXPECT_NEAR(boxes[2].right - boxes[2].left, width, 2);
}

TEST_F(PaintTest, MeasuringNeedsNoPaintAndGivesWholePixels) {
  auto* panel = new TWPanel(&window, {0, 0}, {100, 100});
  window.Show(true);
  Pump();
  InvalidateRect(panel->hwnd, nullptr, FALSE);
  TWSize wide, narrow;
  {
    TWPainter measure(panel, TWPainter::MeasureOnly{});
    measure.SetFont("Verdana", 13, 0);
    wide = measure.MeasureText("Lens flare settings", {1000, 100});
    narrow = measure.MeasureText("Lens", {1000, 100});
    // Without a font nothing is measured.
    measure.font.reset();
    EXPECT_EQ(measure.MeasureText("Lens", {1000, 100}), (TWSize{0, 0}));
  }
  EXPECT_GT(wide.width, narrow.width);
  EXPECT_GT(narrow.width, 0);
  EXPECT_GT(wide.height, 8);
  // The window's pending paint was neither begun nor validated.
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(panel->hwnd, &update, FALSE));

  // Whole pixels: at least the exact GDI+ box, less than a pixel more.
  auto font = MakeFont("Verdana", 13, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  {
    Gdiplus::Graphics g(dc);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
    Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
    Gdiplus::RectF box;
    g.MeasureString(L"Lens flare settings", -1, font.get(), Gdiplus::RectF(0, 0, 1000, 100), &format, &box);
    EXPECT_GE(float(wide.width), box.Width);
    EXPECT_LT(float(wide.width), box.Width + 1.0f);
  }
  DeleteDC(dc);
}

TEST_F(PaintTest, MissingFontFamilyFallsBackToSansSerif) {
  auto font = MakeFont("No Such Family 1234", 12, kTWItalic | 0x40);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->GetLastStatus(), Gdiplus::Ok);
  EXPECT_TRUE(font->IsAvailable());
  EXPECT_EQ(font->GetStyle(), Gdiplus::FontStyleItalic);  // other bits ignored
  // The text entry uses the same fallback and always ends up with a font.
  auto* text = new TWTextControl(&window, {0, 0}, {100, 20}, "abc");
  EXPECT_TRUE(text->editFont);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(text->hwnd, WM_GETFONT, 0, 0)), text->editFont);
}

std::vector<uint8_t> SmallPng() {
  // 3 x 2, top-left pixel red, the rest green; written by the project's own
  // PNG writer (alpha, red, green, blue in memory).
  uint8_t argb[3 * 2 * 4];
  for (int i = 0; i < 6; ++i) {
    argb[i * 4 + 0] = 255;
    argb[i * 4 + 1] = i == 0 ? 255 : 0;
    argb[i * 4 + 2] = i == 0 ? 0 : 255;
    argb[i * 4 + 3] = 0;
  }
  char path[MAX_PATH];
  std::snprintf(path, sizeof path, "wintk-small-%lu.png", GetCurrentProcessId());
  EXPECT_TRUE(WritePngArgb8(path, argb, 3, 2, 12));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::remove(path);
  return bytes;
}

TEST_F(PaintTest, BitmapFromMemoryOwnsItsPixelsAndRefusesBadBytes) {
  std::vector<uint8_t> png = SmallPng();
  ASSERT_GT(png.size(), 30u);
  TWBitmap bitmap;
  LoadBitmapFromMemory(bitmap, png.data(), png.size());
  ASSERT_TRUE(bitmap);
  // The caller's bytes may go at once.
  std::fill(png.begin(), png.end(), 0);
  png.clear();
  png.shrink_to_fit();
  EXPECT_EQ(bitmap->GetWidth(), 3u);
  EXPECT_EQ(bitmap->GetHeight(), 2u);
  EXPECT_EQ(PixelAt(*bitmap, 0, 0), 0xFF0000u);
  EXPECT_EQ(PixelAt(*bitmap, 2, 1), 0x00FF00u);

  std::vector<uint8_t> good = SmallPng();
  std::vector<uint8_t> huge = good;
  huge[16] = huge[17] = 0x7F;  // width far beyond any sane picture
  huge[20] = huge[21] = 0x7F;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"garbage", std::vector<uint8_t>(500, 0xA5)},
      {"huge", huge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreateSolidBitmap(bitmap, 4, 4);  // the old bitmap goes either way
    LoadBitmapFromMemory(bitmap, c.bytes.data(), c.bytes.size());
    if (bitmap) {
      // A decoder may make something of damaged data, but never garbage
      // dimensions.
      EXPECT_LE(int64_t(bitmap->GetWidth()) * bitmap->GetHeight(), 6);
    }
  }
  LoadBitmapFromMemory(bitmap, nullptr, 10);
  EXPECT_FALSE(bitmap);
}

TEST_F(PaintTest, CaptureCopiesTheWindowsPixels) {
  TWWindow shown(nullptr, {900, 700}, {120, 80}, "capture", kTWPopup | kTWTopmost);
  shown.SetBackgroundColor(kGreen);
  shown.Show(true);
  Pump(50);
  TWBitmap capture;
  shown.CaptureBitmap(capture, {60, 40});
  ASSERT_TRUE(capture);
  EXPECT_EQ(capture->GetWidth(), 60u);
  EXPECT_EQ(capture->GetHeight(), 40u);
  EXPECT_EQ(PixelAt(*capture, 30, 20), 0x00FF00u);
}

TEST_F(PaintTest, SuspendedRedrawRepaintsOnceOnTheLastResume) {
  Recorder outerLog, innerLog;
  auto* outer = new RecordingPanel(&window, &outerLog, {0, 0}, {200, 120});
  auto* inner = new RecordingPanel(outer, &innerLog, {10, 10}, {50, 50});
  window.Show(true);
  Pump();
  outerLog.calls.clear();
  innerLog.calls.clear();
  outer->SuspendRedraw();
  outer->SuspendRedraw();
  InvalidateRect(outer->hwnd, nullptr, TRUE);
  InvalidateRect(inner->hwnd, nullptr, TRUE);
  Pump();
  outer->ResumeRedraw();
  Pump();
  EXPECT_EQ(inner->redrawSuspendCount, 1);
  EXPECT_EQ(outerLog.Joined(), "");
  EXPECT_EQ(innerLog.Joined(), "");
  outer->ResumeRedraw();
  Pump();
  EXPECT_EQ(outerLog.Joined(), "paint");
  EXPECT_EQ(innerLog.Joined(), "paint");
}

// Live GDI objects of this process. Wine's GetGuiResources is a stub, so
// there the shared handle table is counted instead.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"  // the TEB read of the system header
size_t LiveGdiObjects() {
  if (DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return n;
  struct Entry {
    uint64_t object;
    uint32_t owner;
    uint16_t unique;
    uint8_t type;
    uint8_t flags;
    uint64_t user;
  };
  auto* teb = reinterpret_cast<uint8_t*>(NtCurrentTeb());
  auto* peb = *reinterpret_cast<uint8_t**>(teb + 0x60);
  auto* table = *reinterpret_cast<Entry**>(peb + 0xF8);
  if (!table) return 0;
  size_t live = 0;
  for (size_t i = 0; i < 0x10000; ++i) live += table[i].type != 0;
  return live;
}
#pragma GCC diagnostic pop

TEST_F(PaintTest, OpeningAndClosingWindowsLeavesNoGdiObjects) {
  TWBitmap image;
  CreateSolidBitmap(image, 16, 16);
  auto cycle = [&] {
    TWWindow w(nullptr, {-3000, -3000}, {160, 100}, "cycle", 0);
    w.SetBackgroundColor(kWhite);
    auto* panel = new PaintedPanel(&w, {0, 0}, {100, 100}, [&](TWPainter& p) {
      p.SetFillColor(kRed);
      p.SetOutlineColor(kBlack);
      p.FillBackground({100, 100});
      p.FillGradient(0, 0, 50, 50, kRed, kBlue);
      p.SetFont("Verdana", 11, kTWBold);
      p.SetTextColor(kBlack);
      p.DrawText("cycle", 0, 0, 100, 20, kTWTextCenter);
      p.DrawImage(image.get(), {0, 0}, {0, 0});
    });
    new TWTextControl(&w, {100, 0}, {60, 20}, "text");
    w.Show(true);
    Pump(1);
    {
      TWPainter measure(panel, TWPainter::MeasureOnly{});
      measure.SetFont("Verdana", 11, 0);
      measure.MeasureText("cycle", {100, 100});
    }
    TWBitmap shotOfCycle;
    RenderWindowBitmap(&w, shotOfCycle);
    TWMenu menu(&w);
    menu.AddItem(1, "one", true, true);
    w.Close();
  };
  for (int i = 0; i < 5; ++i) cycle();  // first-use allocations settle
  const size_t before = LiveGdiObjects();
  ASSERT_GT(before, 0u);
  for (int i = 0; i < 200; ++i) cycle();
  EXPECT_LE(LiveGdiObjects(), before + 2);
}

}  // namespace
