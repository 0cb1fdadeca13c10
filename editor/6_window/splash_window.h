// The start-up splash `DadovaInit`: the product picture with "Initializing"
// and the build, shown by global set-up over the host's window while the
// renderer starts. What it shares with the About window (the picture and
// the dark box the build is written in) lives here too.
#pragma once

#include "wintk/bitmap.h"
#include "wintk/tw_object.h"

class TWPainter;

constexpr TWSize kSplashSize{640, 360};

// Decodes the embedded 640 x 360 picture into `picture`.
void LoadSplashPicture(TWBitmap& picture);
// The picture at the top-left corner and the box of `boxHeight` pixels at
// (10, `boxTop`), 150 wide, in which the build is written.
void PaintPictureAndBox(TWPainter& painter, Gdiplus::Bitmap* picture, int boxTop, int boxHeight);

class DadovaInit : public TWWindow {
 public:
  // A borderless window titled "Lumivane" over `parent`, centred on it and
  // still hidden.
  explicit DadovaInit(TWWindow* parent);
  ~DadovaInit() override;
  void OnPaint() override;

  TWBitmap picture;
};
