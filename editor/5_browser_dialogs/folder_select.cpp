/*
 * Runs a modal dialog that lists a copy of a preset folder tree as indented rows, lets the user
 * pick one and type a name, and reports the chosen folder's path and the name. The constructor
 * builds the rows depth first from the tree, preselects a row named "_Custom Presets" (or else the
 * first row), and stacks them in a vertical sizer on a scrolled list panel. Row clicks move the
 * selection through OnItem. NEW FOLDER creates the directory on disk under the selected folder's
 * path, then adds it to the tree copy and splices a row for it into `rows`. The buttons and
 * CanClose both call RestartBrowserIfFolderMade, and ChoosePresetFolder turns the dialog's result
 * into 0 or 1.
 */
#include "editor/5_browser_dialogs/folder_select.h"

#include <algorithm>

#include "editor/1_core/editor_settings.h"
#include "editor/1_core/preset_catalogue.h"
#include "editor/2_controls/scroll_bar.h"
#include "editor/2_controls/system_button.h"
#include "editor/2_controls/text_entry.h"
#include "editor/3_dialogs/list_dialog.h"
#include "editor/3_dialogs/popup_dialog.h"
#include "editor/4_panels/browser_window.h"
#include "editor/4_panels/panel_owner.h"
#include "engine/preset_files.h"
#include "twsdk/ui/core/file_system.h"
#include "twsdk/ui/core/text_conversion.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"
#include "wintk/sizer.h"

namespace {

constexpr TWSize kClientSize{300, 372};
constexpr TWSize kListSize{283, 301};
constexpr int kBottomBand = 71;
constexpr TWPoint kEntryAt{105, 312};
constexpr TWSize kEntrySize{170, 17};
constexpr TWColor kListFill{35, 35, 35, 255};
constexpr TWColor kBandFill{46, 48, 51, 255};
constexpr int kIndent = 15;
// Upper bound for the parent path plus the new name, in bytes, checked by NewFolderRefusal; its
// refusal message quotes the same figure, so the two must change together.
constexpr size_t kMaxPathBytes = 511;
constexpr char kCustomPresets[] = "_Custom Presets";

// Invalidates the whole client area with erasing, so the object's OnPaint runs on the next paint
// cycle.
void Redraw(TWObject* object) { InvalidateRect(object->hwnd, nullptr, TRUE); }

// The UTF-16 text is copied into a wide string one code unit at a time, and the SDK converts that
// to UTF-8.
std::string EntryText(LVTextControl* entry) {
  const std::u16string typed = entry->TypedText();
  return twsdk::ui::to_utf8(std::wstring(typed.begin(), typed.end()));
}

// What the dialog lists when the browser has no tree to give (none, or a
// root alone before its first scan has ended): the root and the folder the
// browser's loader always makes.
std::unique_ptr<PresetFolder> MinimalTree() {
  auto root = std::make_unique<PresetFolder>();
  root->name = "Lens Dadova";
  root->AddChild(kCustomPresets);
  return root;
}

// The small folder icon, 16 x 15: a tab on the back, the front below it.
void PaintFolderIcon(TWPainter& painter, int x, int y) {
  painter.SetOutlineColor({});
  painter.SetFillColor({196, 160, 72, 255});
  painter.FillRect(x + 1, y + 1, 6, 3);
  painter.FillRect(x + 1, y + 3, 14, 11);
  // The lighter front covers the lower part of the back, from y+6 down. This leaves the tab (y+1
  // to y+3) and a darker strip of the back (y+3 to y+5) showing above it.
  painter.SetFillColor({232, 196, 100, 255});
  painter.FillRect(x + 1, y + 6, 14, 8);
  painter.SetOutlineColor({120, 92, 36, 255});
  painter.DrawRect(x, y + 2, 15, 12);
}

}  // namespace

// --- a row

LVFolderItem::LVFolderItem(TWObject* list, PresetFolder* shownFolder, int rowDepth)
    : TWPanel(list, {0, 0}, {list->GetClientSize().width, LVFolderSelect::kRowHeight}),
      folder(shownFolder),
      depth(rowDepth) {}

// Only entering and leaving change the row: `hover` is set on enter and cleared on leave, and the
// row repaints to add or drop its rim.
void LVFolderItem::OnMouse(int code) {
  if (code != kTWMouseEnter && code != kTWMouseLeave) return;
  hover = code == kTWMouseEnter;
  Redraw(this);
}

// Selected rows get a blue gradient and other rows a grey one. The edge lines and hover rim
// follow, and then the icon and name, both shifted right by depth * kIndent.
void LVFolderItem::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  const int w = size.width, h = size.height;
  if (selected)
    painter.FillGradient(0, 0, w, h, {28, 114, 168, 255}, {1, 64, 104, 255});
  else
    painter.FillGradient(0, 0, w, h, {62, 62, 61, 255}, {44, 44, 43, 255});
  painter.SetOutlineColor(selected ? TWColor{112, 166, 200, 255} : TWColor{90, 90, 89, 255});
  painter.DrawLine(0, 0, w + 1, 0);
  painter.SetOutlineColor(selected ? TWColor{12, 54, 80, 255} : TWColor{35, 35, 34, 255});
  painter.DrawLine(0, 0, 0, h);
  painter.SetOutlineColor(selected ? TWColor{1, 37, 60, 255} : TWColor{31, 31, 30, 255});
  painter.DrawLine(0, h, w, h);
  if (hover) {
    painter.SetOutlineColor({77, 151, 198, 255});
    painter.DrawRect(0, 0, w - 1, h - 1);
  }
  // The indent grows 15 pixels per level. For example, at depth 2 the icon starts at x 34 and the
  // name at x 55.
  PaintFolderIcon(painter, depth * kIndent + 4, 2);
  painter.SetFont("Verdana", 10, 0);
  painter.SetTextColor({180, 180, 180, 255});
  painter.DrawText(folder ? folder->name : std::string(), depth * kIndent + 25, 3, 0, 0, 0);
}

// --- the dialog

LVFolderSelect::LVFolderSelect(TWWindow* owner, LVPanelOwner* editorWindow, std::unique_ptr<PresetFolder> tree)
    : TWWindow(owner, {0, 0}, kClientSize, "Save Preset", 0),
      editor(editorWindow),
      tree_(tree && !tree->children.empty() ? std::move(tree) : MinimalTree()) {
  background = kListFill;
  CenterOnParent();
  // The entry accepts at most kNameCharacters (24) characters.
  nameEntry = new LVTextControl(this, kEntryAt, kEntrySize, "");
  nameEntry->LimitText(kNameCharacters);

  struct Planned {
    TWPoint at;
    TWSize size;
    const char* label;
    int id;
  };
  // All three buttons share OnButton, which tells them apart by `id`. Their ids are the Button
  // values, and the id of OK or CANCEL becomes the dialog's result.
  for (const Planned& p : {Planned{{115, 334}, {78, 32}, "OK", kOk}, Planned{{200, 334}, {78, 32}, "CANCEL", kCancel},
                           Planned{{15, 334}, {90, 32}, "NEW FOLDER", kNewFolder}}) {
    auto* button = new LVSystemButton(this, p.at, p.size, p.label);
    button->mouseHandler = &LVFolderSelect::OnButton;
    button->handlerOwner = this;
    button->id = p.id;
  }

  // The rows are children of `list`, which sits inside the fixed-size `viewport`. The scroll bar
  // is given `list` and placed at x 283, just right of the list area.
  viewport = new TWPanel(this, {0, 0}, kListSize);
  list = new TWPanel(viewport, {0, 0}, kListSize);
  list->SetBackgroundColor(kListFill);
  scrollBar = new LVScrollBar(this, list, {kListSize.width, 0});

  // Depth first: the root row comes at depth 0, and each child is followed by its descendants, so
  // `rows` reads like an indented tree listing.
  AddRows(tree_.get(), 0);
  // The match is by name alone, at any depth, and the first such row in list order wins.
  for (LVFolderItem* row : rows)
    if (row->folder->name == kCustomPresets) {
      selected = row;
      break;
    }
  // `rows` is never empty here. `tree_` is never null (a null tree is replaced by MinimalTree),
  // and AddRows always adds the root row.
  if (!selected) selected = rows.front();
  selected->selected = true;
  LayOutRows(kListSize.width);

  LayOutListScrollBar(this, scrollBar, kBottomBand);
  KeyHookWindows.push_back(this);
}

LVFolderSelect::~LVFolderSelect() = default;

void LVFolderSelect::OnFirstActivate() { nameEntry->SetFocus(); }

// Each row is created on `list` and wired to OnItem before the row's children are added, which
// keeps a parent directly above its subtree.
void LVFolderSelect::AddRows(PresetFolder* folder, int depth) {
  auto* row = new LVFolderItem(list, folder, depth);
  row->mouseHandler = &LVFolderSelect::OnItem;
  row->handlerOwner = this;
  rows.push_back(row);
  for (const auto& child : folder->children) AddRows(child.get(), depth + 1);
}

void LVFolderSelect::LayOutRows(int width) {
  // The list grows with its rows (never below the viewport), so a row
  // added below the last visible one can be scrolled to.
  const int height = std::max(kListSize.height, int(rows.size()) * kRowHeight);
  list->SetClientSize({width, height});
  // A new sizer is built on every call from `rows` in vector order, so the position of a row in
  // `rows` decides its place on screen.
  auto* column = new TWSizer(true);
  for (LVFolderItem* row : rows) column->AddObject(row);
  list->SetSizer(column);
  column->Layout(list->GetClientSize());
}

// Walks from the selected node up through its parents, putting "/" + name in front each time. For
// "_Custom Presets" under the root this gives presetsFolder + "/Lens Dadova/_Custom Presets/";
// with no selection, only "/" is appended.
std::string LVFolderSelect::SelectedFolderPath() const {
  std::string below = "/";
  for (const PresetFolder* node = selected ? selected->folder : nullptr; node; node = node->parent)
    below = "/" + node->name + below;
  return std::string(presetsFolder) + below;
}

void LVFolderSelect::MakeFolder() {
  std::string name;
  // Asking, checking, then creating on disk all happen before the tree or rows change, so a
  // refusal or a failed create leaves the list as it was.
  if (!AskName(this, kNameNewFolder, name)) return;
  const std::string parentPath = SelectedFolderPath();
  if (const std::string refusal = NewFolderRefusal(parentPath, name); !refusal.empty()) {
    Tell(this, "New Folder", refusal);
    return;
  }
  const std::string path = parentPath + name;
  // Any result other than `created` is reported as a failure.
  if (twsdk::ui::native_file_system().make_directory(twsdk::ui::to_utf16(path)) !=
      twsdk::ui::make_directory_result::created) {
    Tell(this, "Failed", "Failed to create new folder.");
    return;
  }
  // The new folder is listed right below the row it was made in, one level
  // deeper, not selected.
  auto* row = new LVFolderItem(list, selected->folder->AddChild(name), selected->depth + 1);
  row->mouseHandler = &LVFolderSelect::OnItem;
  row->handlerOwner = this;
  // std::find finds `selected`, because every selection is taken from `rows`.
  rows.insert(std::find(rows.begin(), rows.end(), selected) + 1, row);
  LayOutRows(list->GetClientSize().width);
  // Scrolls to the new row's bottom edge (its y plus 20), so the new row comes into view.
  scrollBar->ScrollTo(row->GetPosition().y + kRowHeight, true);
  folderCreated = true;
  // The rows below the insertion moved, so every child window is invalidated, not just the new
  // row.
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void LVFolderSelect::RestartBrowserIfFolderMade() {
  // OK and CANCEL call this and then Close, which reaches CanClose and calls it again.
  // `browserRestarted_` keeps the restart to one.
  if (!folderCreated || browserRestarted_) return;
  browserRestarted_ = true;
  if (LVBrowserWindow* browser = editor ? editor->browserWindow : nullptr) {
    browser->StartLoader();
    browser->ShowCategory(browser->category);
  }
}

bool LVFolderSelect::CanClose() {
  RestartBrowserIfFolderMade();
  return true;
}

void LVFolderSelect::OnButton(TWObject* owner, int code) {
  if (code != kTWLeftDown) return;
  auto* self = static_cast<LVFolderSelect*>(owner);
  // Clicks that arrive after the dialog is destroyed are ignored.
  if (self->destroyed) return;
  const int id = owner->lastSenderId;
  if (id == kNewFolder) {
    // NEW FOLDER leaves the dialog open and does not read the name entry.
    self->MakeFolder();
    return;
  }
  const std::string name = EntryText(self->nameEntry);
  // Only OK needs a name; CANCEL closes even when the entry is empty.
  if (id == kOk && name.empty()) {
    Tell(self, "Save Preset", "Please enter a preset name.");
    return;
  }
  self->RestartBrowserIfFolderMade();
  // `folderPath` is set only on OK, while `presetName` takes the typed text for both buttons.
  if (id == kOk) self->folderPath = self->SelectedFolderPath();
  self->presetName = name;
  self->result = id;
  self->Close();
}

void LVFolderSelect::OnItem(TWObject* owner, int code) {
  if (code != kTWLeftDown) return;
  auto* self = static_cast<LVFolderSelect*>(owner);
  // Senders that are not folder rows are ignored.
  auto* row = dynamic_cast<LVFolderItem*>(owner->lastSender);
  if (!row) return;
  // The old row is cleared and repainted before the new one is marked. Clicking the row that is
  // already selected leaves it selected.
  if (self->selected) {
    self->selected->selected = false;
    Redraw(self->selected);
  }
  row->selected = true;
  self->selected = row;
  Redraw(row);
}

void LVFolderSelect::OnKeyHook(TWKeyEvent& event) { WheelListDialog(this, scrollBar, event); }

void LVFolderSelect::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  PaintListDialogGround(painter, size, kListFill, kListSize.height, kBandFill);
  painter.SetFont("Verdana", 10, 0);
  painter.SetTextColor({175, 175, 175, 255});
  painter.DrawText("Preset Name:", 25, 312, 0, 0, 0);
  // The name entry's frame: black, a light blue rim, white inside.
  painter.SetOutlineColor({});
  painter.SetFillColor({0, 0, 0, 255});
  painter.FillRect(103, 308, 174, 23);
  painter.SetOutlineColor({160, 240, 252, 255});
  painter.DrawRect(103, 308, 173, 22);
  painter.SetOutlineColor({});
  painter.SetFillColor({255, 255, 255, 255});
  painter.FillRect(105, 310, 170, 17);
}

// The checks run in order, and the first one that fails gives the message. For example, a 500-byte
// parent path plus a 12-byte name is 512 and is refused, while an 11-byte name (511) passes.
std::string NewFolderRefusal(const std::string& parentPath, const std::string& name) {
  if (name.empty()) return "Please enter a folder name.";
  if (!IsValidPresetName(name.c_str()))
    return "A folder name cannot begin with a dot or a space, end with a dot or a space, hold any of "
           "\\ / : * ? \" < > | or control characters, or be a device name such as CON.";
  if (parentPath.size() + name.size() > kMaxPathBytes) return "The new folder's path would be longer than 511 bytes.";
  return std::string();
}

int ChoosePresetFolder(LVPanelOwner* editor, std::string* folderPath, std::string* presetName) {
  std::unique_ptr<PresetFolder> tree;
  // Without an editor or browser, `tree` stays null and the dialog falls back to MinimalTree.
  if (editor && editor->browserWindow) tree = editor->browserWindow->CopyPresetFolderTree();
  // `editor` is both the dialog's owner window and the way to the browser.
  LVFolderSelect dialog(editor, editor, std::move(tree));
  // Any result other than kOk, including closing without a button, returns 1 and leaves both
  // outputs untouched.
  if (dialog.RunModal() != LVFolderSelect::kOk) return 1;
  if (folderPath) *folderPath = dialog.folderPath;
  if (presetName) *presetName = dialog.GetPresetName();
  return 0;
}
