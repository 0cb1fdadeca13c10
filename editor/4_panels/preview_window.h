// The Preview panel's content: the live picture of the flare under edit,
// the light placed by dragging in it, three preview-only settings, the
// guides and the background composite.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "editor/1_core/editor_api.h"
#include "editor/4_panels/panel_contents.h"
#include "wintk/bitmap.h"
#include "wintk/timer.h"

class LVPanelOwner;
class HandleMemory;
class LVBitmapDisplay;
class LVCheckBox;
class LVControlFloat;
class LVControlFloat2;
class LVStackWindow;
struct Flare;
struct PF_InData;

class LVPreviewWindow : public LVContentPanel {
 public:
  // The host's input record, the GPU choice, the occlusion mode and the
  // pictures are kept for the preview's rendering. Renders the document
  // once.
  LVPreviewWindow(TWObject* parent, LVPanelOwner* editorWindow, Flare* flare, PF_InData* inData,
                  HandleMemory* commandMemory, bool useGpu, int occlusion, const EditorPicture* backgroundPicture,
                  const std::array<const EditorPicture*, 5>& foregroundPictures);
  ~LVPreviewWindow() override;

  void OnPaint() override;
  void OnSize() override;
  void OnTimer(int userId) override;
  // A drag of the light that loses the pointer ends as if released.
  void OnCaptureChanged() override;

  // The mouse handler of `display`: a press starts dragging the light,
  // moves place it, the release ends the drag.
  static void OnDisplayMouse(TWObject* owner, int code);
  // The mouse handler of the "Show BG" box: a press while it is disabled
  // says why.
  static void OnShowBackgroundClick(TWObject* owner, int code);

  // Renders the document again and shows it at once.
  void Refresh();
  // The render buffer grown (zeroed) to hold `width` x `height` pixels.
  uint8_t* RenderBuffer(int32_t width, int32_t height);

  Flare* document;
  PF_InData* hostData;
  HandleMemory* memory;
  bool gpu;
  int occlusionMode;
  const EditorPicture* background;
  std::array<const EditorPicture*, 5> foregrounds;
  // The host's occlusion (null: the foreground pictures dim nothing).
  PreviewOcclusion occlusion = nullptr;
  LVStackWindow* stackWindow = nullptr;

  LVBitmapDisplay* display = nullptr;
  TWBitmap bitmap;  // the display's size, 32-bit ARGB
  // The render buffer of every editor picture: alpha, red, green, blue bytes
  // for at least max(200, w) x max(200, h) pixels of the display.
  std::vector<uint8_t> pixels;
  double animationLast = 0;  // wall-clock milliseconds of the last tick; 0: none
  double animationTime = 0;  // the animation clock, milliseconds
  TWTimer animationTimer{this, 0};

  float brightness = 100;  // percent
  float scale = 100;       // percent
  float lightX = 30, lightY = 30;  // percent of the bitmap's width and height
  int32_t guides = 0;
  int32_t showBackground = 0;
  // 0xFF (the "Show BG" box greyed) without a background picture or any of
  // the first three foreground pictures.
  uint8_t showBackgroundDisabled = 0;

  LVControlFloat* brightnessField = nullptr;
  LVControlFloat* scaleField = nullptr;
  LVControlFloat2* positionField = nullptr;
  LVCheckBox* guidesBox = nullptr;
  LVCheckBox* showBackgroundBox = nullptr;

 private:
  // Follows the pointer with the light and shows the picture at once.
  void MoveLight();
  // Stops the animation clock.
  void StopClock();
  void ShowPicture();
  // The bitmap and the render buffer at the display's size.
  void ResizeBuffers();
};
