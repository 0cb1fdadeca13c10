// The "Flare Setup" control: a 102 x 20 button drawn by the plug-in in the
// effect controls through the host's drawing suites. Pressing it draws it
// pressed; releasing the mouse (wherever the pointer is then) opens the
// editor dialog.
#include <array>
#include <cstdint>

#include "host/aegp_ref.h"
#include "host/handlers.h"
#include "host/host_globals.h"
#include "host/suite_handler.h"

namespace {

constexpr int kButtonWidth = 102;
constexpr int kButtonHeight = 20;
constexpr int kButtonRowBytes = kButtonWidth * 4;

// The word on the button, one 5 x 9 glyph per letter (rows top down, the
// lowest two for descenders; bit 4 is the leftmost pixel).
constexpr int kGlyphWidth = 5, kGlyphHeight = 9, kGlyphAdvance = 6;
constexpr std::array<std::array<uint8_t, kGlyphHeight>, 7> kOptionsGlyphs = {{
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E, 0x00, 0x00},  // O
    {0x00, 0x00, 0x1E, 0x11, 0x11, 0x11, 0x1E, 0x10, 0x10},  // p
    {0x08, 0x08, 0x1E, 0x08, 0x08, 0x08, 0x06, 0x00, 0x00},  // t
    {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E, 0x00, 0x00},  // i
    {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E, 0x00, 0x00},  // o
    {0x00, 0x00, 0x1E, 0x11, 0x11, 0x11, 0x11, 0x00, 0x00},  // n
    {0x00, 0x00, 0x0F, 0x10, 0x0E, 0x01, 0x1E, 0x00, 0x00},  // s
}};

// Grey of the button's pixel (x, y) before the word is drawn: a black top
// line, a dark outline, a face that is lightest in the middle rows, a
// mid-grey bottom line.
uint8_t ButtonGrey(int x, int y) {
  if (y == 0) return 0;
  if (y == kButtonHeight - 1) return 116;
  if (x == 0 || x == kButtonWidth - 1 || y == kButtonHeight - 2) return 64;
  const int fromMiddle = y < 9 ? 9 - y : y - 9;  // 0 in the middle rows, 8 at the edges
  return uint8_t(195 - 5 * fromMiddle);
}

// The button picture: blue, green, red and an unused byte (255) per pixel,
// top row first. Grey only.
struct ButtonPicture {
  std::array<uint8_t, kButtonRowBytes * kButtonHeight> bytes;
  ButtonPicture() {
    const int word = int(kOptionsGlyphs.size()) * kGlyphAdvance - 1;
    const int left = (kButtonWidth - word) / 2, top = 5;
    for (int y = 0; y < kButtonHeight; ++y)
      for (int x = 0; x < kButtonWidth; ++x) {
        uint8_t grey = ButtonGrey(x, y);
        const int gx = x - left, gy = y - top;
        if (gx >= 0 && gx < word && gy >= 0 && gy < kGlyphHeight && gx % kGlyphAdvance < kGlyphWidth) {
          const uint8_t row = kOptionsGlyphs[size_t(gx / kGlyphAdvance)][size_t(gy)];
          if (row & (0x10 >> (gx % kGlyphAdvance))) grey = 0;
        }
        uint8_t* pixel = &bytes[size_t(y * kButtonRowBytes + x * 4)];
        pixel[0] = pixel[1] = pixel[2] = grey;
        pixel[3] = 255;
      }
  }
};

const uint8_t* DadovAetupPixels() {
  static const ButtonPicture picture;
  return picture.bytes.data();
}

// A pen or path made for one draw, released when the draw ends (also when
// the command faults).
using DrawbotObject = AegpRef<DRAWBOT_ObjectRef>;

void DrawButton(PF_InData* in_data, const PF_EventExtra& event) {
  SuiteHandler suites(in_data->pica_basicP);
  auto* ui = suites.Get<PF_EffectCustomUISuite1>(kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion);
  auto* draw = suites.Get<DRAWBOT_DrawbotSuite1>(kDRAWBOT_DrawSuite, kDRAWBOT_DrawSuiteVersion);
  auto* supplier = suites.Get<DRAWBOT_SupplierSuite1>(kDRAWBOT_SupplierSuite, kDRAWBOT_SupplierSuiteVersion);
  auto* surface = suites.Get<DRAWBOT_SurfaceSuite2>(kDRAWBOT_SurfaceSuite, kDRAWBOT_SurfaceSuiteVersion);
  auto* paths = suites.Get<DRAWBOT_PathSuite1>(kDRAWBOT_PathSuite, kDRAWBOT_PathSuiteVersion);
  if (!ui || !draw || !supplier || !surface || !paths) return;

  DRAWBOT_DrawRef reference = nullptr;
  DRAWBOT_SurfaceRef target = nullptr;
  DRAWBOT_SupplierRef maker = nullptr;
  if (ui->PF_GetDrawingReference(event.contextH, &reference) || draw->GetSurface(reference, &target) ||
      draw->GetSupplier(reference, &maker))
    return;
  if (!DadovAetupImage &&
      supplier->NewImageFromBuffer(maker, kButtonWidth, kButtonHeight, kButtonRowBytes, kDRAWBOT_PixelLayout_32BGR,
                                   DadovAetupPixels(), &DadovAetupImage) != 0) {
    DadovAetupImage = nullptr;
    return;
  }
  const PF_Rect& frame = event.effect_win.current_frame;
  const DRAWBOT_PointF32 origin{float(frame.left), float(frame.top)};
  surface->DrawImage(target, DadovAetupImage, &origin, 1.0f);
  if (!DadovAetupPressed) return;

  // Pressed: a one-pixel white outline just inside the picture, on pixel
  // centres so it stays sharp without anti-aliasing.
  surface->SetAntiAliasPolicy(target, kDRAWBOT_AntiAliasPolicy_None);
  const DRAWBOT_ColorRGBA white{1.0f, 1.0f, 1.0f, 1.0f};
  DrawbotObject pen(supplier->ReleaseObject), path(supplier->ReleaseObject);
  if (supplier->NewPen(maker, &white, 1.0f, pen.out()) || supplier->NewPath(maker, path.out())) return;
  const DRAWBOT_RectF32 outline{float(frame.left) + 0.5f, float(frame.top) + 0.5f, kButtonWidth - 1.0f,
                                kButtonHeight - 1.0f};
  if (paths->AddRect(path.get(), &outline) == 0) surface->StrokePath(target, pen.get(), path.get());
  path.Reset();
  pen.Reset();
}

void InvalidateButton(PF_InData* in_data, const PF_EventExtra& event) {
  SuiteHandler suites(in_data->pica_basicP);
  if (auto* app = suites.Get<PFAppSuite4>(kPFAppSuite, kPFAppSuiteVersion))
    app->PF_InvalidateRect(event.contextH, &event.effect_win.current_frame);
}

}  // namespace

PF_Err HandleUIEvent(PF_InData* in_data, void* event_extra) {
  auto* event = static_cast<PF_EventExtra*>(event_extra);
  if (!event) return PF_Err_NONE;
  switch (event->e_type) {
    case PF_Event_DRAW:
      DrawButton(in_data, *event);
      event->evt_out_flags = PF_EO_HANDLED_EVENT;
      return PF_Err_NONE;
    case PF_Event_DO_CLICK:
      DadovAetupPressed = true;
      InvalidateButton(in_data, *event);
      event->evt_out_flags = PF_EO_HANDLED_EVENT;
      event->u.do_click.send_drag = true;
      return PF_Err_NONE;
    case PF_Event_DRAG:
      if (!event->u.do_click.last_time) {
        event->evt_out_flags = PF_EO_HANDLED_EVENT;
        return PF_Err_NONE;
      }
      DadovAetupPressed = false;
      InvalidateButton(in_data, *event);
      event->evt_out_flags |= PF_EO_UPDATE_NOW;
      // The dialog's result goes to the host, which tells the user: an
      // edited flare that could not be stored must not pass for saved.
      return DoDialog(in_data);
    default:
      return PF_Err_NONE;
  }
}
