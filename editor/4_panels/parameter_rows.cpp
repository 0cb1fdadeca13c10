/*
 * Gives each parameter row its painting and its right-click menu. A row keeps the address of its
 * parameter and the element that owns it; Position finds the row's index by scanning that list for
 * the address. A row whose parameter is no longer in the list therefore gets -1, and its menu
 * items do nothing. Reset and Paste change the document, then the panel is regreyed and the editor
 * notified, while Copy only fills the process-wide paramClipboard.
 */
#include "editor/4_panels/parameter_rows.h"

#include "editor/4_panels/panel_owner.h"
#include "editor/4_panels/parameter_panel.h"
#include "wintk/dispatch.h"
#include "wintk/menu.h"
#include "wintk/painter.h"

ParamClipboard paramClipboard;

namespace {

constexpr TWColor kRowFill{30, 31, 34, 255};
constexpr TWColor kHeaderFill{24, 25, 28, 255};
constexpr TWColor kNameText{216, 217, 217, 255};
constexpr TWColor kGreyText{131, 132, 133, 255};

}  // namespace

LVCopyPaste::LVCopyPaste(TWObject* parent, TWSize size, LVPanelOwner* editorWindow, FlareParam* shownParam,
                         FlareElement* owner)
    : TWPanel(parent, {0, 0}, size), editor(editorWindow), param(shownParam), paramOwner(owner) {}

// Linear search by address, e.g. a row for the third parameter returns 2; a null owner or
// parameter returns -1.
int LVCopyPaste::Position() const {
  if (!paramOwner || !param) return -1;
  const std::vector<FlareParam>& list = paramOwner->params;
  for (size_t i = 0; i < list.size(); ++i)
    if (&list[i] == param) return int(i);
  return -1;
}

void LVCopyPaste::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  const char* name = param->name ? param->name : "";
  if (param->kind == kParamGroup) {
    painter.SetFillColor(kHeaderFill);
    painter.FillRect(0, 0, size.width, size.height);
    painter.SetFont("Verdana", 11, kTWBold);
    painter.SetTextColor(kNameText);
    painter.DrawText(name, 15, 7, 0, 0, 0);
    return;
  }
  painter.SetFillColor(kRowFill);
  painter.FillRect(0, 0, size.width, size.height);
  painter.SetFont("Verdana", 10, 0);
  // The 0x80 bit of the parameter's disabledMask greys its name.
  painter.SetTextColor(param->disabledMask & 0x80 ? kGreyText : kNameText);
  painter.DrawText(name, 32, 5, 0, 0, 0);
}

void LVCopyPaste::PaintChildBackground(TWPainter& childPainter, TWPoint, TWSize childSize) {
  childPainter.SetFillColor(param->kind == kParamGroup ? kHeaderFill : kRowFill);
  childPainter.FillRect(0, 0, childSize.width, childSize.height);
}

void LVCopyPaste::OnMouse(int code) {
  // Only a right-button release opens the menu.
  if (code == kTWRightUp) ShowMenu();
}

void LVCopyPaste::ShowMenu() {
  const int position = Position();
  // When the row is found in its list, the paste item is judged by position in that list;
  // otherwise only by the clipboard's parameter against this one.
  const PasteItem paste = position >= 0 && paramOwner ? PasteItemFor(paramClipboard, *paramOwner, size_t(position))
                                                       : PasteItemFor(paramClipboard.Param(), *param);
  int chosen = 0;
  {
    TWMenu menu(this);
    menu.AddItem(kParamMenuTitle, param->name ? param->name : "", false, false);
    menu.AddSeparator();
    menu.AddItem(kParamMenuReset, "Reset", false, true);
    menu.AddItem(kParamMenuCopy, "Copy", false, true);
    menu.AddItem(kParamMenuPaste, paste.label, false, paste.enabled);
    // The menu opens at the mouse pointer, converted from screen coordinates to the row's client
    // coordinates.
    POINT pointer{};
    GetCursorPos(&pointer);
    ScreenToClient(hwnd, &pointer);
    chosen = menu.Track({pointer.x, pointer.y});
  }
  RunMenuItem(chosen);
}

void LVCopyPaste::RunMenuItem(int item) {
  const int position = Position();
  if (position < 0) return;
  switch (item) {
    case kParamMenuReset:
      ResetRow(paramOwner, size_t(position));
      break;
    case kParamMenuCopy:
      // Nothing in the document changes: no refresh, no undo step.
      paramClipboard.Copy(*paramOwner, size_t(position));
      return;
    case kParamMenuPaste:
      // Checked again because RunMenuItem can be called without the menu that greyed Paste.
      if (!PasteItemFor(paramClipboard, *paramOwner, size_t(position)).enabled) return;
      PasteRow(paramClipboard, paramOwner, size_t(position));
      break;
    default:
      return;
  }
  // The parent is the rows panel Build created; it recomputes greying before the editor is told of
  // the change.
  if (auto* controls = dynamic_cast<LVObjectControls*>(parent)) controls->Refresh();
  if (editor) editor->NotifyChanged(true, true);
}
