// `DadovaAbout`, the About window the host's About command shows: the
// product picture with the build and the GPU's state, closed by any click
// on it; "More Info" closes it and opens the System Info window instead.
#pragma once

#include <functional>
#include <memory>

#include "editor/1_core/system_report.h"
#include "wintk/bitmap.h"
#include "wintk/tw_object.h"

struct FlareRenderer;

class DadovaAbout : public TWWindow {
 public:
  // A borderless 640 x 360 window titled "Lumivane About" over `parent`
  // (the host's window, wrapped), centred on it; `renderer` (may be null)
  // gives the GPU's state.
  DadovaAbout(TWWindow* parent, const FlareRenderer* renderer);
  ~DadovaAbout() override;
  void OnPaint() override;
  // Any press, release or double-click of a mouse button closes it.
  void OnMouse(int code) override;

  // The click callback of "More Info": on a left press or double-click the
  // System Info window is gathered, this window closes and System Info
  // runs modally over the host's window.
  static void ShowSystemInfo(TWObject* owner, int code);

  const FlareRenderer* renderer;
  TWBitmap picture;
  // Where System Info asks about the machine (WMI unless replaced).
  std::function<std::unique_ptr<SystemQuery>()> makeQuery;
};
