// A button drawn from three embedded PNG pictures (normal, hover, pressed),
// and a panel that shows a bitmap its creator owns (the preview image).
// Neither acts on a click: the creator sets the click callback.
#pragma once

#include <cstddef>

#include "wintk/bitmap.h"
#include "wintk/tw_object.h"

class LVParent;

class LVButton : public TWPanel {
 public:
  // Sized to the normal picture (5 x 5 when it does not decode).
  LVButton(TWObject* parent, LVParent* background, TWPoint position, const void* normalPng, size_t normalBytes,
           const void* pressedPng, size_t pressedBytes, const void* hoverPng, size_t hoverBytes);

  void OnPaint() override;
  void OnMouse(int code) override;

  LVParent* backgroundParent;
  TWBitmap normalImage;
  TWBitmap hoverImage;
  TWBitmap pressedImage;
  bool hover = false;
  bool pressed = false;
  int selected = 0;  // 1: the pressed picture whatever the pointer does
};

class LVBitmapDisplay : public TWPanel {
 public:
  // `shownBitmap`: the address of the creator's bitmap, read at every paint.
  LVBitmapDisplay(TWObject* parent, TWPoint position, TWSize size, TWBitmap* shownBitmap);
  void OnPaint() override;

  TWBitmap* bitmap;
};
