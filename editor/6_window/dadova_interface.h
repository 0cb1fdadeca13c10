// The editor's main window: the resizable "Lumivane Options" window that the
// effect's editor dialog runs modally over the host's main window, on a copy
// of the flare document. It owns the undo history, the element clipboard,
// the keyboard shortcuts, the Tab order over the value fields and the window
// geometry the preferences file keeps. The controls see it through
// LVControlOwner, the panels and the dialogs over the browser's tree through
// LVPanelOwner: the bases it implements, one in each layer below it.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "editor/1_core/edit_history.h"
#include "editor/1_core/editor_api.h"
#include "editor/1_core/editor_commands.h"
#include "editor/4_panels/panel_owner.h"
#include "engine/flare_document.h"
#include "wintk/timer.h"

class LVMenuBar;
class LVPanel;
class LVPanelManager;
class LVPanelsBar;
class LVSystemButton;
struct StoredPreferences;

// Ids of the button row, left to right.
enum EditorButton : int {
  kButtonUndo = 0,
  kButtonRedo = 1,
  kButtonDuplicate = 2,
  kButtonClearAll = 3,
  kButtonCancel = 4,
  kButtonOk = 5,
};

class DadovaInterface : public LVPanelOwner {
 public:
  // The editor window over `session.parent`, editing `session.document`
  // (the caller's, which outlives the window); the rest of the session goes
  // to the preview unchanged. Built hidden; RunModal shows it. Throws
  // std::bad_alloc when the first undo snapshot cannot be made.
  explicit DadovaInterface(const EditorSession& session);
  ~DadovaInterface() override;
  // The same window built as the effect controls open it: the building runs
  // in the toolkit's guard, and a fault or failure on the way (no memory for
  // the first undo snapshot) deletes whatever was built, the native window
  // and its key hook included. Null then: the caller answers as a cancel.
  static std::unique_ptr<DadovaInterface> Open(const EditorSession& session);

  // Every way the window goes (Finish, the close box, the cancel that
  // follows a fault in a handler) marks it closing first.
  void Close() override;
  void OnPaint() override;
  void OnTimer(int userId) override;
  void OnKeyHook(TWKeyEvent& event) override;
  bool CanClose() override;

  void RunCommand(int command);
  // The button row's click callback.
  static void OnButton(TWObject* owner, int code);
  // Shows menu `menu` below its bar item (`itemPosition`, `itemSize` in this
  // window's client coordinates) and runs the chosen command.
  void ShowMenu(TWObject* bar, int menu, TWPoint itemPosition, TWSize itemSize) override;
  void BuildShortcuts(bool textEntry) override;
  // Closes the window with `answer` (0 accept, 1 cancel) without a question.
  void Finish(int answer);

  // Every change to the document or an editor setting ends here: the
  // preview renders again, and with `refreshAll` the stack follows and, with
  // `pushUndo`, a snapshot of the document becomes one undo step.
  void NotifyChanged(bool refreshAll, bool pushUndo) override;
  // One step back (or forward with `redo`) in the history; nothing at its ends.
  void StepHistory(bool redo);
  // A copy of the selected element right after it (nothing without one).
  void DuplicateElement() override;
  // The default docking layout; the window's own geometry stays.
  void ResetWindowLayout() override;
  // The pickers and the dialog the controls and panels ask the window for
  // (editor/3_dialogs/color_dialog.h, texture_browser.h, folder_select.h).
  int RunColorDialog(TWObject* over, int32_t* color) override;
  int RunTextureBrowser(TWObject* over, int32_t* index) override;
  int ChoosePresetFolder(std::string* folderPath, std::string* presetName) override;

  // Reads or writes the preferences file (editor/1_core/preferences_file.h).
  // Reading applies what the file holds: with `globalsOnly` only the
  // records that belong to no window (GPU switches, presets folder). False
  // when the file cannot be opened or read, or is no preferences file.
  bool LoadSavePreferences(bool write, bool globalsOnly);
  // The file's records, decoded and checked, nothing applied; false as for
  // LoadSavePreferences. For the window-less reading of global set-up too.
  static bool ReadPreferencesFile(bool globalsOnly, StoredPreferences* stored);

  // Window geometry: the geometry timer records the last non-maximized
  // outer top-left and client size in stored units (screen pixels, see
  // editor/1_core/window_geometry.h); these put a stored geometry back.
  void ApplyStoredPosition();
  void ApplyStoredSize();
  void ApplyStoredMaximized();

  FlareHistory history;
  int historyIndex = 0;
  // The document holds edits that no snapshot could record (out of memory):
  // undo returns to the snapshot at historyIndex first.
  bool historyUnrecorded = false;
  // The user has been told that an edit could not be recorded.
  bool historyUnrecordedTold = false;
  // Set as the window starts to go (Finish, Close, the destructor): a name or
  // value still being typed then commits as it loses the focus, and no
  // message may open a modal loop over a window that is being torn down.
  bool closing = false;
  bool maximized = false;
  TWPoint windowPosition;
  TWSize windowSize;
  TWTimer geometryTimer{this, 0};
  int browserCategory = 2;
  LVSystemButton* undoButton = nullptr;
  LVSystemButton* redoButton = nullptr;
  std::vector<Shortcut> shortcuts;
  LVPanelManager* panelManager = nullptr;
  std::array<LVPanel*, 4> panels{};
  LVMenuBar* menuBar = nullptr;
  LVPanelsBar* panelsBar = nullptr;
  // The screen's resolution in dots per inch, which the stored geometry is
  // scaled by; read from the screen when the window is built.
  int dpiX = 96;
  int dpiY = 96;

 private:
  struct WindowOnly {};
  // The native window alone (step one of building); BuildContents does the
  // rest, so that a fault there leaves a whole object to delete.
  DadovaInterface(const EditorSession& session, WindowOnly);
  // False, with nothing built, when the first undo snapshot cannot be made.
  bool BuildContents(const EditorSession& session);
  static void BuildGuarded(void* context);
  void BuildPanels(const EditorSession& session);
  // The records of a window: geometry, the panels' sizes, shown flags and
  // tree, and the browser's category; a window placed off every screen is
  // centred instead.
  void ApplyWindowPreferences(const StoredPreferences& stored);
  void KeepOnScreen();
  void BuildBarsAndButtons();
  // Tab (forward) or Shift+Tab: the next value field that is not greyed.
  void StepValueFields(bool forward);
  // Hands a wheel value to the scrolled content of the shown panel under
  // the pointer, if it scrolls.
  void WheelPanelUnderPointer(int delta);
  // Previous (-1) or next (+1) element as the selection.
  void SelectNeighbour(int step);
  void RedrawAll();
};
