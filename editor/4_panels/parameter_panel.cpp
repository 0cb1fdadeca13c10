/*
 * Builds the Editor panel and keeps it in step with the stack's selection. LVEditorWindow holds
 * the header (title label, Reset button) and a viewport, LVEditorPanel, inside which
 * LVObjectControls holds the rows and is moved by the scroll bar. ShowSelection picks the shown
 * list: the selected element's parameters or, with no selection, the flare's own. Build then
 * replaces every row with one LVCopyPaste per parameter, each holding a value control bound by
 * address into that list. Value controls report through the static handlers, which regrey the list
 * and redraw the rows; Reset and the menu's edits end with NotifyChanged.
 */
#include "editor/4_panels/parameter_panel.h"

#include <string>

#include "editor/1_core/editor_settings.h"
#include "editor/1_core/preset_catalogue.h"
#include "editor/2_controls/button_pictures.h"
#include "editor/2_controls/choice_controls.h"
#include "editor/2_controls/color_picker.h"
#include "editor/2_controls/control_float.h"
#include "editor/2_controls/picture_button.h"
#include "editor/2_controls/scroll_bar.h"
#include "editor/2_controls/text_entry.h"
#include "editor/2_controls/texture_box.h"
#include "editor/3_dialogs/popup_dialog.h"
#include "editor/4_panels/docking.h"
#include "editor/4_panels/panel_owner.h"
#include "editor/4_panels/parameter_rows.h"
#include "editor/4_panels/stack_window.h"
#include "engine/flare_document.h"
#include "engine/preset_files.h"
#include "twsdk/ui/core/text_conversion.h"
#include "wintk/dispatch.h"
#include "wintk/menu.h"
#include "wintk/painter.h"
#include "wintk/sizer.h"

namespace {

constexpr TWColor kPanelFill{20, 20, 20, 255};
constexpr TWColor kHeaderFill{30, 31, 34, 255};
constexpr TWColor kRowsFill{30, 31, 34, 255};
constexpr int kHeaderHeight = 45;
constexpr int kLabelArea = 200;  // the row's name, painted by the row
// The extra height of a group header row over a parameter row (28 - 23 = 5), added to the running
// height in Build.
constexpr int kGroupExtra = kGroupRowHeight - kParamRowHeight;
// Added only to the rows panel's client height, below the laid-out rows, so the last row does not
// touch the viewport's bottom edge.
constexpr int kRowsBottomMargin = 20;
constexpr TWSize kSwatchSize{30, 17};
constexpr TWSize kCheckSize{85, 15};
constexpr TWSize kChoiceSize{110, 17};

// Shown when SaveFlareFile returns anything other than kFlareOk while saving a custom object.
constexpr char kFailedToSave[] =
    "Failed to save custom object.\n\nPlease ensure the plugin is correctly installed,\nand that After Effects is "
    "being ran as administrator,\nor change your Presets Path from the Preferences dialog.";

// Invalidates and erases the window together with all its child windows, so every row and value
// control repaints after its greying changes.
void RedrawTree(TWObject* object) {
  RedrawWindow(object->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// A control in the row's box, 3 pixels below the row's top.
void AddInRow(TWSizer* rowBox, TWObject* control) {
  // A vertical sizer, so the two 3-pixel spacers sit above and below the control inside the row's
  // horizontal box.
  auto* column = new TWSizer(true);
  column->AddSpacer(3);
  column->AddObject(control);
  column->AddSpacer(3);
  rowBox->AddSizer(column);
}

// The control calls `handler` with `controls` as its data and the parameter's index as its cookie;
// that is how the static handlers find both the panel and the parameter.
void ReportChangesTo(LVControl* control, LVChangeHandler handler, LVObjectControls* controls, int position) {
  control->changeHandler = handler;
  control->handlerData = controls;
  control->handlerCookie = position;
}

// A value control's window carries its parameter's name, by which anything
// that reads windows rather than pixels (screen readers, automation) knows it.
void NameControl(TWObject* control, const char* name) {
  // The UTF-8 name is converted to UTF-16 for the wide window call.
  SetWindowTextW(control->hwnd, twsdk::ui::to_utf16(name).c_str());
}

// The value control of one parameter, added to its row's box.
void AddValueControl(LVObjectControls* controls, LVCopyPaste* row, TWSizer* rowBox, FlareParam& p, int position) {
  LVPanelOwner* editor = controls->editor;
  // Every control gets the address of the parameter's disabledMask byte; the row paints the name
  // grey when its 0x80 bit is set.
  uint8_t* mask = &p.disabledMask;
  LVControl* reporting = nullptr;  // the control that reports through OnValueChanged
  switch (p.kind) {
    // Float and point controls are added at once and return here: they are given no change handler
    // and no window name.
    case kParamFloat:
      AddInRow(rowBox, new LVControlFloat(row, editor, row, true, {0, 0}, &p.value.f, p.def.f.minValue,
                                          p.def.f.maxValue, p.def.f.unit, mask, 0xFF));
      return;
    case kParamPoint: {
      // The link flag's address is passed only when the definition has a link; otherwise the
      // control gets null.
      auto* point = new LVControlFloat2(row, editor, true, {0, 0}, &p.value.point.x, &p.value.point.y,
                                        p.def.point.minValue, p.def.point.maxValue, p.def.point.unit, mask,
                                        p.def.point.hasLink ? &p.value.point.linked : nullptr);
      point->backgroundParent = row;
      AddInRow(rowBox, point);
      return;
    }
    case kParamColor: {
      // The swatch reports through OnColorSwatch rather than OnValueChanged, because that handler
      // also needs the picker's cancel flag.
      auto* swatch = new LVColorPicker(row, {0, 0}, kSwatchSize, &p.value.color.color, mask, editor);
      NameControl(swatch, p.name);
      ReportChangesTo(swatch, &LVObjectControls::OnColorSwatch, controls, position);
      AddInRow(rowBox, swatch);
      // A colour with an option also gets an on/off checkbox, which falls through to the common
      // path below and reports like the other kinds.
      if (p.def.color.option)
        reporting = new LVCheckBox(row, {0, 0}, kCheckSize, &p.value.color.enabled, mask, "", editor);
      break;
    }
    case kParamChoice:
      // A definition without a choices string gets an empty one, so the combo box is never handed
      // null.
      reporting = new LVComboBox(row, editor, {0, 0}, kChoiceSize, p.def.choice.choices ? p.def.choice.choices : "",
                                 &p.value.index, mask);
      break;
    case kParamCheckbox:
      reporting = new LVCheckBox(row, {0, 0}, kCheckSize, &p.value.check.state, mask, "", editor);
      break;
    case kParamTexture:
      // The texture names come from the editor window; without an editor the box gets null lists.
      reporting = new LVTextureBox(row, editor, {0, 0}, kChoiceSize, &p.value.texture.index, &p.value.texture.name,
                                   mask, p.def.texture.useLensList != 0, editor ? editor->textureLists : nullptr);
      break;
    default:  // a group header, or a kind without a control
      return;
  }
  // Only a colour without its option reaches here with no control; its swatch is already in the
  // row.
  if (!reporting) return;
  // A colour's checkbox stays unnamed, since the swatch already carries the parameter's name.
  if (p.kind != kParamColor) NameControl(reporting, p.name);
  ReportChangesTo(reporting, &LVObjectControls::OnValueChanged, controls, position);
  AddInRow(rowBox, reporting);
}

}  // namespace

// --- LVEditorWindow

LVEditorWindow::LVEditorWindow(TWObject* parent, LVPanelOwner* editorWindow, Flare* document)
    : LVContentPanel(parent, {334, 200}, editorWindow), flare(document) {
  // The title label starts hidden; ShowSelection shows it only when an element is selected.
  titleLabel = new LVText(this, this, editor, {14, 11}, nullptr, 210);
  titleLabel->Show(false);
  resetButton = new LVButton(this, this, {0, 0}, kResetPng, kResetPngBytes, kResetPressedPng, kResetPressedPngBytes,
                             kResetHoverPng, kResetHoverPngBytes);
  // The mouse handler is static, so handlerOwner carries this panel for OnResetButton to cast
  // back.
  resetButton->mouseHandler = &LVEditorWindow::OnResetButton;
  resetButton->handlerOwner = this;
  viewport = new LVEditorPanel(this);
  // The rows panel is a child of the viewport; the viewport needs `controls` for its OnSize, and
  // the scroll bar moves `controls`.
  controls = new LVObjectControls(viewport, editor);
  viewport->controls = controls;
  scrollBar = new LVScrollBar(this, controls, {0, 0});
  controls->scrollBar = scrollBar;

  // Header: Reset at the right; below it the rows' viewport with its bar.
  auto* resetRow = new TWSizer(false);
  // The stretching gap pushes the Reset button to the right edge, 10 pixels in from it.
  resetRow->AddGap(true);
  resetRow->AddObject(resetButton);
  resetRow->AddSpacer(10);
  auto* barColumn = new TWSizer(true);
  barColumn->AddObject(scrollBar, true);
  auto* body = new TWSizer(false);
  body->AddObject(viewport, true);
  body->AddSizer(barColumn);
  auto* root = new TWSizer(true);
  root->AddSpacer(14);
  root->AddSizer(resetRow);
  root->AddSpacer(16);
  root->AddSizer(body, true);
  SetSizer(root);
  // Lays the sizers out once at the initial 334 x 200 size.
  sizer->Layout(GetClientSize());
}

void LVEditorWindow::ShowSelection(FlareElement* element) {
  // A null element means the flare itself is shown, taken as an element for its global parameters.
  FlareElement* owner = element ? element : flare;
  // Compared before Build replaces paramOwner. Showing the same list again, as a paste that moved
  // the list does, keeps the scroll position; a different list starts at the top.
  const bool sameList = controls->paramOwner == owner;
  selectedElement = element;
  // A rename still open belongs to the element shown before.
  titleLabel->EndEdit(false);
  titleLabel->text = element ? element->name : nullptr;
  controls->Build(owner);
  if (!sameList) controls->SetPosition({0, 0});
  scrollBar->ScrollBy(0);  // a shorter list may leave the rows scrolled past their end
  // Fitted after the text is set, so the label's width follows the new name.
  if (element) titleLabel->FitToText();
  titleLabel->Show(element != nullptr);
  RedrawTree(this);
}

// Regreys the shown list and redraws only the rows panel; the header is left as it is.
void LVEditorWindow::RefreshControls() {
  controls->Refresh();
  RedrawTree(controls);
}

void LVEditorWindow::OnResetButton(TWObject* owner, int code) {
  // Only a left-button press resets; every other mouse code is ignored.
  if (code == kTWLeftDown) static_cast<LVEditorWindow*>(owner)->ResetShownParameters();
}

void LVEditorWindow::ResetShownParameters() {
  if (selectedElement) {
    ResetParamsToDefaults(&selectedElement->params);
  } else {
    ResetParamsToDefaults(&flare->params);
    // After the global reset, the blend mode's index becomes 1 when PrefDefaultBlendScreen is set,
    // instead of its default.
    FlareParam* blend = FindParam(flare, pid::kBlendMode);
    if (blend && PrefDefaultBlendScreen) blend->value.index = 1;
    // The stack panel's blend buttons follow the new index, or 0 when the flare has no blend
    // parameter.
    if (stackWindow) stackWindow->SetBlendButtons(blend ? blend->value.index : 0);
  }
  // Greying is recomputed for the reset values before the editor is told of the change.
  controls->Refresh();
  editor->NotifyChanged(true, true);
}

void LVEditorWindow::ShowMenu(TWObject* owner, int code) {
  if (code != kTWLeftDown) return;
  // The owner is either this content or its panel frame; for a frame, the editor window is found
  // through its content, and if neither cast succeeds nothing opens.
  auto* panel = dynamic_cast<LVEditorWindow*>(owner);
  if (!panel)
    if (auto* frame = dynamic_cast<LVPanel*>(owner)) panel = dynamic_cast<LVEditorWindow*>(frame->content);
  if (panel) panel->ShowPanelMenu();
}

void LVEditorWindow::ShowPanelMenu() {
  FlareElement* target = selectedElement ? selectedElement : flare;
  int chosen = 0;
  {
    TWMenu menu(this);
    // Saving a custom object is offered only while an element is selected; the flare's global
    // parameters cannot be saved this way.
    menu.AddItem(kEditorMenuSaveCustomObject, "Save Custom Object", false, selectedElement != nullptr);
    menu.AddSeparator();
    menu.AddItem(kEditorMenuCopySettings, "Copy Settings", false, true);
    menu.AddItem(kEditorMenuPasteSettings, "Paste Settings", false,
                 CanPasteSettings(editor->elementClipboardFull, editor->elementClipboard, *target));
    // Opens at the panel's top right, 22 pixels in from its right edge; a dismissed menu yields 0,
    // which RunMenuItem ignores.
    chosen = menu.Track({GetClientSize().width - 22, 0});
  }
  RunMenuItem(chosen);
}

void LVEditorWindow::RunMenuItem(int item) {
  FlareElement* target = selectedElement ? selectedElement : flare;
  switch (item) {
    case kEditorMenuCopySettings:
      // Copies the whole target, element or flare, into the window's clipboard; the parameter
      // clipboard of the rows is untouched.
      AssignElement(&editor->elementClipboard, target);
      editor->elementClipboardFull = true;
      return;
    case kEditorMenuPasteSettings: {
      // Checked again because RunMenuItem can be called without the menu that greyed the item.
      if (!CanPasteSettings(editor->elementClipboardFull, editor->elementClipboard, *target)) return;
      // Remembered so that a reallocation of the parameter list by the paste can be detected
      // below.
      const FlareParam* shownBefore = target->params.data();
      // Name, type, flags and every parameter; a flare's stack stays.
      AssignElement(target, &editor->elementClipboard);
      // The rows point into the list: a list that moved needs new rows.
      if (target->params.data() != shownBefore)
        ShowSelection(selectedElement);
      else
        controls->Refresh();
      // The paste may have changed the element's name, so the title label is refitted.
      if (selectedElement) titleLabel->FitToText();
      editor->NotifyChanged(true, true);
      return;
    }
    case kEditorMenuSaveCustomObject:
      if (selectedElement) SaveCustomObject(selectedElement);
      return;
    default:
      return;
  }
}

void LVEditorWindow::SaveCustomObject(FlareElement* element) {
  if (!element) return;
  std::string name;
  // Nothing is saved when AskName returns false.
  if (!AskName(editor, 1, name)) return;
  const std::string refusal = PresetNameRefusal(name);
  // A non-empty refusal means the name is not accepted; the reason is shown and no file is
  // written.
  if (!refusal.empty()) {
    Tell(editor, "Invalid Name", refusal);
    return;
  }
  // An existing custom object of that name is overwritten only after a Yes.
  if (PresetFileExists(presetsFolder, name.c_str(), true, nullptr) &&
      !AskYesNo(editor, "Overwrite?", "Custom object already exists. Overwrite?", false))
    return;
  // The file holds default global parameters and a copy of this element;
  // the temporary flare owns its copy, so nothing of the document is shared
  // with it or freed with it.
  Flare single;
  single.elements.push_back(std::make_unique<FlareElement>(*element));
  if (SaveFlareFile(&single, presetsFolder, name.c_str(), nullptr) != kFlareOk) {
    Tell(editor, "Failed to save", kFailedToSave);
    return;
  }
  // After a successful save the browser's loader restarts and the current category is shown again,
  // so the new object can appear in its tiles.
  if (LVBrowserWindow* browser = editor->browserWindow) {
    browser->StartLoader();
    Sleep(10);
    browser->ShowCategory(browser->category);
  }
}

void LVEditorWindow::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor(kPanelFill);
  painter.FillRect(0, 0, size.width, size.height);
  painter.SetFillColor(kHeaderFill);
  // The 45-pixel header band is drawn over the panel fill.
  painter.FillRect(0, 0, size.width, kHeaderHeight);
  if (selectedElement) return;  // the title label shows the element's name
  painter.SetFont("Arial", 13, kTWBold);
  painter.SetTextColor({216, 216, 216, 255});
  painter.DrawText("Global Parameters", 14, 13, 0, 0, 0);
}

// Every child of this panel gets the header colour behind it, whatever its position.
void LVEditorWindow::PaintChildBackground(TWPainter& childPainter, TWPoint, TWSize childSize) {
  childPainter.SetFillColor(kHeaderFill);
  childPainter.FillRect(0, 0, childSize.width, childSize.height);
}

void LVEditorWindow::OnWheel(int delta) {
  // Integer division: a delta of 120 scrolls by 10, and a delta below 12 scrolls by 0.
  if (scrollBar) scrollBar->ScrollBy(delta / 12);
}

// --- LVEditorPanel

LVEditorPanel::LVEditorPanel(TWObject* parent) : TWPanel(parent, {0, 0}, {5, 5}) {
  SetBackgroundColor(kRowsFill);
}

void LVEditorPanel::OnSize() {
  // The rows panel takes the viewport's width but keeps its own height, which Build sets;
  // `controls` is null until the editor window's constructor assigns it.
  if (controls) controls->SetClientSize({GetClientSize().width, controls->GetClientSize().height});
}

// --- LVObjectControls

LVObjectControls::LVObjectControls(TWObject* parent, LVPanelOwner* editorWindow)
    : TWPanel(parent, {0, 0}, {5, 5}), editor(editorWindow) {}

void LVObjectControls::Build(FlareElement* owner) {
  // Set first, since Refresh at the end reads paramOwner.
  paramOwner = owner;
  // Drawing is suspended while rows are torn down and rebuilt, and resumed at the end.
  SuspendRedraw();
  const int width = parent->GetClientSize().width;
  // The old sizer is dropped before its rows are deleted.
  SetSizer(nullptr);
  while (!children.empty()) delete children.front();
  auto* root = new TWSizer(true);
  int y = 0;
  // A null owner builds no rows: the panel's height becomes just the 20-pixel margin.
  for (size_t i = 0; owner && i < owner->params.size(); ++i) {
    FlareParam& p = owner->params[i];
    const bool header = p.kind == kParamGroup;
    auto* row = new LVCopyPaste(this, {width, header ? kGroupRowHeight : kParamRowHeight}, editor, &p, owner);
    root->AddObject(row);
    auto* rowBox = new TWSizer(false);
    rowBox->AddSpacer(kLabelArea);
    // The row's index becomes the control's cookie, which is how OnColorSwatch finds the
    // parameter.
    AddValueControl(this, row, rowBox, p, int(i));
    rowBox->AddGap(true);
    row->SetSizer(rowBox);
    rowBox->Layout(row->GetClientSize());
    // Running height, e.g. two parameters and one group header give 23 + 23 + 28 = 74.
    y += kParamRowHeight + (header ? kGroupExtra : 0);
  }
  SetSizer(root);
  sizer->Layout({width, y});
  // Greying is computed before the rows are shown.
  Refresh();
  // E.g. 74 pixels of rows give a client height of 94.
  SetClientSize({width, y + kRowsBottomMargin});
  ResumeRedraw();
}

void LVObjectControls::Refresh() {
  RefreshDisabledMasks(paramOwner);
}

void LVObjectControls::OnColorSwatch(void* handlerData, int position, LVControl* swatch) {
  auto* controls = static_cast<LVObjectControls*>(handlerData);
  const auto* picker = static_cast<LVColorPicker*>(swatch);
  // ApplySwatchPress receives the picker's cancel flag and the two words this panel keeps between
  // swatch presses; greying is then recomputed and the rows redrawn.
  ApplySwatchPress(controls->paramOwner, size_t(position), picker->cancelled != 0, &controls->savedColorSource,
                   &controls->savedColorEnabled);
  controls->Refresh();
  RedrawTree(controls);
}

// Position and control are unused: any value change regreys the whole list.
void LVObjectControls::OnValueChanged(void* handlerData, int, LVControl*) {
  auto* controls = static_cast<LVObjectControls*>(handlerData);
  controls->Refresh();
  RedrawTree(controls);
}

void LVObjectControls::OnSize() {
  const int width = GetClientSize().width;
  for (TWObject* child : children) {
    auto* row = dynamic_cast<LVCopyPaste*>(child);
    if (!row) continue;
    // The row's first sizer item, the name spacer Build added, is set back to kLabelArea before
    // the row is resized.
    if (row->sizer && !row->sizer->items.empty()) row->sizer->items.front().target = uintptr_t(kLabelArea);
    row->SetClientSize({width, row->GetClientSize().height});
  }
}

void LVObjectControls::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor(kRowsFill);
  painter.FillRect(0, 0, size.width, size.height);
}
