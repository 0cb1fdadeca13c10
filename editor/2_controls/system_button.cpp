/*
 * Draws a flat, bevelled text button; its label is cut by CutLabel and also becomes the window
 * text. Painting chooses the face grey by whether the label is OK, in any letter case, and whether
 * the pointer hovers. It then draws four bevel edges and the centred label. Mouse codes only
 * change hover and repaint; clicks are not acted on here.
 */
#include "editor/2_controls/system_button.h"

#include "editor/1_core/label_text.h"
#include "editor/2_controls/control_base.h"
#include "twsdk/ui/core/text_conversion.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"

namespace {

bool IsOkLabel(const std::string& text) {
  // Exactly two characters: OK, ok, Ok or oK.
  return text.size() == 2 && (text[0] == 'O' || text[0] == 'o') && (text[1] == 'K' || text[1] == 'k');
}

}  // namespace

namespace {

// The label is also the button's window text, its name for anything that
// reads windows rather than pixels (screen readers, automation).
void NameWindow(HWND window, const std::string& label) {
  SetWindowTextW(window, twsdk::ui::to_utf16(label).c_str());
}

}  // namespace

LVSystemButton::LVSystemButton(TWObject* parent, TWPoint position, TWSize size, const std::string& text)
    : TWPanel(parent, position, size), label(CutLabel(text)) {
  NameWindow(hwnd, label);
}

void LVSystemButton::SetLabel(const std::string& text) {
  label = CutLabel(text);
  NameWindow(hwnd, label);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void LVSystemButton::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  const int w = size.width, h = size.height;
  const bool ok = IsOkLabel(label);
  // "OK" stands out lighter and bold; hovering lightens any button.
  const uint8_t grey = ok ? (hover ? 95 : 75) : (hover ? 83 : 54);
  painter.SetFillColor({grey, grey, grey, 255});
  // The fill stops one pixel short, leaving the last row and column to the bevel lines.
  painter.FillRect(0, 0, w - 1, h - 1);
  // Left and top edges light, bottom and right dark, each with a lighter colour while hovered.
  const struct {
    int x1, y1, x2, y2;
    uint32_t normal, hovered;
  } bevel[] = {{0, 0, 0, h - 1, 0xFF545454, 0xFF6C6C6C},
               {0, 0, w - 1, 0, 0xFF777777, 0xFF8A8A8A},
               {0, h - 1, w - 1, h - 1, 0xFF0C0C0C, 0xFF131313},
               {w - 1, 0, w - 1, h - 1, 0xFF1C1C1C, 0xFF2A2A2A}};
  for (const auto& edge : bevel) {
    painter.SetOutlineColor(ColorFromWord(hover ? edge.hovered : edge.normal));
    painter.DrawLine(edge.x1, edge.y1, edge.x2, edge.y2);
  }
  painter.SetFont("Verdana", 10, ok ? kTWBold : 0);
  painter.SetTextColor(ColorFromWord(0xFFAFAFAF));
  painter.DrawText(label, 0, 0, w - 1, h - 1, kTWTextCenter | kTWTextMiddle);
}

void LVSystemButton::OnMouse(int code) {
  switch (code) {
    case kTWMouseEnter:
      hover = true;
      break;
    case kTWMouseLeave:
      hover = false;
      break;
    case kTWLeftDown:
    case kTWLeftUp:
    case kTWLeftDoubleClick:
      // Press, release and double click change no state but still repaint.
      break;
    default:
      return;
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}
