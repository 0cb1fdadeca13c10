#include "editor/6_window/dadova_interface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "editor/1_core/edit_history.h"
#include "editor/1_core/editor_settings.h"
#include "editor/1_core/preferences_file.h"
#include "editor/1_core/system_report.h"
#include "editor/1_core/tab_order.h"
#include "editor/1_core/window_geometry.h"
#include "editor/2_controls/color_picker.h"
#include "editor/2_controls/control_base.h"
#include "editor/2_controls/control_float.h"
#include "editor/2_controls/system_button.h"
#include "editor/3_dialogs/color_dialog.h"
#include "editor/3_dialogs/popup_dialog.h"
#include "editor/4_panels/bars.h"
#include "editor/4_panels/docking.h"
#include "editor/4_panels/panel_contents.h"
#include "editor/4_panels/parameter_panel.h"
#include "editor/4_panels/parameter_rows.h"
#include "editor/4_panels/stack_window.h"
#include "editor/5_browser_dialogs/folder_select.h"
#include "editor/5_browser_dialogs/preferences_window.h"
#include "editor/5_browser_dialogs/texture_browser.h"
#include "engine/element_factory.h"
#include "engine/render/renderer.h"
#include "twsdk/ui/core/file_system.h"
#include "wintk/dispatch.h"
#include "wintk/guard.h"
#include "wintk/menu.h"
#include "wintk/painter.h"
#include "wintk/sizer.h"

namespace {

constexpr TWSize kClientSize{1010, 730};
constexpr TWSize kButtonSize{128, 22};
constexpr int kGeometryTickMs = 100;
// Far beyond any screen, and still clear of the int32 arithmetic of frames.
constexpr int32_t kLargestClientSide = 32000;

int ScreenDpi(int axis) {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, axis) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

bool KeyIsDown(int key) { return GetKeyState(key) < 0; }

// What the guarded building of an editor window is given and answers.
struct EditorBuilding {
  DadovaInterface* editor;
  const EditorSession* session;
  bool built;
};

}  // namespace

DadovaInterface::DadovaInterface(const EditorSession& session) : DadovaInterface(session, WindowOnly{}) {
  if (!BuildContents(session)) throw std::bad_alloc();
}

DadovaInterface::DadovaInterface(const EditorSession& session, WindowOnly)
    : LVPanelOwner(session.parent, {0, 0}, kClientSize, "Lumivane Options", kTWResizable),
      dpiX(ScreenDpi(LOGPIXELSX)),
      dpiY(ScreenDpi(LOGPIXELSY)) {
  hostData = session.hostData;
  textureLists = session.textures;
  renderer = session.renderer;
  document = session.document;
  // minSize stays the outer size of a kClientSize client area: the window
  // can grow but never become smaller.
  KeyHookWindows.push_back(this);
  // Every opening of the editor starts with an empty parameter clipboard.
  paramClipboard.Clear();
}

std::unique_ptr<DadovaInterface> DadovaInterface::Open(const EditorSession& session) {
  std::unique_ptr<DadovaInterface> editor(new DadovaInterface(session, WindowOnly{}));
  EditorBuilding building{editor.get(), &session, false};
  const bool faulted = RunToolkitGuarded(&BuildGuarded, &building);
  if (!faulted && building.built) return editor;
  // A fault skipped the destructors of the frames it left, but every object
  // built so far hangs in this window's tree: deleting the window takes
  // them, the native windows and the key hook with it. A fault while doing
  // so leaves what remains rather than ending the host.
  RunQuietGuarded([](void* p) { static_cast<std::unique_ptr<DadovaInterface>*>(p)->reset(); }, &editor);
  return nullptr;
}

void DadovaInterface::BuildGuarded(void* context) {
  auto& building = *static_cast<EditorBuilding*>(context);
  building.built = building.editor->BuildContents(*building.session);
}

bool DadovaInterface::BuildContents(const EditorSession& session) {
  // The first snapshot is the base every undo returns to: without a whole
  // copy of the document there is no editor to open.
  if (RecordSnapshot(&history, &historyIndex, document) != kFlareOk) return false;

  // The file is read before the panels exist, so the browser's first scan
  // already sees the presets folder it names; what belongs to the window is
  // applied once the default layout stands.
  StoredPreferences stored;
  const bool preferencesRead = ReadPreferencesFile(false, &stored);
  if (preferencesRead) ApplyGlobalPreferences(stored, renderer ? &renderer->gpu.selfTest : nullptr,
                                              renderer ? &renderer->gpu.disabled : nullptr);

  BuildPanels(session);
  BuildBarsAndButtons();

  ResetWindowLayout();
  BuildShortcuts(false);
  // The parameter panel shows the global parameters although the selection
  // does not change.
  stackWindow->Select(nullptr, false, true);

  browserCategory = 2;
  maximized = false;
  if (preferencesRead)
    ApplyWindowPreferences(stored);
  else
    CenterOnParent();

  RedrawAll();
  UpdateWindow(hwnd);
  browserWindow->ShowCategory(browserCategory);
  geometryTimer.Start(kGeometryTickMs, false);
  return true;
}

DadovaInterface::~DadovaInterface() {
  // First, before anything here can fault: a fault further on skips the
  // base destructor, and a key message would then reach a dead window, and
  // the owner's wrapper would delete it a second time.
  RemoveKeyHook(this);
  LeaveParent();
  closing = true;
  geometryTimer.Stop();
  // The native windows and the child objects go while every member is still
  // alive: a text entry losing the focus on its way out, and a value field
  // leaving the Tab list, still reach this window.
  Close();
  while (!children.empty()) delete children.front();
}

void DadovaInterface::BuildPanels(const EditorSession& session) {
  panelManager = new LVPanelManager(this);
  const char* const titles[4] = {"Preview", "Stack", "Editor", "Browser"};
  for (int i = 0; i < 4; ++i) {
    panels[size_t(i)] = new LVPanel(panelManager, kPanelPreview + i, titles[i]);
    panelManager->panels.push_back(panels[size_t(i)]);
  }
  LVPanel* previewPanel = panels[kPanelPreview - 1];
  LVPanel* stackPanel = panels[kPanelStack - 1];
  LVPanel* editorPanel = panels[kPanelEditor - 1];
  LVPanel* browserPanel = panels[kPanelBrowser - 1];

  previewWindow = new LVPreviewWindow(previewPanel, this, document, session.hostData, session.memory, session.gpu,
                                      session.occlusionMode, session.background, session.foregrounds);
  editorWindow = new LVEditorWindow(editorPanel, this, document);
  stackWindow = new LVStackWindow(stackPanel, this, previewWindow, editorWindow, document);
  browserWindow = new LVBrowserWindow(browserPanel, this);
  previewWindow->stackWindow = stackWindow;
  previewWindow->occlusion = session.occlusion;
  editorWindow->stackWindow = stackWindow;

  previewPanel->SetContent(previewWindow, false, nullptr);
  stackPanel->SetContent(stackWindow, true, &LVStackWindow::ShowMenu);
  editorPanel->SetContent(editorWindow, true, &LVEditorWindow::ShowMenu);
  browserPanel->SetContent(browserWindow, false, nullptr);
}

void DadovaInterface::BuildBarsAndButtons() {
  menuBar = new LVMenuBar(this, this);
  for (int menu = 0; menu < kEditorMenuCount; ++menu) menuBar->AddItem(menu, EditorMenuTitle(menu));
  panelsBar = new LVPanelsBar(this, panelManager);
  for (LVPanel* panel : panels) panelsBar->AddPanel(panel);

  const char* const labels[6] = {"Undo (0)", "Redo (0)", "Duplicate", "Clear All", "Cancel", "OK"};
  LVSystemButton* buttons[6];
  for (int i = 0; i < 6; ++i) {
    buttons[i] = new LVSystemButton(this, {15, 35}, kButtonSize, labels[i]);
    buttons[i]->id = i;
    buttons[i]->mouseHandler = &DadovaInterface::OnButton;
    buttons[i]->handlerOwner = this;
  }
  undoButton = buttons[kButtonUndo];
  redoButton = buttons[kButtonRedo];

  // Top row: the panels bar centred. Button row: the editing buttons on the
  // left, Cancel and OK on the right. Below them the docking area takes the
  // rest. (The menu bar sits at (10, 0), outside the layout.)
  auto* topRow = new TWSizer(false);
  topRow->AddGap(true);
  topRow->AddObject(panelsBar);
  topRow->AddGap(true);
  auto* buttonRow = new TWSizer(false);
  buttonRow->AddSpacer(15);
  for (int i = kButtonUndo; i <= kButtonClearAll; ++i) {
    buttonRow->AddObject(buttons[i]);
    buttonRow->AddSpacer(5);
  }
  buttonRow->AddGap(true);
  for (int i = kButtonCancel; i <= kButtonOk; ++i) {
    buttonRow->AddObject(buttons[i]);
    buttonRow->AddSpacer(5);
  }
  buttonRow->AddSpacer(10);
  auto* column = new TWSizer(true);
  column->AddSizer(topRow);
  column->AddSpacer(5);
  column->AddSizer(buttonRow);
  column->AddSpacer(5);
  column->AddObject(panelManager, true);
  SetSizer(column);
  sizer->Layout(GetClientSize());
}

void DadovaInterface::RedrawAll() {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

// --- preferences and geometry

bool DadovaInterface::LoadSavePreferences(bool write, bool globalsOnly) {
  uint8_t* const selfTest = renderer ? &renderer->gpu.selfTest : nullptr;
  uint8_t* const disabled = renderer ? &renderer->gpu.disabled : nullptr;
  if (!write) {
    StoredPreferences stored;
    if (!ReadPreferencesFile(globalsOnly, &stored)) return false;
    ApplyGlobalPreferences(stored, selfTest, disabled);
    if (!globalsOnly) ApplyWindowPreferences(stored);
    return true;
  }
  const std::wstring path = PreferencesFilePath();
  if (path.empty()) return false;
  StoredPreferences values;
  values.windowPosition = DockPoint{windowPosition.x, windowPosition.y};
  values.windowSize = DockSize{windowSize.width, windowSize.height};
  values.maximized = maximized;
  StoredPanels stored_panels{};
  for (size_t i = 0; i < panels.size(); ++i) {
    const TWSize size = panels[i]->GetMinSize();
    values.panelSizes[i] = DockSize{size.width, size.height};
    values.panelShown[i] = panels[i]->IsShown();
    stored_panels[i] = panels[i];
  }
  values.showAnimation = PrefShowAnimation;
  values.defaultBlendScreen = PrefDefaultBlendScreen;
  values.useHostColorPicker = PrefUseHostColorPicker;
  // The category shown at closing; before the browser showed any, the one
  // it was to open with.
  const int shown = browserWindow ? browserWindow->category : -1;
  values.browserCategory = shown == 0 || shown == 2 || shown == 3 ? shown : browserCategory;
  if (selfTest) values.gpuSelfTest = *selfTest != 0;
  if (disabled) values.gpuDisabled = *disabled != 0;
  values.presetsFolder = std::string(presetsFolder, strnlen(presetsFolder, kPresetsFolderBytes - 1));
  const std::vector<uint8_t> bytes =
      EncodePreferences(values, EncodeLayoutTree(panelManager->tree.root, stored_panels));
  return WritePreferencesFile(twsdk::ui::native_file_system(), path, bytes);
}

void DadovaInterface::ApplyWindowPreferences(const StoredPreferences& stored) {
  if (stored.windowPosition) {
    windowPosition = {stored.windowPosition->x, stored.windowPosition->y};
    ApplyStoredPosition();
  }
  if (stored.windowSize) {
    windowSize = {stored.windowSize->width, stored.windowSize->height};
    ApplyStoredSize();
  }
  if (stored.windowPosition || stored.windowSize) KeepOnScreen();
  // Sizes and shown flags before the tree, whose layout uses them.
  for (size_t i = 0; i < panels.size(); ++i) {
    if (const auto& size = stored.panelSizes[i]) panels[i]->SetMinSize({size->width, size->height});
    if (stored.panelShown[i] == false) panels[i]->Show(false);
  }
  if (stored.layout) {
    panelManager->DeleteTree(nullptr);
    BuildLayoutTree(&panelManager->tree, *stored.layout, {panels[0], panels[1], panels[2], panels[3]});
  }
  panelManager->LayoutAll();
  if (stored.browserCategory) browserCategory = *stored.browserCategory;
  if (stored.maximized) {
    maximized = *stored.maximized;
    ApplyStoredMaximized();
  }
}

void DadovaInterface::KeepOnScreen() {
  // The title bar must be on a screen, wide enough to grab: a file written
  // with another monitor attached could otherwise open the window where no
  // one can reach it.
  constexpr LONG kGrabWidth = 100, kGrabHeight = 20;
  TWDpiUnawareScope unaware;
  RECT frame{};
  GetWindowRect(hwnd, &frame);
  RECT strip{frame.left, frame.top, frame.right, frame.top + kGrabHeight};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT visible{};
  const bool reachable = GetMonitorInfoW(MonitorFromRect(&strip, MONITOR_DEFAULTTONEAREST), &monitor) &&
                         IntersectRect(&visible, &strip, &monitor.rcWork) &&
                         visible.right - visible.left >= std::min(kGrabWidth, frame.right - frame.left) &&
                         visible.bottom - visible.top >= kGrabHeight;
  if (!reachable) CenterOnParent();
}

void DadovaInterface::OnTimer(int) {
  if (!IsWindowVisible(hwnd)) return;
  maximized = IsZoomed(hwnd) != FALSE;
  if (maximized) return;  // the last normal geometry stays
  // Measured in the window's own units (it was made DPI-unaware), stored
  // in screen pixels.
  TWDpiUnawareScope unaware;
  const TWSize client = GetClientSize();
  const TWPoint corner = GetPosition();
  windowSize = {GeometryToStored(client.width, dpiX), GeometryToStored(client.height, dpiY)};
  windowPosition = {GeometryToStored(corner.x, dpiX), GeometryToStored(corner.y, dpiY)};
}

void DadovaInterface::ApplyStoredPosition() {
  TWDpiUnawareScope unaware;
  SetPosition({GeometryFromStored(windowPosition.x, dpiX), GeometryFromStored(windowPosition.y, dpiY)});
}

void DadovaInterface::ApplyStoredSize() {
  // A size from the file below the window's least (or beyond any screen)
  // would give a window the layout cannot fill.
  const auto side = [](int32_t stored, int dpi, int32_t least) {
    return std::clamp(GeometryFromStored(stored, dpi), least, kLargestClientSide);
  };
  TWDpiUnawareScope unaware;
  SetClientSize({side(windowSize.width, dpiX, kClientSize.width), side(windowSize.height, dpiY, kClientSize.height)});
}

void DadovaInterface::ApplyStoredMaximized() {
  if (maximized) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
}

// --- commands

void DadovaInterface::Finish(int answer) {
  if (destroyed) return;
  closing = true;
  result = answer;
  // A value or name still being typed ends (applied) while every window
  // is alive, before the windows go.
  if (IsChild(hwnd, GetFocus())) ::SetFocus(hwnd);
  Close();
}

void DadovaInterface::Close() {
  // Ending the modal loop hands the focus back to the owner first: a text
  // entry commits there, while the window is already on its way out.
  closing = true;
  LVPanelOwner::Close();
}

void DadovaInterface::RunCommand(int command) {
  switch (command) {
    case kCommandDuplicate:
      DuplicateElement();
      break;
    case kCommandUndo:
      StepHistory(false);
      break;
    case kCommandRedo:
      StepHistory(true);
      break;
    case kCommandAccept:
      Finish(0);
      break;
    case kCommandCancel:
      if (CanClose()) Finish(1);
      break;
    case kCommandNextField:
      StepValueFields(true);
      break;
    case kCommandPreviousField:
      StepValueFields(false);
      break;
    case kCommandDelete:
      if (FlareElement* selected = stackWindow->selectedElement) stackWindow->DeleteElement(selected);
      break;
    case kCommandPrevious:
      SelectNeighbour(-1);
      break;
    case kCommandNext:
      SelectNeighbour(+1);
      break;
    default:
      break;
  }
}

void DadovaInterface::SelectNeighbour(int step) {
  const int count = int(document->elements.size());
  const int at = StackPosition(document, stackWindow->selectedElement);
  if (step < 0) {
    // From the first element back to the global parameters; nothing before them.
    if (at < 0) return;
    if (at == 0)
      stackWindow->Select(nullptr, false, false);
    else
      stackWindow->Select(document->elements[size_t(at - 1)].get(), true, false);
    return;
  }
  if (count == 0 || at == count - 1) return;
  stackWindow->Select(document->elements[size_t(at + 1)].get(), true, false);
}

void DadovaInterface::StepValueFields(bool forward) {
  const int next = StepValueField(valueFieldIndex, int(valueFields.size()), forward,
                                  [this](int i) { return !valueFields[size_t(i)]->IsGreyed(); });
  // No field to go to (none, or every one greyed): Tab does nothing.
  if (next < 0) return;
  valueFieldIndex = next;
  LVControlFloat* field = valueFields[size_t(next)];
  if (!field->IsEditing()) field->BeginEdit();
}

void DadovaInterface::OnButton(TWObject* owner, int code) {
  if (code != kTWLeftUp) return;
  auto* editor = static_cast<DadovaInterface*>(owner);
  // Every button but "Clear All" runs one of the window's commands.
  static const int kButtonCommands[] = {kCommandUndo,  kCommandRedo,   kCommandDuplicate,
                                        -1,            kCommandCancel, kCommandAccept};
  const int button = owner->lastSenderId;
  if (button == kButtonClearAll)
    editor->stackWindow->ClearAll();
  else if (button >= 0 && button <= kButtonOk)
    editor->RunCommand(kButtonCommands[button]);
}

void DadovaInterface::ShowMenu(TWObject*, int menuIndex, TWPoint itemPosition, TWSize itemSize) {
  int chosen = 0;
  {
    TWMenu menu(this);
    for (const EditorMenuItem& item : EditorMenuItems(menuIndex)) {
      if (item.id == 0)
        menu.AddSeparator();
      else
        menu.AddItem(item.id, item.label, false, true);
    }
    chosen = menu.Track({itemPosition.x, itemPosition.y + itemSize.height});
  }
  switch (chosen) {
    case kMenuCancelChanges:
      return RunCommand(kCommandCancel);
    case kMenuOkChanges:
      return RunCommand(kCommandAccept);
    case kMenuSavePreset:
      return stackWindow->SavePreset();
    case kMenuPreferences:
      return RunPreferencesWindow(this);
    case kMenuUndo:
      return RunCommand(kCommandUndo);
    case kMenuRedo:
      return RunCommand(kCommandRedo);
    case kMenuDuplicate:
      return RunCommand(kCommandDuplicate);
    case kMenuClearAll:
      return stackWindow->ClearAll();
    case kMenuResetLayout:
      return ResetWindowLayout();
    default:  // nothing chosen
      return;
  }
}

void DadovaInterface::BuildShortcuts(bool textEntry) { shortcuts = ShortcutTable(textEntry); }

// --- history and editing commands

void DadovaInterface::NotifyChanged(bool refreshAll, bool pushUndo) {
  previewWindow->Refresh();
  bool tellUnrecorded = false;
  if (refreshAll) {
    stackWindow->RefreshStack(false);
    RedrawWindow(editorWindow->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    // A snapshot that cannot be made leaves the document ahead of the
    // history; undo must then land on the state before this edit, not
    // jump past it. A later snapshot holds every edit again.
    if (pushUndo) historyUnrecorded = RecordSnapshot(&history, &historyIndex, document) != kFlareOk;
    // Not while the window goes: the edit is still the document's, and
    // the history that would mislead goes with the window.
    tellUnrecorded = pushUndo && historyUnrecorded && !historyUnrecordedTold && !closing;
    undoButton->SetLabel(HistoryLabel("Undo", UndoSteps(historyIndex, historyUnrecorded)));
    redoButton->SetLabel(HistoryLabel("Redo", RedoSteps(history, historyIndex)));
    const FlareParam* blend = FindParam(document, pid::kBlendMode);
    stackWindow->SetBlendButtons(blend ? blend->value.index : 0);
  }
  RedrawAll();
  if (tellUnrecorded) {
    historyUnrecordedTold = true;
    try {
      Tell(this, "Warning",
           "There is not enough memory to keep this change in the undo history.\nUndo will return to the state "
           "before it.");
    } catch (const std::bad_alloc&) {
      // Not even the message could be made: the next such edit tries again.
      historyUnrecordedTold = false;
    }
  }
}

void DadovaInterface::StepHistory(bool redo) {
  const int target = HistoryStepTarget(history, historyIndex, historyUnrecorded, redo);
  if (target < 0) return;
  // The snapshot is copied whole before anything changes: a copy that runs
  // out of memory leaves the document, the stack and the history as they
  // were, instead of an emptied or half-restored flare.
  std::unique_ptr<Flare> restored;
  try {
    restored = std::make_unique<Flare>();
  } catch (const std::bad_alloc&) {
    return;
  }
  if (CopyFlare(restored.get(), history[size_t(target)].get()) != kFlareOk) return;
  historyIndex = target;
  historyUnrecorded = false;
  const int position = StackPosition(document, stackWindow->selectedElement);
  SuspendRedraw();
  stackWindow->Select(nullptr, true, false);
  ClearElements(document);
  stackWindow->RefreshStack(true);
  MoveFlare(document, restored.get());
  stackWindow->RefreshStack(false);
  // The selection stays at its place in the stack, or on the last element
  // when the stack got shorter, or on the global parameters.
  const int kept = std::min(position, int(document->elements.size()) - 1);
  if (kept >= 0) stackWindow->Select(document->elements[size_t(kept)].get(), true, false);
  RedrawWindow(stackWindow->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ResumeRedraw();
  editorWindow->RefreshControls();
  NotifyChanged(true, false);
}

void DadovaInterface::DuplicateElement() {
  FlareElement* selected = stackWindow->selectedElement;
  const int at = StackPosition(document, selected);
  if (at < 0) return;
  FlareElement* copy = AddElement(document, selected->type);
  if (!copy) return;  // the stack is full, or memory ran out
  // The whole element: flags, every value and the name.
  AssignElement(copy, selected);
  // From the end of the stack to right after the original.
  std::rotate(document->elements.begin() + at + 1, document->elements.end() - 1, document->elements.end());
  stackWindow->SuspendRedraw();
  NotifyChanged(true, true);
  stackWindow->ResumeRedraw();
  RedrawWindow(stackWindow->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  stackWindow->Select(copy, true, false);
}

// --- docking

void DadovaInterface::ResetWindowLayout() {
  panelManager->DeleteTree(nullptr);
  for (LVPanel* panel : panels) panel->Show(true);
  static const TWSize kMinimumSizes[4] = {{100, 100}, {330, 160}, {330, 160}, {230, 200}};
  for (size_t i = 0; i < panels.size(); ++i) {
    panels[i]->minimumSize = kMinimumSizes[i];
    panels[i]->SetMinSize({kInitialPanelSizes[i].width, kInitialPanelSizes[i].height});
  }
  BuildLayoutTree(&panelManager->tree, DefaultStoredLayout(), {panels[0], panels[1], panels[2], panels[3]});
  panelManager->LayoutAll();
  RedrawAll();
}

// --- input and painting

bool DadovaInterface::CanClose() {
  return AskYesNo(this, "Confirm", "Are you sure you want to cancel without saving?", true);
}

void DadovaInterface::OnKeyHook(TWKeyEvent& event) {
  if (!IsWindowEnabled(hwnd)) return;
  if (event.code == kTWWheel) {
    // The wheel goes to nothing else: only the panel under the pointer
    // scrolls, half the hook's value (420 a notch, 35 pixels).
    event.pass = false;
    WheelPanelUnderPointer(event.value / 2);
    return;
  }
  if (event.code != kTWKeyDown && event.code != kTWCharacter) return;
  const int command = FindShortcut(shortcuts, event.value, KeyIsDown(VK_CONTROL), KeyIsDown(VK_SHIFT));
  if (command < 0) return;
  // A shortcut's character message is swallowed too; its command runs once,
  // on the key going down.
  event.pass = false;
  if (event.code == kTWKeyDown) RunCommand(command);
}

void DadovaInterface::WheelPanelUnderPointer(int delta) {
  POINT pointer{};
  GetCursorPos(&pointer);
  ScreenToClient(panelManager->hwnd, &pointer);
  for (LVPanel* panel : panels) {
    if (!panel->IsShown()) continue;
    const TWPoint at = panel->GetPosition();
    const TWSize size = panel->GetClientSize();
    if (pointer.x < at.x || pointer.x > at.x + size.width || pointer.y < at.y || pointer.y > at.y + size.height)
      continue;
    if (auto* scrolled = dynamic_cast<LVScroll*>(panel->content)) scrolled->OnWheel(delta);
    return;
  }
}

void DadovaInterface::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  const int w = size.width;
  painter.SetFillColor({10, 10, 10, 255});
  painter.FillRect(0, 0, w, size.height);
  // Strips behind the menu and panels bars and behind the button row.
  painter.SetFillColor({45, 45, 45, 255});
  painter.FillRect(0, 0, w, 28);
  painter.SetFillColor({35, 35, 35, 255});
  painter.FillRect(0, 31, w, 30);
  painter.SetOutlineColor({65, 65, 65, 255});
  painter.DrawLine(0, 30, w, 30);
  painter.SetFont("Verdana", 11, 0);
  painter.SetTextColor({200, 200, 200, 255});
  painter.DrawText("Lumivane", w - 157, 8, 0, 0, 0);
  painter.SetTextColor({100, 100, 100, 255});
  painter.DrawText(DisplayVersionText(), w - 65, 8, 0, 0, 0);
}

int DadovaInterface::RunColorDialog(TWObject* over, int32_t* color) {
  std::unique_ptr<LVColorDialog> dialog = std::make_unique<LVColorDialog>(over, this, color);
  const int answer = dialog->RunModal();
  return dialog->cancelledByFault ? kColorDialogFaulted : answer;
}

int DadovaInterface::RunTextureBrowser(TWObject* over, int32_t* index) { return ::RunTextureBrowser(over, this, index); }

int DadovaInterface::ChoosePresetFolder(std::string* folderPath, std::string* presetName) {
  return ::ChoosePresetFolder(this, folderPath, presetName);
}
