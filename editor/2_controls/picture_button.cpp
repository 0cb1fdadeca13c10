/*
 * Draws an image button from three decoded PNG pictures, and a panel that paints a bitmap its
 * creator owns. The button only tracks hover and press from mouse codes and repaints; the picture
 * is chosen at paint time, with `selected` 1 forcing the pressed one. It paints the background
 * parent's look under itself, or a plain dark fill without one.
 */
#include "editor/2_controls/picture_button.h"

#include "editor/2_controls/control_base.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"

LVButton::LVButton(TWObject* parent, LVParent* background, TWPoint position, const void* normalPng,
                   size_t normalBytes, const void* pressedPng, size_t pressedBytes, const void* hoverPng,
                   size_t hoverBytes)
    : TWPanel(parent, position, {5, 5}), backgroundParent(background) {
  LoadBitmapFromMemory(normalImage, normalPng, normalBytes);
  LoadBitmapFromMemory(pressedImage, pressedPng, pressedBytes);
  LoadBitmapFromMemory(hoverImage, hoverPng, hoverBytes);
  // The size follows the normal picture and is then fixed as the minimum.
  if (normalImage) SetClientSize({int32_t(normalImage->GetWidth()), int32_t(normalImage->GetHeight())});
  SetMinSize(GetClientSize());
}

void LVButton::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  if (backgroundParent) {
    backgroundParent->PaintChildBackground(painter, GetPosition(), size);
  } else {
    painter.SetFillColor(ColorFromWord(0xFF1A1A1A));
    painter.FillRect(0, 0, size.width, size.height);
  }
  Gdiplus::Bitmap* picture = normalImage.get();
  // Press and selection come before hover.
  if (selected == 1 || pressed)
    picture = pressedImage.get();
  else if (hover)
    picture = hoverImage.get();
  painter.DrawImage(picture, {0, 0}, {0, 0});
}

void LVButton::OnMouse(int code) {
  switch (code) {
    case kTWLeftDown:
      pressed = true;
      break;
    case kTWLeftUp:
      pressed = false;
      break;
    case kTWMouseEnter:
      hover = true;
      break;
    case kTWMouseLeave:
      hover = false;
      // Leaving also clears the press, so the pressed picture does not stay once the pointer is
      // gone.
      pressed = false;
      break;
    default:
      return;
  }
  // No erase, because OnPaint covers the whole area itself.
  InvalidateRect(hwnd, nullptr, FALSE);
}

LVBitmapDisplay::LVBitmapDisplay(TWObject* parent, TWPoint position, TWSize size, TWBitmap* shownBitmap)
    : TWPanel(parent, position, size), bitmap(shownBitmap) {}

void LVBitmapDisplay::OnPaint() {
  TWPainter painter(this);
  // Nothing is drawn while the creator's bitmap is empty.
  if (bitmap && *bitmap) painter.DrawImage(bitmap->get(), {0, 0}, {0, 0});
}
