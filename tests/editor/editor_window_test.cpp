// The editor window as the effect controls open it: built over a host
// window, run modally, ended by the messages a user or the host sends; its
// picture, the geometry it keeps for the preferences file, and Tab over its
// value fields.
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "dialog_answerer.h"
#include "editor/1_core/editor_api.h"
#include "editor/2_controls/control_float.h"
#include "editor/2_controls/system_button.h"
#include "editor/4_panels/bars.h"
#include "editor/4_panels/docking.h"
#include "editor/4_panels/panel_contents.h"
#include "editor/4_panels/parameter_panel.h"
#include "editor/4_panels/stack_window.h"
#include "editor/6_window/dadova_interface.h"
#include "editor_fixture.h"
#include "engine/flare_document.h"
#include "golden_picture.h"
#include "wintk/painter.h"
#include "wintk_fixture.h"

using namespace wintk_test;
using editor_test::HeldKeys;

namespace {

// The editor window of this thread: tests of other processes may have
// theirs open on the same desktop at the same time.
HWND FindEditor() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM result) -> BOOL {
        wchar_t className[16] = L"", title[32] = L"";
        GetClassNameW(window, className, 16);
        GetWindowTextW(window, title, 32);
        if (wcscmp(className, L"TWWINDOW") != 0 || wcscmp(title, L"Lumivane Options") != 0) return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

LVSystemButton* FindButton(HWND editorWindow, const std::string& label) {
  auto* editor = dynamic_cast<DadovaInterface*>(TWObject::FromWindow(editorWindow));
  if (!editor) return nullptr;
  for (TWObject* child : editor->children)
    if (auto* button = dynamic_cast<LVSystemButton*>(child))
      if (button->label == label) return button;
  return nullptr;
}

void Click(HWND window) {
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

void ClickButton(HWND editor, const char* label) {
  LVSystemButton* button = FindButton(editor, label);
  ASSERT_NE(button, nullptr) << "no button \"" << label << "\"";
  Click(button->hwnd);
}

// Chooses from the editor's File menu as the keyboard does.
void ChooseFromFileMenu(HWND editorWindow, std::initializer_list<UINT> keys) {
  auto* editor = dynamic_cast<DadovaInterface*>(TWObject::FromWindow(editorWindow));
  ASSERT_NE(editor, nullptr);
  editor_test::ReadPendingEvents();
  editor_test::MenuKeys walk(editorWindow, keys);
  editor->ShowMenu(editor->menuBar, 0, {10, 0}, {40, 30});
  EXPECT_TRUE(walk.Finish()) << "the menu ended before it read its keys";
}

struct CloseCase {
  const char* name;
  void (*close)(HWND editor);
  int expected;
  bool asks = false;  // the cancel question comes first
};

const CloseCase kCloseCases[] = {
    {"close box", [](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); }, 1, true},
    // Through the modal loop, as the keyboard delivers it. Escape is no
    // shortcut of the editor: the window stays until OK.
    {"Escape, then OK",
     [](HWND w) {
       // Both queued: the loop offers the key to the window first.
       PostMessageW(w, WM_KEYDOWN, VK_ESCAPE, 1);
       if (LVSystemButton* ok = FindButton(w, "OK")) {
         PostMessageW(ok->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
         PostMessageW(ok->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
       }
     },
     0},
    {"Ctrl+Enter",
     [](HWND w) {
       HeldKeys control{VK_CONTROL};
       SendMessageW(w, WM_KEYDOWN, VK_RETURN, 0);
     },
     0},
    {"Ctrl+W",
     [](HWND w) {
       HeldKeys control{VK_CONTROL};
       SendMessageW(w, WM_KEYDOWN, 'W', 0);
     },
     1, true},
    {"OK button", [](HWND w) { ClickButton(w, "OK"); }, 0},
    {"Cancel button", [](HWND w) { ClickButton(w, "Cancel"); }, 1, true},
    {"File > Ok Changes", [](HWND w) { ChooseFromFileMenu(w, {VK_UP, VK_RETURN}); }, 0},
    {"File > Cancel Changes", [](HWND w) { ChooseFromFileMenu(w, {VK_UP, VK_UP, VK_RETURN}); }, 1, true},
};

class EditorWindowTest : public editor_test::EditorFixture {
 protected:
  // Opens the editor as the effect controls do; `close` runs from a thread
  // timer inside its modal loop.
  int RunEditor(void (*close)(HWND editor), HWND* seen) {
    struct Context {
      void (*close)(HWND);
      HWND editor;
      bool hostDisabled;
    } context{close, nullptr, false};
    ThreadTimer timer(
        60,
        [](void* p) {
          auto* c = static_cast<Context*>(p);
          c->editor = FindEditor();
          c->hostDisabled = c->editor && !IsWindowEnabled(GetWindow(c->editor, GW_OWNER));
          if (c->editor) c->close(c->editor);
        },
        &context);
    Watchdog watchdog("RunFlareEditor", 20);
    EditorSession session;
    session.parent = parent_.get();
    session.document = &flare_;
    const int result = RunFlareEditor(session);
    EXPECT_TRUE(timer.fired());
    EXPECT_NE(context.editor, nullptr) << "no window titled \"Lumivane Options\"";
    EXPECT_TRUE(context.hostDisabled) << "the host window stays usable under a modal editor";
    *seen = context.editor;
    return result;
  }
};

TEST_F(EditorWindowTest, EachWayOfClosingGivesItsResultAndLeavesNothingBehind) {
  for (const CloseCase& c : kCloseCases) {
    SCOPED_TRACE(c.name);
    HWND editor = nullptr;
    std::vector<editor_test::DialogStep> steps;
    if (c.asks) steps.push_back({"Confirm", 0});
    editor_test::DialogAnswerer answerer(steps);
    EXPECT_EQ(RunEditor(c.close, &editor), c.expected);
    answerer.Done();
    EXPECT_EQ(answerer.Seen().size(), steps.size()) << "OK never asks, every cancel asks once";
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_TRUE(IsWindowEnabled(hostWindow_));
    EXPECT_TRUE(KeyHookWindows.empty());
  }
}

bool g_openAfterNo = false;

TEST_F(EditorWindowTest, CancelAnsweredNoKeepsTheEditorOpenAndUsable) {
  editor_test::DialogAnswerer answerer({{"Confirm", 1}});
  HWND editor = nullptr;
  g_openAfterNo = false;
  const int result = RunEditor(
      [](HWND w) {
        SendMessageW(w, WM_CLOSE, 0, 0);  // returns once the question is answered
        g_openAfterNo = IsWindow(w) && IsWindowEnabled(w);
        ClickButton(w, "OK");
      },
      &editor);
  answerer.Done();
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(g_openAfterNo);
  const std::vector<editor_test::DialogSeen> seen = answerer.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, "Are you sure you want to cancel without saving?");
  EXPECT_EQ(seen[0].buttons, (std::vector<std::string>{"YES (CANCEL)", "NO"}));
}

TEST_F(EditorWindowTest, WithoutADocumentTheEditorDoesNotOpen) {
  Watchdog watchdog("RunFlareEditor without a document");
  EditorSession session;
  session.parent = parent_.get();
  EXPECT_EQ(RunFlareEditor(session), 1);
  EXPECT_EQ(FindEditor(), nullptr);
}

TEST_F(EditorWindowTest, BuiltWindowHasItsTitleSizeLayoutAndFirstSnapshot) {
  auto editor = MakeEditor();
  EXPECT_EQ(editor->GetText(), "Lumivane Options");
  EXPECT_EQ(editor->GetClientSize(), (TWSize{1010, 730}));
  EXPECT_FALSE(IsWindowVisible(editor->hwnd)) << "RunModal shows it";
  // The rows above the docking area take 62 pixels.
  EXPECT_EQ(editor->panelManager->GetPosition(), (TWPoint{0, 62}));
  EXPECT_EQ(editor->panelManager->GetClientSize(), (TWSize{1010, 668}));
  EXPECT_EQ(editor->undoButton->label, "Undo (0)");
  EXPECT_EQ(editor->redoButton->label, "Redo (0)");
  EXPECT_EQ(editor->undoButton->GetPosition(), (TWPoint{15, 35}));
  LVSystemButton* ok = FindButton(editor->hwnd, "OK");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->GetPosition(), (TWPoint{1010 - 10 - 5 - 128, 35}));
  EXPECT_EQ(editor->history.size(), 1u);
  EXPECT_EQ(editor->historyIndex, 0);
  EXPECT_EQ(editor->browserCategory, 2);
  EXPECT_EQ(editor->valueFieldIndex, -1);
  EXPECT_FALSE(editor->elementClipboardFull);
  // Growing the window gives the docking area the whole gain; it never
  // becomes smaller than its first size.
  editor->SetClientSize({1200, 800});
  EXPECT_EQ(editor->panelManager->GetClientSize(), (TWSize{1200, 738}));
  MINMAXINFO limits{};
  SendMessageW(editor->hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  RECT outer{0, 0, 1010, 730};
  AdjustWindowRectEx(&outer, DWORD(GetWindowLongPtrW(editor->hwnd, GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongPtrW(editor->hwnd, GWL_EXSTYLE)));
  EXPECT_EQ(limits.ptMinTrackSize.x, outer.right - outer.left);
  EXPECT_EQ(limits.ptMinTrackSize.y, outer.bottom - outer.top);
}

TEST_F(EditorWindowTest, EmptyEditorMatchesItsGoldenPicture) {
  auto editor = MakeEditor();
  // The browser draws its thumbnails from a timer: all of them, for a
  // picture that does not depend on how many ticks have passed.
  editor->browserWindow->RenderShownThumbnails();
  TWBitmap shot;
  RenderWindowBitmap(editor.get(), shot);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->GetWidth(), 1010u);
  ExpectMatchesGolden(*shot, std::string(LV_SCREENSHOT_DIR) + "/editor_window.png",
                      std::string(LV_EDITOR_GOLDEN_DIR) + "/editor_window.png");
}

// The geometry one editor window records is the geometry the next one
// opens with, at 96 dpi and at 144 dpi; the second window records what it
// was given, so every later one opens alike.
TEST_F(EditorWindowTest, GeometryComesBackUnchangedOnEveryReopen) {
  for (int dpi : {96, 144}) {
    SCOPED_TRACE(testing::Message() << dpi << " dpi");
    const TWPoint placed{40, 30};
    const TWSize sized{1100, 790};
    TWPoint storedPosition;
    TWSize storedSize;
    for (int open = 0; open < 2; ++open) {
      SCOPED_TRACE(testing::Message() << "open " << open);
      auto editor = MakeEditor();
      editor->dpiX = editor->dpiY = dpi;
      editor->Show(true);
      if (open == 0) {
        editor->SetPosition(placed);
        editor->SetClientSize(sized);
      } else {
        editor->windowPosition = storedPosition;
        editor->windowSize = storedSize;
        editor->ApplyStoredPosition();
        editor->ApplyStoredSize();
      }
      EXPECT_EQ(editor->GetPosition(), placed);
      EXPECT_EQ(editor->GetClientSize(), sized);
      editor->OnTimer(0);
      EXPECT_FALSE(editor->maximized);
      // Stored in screen pixels.
      EXPECT_EQ(editor->windowPosition, (TWPoint{placed.x * dpi / 96, placed.y * dpi / 96}));
      EXPECT_EQ(editor->windowSize, (TWSize{sized.width * dpi / 96, sized.height * dpi / 96}));
      storedPosition = editor->windowPosition;
      storedSize = editor->windowSize;
    }
  }
}

TEST_F(EditorWindowTest, GeometryTimerKeepsTheLastNormalGeometryWhileMaximized) {
  auto editor = MakeEditor();
  editor->OnTimer(0);  // hidden: nothing recorded
  EXPECT_EQ(editor->windowSize, (TWSize{}));
  editor->Show(true);
  editor->SetPosition({20, 10});
  Pump(250);  // the window's own 100 ms timer
  EXPECT_EQ(editor->windowPosition, (TWPoint{20, 10}));
  EXPECT_EQ(editor->windowSize, (TWSize{1010, 730}));
  ShowWindow(editor->hwnd, SW_MAXIMIZE);
  editor->OnTimer(0);
  EXPECT_TRUE(editor->maximized);
  EXPECT_EQ(editor->windowPosition, (TWPoint{20, 10}));
  EXPECT_EQ(editor->windowSize, (TWSize{1010, 730}));
}

TEST_F(EditorWindowTest, StoredSizeBelowTheLeastOrBeyondAnyScreenIsHeldInBounds) {
  auto editor = MakeEditor();
  editor->windowSize = {10, -400};
  editor->ApplyStoredSize();
  EXPECT_EQ(editor->GetClientSize(), (TWSize{1010, 730}));
  editor->windowSize = {INT32_MAX, 900};
  editor->ApplyStoredSize();
  EXPECT_EQ(editor->GetClientSize().height, 900);
  EXPECT_LE(editor->GetClientSize().width, 32000);
}

// Tab and Shift+Tab as the keyboard sends them, over value fields of which
// the letter 'g' marks the greyed ones.
class EditorTabTest : public EditorWindowTest {
 protected:
  void Build(const std::string& fields) {
    editor_ = MakeEditor();
    // Only this test's fields take part in the walk, not the Editor panel's.
    editor_->valueFields.clear();
    masks_.assign(fields.size(), 0);
    for (size_t i = 0; i < fields.size(); ++i) {
      masks_[i] = fields[i] == 'g' ? 0xFF : 0;
      new LVControlFloat(editor_->editorWindow, editor_.get(), nullptr, true, {int(i) * 45, 0}, &value_, 0, 0, 0,
                         &masks_[i], 0xFF);
    }
    ASSERT_EQ(editor_->valueFields.size(), fields.size());
  }
  void Tab(bool back = false) {
    Watchdog watchdog("Tab", 5);
    if (back) {
      HeldKeys shift{VK_SHIFT};
      SendMessageW(editor_->hwnd, WM_KEYDOWN, VK_TAB, 0);
    } else {
      SendMessageW(editor_->hwnd, WM_KEYDOWN, VK_TAB, 0);
    }
  }
  // Which fields have their entry open, as "-x-".
  std::string Open() const {
    std::string open;
    for (LVControlFloat* field : editor_->valueFields) open += field->IsEditing() ? 'x' : '-';
    return open;
  }
  void TearDown() override {
    editor_.reset();
    EditorWindowTest::TearDown();
  }

  std::unique_ptr<DadovaInterface> editor_;
  std::vector<uint8_t> masks_;
  float value_ = 0;
};

TEST_F(EditorTabTest, WithoutValueFieldsTabDoesNothing) {
  Build("");
  Tab();
  Tab(true);
  EXPECT_EQ(editor_->valueFieldIndex, -1);
}

TEST_F(EditorTabTest, WithEveryFieldGreyedTabDoesNothing) {
  Build("ggg");
  Tab();
  Tab(true);
  EXPECT_EQ(editor_->valueFieldIndex, -1);
  EXPECT_EQ(Open(), "---");
}

TEST_F(EditorTabTest, TabPassesOverGreyedFieldsAndWrapsBothWays) {
  Build("aga");
  Tab();
  EXPECT_EQ(editor_->valueFieldIndex, 0);
  EXPECT_EQ(Open(), "x--");
  // While a field is typed into, Tab still walks (the text-entry table).
  Tab();
  EXPECT_EQ(editor_->valueFieldIndex, 2);
  EXPECT_EQ(Open(), "--x");
  Tab();
  EXPECT_EQ(editor_->valueFieldIndex, 0);
  EXPECT_EQ(Open(), "x--");
  Tab(true);
  EXPECT_EQ(editor_->valueFieldIndex, 2);
  EXPECT_EQ(Open(), "--x");
}

TEST_F(EditorTabTest, AFieldThatGoesLeavesTheTabWalk) {
  Build("aaa");
  Tab();
  Tab();
  EXPECT_EQ(editor_->valueFieldIndex, 1);
  LVControlFloat* second = editor_->valueFields[1];
  delete second;
  ASSERT_EQ(editor_->valueFields.size(), 2u);
  EXPECT_EQ(editor_->valueFieldIndex, 0);
  Tab();
  EXPECT_EQ(editor_->valueFieldIndex, 1);
  EXPECT_EQ(Open(), "-x");
}

TEST_F(EditorTabTest, ShiftTabWithNoFieldReachedGoesToTheLastUsable) {
  Build("aag");
  Tab(true);
  EXPECT_EQ(editor_->valueFieldIndex, 1);
  EXPECT_EQ(Open(), "-x-");
}

}  // namespace
