// The editor's message box and name entry: run modally over an owner window
// and answered by real messages (button clicks, Enter, Escape, the close
// box), their answers and texts, their size, and their pictures.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialog_answerer.h"
#include "editor/1_core/editor_settings.h"
#include "editor/2_controls/system_button.h"
#include "editor/3_dialogs/popup_dialog.h"
#include "editor/4_panels/panel_contents.h"
#include "golden_picture.h"
#include "twsdk/ui/core/text_conversion.h"
#include "wintk/painter.h"
#include "wintk_fixture.h"

using namespace wintk_test;
using editor_test::DialogAnswerer;
using editor_test::DialogSeen;

namespace {

// Every yes/no case asks this one text, so the message the answerer reads back off the window can
// be compared with what was passed in.
const char kQuestion[] = "Are you sure you want to clear all?";
// Five lines with a blank one, long enough to make the message box taller and wider than a
// one-line message; it also feeds one golden picture.
const char kLongMessage[] =
    "Failed to save preset.\n\nPlease ensure the plugin is correctly installed,\nand that After Effects is being "
    "ran as administrator,\nor change your Presets Path from the Preferences dialog.";

// A key or the close box sent to the one open dialog of this thread from a
// thread timer inside its modal loop.
enum class Key { kEnter, kEscape, kCloseBox };

// Filled in by PressKey inside the dialog's modal loop and read by WithKey after the asking call
// has returned; owner is the window that must be disabled while the dialog is up.
struct KeyPress {
  Key key;
  HWND owner;
  bool found = false;
  bool ownerDisabled = false;
};

// Walks this thread's top-level windows and returns the first one that is visible and wraps an
// LVSmallDialog, or null when none is open; the message box and the name entry are both found this
// way.
HWND OpenDialog() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM result) -> BOOL {
        // Hidden windows and windows whose object is not an LVSmallDialog are skipped (a null
        // object fails the cast too); TRUE keeps the walk going.
        if (!IsWindowVisible(w) || !dynamic_cast<LVSmallDialog*>(TWObject::FromWindow(w))) return TRUE;
        *reinterpret_cast<HWND*>(result) = w;
        // FALSE ends the walk at the first match, so with two dialogs open only one is reported.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// In either window Enter answers yes (OK), Escape and the close box no.
struct KeyAnswer {
  Key key;
  bool expected;
};
// Shared by the message box and name entry tests, so both windows are held to the same three
// answers.
const KeyAnswer kKeyAnswers[] = {{Key::kEnter, true}, {Key::kEscape, false}, {Key::kCloseBox, false}};

// Records whether a dialog was open and whether its owner was disabled at that moment, then posts
// the key or the close; posting lets the dialog's own handlers answer after this callback has
// returned.
void PressKey(void* context) {
  auto* press = static_cast<KeyPress*>(context);
  HWND dialog = OpenDialog();
  press->found = dialog != nullptr;
  if (!dialog) return;
  // A null owner counts as not disabled, which WithKey then reports as a failure.
  press->ownerDisabled = press->owner && !IsWindowEnabled(press->owner);
  // Keys go where the keyboard puts them: into the entry when there is one.
  HWND entry = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
  HWND target = entry ? entry : dialog;
  // The close box goes to the dialog itself, never to the entry, since closing is a window message
  // and not a typed key.
  if (press->key == Key::kCloseBox)
    PostMessageW(dialog, WM_CLOSE, 0, 0);
  else
    PostMessageW(target, WM_CHAR, press->key == Key::kEnter ? 13 : 27, 1);
}

// Each test gets a shown owner window, so the modal dialogs have an owner to disable and then
// enable again.
class DialogsTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    owner_ = std::make_unique<TWWindow>(nullptr, TWPoint{80, 60}, TWSize{500, 400}, "Owner", 0);
    owner_->Show(true);
  }

  // Runs `ask` while `key` answers it; checks that the owner was disabled
  // meanwhile and is enabled again.
  template <class Ask>
  void WithKey(Key key, Ask ask) {
    // press lives on this frame for the whole modal call, which the timer's callback relies on
    // because it writes through the pointer.
    KeyPress press{key, owner_->hwnd};
    ThreadTimer timer(50, &PressKey, &press);
    Watchdog watchdog("a dialog answered by a key");
    ask();
    EXPECT_TRUE(press.found) << "no dialog showed";
    EXPECT_TRUE(press.ownerDisabled) << "the owner stays usable under the dialog";
    EXPECT_TRUE(IsWindowEnabled(owner_->hwnd));
  }

  std::unique_ptr<TWWindow> owner_;
};

// --- the message box

TEST_F(DialogsTest, MessageBoxAnswersByItsButtons) {
  // confirm chooses AskYesNo over Tell, cancelVariant is AskYesNo's last argument, answer is the
  // button index the answerer clicks, and buttons lists the labels in answer order, so answer 0 is
  // the first label.
  struct Case {
    const char* name;
    bool confirm, cancelVariant;
    int answer;
    bool expected;
    std::vector<std::string> buttons;
  } cases[] = {
      {"YES", true, false, 0, true, {"YES", "NO"}},
      {"NO", true, false, 1, false, {"YES", "NO"}},
      {"YES (CANCEL)", true, true, 0, true, {"YES (CANCEL)", "NO"}},
      {"NO beside YES (CANCEL)", true, true, 1, false, {"YES (CANCEL)", "NO"}},
      {"OK", false, false, 0, true, {"OK"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh answerer per case, holding one step for the window titled Confirm.
    DialogAnswerer answerer({{"Confirm", c.answer}});
    Watchdog watchdog("a dialog answered by a click");
    // Tell returns nothing, so the OK case keeps this true, which is also its expected value.
    bool answered = true;
    if (c.confirm)
      answered = AskYesNo(owner_.get(), "Confirm", kQuestion, c.cancelVariant);
    else
      Tell(owner_.get(), "Confirm", kQuestion);
    // Done comes after the modal call has returned and before Seen, so the answerer's thread has
    // recorded the window before the results are read.
    answerer.Done();
    EXPECT_EQ(answered, c.expected);
    EXPECT_TRUE(IsWindowEnabled(owner_->hwnd));
    const std::vector<DialogSeen> seen = answerer.Seen();
    // One step was given, so exactly one window must have been answered.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, kQuestion);
    EXPECT_EQ(seen[0].buttons, c.buttons);
  }
}

TEST_F(DialogsTest, MessageBoxAnswersEnterWithYesAndEscapeOrTheCloseBoxWithNo) {
  for (const KeyAnswer& c : kKeyAnswers) {
    SCOPED_TRACE(int(c.key));
    // Starts at the opposite of the expected answer, so a call that never stored its result fails
    // the check.
    bool answered = !c.expected;
    WithKey(c.key, [&] { answered = AskYesNo(owner_.get(), "Confirm", kQuestion, false); });
    EXPECT_EQ(answered, c.expected);
  }
  // A message with one button ends on either key too.
  WithKey(Key::kEscape, [&] { Tell(owner_.get(), "Failed", "Failed to create new folder."); });
}

// Enter typed while a button has the keyboard focus answers as that button,
// even when the focus moves before the key is read: under X a window
// manager's late activation gives the focus back to the dialog itself.
struct FocusedEnter {
  // The label of the button to press, and whether a child with that label was found.
  const char* button;
  bool found = false;
  // Gives the named button the focus, posts Enter to it, then hands the focus back to the dialog
  // before the posted Enter is read, so the answer has to come from the button the key was sent to
  // rather than from where the focus ends up.
  static void Press(void* context) {
    auto* press = static_cast<FocusedEnter*>(context);
    HWND dialog = OpenDialog();
    if (!dialog) return;
    // Every child is checked and nothing stops the loop, so each button carrying the label gets an
    // Enter.
    for (TWObject* child : TWObject::FromWindow(dialog)->children) {
      auto* button = dynamic_cast<LVSystemButton*>(child);
      if (!button || button->label != press->button) continue;
      press->found = true;
      SetFocus(button->hwnd);
      PostMessageW(button->hwnd, WM_CHAR, 13, 1);
      SetFocus(dialog);
    }
  }
};

TEST_F(DialogsTest, EnterOnAFocusedButtonAnswersAsThatButton) {
  struct Case {
    const char* button;
    bool nameEntry;
    bool expected;
  } cases[] = {{"NO", false, false}, {"YES", false, true}, {"CANCEL", true, false}, {"OK", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    FocusedEnter press{c.button};
    ThreadTimer timer(50, &FocusedEnter::Press, &press);
    Watchdog watchdog("a dialog answered by Enter on a button");
    std::string name = "Kept";
    // CANCEL and OK are the name entry's labels, NO and YES the message box's, so each case opens
    // the window that carries its button.
    const bool answered =
        c.nameEntry ? AskName(owner_.get(), kNamePreset, name) : AskYesNo(owner_.get(), "Confirm", kQuestion, false);
    EXPECT_TRUE(press.found);
    EXPECT_EQ(answered, c.expected);
  }
}

// With a null owner there is no window to disable; the test only needs the box to show, be
// answered by its title and let Tell return.
TEST_F(DialogsTest, MessageBoxWithoutAnOwnerStillRunsModally) {
  DialogAnswerer answerer({{"Show BG", 0}});
  Watchdog watchdog("a message without an owner");
  Tell(nullptr, "Show BG", "To use the Show BG feature, please choose a BG layer from within the plug-in.");
  answerer.Done();
  EXPECT_EQ(answerer.Seen().size(), 1u);
}

TEST_F(DialogsTest, MessageBoxGrowsWithItsMessageAndSpreadsItsButtons) {
  // Built directly instead of being run, so their sizes and button positions can be read without
  // answering anything.
  LVPopupDialog oneLine(owner_.get(), "Save Preset", "Please enter a preset name.", false, false);
  LVPopupDialog fiveLines(owner_.get(), "Failed to save", kLongMessage, false, false);
  LVPopupDialog shortQuestion(owner_.get(), "Confirm", "Sure?", true, true);
  // Five lines must add more than 30 pixels of height over one line and must also widen the box.
  EXPECT_GT(fiveLines.GetClientSize().height, oneLine.GetClientSize().height + 30);
  EXPECT_GT(fiveLines.GetClientSize().width, oneLine.GetClientSize().width);
  for (LVPopupDialog* dialog : {&oneLine, &fiveLines, &shortQuestion}) {
    SCOPED_TRACE(dialog->message);
    const TWSize size = dialog->GetClientSize();
    // The buttons sit 35 high at the bottom, and the gaps beside and
    // between them are equal; a short message still leaves room for them.
    std::vector<int> edges{0};
    for (TWObject* child : dialog->children) {
      const TWPoint inDialog = child->GetPosition();
      const TWSize buttonSize = child->GetClientSize();
      EXPECT_EQ(buttonSize.height, 35);
      // Each button's bottom sits 10 pixels above the bottom of the client area.
      EXPECT_EQ(inDialog.y + 35 + 10, size.height);
      edges.push_back(inDialog.x);
      edges.push_back(inDialog.x + buttonSize.width);
    }
    edges.push_back(size.width);
    ASSERT_GE(edges.size(), 4u);
    // Each later gap must match the left one within 2 pixels, leaving room for rounding when the
    // free width does not divide evenly.
    for (size_t i = 2; i + 1 < edges.size(); i += 2) EXPECT_NEAR(edges[i + 1] - edges[i], edges[1] - edges[0], 2);
    EXPECT_GE(edges[1] - edges[0], 10);
  }
}

// --- the name entry

TEST_F(DialogsTest, NameEntryGivesTheTypedTextOnOkAndKeepsTheNameOnCancel) {
  // Six more than the 24 characters the entry lets a user type.
  const std::string tooLong = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters
  // typed is what the answerer enters first, replacing the entry's text, and nullopt leaves the
  // text as it opened; result is the name expected after the call.
  struct Case {
    const char* name;
    std::string initial;
    int answer;
    std::optional<std::string> typed;
    bool expected;
    std::string result;
  } cases[] = {
      {"typed, OK", "Old", 0, "Rim", true, "Rim"},
      {"typed, CANCEL", "Old", 1, "Rim", false, "Old"},
      {"emptied, OK", "Old", 0, "", true, ""},
      {"not typed, OK", "Old", 0, std::nullopt, true, "Old"},
      {"typing stops at 24 characters", "", 0, tooLong, true, tooLong.substr(0, 24)},
      {"a longer first name stays whole", tooLong, 0, std::nullopt, true, tooLong},
      {"UTF-8", "", 0, "Gr\xC3\xB6\xC3\x9F" "e \xE5\x85\x89", true, "Gr\xC3\xB6\xC3\x9F" "e \xE5\x85\x89"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogAnswerer answerer({{"Custom object name", c.answer, c.typed}});
    Watchdog watchdog("a name entry answered by a click");
    std::string name = c.initial;
    // On CANCEL the name keeps its initial value even though text was typed.
    const bool answered = AskName(owner_.get(), kNameCustomObject, name);
    answerer.Done();
    EXPECT_EQ(answered, c.expected);
    EXPECT_EQ(name, c.result);
    const std::vector<DialogSeen> seen = answerer.Seen();
    ASSERT_EQ(seen.size(), 1u);
    // The entry opens with the whole initial name, even the 30-character one, so the 24-character
    // limit holds for typing only.
    EXPECT_EQ(seen[0].entry, c.initial);
    EXPECT_EQ(seen[0].buttons, (std::vector<std::string>{"OK", "CANCEL"}));
  }
}

// A variant beyond the three named ones is expected to get the preset title.
TEST_F(DialogsTest, NameEntryTitleFollowsItsVariant) {
  const struct {
    int variant;
    const char* title;
  } cases[] = {{kNamePreset, "Preset name"},
               {kNameCustomObject, "Custom object name"},
               {kNameNewFolder, "New folder name"},
               {7, "Preset name"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The step waits for a window with exactly this title, so a wrong title leaves it unanswered
    // and the test fails.
    DialogAnswerer answerer({{c.title, 0, "x"}});
    Watchdog watchdog("a name entry");
    std::string name;
    // name starts empty and must come back as the typed x.
    EXPECT_TRUE(AskName(owner_.get(), c.variant, name));
    answerer.Done();
    EXPECT_EQ(name, "x");
  }
}

TEST_F(DialogsTest, NameEntryAnswersEnterWithOkAndEscapeOrTheCloseBoxWithCancel) {
  for (const KeyAnswer& c : kKeyAnswers) {
    SCOPED_TRACE(int(c.key));
    std::string name = "Kept";
    bool answered = !c.expected;
    WithKey(c.key, [&] { answered = AskName(owner_.get(), kNamePreset, name); });
    EXPECT_EQ(answered, c.expected);
    // Enter answers OK, but nothing was typed, so every case keeps the name it started with.
    EXPECT_EQ(name, "Kept");
  }
}

// --- the browser's folders

TEST_F(DialogsTest, BrowserLoaderMakesThePresetFoldersOnce) {
  // presetsFolder is a global buffer the browser's loader reads; it is pointed at a fresh folder
  // here and put back at the end.
  const std::string savedFolder = presetsFolder;
  // A folder of this process alone: tests of other processes run beside.
  wchar_t temp[MAX_PATH] = L"";
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  // Process id and tick count make the name unique; CreateDirectoryW fails on an existing folder,
  // which the assert turns into a failure.
  const std::wstring root = std::wstring(temp) + L"lv_presets_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                            std::to_wstring(GetTickCount());
  ASSERT_TRUE(CreateDirectoryW(root.c_str(), nullptr));
  const std::string rootUtf8 = twsdk::ui::to_utf8(root);
  // snprintf cuts the path to fit the buffer.
  std::snprintf(presetsFolder, sizeof presetsFolder, "%s", rootUtf8.c_str());
  // Parents come before their children, so walking the list backwards empties each folder before
  // its parent.
  const wchar_t* const made[] = {L"\\Lens Dadova", L"\\Lens Dadova\\_Custom Presets", L"\\Custom Objects"};
  {
    LVBrowserWindow browser(owner_.get(), nullptr);
    browser.StartLoader();
    for (const wchar_t* folder : made)
      EXPECT_EQ(GetFileAttributesW((root + folder).c_str()) & FILE_ATTRIBUTE_DIRECTORY, DWORD(FILE_ATTRIBUTE_DIRECTORY))
          << twsdk::ui::to_utf8(folder);
    // The second call must not fail now that the folders exist.
    browser.StartLoader();  // already there: nothing fails
  }
  // RemoveDirectoryW only removes an empty folder, hence the reverse order.
  for (auto folder = std::rbegin(made); folder != std::rend(made); ++folder)
    RemoveDirectoryW((root + *folder).c_str());
  // The root goes only if nothing else was left inside it.
  EXPECT_TRUE(RemoveDirectoryW(root.c_str())) << "only the three folders were made";
  std::snprintf(presetsFolder, sizeof presetsFolder, "%s", savedFolder.c_str());
}

// --- pictures

TEST_F(DialogsTest, DialogsMatchTheirGoldenPictures) {
  // The result is ignored because the folder may already exist.
  CreateDirectoryA(LV_SCREENSHOT_DIR, nullptr);
  const struct {
    const char* file;
    // The dialogs are created and rendered without being shown or run.
    std::unique_ptr<TWWindow> dialog;
  } cases[] = {
      {"dialog_cancel_question.png", std::make_unique<LVPopupDialog>(
                                         owner_.get(), "Confirm", "Are you sure you want to cancel without saving?",
                                         true, true)},
      {"dialog_save_failed.png", std::make_unique<LVPopupDialog>(owner_.get(), "Failed to save", kLongMessage, false,
                                                                 false)},
      {"dialog_custom_object_name.png", std::make_unique<LVInputDialog>(owner_.get(), kNameCustomObject, "Rim")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TWBitmap shot;
    RenderWindowBitmap(c.dialog.get(), shot);
    ASSERT_TRUE(shot);
    // The rendered shot is written under the screenshot folder and compared with the file of the
    // same name among the goldens.
    ExpectMatchesGolden(*shot, std::string(LV_SCREENSHOT_DIR) + "/editor/" + c.file,
                        std::string(LV_EDITOR_GOLDEN_DIR) + "/" + c.file);
  }
}

}  // namespace
