// The Stack panel's contents: a header for the global parameters (the whole
// flare as a thumbnail, the blend mode buttons, the global colour, "Save
// Preset") above the scrolled list of element rows (stack_rows.h). It owns
// the editor's selection, the global parameters or one element, which the
// parameter panel always shows, and carries the stack-wide commands:
// sorting, clearing, duplicating, copying and pasting whole elements, and
// taking in flares from outside (preset tiles, pasting).
#pragma once

#include "editor/2_controls/control_base.h"
#include "wintk/bitmap.h"
#include "wintk/tw_object.h"

class LVPanelOwner;
class LVButton;
class LVColorPicker;
class LVEditorWindow;
class LVObjectStack;
class LVPreviewWindow;
class LVScrollBar;
struct Flare;
struct FlareElement;

class LVStackWindow : public TWPanel, public LVParent, public LVScroll {
 public:
  LVStackWindow(TWObject* parent, LVPanelOwner* editorWindow, LVPreviewWindow* preview,
                LVEditorWindow* parameterPanel, Flare* document);
  ~LVStackWindow() override;

  // Makes `element` (none: the global parameters) the selection; nothing
  // when it already is unless `force`.
  void Select(FlareElement* element, bool scrollIntoView, bool force);
  // `replace`: the source's global values and elements become the
  // document's; otherwise copies of its elements are appended.
  void ApplyFlare(const Flare* source, bool replace);
  // The header thumbnail, the rows and their thumbnails follow the document.
  void RefreshStack(bool fullRebuild);
  // Renders the header's thumbnail of the whole document.
  void RenderHeaderThumbnail();
  // Shows the blend mode (0 Add, 1 Screen) on the two buttons and stores it
  // in the global "Blend Mode".
  void SetBlendButtons(int value);
  // The panel frame's menu button: a left press opens the stack menu.
  static void ShowMenu(TWObject* owner, int code);
  // A command of the stack menu (its ids: stack_rules.h).
  void RunMenuCommand(int command);
  // After a "yes", an empty stack with the global parameters at their defaults.
  void ClearAll();
  // Asks for a folder and a name and writes the document as a preset.
  void SavePreset();
  // The editor's Delete: as the element's own delete button.
  void DeleteElement(FlareElement* element);

  void OnPaint() override;
  void OnMouse(int code) override;
  void OnSize() override;
  void PaintChildBackground(TWPainter& childPainter, TWPoint childPosition, TWSize childSize) override;
  void OnWheel(int delta) override;

  Flare* flare;
  FlareElement* selectedElement = nullptr;
  LVPanelOwner* editor;
  LVPreviewWindow* previewWindow;
  LVEditorWindow* editorWindow;
  LVObjectStack* rowList = nullptr;
  LVButton* saveButton = nullptr;
  LVButton* addButton = nullptr;
  LVButton* screenButton = nullptr;
  LVColorPicker* colorPicker = nullptr;
  LVScrollBar* scrollBar = nullptr;
  TWBitmap headerThumbnail;

 private:
  static void OnHeaderButton(TWObject* owner, int code);
  // A copy of the clipboard's element at the end of the stack, selected
  // (the clipboard holding the global set appends nothing).
  void PasteObject();
  // The end of every change that adds elements: rows, greying, one undo
  // step, then `added` (none: the global parameters) becomes the selection.
  void FinishStackChange(FlareElement* added);
};
