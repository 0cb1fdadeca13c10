// The editor's two small modal windows: the message box (information,
// confirmations, errors) and the name entry. Each runs modally over its
// owner (disabled meanwhile; a null owner is allowed) and answers with the
// toolkit window's result: 0 for "OK", "YES" or "YES (CANCEL)", and for
// Enter; 1 for "NO" or "CANCEL", and for Escape or the close box.
#pragma once

#include <string>

#include "wintk/tw_object.h"

class LVSystemButton;
class LVTextControl;
struct TWKeyEvent;

// The title of AskName's window: 1 "Custom object name", 2 "New folder
// name", any other value "Preset name".
enum NameVariant : int { kNamePreset = 0, kNameCustomObject = 1, kNameNewFolder = 2 };

// Asks `message` with the buttons "YES" and "NO" ("YES (CANCEL)" and "NO"
// with `cancelVariant`); true for yes.
bool AskYesNo(TWWindow* owner, const std::string& title, const std::string& message, bool cancelVariant);
// Shows `message` with one "OK".
void Tell(TWWindow* owner, const std::string& title, const std::string& message);
// Asks for a name of at most 24 characters, the entry holding `name` at
// first. True on OK (or Enter) with `name` the entry's text in UTF-8, which
// may be empty: the callers check it. False on cancel, `name` unchanged.
bool AskName(TWWindow* owner, int variant, std::string& name);

// What both windows share: buttons that answer with their id, Enter and
// Escape typed anywhere in the window, and the background.
class LVSmallDialog : public TWWindow {
 public:
  LVSmallDialog(TWWindow* owner, TWSize clientSize, const std::string& title);

  void OnKeyHook(TWKeyEvent& event) override;
  // The buttons' click callback: the mouse code `answerCode` on a button
  // answers its id.
  static void OnButton(TWObject* owner, int code);
  // Ends the window with `answer` (0 yes/OK, 1 no/cancel).
  virtual void Answer(int answer);

  LVSystemButton* AddButton(TWPoint position, TWSize size, const std::string& label, int answer);

  static constexpr TWColor kFieldColor{47, 48, 51, 255};
  // The message box answers as the button is released, the name entry
  // as soon as it is pressed.
  int answerCode;
};

class LVPopupDialog : public LVSmallDialog {
 public:
  // `confirm` false: one "OK"; true: "YES" and "NO", or "YES (CANCEL)" and
  // "NO" with `cancelVariant`. The window fits the message.
  LVPopupDialog(TWWindow* owner, const std::string& title, const std::string& text, bool confirm,
                bool cancelVariant);
  void OnPaint() override;

  std::string message;
};

class LVInputDialog : public LVSmallDialog {
 public:
  LVInputDialog(TWWindow* owner, int variant, const std::string& initialText);
  void OnPaint() override;
  void OnFirstActivate() override;
  // Takes the entry's text before the window goes, whatever the answer.
  void Answer(int answer) override;

  LVTextControl* entry = nullptr;
  std::string text;  // the entry's text once answered
};
