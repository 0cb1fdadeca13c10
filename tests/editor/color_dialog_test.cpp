// The editor's colour dialog driven as a user drives it: characters typed
// into its hex entry, presses and drags in the field, the hue strip and the
// first colour's swatch with the pointer placed over them, its buttons and
// its close box; the colour word it edits in place, its answers, and its
// picture. Then the swatch that opens it inside the editor.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "editor/1_core/color_math.h"
#include "editor/1_core/edit_history.h"
#include "editor/1_core/editor_api.h"
#include "editor/1_core/editor_settings.h"
#include "editor/2_controls/color_picker.h"
#include "editor/2_controls/system_button.h"
#include "editor/2_controls/text_entry.h"
#include "editor/3_dialogs/color_dialog.h"
#include "editor/4_panels/stack_window.h"
#include "editor_fixture.h"
#include "golden_picture.h"
#include "twsdk/ui/core/text_conversion.h"
#include "wintk/painter.h"
#include "wintk_fixture.h"

using namespace wintk_test;

namespace {

// Pumps until the dialog's 25 ms timer has ticked a few times.
void Ticks() { Pump(90); }

std::string EntryText(LVColorDialog& dialog) {
  const std::u16string typed = dialog.hexEntry->TypedText();
  return twsdk::ui::to_utf8(std::wstring(typed.begin(), typed.end()));
}

// Replaces the entry's text by typing: everything selected, then each
// character sent as the keyboard sends it (an empty text: a backspace).
void Type(LVColorDialog& dialog, const std::string& text) {
  HWND entry = dialog.hexEntry->hwnd;
  SetFocus(entry);
  SendMessageW(entry, EM_SETSEL, 0, -1);
  if (text.empty()) SendMessageW(entry, WM_CHAR, VK_BACK, 1);
  for (char c : text) SendMessageW(entry, WM_CHAR, WPARAM(c), 1);
}

// A mouse message at a client point of the dialog, the pointer put there
// first; to the window holding the capture when one does.
void MouseAt(LVColorDialog& dialog, UINT message, int x, int y) {
  ASSERT_TRUE(editor_test::PointerTo(dialog.hwnd, x, y)) << "the pointer did not stay at " << x << ", " << y;
  HWND to = GetCapture() ? GetCapture() : dialog.hwnd;
  POINT client{x, y};
  MapWindowPoints(dialog.hwnd, to, &client, 1);
  const WPARAM buttons = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
  SendMessageW(to, message, buttons, MAKELPARAM(client.x, client.y));
}

LVSystemButton* Button(TWObject* dialog, const char* label) {
  for (TWObject* child : dialog->children)
    if (auto* button = dynamic_cast<LVSystemButton*>(child))
      if (button->label == label) return button;
  ADD_FAILURE() << "no button " << label;
  return nullptr;
}

void Press(TWObject* object) {
  if (!object) return;
  SendMessageW(object->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(object->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// Runs `act` from a thread timer inside a modal loop.
struct Act {
  std::function<void()> act;
  bool ran = false;
  static void Run(void* context) {
    auto* self = static_cast<Act*>(context);
    self->ran = true;
    self->act();
  }
};

class ColorDialogTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    owner_ = std::make_unique<TWWindow>(nullptr, TWPoint{40, 40}, TWSize{500, 400}, "Owner", 0);
    owner_->Show(true);
  }
  void TearDown() override {
    if (GetCapture()) ReleaseCapture();
    owner_.reset();
  }

  // Runs the dialog on `color` with `act` done inside its modal loop;
  // returns its answer.
  int RunWith(LVColorDialog& dialog, const std::function<void()>& act) {
    Act step{act};
    ThreadTimer timer(50, &Act::Run, &step);
    Watchdog watchdog("the colour dialog", 10);
    const int answer = dialog.RunModal();
    EXPECT_TRUE(step.ran) << "the dialog ended before it was used";
    return answer;
  }

  std::unique_ptr<TWWindow> owner_;
};

TEST_F(ColorDialogTest, OpensOnRedAtHue360AndClearsTheTopByteAtTheFirstTick) {
  int32_t color = int32_t(0x7F0000FFu);  // red, with a top byte that is no part of it
  LVColorDialog dialog(owner_.get(), nullptr, &color);
  EXPECT_EQ(dialog.GetClientSize(), (TWSize{385, 270}));
  EXPECT_EQ(dialog.GetText(), "Color");
  EXPECT_FLOAT_EQ(dialog.hue, 360);
  EXPECT_FLOAT_EQ(dialog.saturation, 1);
  EXPECT_FLOAT_EQ(dialog.value, 1);
  EXPECT_EQ(EntryText(dialog), "FF0000");
  EXPECT_EQ(HueMarkerTop(dialog.hue), 6) << "the marker at the top of the strip";
  dialog.Show(true);
  Ticks();
  EXPECT_EQ(color, 0x0000FF) << "nothing touched, yet the top byte goes";
  // The field shows reds: its top-right corner is the pure hue.
  TWBitmap shot;
  RenderWindowBitmap(&dialog, shot);
  ASSERT_TRUE(shot);
  Gdiplus::Color corner;
  shot->GetPixel(7 + 255, 7, &corner);
  EXPECT_EQ(corner.GetR(), 255);
  EXPECT_LE(corner.GetG() + corner.GetB(), 2);
}

TEST_F(ColorDialogTest, TheHexEntryTakesRrggbbRefusesLettersAfterFAndGivesBlackForNonsense) {
  int32_t color = 0x336699;
  LVColorDialog dialog(owner_.get(), nullptr, &color);
  dialog.Show(true);
  Ticks();
  struct Case {
    const char* name;
    std::string typed;
    const char* shown;
    int32_t color;
  } cases[] = {
      {"FF is blue", "FF", "FF", 0xFF0000},
      {"letters after F are refused", "1gZ2", "12", 0x120000},
      {"six digits", "80FF40", "80FF40", 0x40FF80},
      {"an empty entry is black", "", "", 0},
      {"A to F in either case", "aBc", "aBc", 0xBC0A00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Type(dialog, c.typed);
    Ticks();
    EXPECT_EQ(EntryText(dialog), c.shown);
    EXPECT_EQ(color, c.color);
    EXPECT_EQ(PackWorkingColor(dialog.red, dialog.green, dialog.blue), c.color) << "the value fields follow";
  }
  // Pasted text is not typed: what the entry holds beyond hex reads as black.
  Type(dialog, "FF");
  Ticks();
  ASSERT_EQ(color, 0xFF0000);
  SetWindowTextW(dialog.hexEntry->hwnd, L"\uFF26\uFF26\uFF26\uFF26\uFF26\uFF26");
  Ticks();
  EXPECT_EQ(color, 0) << "full-width letters";
}

TEST_F(ColorDialogTest, ButtonsAndTheCloseBoxAnswerAndCancelPutsTheFirstColourBack) {
  struct Case {
    const char* name;
    const char* button;  // none: the close box
    int answer;
    int32_t after;
  } cases[] = {
      {"OK keeps the last colour", "OK", 1, 0xFF0000},
      {"CANCEL puts the first colour back without its top byte", "CANCEL", 0, 0x336699},
      {"the close box keeps the last colour", nullptr, 1, 0xFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t color = int32_t(0x55336699u);
    LVColorDialog dialog(owner_.get(), nullptr, &color);
    bool ownerDisabled = false;
    const int answer = RunWith(dialog, [&] {
      ownerDisabled = !IsWindowEnabled(owner_->hwnd);
      Type(dialog, "FF");
      Ticks();
      EXPECT_EQ(color, 0xFF0000) << "the colour changes while the dialog is open";
      if (c.button)
        Press(Button(&dialog, c.button));
      else
        PostMessageW(dialog.hwnd, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(color, c.after);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner_->hwnd));
    EXPECT_FALSE(dialog.timer.running);
  }
}

TEST_F(ColorDialogTest, TheFirstColoursSwatchRestoresItEverywhere) {
  int32_t color = 0x336699;
  LVColorDialog dialog(owner_.get(), nullptr, &color);
  dialog.Show(true);
  Ticks();
  Type(dialog, "00FF00");
  Ticks();
  ASSERT_EQ(color, 0x00FF00);
  MouseAt(dialog, WM_LBUTTONDOWN, 340, 60);
  MouseAt(dialog, WM_LBUTTONUP, 340, 60);
  Ticks();
  EXPECT_EQ(color, 0x336699);
  EXPECT_EQ(EntryText(dialog), "996633");
  EXPECT_FLOAT_EQ(dialog.red, 0x99);
  EXPECT_FLOAT_EQ(dialog.blue, 0x33);
  EXPECT_EQ(GetCapture(), nullptr) << "a press on the swatch starts no drag";
}

TEST_F(ColorDialogTest, ADragKeepsTheModeOfItsPressAndIsHeldAtTheEdges) {
  int32_t color = 0x0000FF;  // red: hue 360
  LVColorDialog dialog(owner_.get(), nullptr, &color);
  dialog.Show(true);
  SetForegroundWindow(dialog.hwnd);
  Ticks();
  // Pressed in the field: saturation and value, even over the hue strip.
  MouseAt(dialog, WM_LBUTTONDOWN, 7 + 51, 7 + 102);
  EXPECT_EQ(dialog.dragMode, LVColorDialog::kDragField);
  EXPECT_EQ(GetCapture(), dialog.hwnd);
  EXPECT_NEAR(dialog.saturation, 0.2f, 1e-4f);
  EXPECT_NEAR(dialog.value, 0.6f, 1e-4f);
  MouseAt(dialog, WM_MOUSEMOVE, 280, 7 + 51);
  EXPECT_FLOAT_EQ(dialog.hue, 360) << "crossing the strip moves no hue";
  EXPECT_FLOAT_EQ(dialog.saturation, 1);
  EXPECT_NEAR(dialog.value, 0.8f, 1e-4f);
  MouseAt(dialog, WM_MOUSEMOVE, 2, 300);
  EXPECT_FLOAT_EQ(dialog.saturation, 0);
  EXPECT_FLOAT_EQ(dialog.value, 0);
  EXPECT_EQ(color, 0) << "black at the bottom";
  MouseAt(dialog, WM_MOUSEMOVE, 7 + 255, 7);
  EXPECT_EQ(color, 0x0000FF) << "full saturation and value of hue 360: red";
  EXPECT_EQ(EntryText(dialog), "FF0000");
  MouseAt(dialog, WM_LBUTTONUP, 7 + 255, 7);
  EXPECT_EQ(GetCapture(), nullptr);

  // Pressed in the strip: the hue alone, even over the field.
  MouseAt(dialog, WM_LBUTTONDOWN, 280, 7 + 85);
  EXPECT_EQ(dialog.dragMode, LVColorDialog::kDragHue);
  EXPECT_NEAR(dialog.hue, 240, 0.01f);
  EXPECT_EQ(color, 0xFF0000) << "blue";
  MouseAt(dialog, WM_MOUSEMOVE, 100, 400);
  EXPECT_FLOAT_EQ(dialog.hue, 0);
  EXPECT_FLOAT_EQ(dialog.saturation, 1);
  EXPECT_FLOAT_EQ(dialog.value, 1);
  MouseAt(dialog, WM_LBUTTONUP, 100, 400);
  Ticks();
  EXPECT_EQ(color, 0x0000FF) << "the tick that follows changes nothing";
}

TEST_F(ColorDialogTest, MatchesItsGoldenPicture) {
  CreateDirectoryA(LV_SCREENSHOT_DIR, nullptr);
  int32_t color = 0x3080E0;  // an orange
  LVColorDialog dialog(owner_.get(), nullptr, &color);
  TWBitmap shot;
  RenderWindowBitmap(&dialog, shot);
  ASSERT_TRUE(shot);
  ExpectMatchesGolden(*shot, std::string(LV_SCREENSHOT_DIR) + "/editor/dialog_color.png",
                      std::string(LV_EDITOR_GOLDEN_DIR) + "/dialog_color.png");
}

// --- in the editor

class ColorSwatchTest : public editor_test::EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    if (HasFatalFailure()) return;
    hostPicker_ = PrefUseHostColorPicker;
    editor_ = MakeEditor();
    editor_->SetPosition({0, 0});
    editor_->Show(true);
    Pump(30);
  }
  void TearDown() override {
    editor_.reset();
    PrefUseHostColorPicker = hostPicker_;
    EditorFixture::TearDown();
  }
  // What the global swatch's dialog showed while it was open.
  struct WhileOpen {
    bool seen = false;
    bool editorDisabled = false;
    int32_t color = -1;  // the document's colour after 00FF00 was typed
  };
  // Presses the global swatch as the pointer presses it; the dialog runs
  // modally inside, 00FF00 is typed into it, and `end` ends it.
  WhileOpen ChooseGreenThen(const char* what, const std::function<void(LVColorDialog*, HWND)>& end) {
    LVColorPicker* swatch = editor_->stackWindow->colorPicker;
    WhileOpen open;
    Act step{[&] {
      HWND dialog = editor_test::ThreadWindowTitled(L"Color", true);
      open.seen = dialog != nullptr;
      if (!open.seen) return;
      open.editorDisabled = !IsWindowEnabled(editor_->hwnd);
      auto* colorDialog = dynamic_cast<LVColorDialog*>(TWObject::FromWindow(dialog));
      ASSERT_NE(colorDialog, nullptr);
      Type(*colorDialog, "00FF00");
      Ticks();
      open.color = *swatch->color;
      end(colorDialog, dialog);
    }};
    ThreadTimer timer(50, &Act::Run, &step);
    Watchdog watchdog(what, 10);
    SendMessageW(swatch->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(swatch->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    return open;
  }

  std::unique_ptr<DadovaInterface> editor_;
  bool hostPicker_ = false;
};

TEST_F(ColorSwatchTest, TheGlobalSwatchOpensTheDialogAndOnlyOkTakesAnUndoStep) {
  LVColorPicker* swatch = editor_->stackWindow->colorPicker;
  ASSERT_NE(swatch, nullptr);
  ASSERT_NE(swatch->color, nullptr);
  struct Case {
    const char* button;
    int cancelled;
    int notified;
  } cases[] = {{"CANCEL", 1, 0}, {"OK", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The editor's own dialog, not the host's picker.
    PrefUseHostColorPicker = false;
    const int32_t before = *swatch->color;
    editor_test::RestartHistory(editor_.get());
    const WhileOpen open = ChooseGreenThen(
        "the global colour's dialog", [&](LVColorDialog* dialog, HWND) { Press(Button(dialog, c.button)); });
    EXPECT_TRUE(open.seen) << "no window titled Color";
    EXPECT_TRUE(open.editorDisabled);
    EXPECT_EQ(open.color, 0x00FF00) << "the document's colour changes while choosing";
    EXPECT_EQ(*swatch->color, c.cancelled ? before : 0x00FF00);
    EXPECT_EQ(swatch->cancelled, c.cancelled);
    EXPECT_EQ(editor_test::EditsSinceRestart(editor_.get()), c.notified);
    EXPECT_TRUE(IsWindowEnabled(editor_->hwnd));
  }
}

// A fault inside a handler ends every modal loop of the thread as
// cancelled (the toolkit's guard calls CancelModalWindows), which hands the
// colour dialog a 1: that is no OK. The colour goes back, the swatch reads
// cancelled, and the editor records nothing.
TEST_F(ColorSwatchTest, ADialogEndedByAFaultIsACancelAndTheEditorHearsNothing) {
  LVColorPicker* swatch = editor_->stackWindow->colorPicker;
  ASSERT_NE(swatch, nullptr);
  ASSERT_NE(swatch->color, nullptr);
  PrefUseHostColorPicker = false;
  *swatch->color = 0x102030;
  const int steps = UndoSteps(editor_->historyIndex);
  const size_t historySize = editor_->history.size();
  const WhileOpen open =
      ChooseGreenThen("a colour dialog ended by a fault", [](LVColorDialog*, HWND) { TWWindow::CancelModalWindows(); });
  ASSERT_TRUE(open.seen) << "no window titled Color";
  EXPECT_EQ(open.color, 0x00FF00);
  EXPECT_EQ(*swatch->color, 0x102030) << "the first colour is back";
  EXPECT_EQ(swatch->cancelled, 1);
  EXPECT_EQ(UndoSteps(editor_->historyIndex), steps);
  EXPECT_EQ(editor_->history.size(), historySize) << "no undo step for an editor that is closing";
}

// The dialog's window goes with its owner, the editor window (as Windows
// destroys owned windows), before any button is pressed: the loop ends as
// the dialog's cancel. The colour is what it was, the swatch reads
// cancelled, and no undo step is taken.
TEST_F(ColorSwatchTest, ADialogThatGoesWithItsOwnerIsACancel) {
  LVColorPicker* swatch = editor_->stackWindow->colorPicker;
  ASSERT_NE(swatch, nullptr);
  ASSERT_NE(swatch->color, nullptr);
  PrefUseHostColorPicker = false;
  *swatch->color = 0x102030;
  editor_test::RestartHistory(editor_.get());
  const WhileOpen open = ChooseGreenThen("a colour dialog gone with its owner", [&](LVColorDialog*, HWND dialog) {
    DestroyWindow(editor_->hwnd);
    EXPECT_FALSE(IsWindow(dialog)) << "an owned window goes with its owner";
  });
  ASSERT_TRUE(open.seen) << "no window titled Color";
  EXPECT_EQ(open.color, 0x00FF00);
  EXPECT_EQ(*swatch->color, 0x102030) << "the first colour is back";
  EXPECT_EQ(swatch->cancelled, 1);
  EXPECT_EQ(editor_test::EditsSinceRestart(editor_.get()), 0) << "no undo step";
}

}  // namespace
