#include "editor/3_dialogs/popup_dialog.h"

#include <algorithm>
#include <vector>

#include "editor/2_controls/system_button.h"
#include "editor/2_controls/text_entry.h"
#include "twsdk/ui/core/text_conversion.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"
#include "wintk/sizer.h"

namespace {

constexpr int kAnswerYes = 0;
constexpr int kAnswerNo = 1;

constexpr TWSize kPopupStartSize{250, 70};
constexpr int kButtonHeight = 35;
constexpr int kNarrowButton = 80;
constexpr int kWideButton = 120;  // "YES (CANCEL)" and the "NO" beside it
// Room around the message, and between the buttons when a short message
// would leave the window narrower than its buttons.
constexpr int kTextMargin = 20;
constexpr int kTextTop = 15;
constexpr int kLeastButtonGap = 10;
constexpr int kButtonsBelowText = 25;
constexpr int kBelowText = 70;

constexpr TWSize kInputSize{200, 80};
constexpr TWPoint kEntryAt{15, 15};
constexpr TWSize kEntrySize{170, 15};
constexpr int kNameCharacters = 24;

void SetMessageFont(TWPainter& painter) { painter.SetFont("Verdana", 11, 0); }

const char* NameTitle(int variant) {
  switch (variant) {
    case kNameCustomObject:
      return "Custom object name";
    case kNameNewFolder:
      return "New folder name";
    default:
      return "Preset name";
  }
}

}  // namespace

// --- shared

LVSmallDialog::LVSmallDialog(TWWindow* owner, TWSize clientSize, const std::string& title)
    : TWWindow(owner, {0, 0}, clientSize, title, 0), answerCode(kTWLeftUp) {
  background = kFieldColor;
  KeyHookWindows.push_back(this);
}

void LVSmallDialog::OnKeyHook(TWKeyEvent& event) {
  if (event.code != kTWCharacter || (event.value != kKeyCharEnter && event.value != kKeyCharEscape)) return;
  // Only keys typed into this window or one of its controls.
  if (!event.target || GetAncestor(event.target->hwnd, GA_ROOT) != hwnd) return;
  event.pass = false;
  if (event.value == kKeyCharEscape) {
    Answer(kAnswerNo);
    return;
  }
  // Enter presses the button it was typed into, the one that had the
  // keyboard focus, as elsewhere in the toolkit; from anywhere else it
  // answers yes (OK). The key's own window decides, not the focus when it is
  // read: a window manager may move the focus in between.
  for (TWObject* child : children)
    if (child == event.target && child->mouseHandler == &LVSmallDialog::OnButton) {
      Answer(child->id);
      return;
    }
  Answer(kAnswerYes);
}

void LVSmallDialog::OnButton(TWObject* owner, int code) {
  auto* dialog = static_cast<LVSmallDialog*>(owner);
  if (code == dialog->answerCode) dialog->Answer(dialog->lastSenderId);
}

void LVSmallDialog::Answer(int answer) {
  if (destroyed) return;
  result = answer;
  Close();
}

LVSystemButton* LVSmallDialog::AddButton(TWPoint position, TWSize size, const std::string& label, int answer) {
  auto* button = new LVSystemButton(this, position, size, label);
  button->mouseHandler = &LVSmallDialog::OnButton;
  button->handlerOwner = this;
  button->id = answer;
  return button;
}

// --- the message box

LVPopupDialog::LVPopupDialog(TWWindow* owner, const std::string& title, const std::string& text, bool confirm,
                             bool cancelVariant)
    : LVSmallDialog(owner, kPopupStartSize, title), message(text) {
  TWSize measured;
  {
    TWPainter painter(this, TWPainter::MeasureOnly{});
    SetMessageFont(painter);
    measured = painter.MeasureText(message, {0, 0});
  }
  struct Planned {
    const char* label;
    int width;
    int answer;
  };
  const std::vector<Planned> planned =
      !confirm        ? std::vector<Planned>{{"OK", kNarrowButton, kAnswerYes}}
      : cancelVariant ? std::vector<Planned>{{"YES (CANCEL)", kWideButton, kAnswerYes}, {"NO", kWideButton, kAnswerNo}}
                      : std::vector<Planned>{{"YES", kNarrowButton, kAnswerYes}, {"NO", kNarrowButton, kAnswerNo}};
  int buttonsWidth = 0;
  for (const Planned& p : planned) buttonsWidth += p.width;
  const int gaps = int(planned.size()) + 1;
  // A message narrower than its buttons still leaves them whole and apart.
  const int width = std::max(measured.width + kTextMargin, buttonsWidth + gaps * kLeastButtonGap);
  const int height = measured.height + kBelowText;
  // Below the text, one row of buttons with stretching gaps around and
  // between them, so that they spread evenly across the width.
  auto* row = new TWSizer(false);
  row->AddGap(true);
  for (const Planned& p : planned) {
    row->AddObject(AddButton({0, 0}, {p.width, kButtonHeight}, p.label, p.answer));
    row->AddGap(true);
  }
  auto* column = new TWSizer(true);
  column->AddSpacer(measured.height + kButtonsBelowText);
  column->AddSizer(row);
  SetSizer(column);
  // The window is built at a start size, which would also be its least:
  // a short message makes it smaller than that.
  minSize = {};
  SetClientSize({width, height});
  sizer->Layout(GetClientSize());
  CenterOnParent();
}

void LVPopupDialog::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor(kFieldColor);
  painter.FillRect(0, 0, size.width, size.height);
  SetMessageFont(painter);
  painter.SetTextColor({175, 175, 175, 255});
  painter.DrawText(message, kTextMargin / 4, kTextTop, size.width - kTextMargin / 2, size.height - kBelowText,
                   kTWTextCenter);
}

// --- the name entry

LVInputDialog::LVInputDialog(TWWindow* owner, int variant, const std::string& initialText)
    : LVSmallDialog(owner, kInputSize, NameTitle(variant)) {
  answerCode = kTWLeftDown;
  entry = new LVTextControl(this, kEntryAt, kEntrySize, initialText);
  // Typing stops at the limit; a longer name given at first stays whole.
  entry->LimitText(kNameCharacters);
  AddButton({15, 40}, {kNarrowButton, kButtonHeight}, "OK", kAnswerYes);
  AddButton({105, 40}, {kNarrowButton, kButtonHeight}, "CANCEL", kAnswerNo);
  CenterOnParent();
}

void LVInputDialog::OnFirstActivate() {
  entry->SetFocus();
  entry->SelectAll();
}

void LVInputDialog::Answer(int answer) {
  if (destroyed) return;
  const std::u16string typed = entry->TypedText();
  text = twsdk::ui::to_utf8(std::wstring(typed.begin(), typed.end()));
  LVSmallDialog::Answer(answer);
}

void LVInputDialog::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor(kFieldColor);
  painter.FillRect(0, 0, size.width, size.height);
  // A white field in a black box with a light blue rim around the entry.
  const int x = kEntryAt.x, y = kEntryAt.y, w = kEntrySize.width, h = kEntrySize.height;
  painter.SetFillColor({0, 0, 0, 255});
  painter.FillRect(x - 2, y - 4, w + 2, h + 6);
  painter.SetOutlineColor({160, 240, 252, 255});
  painter.DrawRect(x - 2, y - 4, w + 1, h + 5);
  painter.SetFillColor({255, 255, 255, 255});
  painter.FillRect(x, y - 2, w, h);
}

// --- the calls

bool AskYesNo(TWWindow* owner, const std::string& title, const std::string& message, bool cancelVariant) {
  LVPopupDialog dialog(owner, title, message, true, cancelVariant);
  return dialog.RunModal() == kAnswerYes;
}

void Tell(TWWindow* owner, const std::string& title, const std::string& message) {
  LVPopupDialog dialog(owner, title, message, false, false);
  dialog.RunModal();
}

bool AskName(TWWindow* owner, int variant, std::string& name) {
  LVInputDialog dialog(owner, variant, name);
  if (dialog.RunModal() != kAnswerYes) return false;
  name = dialog.text;
  return true;
}
