/*
 * Runs the colour chooser around a working colour, red, green and blue as floats from 0 to 255,
 * kept alongside its hue, saturation and value. Three paths change it. A drag on the field or hue
 * strip (OnMouse) writes the target at once. The value fields and hex entry are picked up by
 * OnTimer every 25 ms, which compares the packed working colour with the target. The first-colour
 * swatch resets the working colour and leaves the write to the next tick. Each path ends in
 * FillField and ShowChange, so the field bitmap and the preview follow the target. OnButton stops
 * the timer and closes, putting the first colour back on CANCEL.
 */
#include "editor/3_dialogs/color_dialog.h"

#include "editor/1_core/color_math.h"
#include "editor/2_controls/control_float.h"
#include "editor/2_controls/control_owner.h"
#include "editor/2_controls/system_button.h"
#include "editor/2_controls/text_entry.h"
#include "twsdk/ui/core/text_conversion.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"

namespace {

constexpr TWSize kDialogSize{385, 270};
constexpr TWColor kDialogColor{47, 48, 51, 255};
constexpr TWColor kBlack{0, 0, 0, 255};
constexpr TWColor kEntryRim{160, 240, 252, 255};
constexpr int kTickMs = 25;
constexpr int kAnswerCancel = 0;
constexpr int kAnswerOk = 1;

// Where things sit in the client area.
constexpr TWPoint kFieldAt{7, 7};
constexpr TWPoint kStripAt{272, 7};
constexpr int kStripWidth = 20;
constexpr TWPoint kEntryAt{320, 160};
constexpr TWSize kEntrySize{50, 16};
constexpr int kHexCharacters = 6;
constexpr int kWholeNumbers = 1;  // the value fields' unit
constexpr TWPoint kNewSwatch{302, 7};
constexpr TWPoint kFirstSwatch{302, 42};
constexpr TWSize kSwatchSize{76, 35};

// These bounds match the rectangles painted in OnPaint. The first swatch spans 302 to 378 by 42 to
// 77, the strip 272 to 292 by 7 to 263, and the field 7 to 263 on both axes.
bool InFirstSwatch(int x, int y) { return x > 301 && x <= 378 && y > 41 && y <= 77; }
bool InHueStrip(int x, int y) { return x >= 272 && x <= 292 && y >= 7 && y <= 263; }
bool InField(int x, int y) { return x >= 7 && x <= 263 && y >= 7 && y <= 263; }

// The low byte is red, then green, then blue. The top byte is ignored and alpha is forced to 255.
TWColor Opaque(int32_t packed) {
  const uint32_t p = uint32_t(packed);
  return {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), 255};
}

// Writes `pixel(row, column)` into every pixel of a 32-bit ARGB bitmap.
template <class Pixel>
void FillBitmap(TWBitmap& bitmap, Pixel pixel) {
  if (!bitmap) return;
  const int width = int(bitmap->GetWidth()), height = int(bitmap->GetHeight());
  Gdiplus::BitmapData data{};
  Gdiplus::Rect all(0, 0, width, height);
  // A null bitmap, or one that cannot be locked, is left unchanged.
  if (bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return;
  for (int y = 0; y < height; ++y) {
    // Rows advance by Stride rather than width * 4, since the locked rows may be padded.
    auto* to = static_cast<uint8_t*>(data.Scan0) + ptrdiff_t(y) * data.Stride;
    for (int x = 0; x < width; ++x, to += 4) {
      const ColorBytes c = pixel(y, x);
      // In memory the bytes go blue, green, red, then alpha, which is the byte order of
      // PixelFormat32bppARGB on Windows. Alpha is always 255.
      to[0] = c.blue;
      to[1] = c.green;
      to[2] = c.red;
      to[3] = 255;
    }
  }
  bitmap->UnlockBits(&data);
}

}  // namespace

LVColorDialog::LVColorDialog(TWObject* owner, LVControlOwner* editorWindow, int32_t* colorWord)
    : TWWindow(owner, {0, 0}, kDialogSize, "Color", 0), target(colorWord), editor(editorWindow) {
  background = kDialogColor;
  // The reverse of the other dialogs: 1 is OK here.
  cancelResult = kAnswerCancel;
  // Both the working colour and the first-colour swatch start from the target's current word.
  const TWColor first = Opaque(*target);
  initialColour = first;
  red = first.red;
  green = first.green;
  blue = first.blue;

  const struct {
    const char* label;
    TWPoint at;
    int answer;
  } buttons[] = {{"CANCEL", {300, 190}, kAnswerCancel}, {"OK", {300, 230}, kAnswerOk}};
  for (const auto& b : buttons) {
    auto* button = new LVSystemButton(this, b.at, {80, 35}, b.label);
    button->mouseHandler = &LVColorDialog::OnButton;
    button->handlerOwner = this;
    button->id = b.answer;
  }
  // Each field edits its float directly within 0 and 255. The timer notices the change on its next
  // tick.
  redField = new LVControlFloat(this, nullptr, this, false, {325, 90}, &red, 0, 255, kWholeNumbers, nullptr, 0);
  greenField = new LVControlFloat(this, nullptr, this, false, {325, 110}, &green, 0, 255, kWholeNumbers, nullptr, 0);
  blueField = new LVControlFloat(this, nullptr, this, false, {325, 130}, &blue, 0, 255, kWholeNumbers, nullptr, 0);

  // The entry takes six hex digits, which OnTimer reads as red in the top pair, then green, then
  // blue.
  hexEntry = new LVTextControl(this, kEntryAt, kEntrySize, HexColorText(PackWorkingColor(red, green, blue)));
  hexEntry->LimitText(kHexCharacters);
  hexEntry->hexOnly = true;

  // Multiplying by 0.003921569 undoes the factor of 255 that OnMouse applies to HsvToRgb's output.
  RgbToHsv(red * 0.003921569f, green * 0.003921569f, blue * 0.003921569f, &hue, &saturation, &value);
  CenterOnParent();
  CreateSolidBitmap(hueStrip, kStripWidth, kHueStripRows);
  CreateSolidBitmap(svField, kFieldSide, kFieldSide);
  FillHueStrip();
  FillField();
  // The timer is started last, so the first tick finds every control built.
  timer.Start(kTickMs, false);
}

// The timer is stopped both here and in OnDestroy, and whichever comes first ends the ticks.
LVColorDialog::~LVColorDialog() { timer.Stop(); }

void LVColorDialog::OnDestroy() { timer.Stop(); }

void LVColorDialog::FillHueStrip() {
  FillBitmap(hueStrip, [](int row, int) { return HueStripRow(row); });
}

void LVColorDialog::FillField() {
  const float h = hue;
  FillBitmap(svField, [h](int row, int column) { return FieldPixel(h, row, column); });
}

void LVColorDialog::ShowHex(int32_t packed) {
  SetWindowTextW(hexEntry->hwnd, twsdk::ui::to_utf16(HexColorText(packed)).c_str());
}

void LVColorDialog::ShowChange() {
  if (editor) editor->NotifyChanged(false, false);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void LVColorDialog::OnMouse(int code) {
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(hwnd, &p);
  // Holding the capture marks a drag in progress. It is taken once a press has been applied and
  // released when the left button comes up.
  const bool holding = GetCapture() == hwnd;
  if ((code == kTWLeftDown || code == kTWLeftDoubleClick) && !holding) {
    if (InFirstSwatch(p.x, p.y)) {
      // The next tick applies it to the target and the entry.
      red = initialColour.red;
      green = initialColour.green;
      blue = initialColour.blue;
      RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
      return;
    }
    // A press outside the strip and the field does nothing.
    if (InHueStrip(p.x, p.y))
      dragMode = kDragHue;
    else if (InField(p.x, p.y))
      dragMode = kDragField;
    else
      return;
  } else if (code == kTWLeftUp && holding) {
    ReleaseCapture();
    return;
  } else if (code != kTWMouseMove || !holding) {
    return;
  }
  // The mode chosen at the press holds for the whole drag.
  if (dragMode == kDragHue) {
    // Hue follows the vertical position alone, while the field's two axes give saturation (x) and
    // value (y).
    hue = HueAt(p.y);
  } else {
    saturation = SaturationAt(p.x);
    value = ValueAt(p.y);
  }
  float r = 0, g = 0, b = 0;
  HsvToRgb(hue, saturation, value, &r, &g, &b);
  red = r * 255.0f;
  green = g * 255.0f;
  blue = b * 255.0f;
  // The target is written at once, so the next tick finds it equal to the working colour and goes
  // on to the hex entry instead.
  const int32_t packed = PackWorkingColor(red, green, blue);
  *target = packed;
  FillField();
  ShowHex(packed);
  ShowChange();
  // The press itself falls through to here, so the pressed point is applied before the capture
  // starts.
  if (!holding) SetCapture(hwnd);
}

void LVColorDialog::OnTimer(int) {
  // A tick that arrives after the window is gone changes nothing.
  if (destroyed) return;
  int32_t packed = PackWorkingColor(red, green, blue);
  // Equal means the value fields have not moved since the last write. Only then is the hex entry
  // read, so a field edit wins over the entry within one tick.
  if (packed == *target) {
    // The value fields did not move: the hex entry may have.
    const std::u16string typed = hexEntry->TypedText();
    const uint32_t number = HexEntryNumber(typed);
    packed = PackedFromRrggbb(number);
    // An entry that still gives the target's colour ends the tick here.
    if (packed == *target) return;
    red = float(number >> 16 & 0xFF);
    green = float(number >> 8 & 0xFF);
    blue = float(number & 0xFF);
  } else {
    // The fields moved, so the entry is rewritten to match them.
    ShowHex(packed);
  }
  *target = packed;
  // Hue, saturation and value are recomputed so the field bitmap and both markers follow the new
  // colour.
  RgbToHsv(red * 0.003921569f, green * 0.003921569f, blue * 0.003921569f, &hue, &saturation, &value);
  FillField();
  ShowChange();
}

void LVColorDialog::OnButton(TWObject* owner, int code) {
  auto* dialog = static_cast<LVColorDialog*>(owner);
  // Only the press acts. The timer stops before the target is rewritten, so no later tick can
  // overwrite the restored colour.
  if (code != kTWLeftDown || dialog->destroyed) return;
  dialog->timer.Stop();
  // lastSenderId, not the mouse code, tells which button was pressed: 0 is CANCEL. The first
  // colour is packed back with red in the low byte and the top byte 0.
  if (dialog->lastSenderId == kAnswerCancel)
    *dialog->target = int32_t(dialog->initialColour.red | dialog->initialColour.green << 8 |
                              dialog->initialColour.blue << 16);
  dialog->result = dialog->lastSenderId;
  dialog->Close();
}

// Fills a child's whole area with the dialog colour, whatever the child's position.
void LVColorDialog::PaintChildBackground(TWPainter& childPainter, TWPoint, TWSize childSize) {
  childPainter.SetFillColor(kDialogColor);
  childPainter.FillRect(0, 0, childSize.width, childSize.height);
}

void LVColorDialog::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor(kDialogColor);
  painter.FillRect(0, 0, size.width, size.height);

  painter.SetFont("Verdana", 10, 0);
  painter.SetTextColor({255, 255, 255, 255});
  const struct {
    const char* label;
    LVControlFloat* field;
  } labels[] = {{"R:", redField}, {"G:", greenField}, {"B:", blueField}};
  for (const auto& l : labels) {
    const TWPoint at = l.field->GetPosition();
    painter.DrawText(l.label, at.x - 15, at.y + 2, 0, 0, 0);
  }
  painter.DrawText("#", kEntryAt.x - 12, kEntryAt.y, 0, 0, 0);

  // The black frames are two pixels wider than what they surround. The field's frame runs 5 to 265
  // around 7 to 263, and the strip's runs 270 to 294 around 272 to 292.
  painter.SetFillColor(kBlack);
  painter.FillRect(300, 5, 80, 74);
  painter.FillRect(5, 5, 260, 260);
  painter.FillRect(270, 5, 24, 260);
  const int x = kEntryAt.x, y = kEntryAt.y, w = kEntrySize.width, h = kEntrySize.height;
  painter.FillRect(x - 2, y - 2, w + 4, h + 4);
  painter.SetOutlineColor(kEntryRim);
  painter.DrawRect(x - 2, y - 2, w + 3, h + 3);

  // The upper swatch shows the target as it now stands, and the lower one the first colour.
  painter.SetFillColor(Opaque(*target));
  painter.FillRect(kNewSwatch.x, kNewSwatch.y, kSwatchSize.width, kSwatchSize.height);
  painter.SetFillColor(initialColour);
  painter.FillRect(kFirstSwatch.x, kFirstSwatch.y, kSwatchSize.width, kSwatchSize.height);

  painter.DrawImage(svField.get(), kFieldAt, {0, 0});
  painter.DrawImage(hueStrip.get(), kStripAt, {0, 0});

  Gdiplus::Pen marker(Gdiplus::Color(255, 0, 0, 0), 2.0f);
  painter.graphics->DrawRectangle(&marker, 268, HueMarkerTop(hue), 28, 5);
  // The ring is white on dark colours (value below 0.5) and black otherwise.
  Gdiplus::Pen ring(value < 0.5f ? Gdiplus::Color(255, 255, 255, 255) : Gdiplus::Color(255, 0, 0, 0), 2.0f);
  painter.graphics->DrawEllipse(&ring, FieldMarkerLeft(saturation), FieldMarkerTop(value), 10, 10);
}
