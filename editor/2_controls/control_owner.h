// The editor window as its controls see it.
//
// The value controls sit below the panels, the dialogs and the window that
// holds them all, and know none of them: they report their edits and
// the shortcut set they need to this base of the window, enter its Tab
// order, and ask it to run the two pickers that open a dialog of a layer
// above (the colour dialog, the texture browser). The editor window
// (DadovaInterface) implements it; a test may give a control none. It is the
// window itself (a TWWindow), so a control can pass it on as a window, and
// the host's colour picker can disable it while it runs.
#pragma once

#include <cstdint>
#include <vector>

#include "wintk/tw_object.h"

class LVControlFloat;
struct PF_InData;

class LVControlOwner : public TWWindow {
 public:
  using TWWindow::TWWindow;

  // Every change to the document or an editor setting ends here: the
  // preview renders again, and with `refreshAll` the stack follows and, with
  // `pushUndo`, a snapshot of the document becomes one undo step.
  virtual void NotifyChanged(bool refreshAll, bool pushUndo) = 0;
  // The shortcuts while a text entry is open (`textEntry`), or the usual ones.
  virtual void BuildShortcuts(bool textEntry) = 0;
  // Runs the editor's colour dialog over `over` on `*color`, which it edits
  // in place; the dialog's answer (0: cancelled, the colour put back; 1:
  // accepted), or kColorDialogFaulted when a fault ended every modal loop.
  static constexpr int kColorDialogFaulted = -1;
  virtual int RunColorDialog(TWObject* over, int32_t* color) = 0;
  // Runs the texture browser over `over` for `*index`: 0 when the user keeps
  // the texture now in *index, 1 when they cancel (see RunTextureBrowser in
  // editor/5_browser_dialogs/texture_browser.h).
  virtual int RunTextureBrowser(TWObject* over, int32_t* index) = 0;

  // The value fields that Tab walks, in the order they were built, and the
  // one that has the entry (-1: none).
  std::vector<LVControlFloat*> valueFields;
  int valueFieldIndex = -1;
  // The host's input record, for the host's colour picker (null: none).
  PF_InData* hostData = nullptr;
};
