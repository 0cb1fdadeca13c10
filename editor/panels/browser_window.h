// The Browser panel's content: the preset catalogue shown as tiles.
#pragma once

#include "editor/panels/panel_contents.h"

class DadovaInterface;

class LVBrowserWindow : public LVContentPanel {
 public:
  LVBrowserWindow(TWObject* parent, DadovaInterface* editorWindow);
  // Rebuilds the catalogue from the presets folder. For now it only makes
  // sure the three folders the catalogue reads and the save commands write
  // exist (each one level, failures ignored); every caller shows a
  // category right after it.
  void StartLoader();
  void ShowCategory(int shownCategory);

  int category = -1;
};
