#include "editor/4_panels/stack_window.h"

#include <memory>
#include <new>
#include <string>

#include "editor/1_core/edit_history.h"
#include "editor/1_core/editor_settings.h"
#include "editor/1_core/preset_catalogue.h"
#include "editor/1_core/stack_rules.h"
#include "editor/2_controls/button_pictures.h"
#include "editor/2_controls/color_picker.h"
#include "editor/2_controls/picture_button.h"
#include "editor/2_controls/scroll_bar.h"
#include "editor/3_dialogs/popup_dialog.h"
#include "editor/4_panels/flare_bitmap.h"
#include "editor/4_panels/panel_contents.h"
#include "editor/4_panels/panel_owner.h"
#include "editor/4_panels/parameter_panel.h"
#include "editor/4_panels/stack_rows.h"
#include "engine/flare_document.h"
#include "engine/preset_files.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"
#include "wintk/sizer.h"

namespace {

// Ids of the header's picture buttons: the two blend modes are their values.
enum HeaderButton : int { kHeaderAdd = 0, kHeaderScreen = 1, kHeaderSave = 2 };

constexpr int kHeaderHeight = 70;
constexpr TWSize kHeaderThumbnailSize{81, 52};
constexpr TWColor kGlobalsSelectedColor{20, 100, 150, 255};
constexpr TWColor kHeaderColor{70, 75, 80, 255};
constexpr TWColor kHeaderTextColor{216, 216, 216, 255};

const char kSaveFailedMessage[] =
    "Failed to save preset.\n\nPlease ensure the plugin is correctly installed,\nand that After Effects is being ran "
    "as administrator,\nor change your Presets Path from the Preferences dialog.";

LVButton* HeaderButtonOf(LVStackWindow* owner, int buttonId, const unsigned char* normal, size_t normalBytes,
                         const unsigned char* on, size_t onBytes, const unsigned char* hover, size_t hoverBytes) {
  auto* button = new LVButton(owner, owner, {0, 0}, normal, normalBytes, on, onBytes, hover, hoverBytes);
  button->id = buttonId;
  return button;
}

}  // namespace

LVStackWindow::LVStackWindow(TWObject* parent, LVPanelOwner* editorWindow, LVPreviewWindow* preview,
                             LVEditorWindow* parameterPanel, Flare* document)
    : TWPanel(parent, {0, 0}, {464, 300}),
      flare(document),
      editor(editorWindow),
      previewWindow(preview),
      editorWindow(parameterPanel) {
  CreateSolidBitmap(headerThumbnail, kHeaderThumbnailSize.width, kHeaderThumbnailSize.height);
  saveButton = HeaderButtonOf(this, kHeaderSave, kSavePresetPng, kSavePresetPngBytes, kSavePresetPressedPng,
                              kSavePresetPressedPngBytes, kSavePresetHoverPng, kSavePresetHoverPngBytes);
  addButton = HeaderButtonOf(this, kHeaderAdd, kBlendAddPng, kBlendAddPngBytes, kBlendAddOnPng, kBlendAddOnPngBytes,
                             kBlendAddHoverPng, kBlendAddHoverPngBytes);
  screenButton = HeaderButtonOf(this, kHeaderScreen, kBlendScreenPng, kBlendScreenPngBytes, kBlendScreenOnPng,
                                kBlendScreenOnPngBytes, kBlendScreenHoverPng, kBlendScreenHoverPngBytes);
  for (LVButton* button : {saveButton, addButton, screenButton}) {
    button->mouseHandler = &LVStackWindow::OnHeaderButton;
    button->handlerOwner = this;
  }
  // The global colour, edited directly: no parameter greys it.
  FlareParam* color = FindParam(flare, pid::kColor);
  colorPicker = new LVColorPicker(this, {0, 0}, {35, 21}, color ? &color->value.color.color : nullptr, nullptr, editor);
  if (!color) colorPicker->Show(false);

  rowList = new LVObjectStack(this, editor, previewWindow, this, flare);
  rowList->content = new LVObjectPanel(rowList);
  scrollBar = new LVScrollBar(this, rowList->content, {450, 0});
  rowList->scrollBar = scrollBar;

  // Header: the blend buttons and the swatch 115 pixels in; below it the
  // rows and their scroll bar take the rest. "Save Preset" is placed by
  // OnSize at the right.
  auto* blendRow = new TWSizer(false);
  blendRow->AddObject(addButton);
  blendRow->AddObject(screenButton);
  blendRow->AddSpacer(25);
  blendRow->AddObject(colorPicker);
  auto* blendColumn = new TWSizer(true);
  blendColumn->AddSpacer(16);
  blendColumn->AddSizer(blendRow);
  auto* header = new TWSizer(false);
  header->AddSpacer(115);
  header->AddSizer(blendColumn);
  header->AddGap(true);
  auto* scrollColumn = new TWSizer(true);
  scrollColumn->AddObject(scrollBar, true);
  auto* list = new TWSizer(false);
  list->AddObject(rowList, true);
  list->AddSizer(scrollColumn);
  auto* root = new TWSizer(true);
  root->AddSpacer(22);
  root->AddSizer(header);
  root->AddSpacer(12);
  root->AddSizer(list, true);
  SetSizer(root);
  sizer->Layout(GetClientSize());

  rowList->SyncRows(false);
  rowList->OnSize();
  OnSize();
  SetBlendButtons(BlendModeOf(flare));
  RenderHeaderThumbnail();
}

LVStackWindow::~LVStackWindow() = default;

void LVStackWindow::RenderHeaderThumbnail() {
  // The document as the preview shows it (its Brightness and Scale, hidden
  // elements left out), not as a flare of its own: a flare given
  // explicitly is drawn at full strength, and a single element of it as its
  // row's thumbnail shows it, brighter and even when hidden.
  RenderFlareBitmap(previewWindow, &headerThumbnail, nullptr, true);
}

// --- selection

void LVStackWindow::Select(FlareElement* element, bool scrollIntoView, bool force) {
  if (element == selectedElement && !force) return;
  // The parameter panel refills the Tab list for the new selection.
  editor->valueFields.clear();
  editor->valueFieldIndex = -1;
  const bool triggerShownBefore = PreviewTriggerOn(selectedElement);

  selectedElement = element;
  for (LVStackObject* row : rowList->content->Rows()) {
    const bool isSelected = element && row->element == element;
    if (row->selected == isSelected) continue;
    row->selected = isSelected;
    RedrawWindow(row->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  if (scrollIntoView)
    if (LVStackObject* row = rowList->RowOf(element)) scrollBar->ScrollTo(row->GetPosition().y, true);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);

  editorWindow->ShowSelection(element);
  // The preview's trigger overlay belongs to the selected element.
  if (triggerShownBefore || PreviewTriggerOn(element)) previewWindow->Refresh();
}

// --- keeping up with the document

void LVStackWindow::RefreshStack(bool fullRebuild) {
  // Elements go only through this panel, undo and the editor's commands,
  // which all move the selection first; a selection found gone all the same
  // must not be read again.
  if (selectedElement && StackPosition(flare, selectedElement) < 0) {
    selectedElement = nullptr;
    Select(nullptr, false, true);
  }
  RenderHeaderThumbnail();
  rowList->SyncRows(fullRebuild);
  for (LVStackObject* row : rowList->content->Rows()) row->RenderThumbnail();
  InvalidateRect(hwnd, nullptr, FALSE);
}

void LVStackWindow::SetBlendButtons(int value) {
  if (value == 0 || value == 1) {
    addButton->selected = value == 0 ? 1 : 0;
    screenButton->selected = value == 1 ? 1 : 0;
    InvalidateRect(addButton->hwnd, nullptr, FALSE);
    InvalidateRect(screenButton->hwnd, nullptr, FALSE);
  }
  if (FlareParam* blend = FindParam(flare, pid::kBlendMode)) blend->value.index = value;
}

void LVStackWindow::FinishStackChange(FlareElement* added) {
  rowList->SyncRows(false);
  ResumeRedraw();
  editorWindow->RefreshControls();
  editor->NotifyChanged(true, true);
  Select(added, true, false);
}

void LVStackWindow::ApplyFlare(const Flare* source, bool replace) {
  if (!source) return;
  FlareElement* added = nullptr;
  if (replace) {
    // The whole copy first: a copy the heap refuses leaves the document as
    // it was, instead of emptied.
    std::unique_ptr<Flare> loaded;
    try {
      loaded = std::make_unique<Flare>();
    } catch (const std::bad_alloc&) {
      return;
    }
    if (CopyFlare(loaded.get(), source) != kFlareOk) return;
    SuspendRedraw();
    Select(nullptr, false, false);
    ClearElements(flare);
    rowList->SyncRows(true);
    MoveFlare(flare, loaded.get());
    SetBlendButtons(BlendModeOf(flare));
  } else {
    SuspendRedraw();
    added = AppendFlareElements(flare, *source);
  }
  FinishStackChange(added);
}

void LVStackWindow::PasteObject() {
  if (!editor->elementClipboardFull) return;
  // Appended straight from the clipboard: no flare has to hold the
  // clipboard's element, and the paste is one undo step.
  SuspendRedraw();
  FlareElement* added = AppendElementCopy(flare, editor->elementClipboard);
  if (!added) {
    ResumeRedraw();
    return;
  }
  FinishStackChange(added);
}

void LVStackWindow::DeleteElement(FlareElement* element) {
  if (LVStackObject* row = rowList->RowOf(element)) row->DeleteElement();
}

// --- commands

void LVStackWindow::ShowMenu(TWObject* owner, int code) {
  auto* self = dynamic_cast<LVStackWindow*>(owner);
  if (!self || code != kTWLeftDown) return;
  const auto items = StackMenuItems(self->selectedElement != nullptr, self->editor->elementClipboardFull);
  self->RunMenuCommand(TrackStackMenu(self, items, {self->GetClientSize().width - 22, 0}));
}

void LVStackWindow::RunMenuCommand(int command) {
  switch (command) {
    case kStackSortByType:
    case kStackSortByName:
      command == kStackSortByType ? SortByType(&flare->elements) : SortByName(&flare->elements);
      // The rows glide to their new places; the selection stays on its element.
      SuspendRedraw();
      editor->NotifyChanged(true, true);
      ResumeRedraw();
      UpdateWindow(hwnd);
      return;
    case kStackClearAll:
      ClearAll();
      return;
    case kStackCopyObject:
      if (!selectedElement) return;
      AssignElement(&editor->elementClipboard, selectedElement);
      editor->elementClipboardFull = true;
      return;
    case kStackPasteObject:
      PasteObject();
      return;
    case kStackDuplicateObject:
      editor->DuplicateElement();
      return;
    default:
      return;
  }
}

void LVStackWindow::ClearAll() {
  if (!AskYesNo(editor, "Confirm", "Are you sure you want to clear all?", false)) return;
  ResetGlobalParams(flare, PrefDefaultBlendScreen);
  SetBlendButtons(BlendModeOf(flare));
  Select(nullptr, false, false);
  ClearElements(flare);
  RefreshStack(false);
  editorWindow->RefreshControls();
  editor->NotifyChanged(true, true);
}

void LVStackWindow::SavePreset() {
  std::string folder;
  std::string name;
  if (editor->ChoosePresetFolder(&folder, &name) != 0) return;
  // A name no file can have ("CON", "a:b") is no disk failure: the user is
  // told the name is not allowed.
  if (const std::string refusal = PresetNameRefusal(name); !refusal.empty()) {
    Tell(editor, "Invalid Name", refusal);
    return;
  }
  if (PresetFileExists(presetsFolder, name.c_str(), false, folder.c_str()) &&
      !AskYesNo(editor, "Overwrite?", "Preset already exists. Overwrite?", false))
    return;
  if (SaveFlareFile(flare, presetsFolder, name.c_str(), folder.c_str()) != 0) {
    Tell(editor, "Failed to save", kSaveFailedMessage);
    return;
  }
  LVBrowserWindow* browser = editor->browserWindow;
  browser->StartLoader();
  browser->ShowCategory(browser->category);
}

void LVStackWindow::OnHeaderButton(TWObject* owner, int code) {
  if (code != kTWLeftDown) return;
  auto* self = static_cast<LVStackWindow*>(owner);
  switch (owner->lastSenderId) {
    case kHeaderAdd:
    case kHeaderScreen:
      self->SetBlendButtons(owner->lastSenderId);
      self->editor->NotifyChanged(true, true);
      return;
    case kHeaderSave:
      self->SavePreset();
      return;
    default:
      return;
  }
}

// --- input, layout and painting

void LVStackWindow::OnMouse(int code) {
  if (code != kTWLeftDown) return;
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(hwnd, &p);
  if (p.y < kHeaderHeight) Select(nullptr, false, false);
}

void LVStackWindow::OnWheel(int delta) {
  scrollBar->ScrollBy(delta / 12);
}

void LVStackWindow::OnSize() {
  const TWSize size = GetClientSize();
  saveButton->SetPosition({size.width - saveButton->GetClientSize().width - 15, 22});
  if (FindParam(flare, pid::kColor)) colorPicker->Show(size.width > 375);
}

void LVStackWindow::PaintChildBackground(TWPainter& childPainter, TWPoint, TWSize childSize) {
  childPainter.SetFillColor(selectedElement ? kHeaderColor : kGlobalsSelectedColor);
  childPainter.FillRect(0, 0, childSize.width, childSize.height);
}

void LVStackWindow::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  const int w = size.width;
  painter.SetFillColor({20, 20, 20, 255});
  painter.FillRect(0, 0, w, size.height);
  painter.SetFillColor(selectedElement ? kHeaderColor : kGlobalsSelectedColor);
  painter.FillRect(0, 0, w, kHeaderHeight);
  painter.SetOutlineColor(selectedElement ? TWColor{98, 103, 107, 255} : TWColor{67, 132, 172, 255});
  painter.DrawLine(0, 0, w, 0);
  if (headerThumbnail) painter.DrawImage(headerThumbnail.get(), {9, 8}, {0, 0});
  painter.SetTextColor(kHeaderTextColor);
  painter.SetFont("Arial", 13, kTWBold);
  painter.DrawText("Global Parameters", 115, 8, 0, 0, 0);
  if (w > 440) {
    painter.SetFont("Verdana", 10, 0);
    painter.DrawText("Global Color", 260, 43, 0, 0, 0);
  }
}
