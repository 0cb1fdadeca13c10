// The editor's main window: the resizable "Lumivane Options" window that the
// effect's editor dialog runs modally over the host's main window, on a copy
// of the flare document.
#pragma once

#include "wintk/tw_object.h"

struct Flare;
struct PF_InData;

class DadovaInterface : public TWWindow {
 public:
  DadovaInterface(TWWindow* parentWindow, Flare* editedDocument, PF_InData* inData);
  ~DadovaInterface() override;

  void RunCommand(int command);
  bool CanClose() override;
  void OnKeyHook(TWKeyEvent& event) override;
  void OnPaint() override;

  // Writes (or reads) the preferences file. Not built yet: reads nothing,
  // writes nothing and reports success.
  bool LoadSavePreferences(bool write, bool globalsOnly);

  PF_InData* hostData = nullptr;
  Flare* document = nullptr;
};
