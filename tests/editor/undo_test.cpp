// Undo and redo in the editor window over the default flare: each kind of
// recorded edit comes back byte for byte (the flattened document), the
// history's cap and labels, the selection across undo, duplicating, and the
// delete, previous and next commands from the keyboard.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialog_answerer.h"
#include "editor/1_core/editor_api.h"
#include "editor/2_controls/system_button.h"
#include "editor/2_controls/text_entry.h"
#include "editor/4_panels/bars.h"
#include "editor/4_panels/panel_contents.h"
#include "editor/4_panels/parameter_panel.h"
#include "editor/4_panels/stack_rows.h"
#include "editor/4_panels/stack_window.h"
#include "editor/6_window/dadova_interface.h"
#include "editor_fixture.h"
#include "engine/element_factory.h"
#include "engine/flare_format.h"
#include "failing_memory.h"
#include "fxhost/dialog_closer.h"
#include "wintk/dispatch.h"
#include "wintk/gdiplus_api.h"
#include "wintk_fixture.h"

using namespace wintk_test;
using editor_test::DialogAnswerer;
using editor_test::DialogStep;
using editor_test::FailingAllocations;
using editor_test::ThreadWindowTitled;

namespace {

std::vector<uint8_t> Flattened(const Flare& flare) {
  std::vector<uint8_t> bytes(FlareFlatSize(&flare));
  EXPECT_EQ(FlattenFlare(&flare, bytes.data(), bytes.size()), 0);
  return bytes;
}

// The first parameter of `kind` among the elements' lists.
FlareParam* FirstOfKind(Flare* flare, int32_t kind) {
  for (auto& element : flare->elements)
    for (FlareParam& p : element->params)
      if (p.kind == kind) return &p;
  return nullptr;
}

class UndoTest : public ToolkitTest {
 public:  // the edit table's cases reach the fixture
  void SetUp() override {
    ToolkitTest::SetUp();
    hostWindow_ = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 1200, 900, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    parent_.reset(TWWindow::WrapNative(hostWindow_));
    ASSERT_EQ(BuildDefaultFlare(&flare_), 0);
    // Linked points hold y = x, as the editor shows them.
    for (auto& element : flare_.elements)
      for (FlareParam& p : element->params)
        if (p.kind == kParamPoint && p.value.point.linked) p.value.point.y = p.value.point.x;
    OpenEditor();
  }
  // A new editor window over the flare.
  void OpenEditor() {
    EditorSession session;
    session.parent = parent_.get();
    session.document = &flare_;
    editor_ = std::make_unique<DadovaInterface>(session);
  }
  void TearDown() override {
    editor_.reset();
    parent_.reset();
    DestroyWindow(hostWindow_);
  }

  FlareElement* Element(size_t i) { return flare_.elements[i].get(); }
  FlareElement* Selection() { return editor_->stackWindow->selectedElement; }
  void Select(FlareElement* element) { editor_->stackWindow->Select(element, false, false); }
  std::string Labels() { return editor_->undoButton->label + " " + editor_->redoButton->label; }
  // A button of the editor's button row.
  LVSystemButton* Button(int id) {
    for (TWObject* child : editor_->children)
      if (auto* button = dynamic_cast<LVSystemButton*>(child); button && button->id == id) return button;
    ADD_FAILURE() << "no button " << id;
    return nullptr;
  }
  // A click on a button of the row, as the mouse sends it.
  void Press(int id) {
    Watchdog watchdog("a button of the row", 20);
    HWND button = Button(id)->hwnd;
    SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }
  // Item `item` (counted without separators) of menu `menu` on the menu
  // bar, chosen with the keys the menu the click on the bar item opens
  // reads. `allKeysRead` is what the menu is expected to do with them.
  void ChooseMenuItem(int menu, int item, bool allKeysRead = true) {
    Watchdog watchdog("a menu of the bar", 20);
    editor_test::ReadPendingEvents();
    LVMenuBar* bar = editor_->menuBar;
    const BarItem& at = bar->items[size_t(menu)];
    ASSERT_TRUE(editor_test::PointerTo(bar->hwnd, at.position.x + 10, at.position.y + 10));
    std::vector<UINT> keys(size_t(item) + 1, VK_DOWN);
    keys.push_back(VK_RETURN);
    editor_test::MenuKeys walk(editor_->hwnd, keys);
    const LPARAM point = MAKELPARAM(at.position.x + 10, at.position.y + 10);
    SendMessageW(bar->hwnd, WM_MOUSEMOVE, 0, point);
    SendMessageW(bar->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(bar->hwnd, WM_LBUTTONUP, 0, point);
    EXPECT_EQ(walk.Finish(), allKeysRead) << "the menu ended before it read its keys";
  }
  void Key(int key) {
    Watchdog watchdog("key", 5);
    SendMessageW(editor_->hwnd, WM_KEYDOWN, WPARAM(key), 0);
  }
  // A document edit as a control finishes it.
  void Edit(const std::function<void(Flare*)>& change) {
    change(&flare_);
    editor_->NotifyChanged(true, true);
  }

  HWND hostWindow_ = nullptr;
  std::unique_ptr<TWWindow> parent_;
  Flare flare_;
  std::unique_ptr<DadovaInterface> editor_;
};

struct EditCase {
  const char* what;
  std::function<void(UndoTest*, Flare*, DadovaInterface*)> edit;
};

TEST_F(UndoTest, EveryKindOfEditUndoesAndRedoesByteForByte) {
  const auto param = [](int32_t kind, std::function<void(FlareParam*)> change) {
    return [kind, change](UndoTest*, Flare* f, DadovaInterface* e) {
      FlareParam* p = FirstOfKind(f, kind);
      ASSERT_NE(p, nullptr) << "the default flare has no parameter of kind " << kind;
      change(p);
      e->NotifyChanged(true, true);
    };
  };
  const EditCase cases[] = {
      {"float", param(kParamFloat, [](FlareParam* p) { p->value.f = p->value.f + 0.5f; })},
      {"point", param(kParamPoint, [](FlareParam* p) { p->value.point.x = p->value.point.y = 0.25f; })},
      {"link switch", param(kParamPoint,
                            [](FlareParam* p) {
                              p->value.point.linked = !p->value.point.linked;
                              p->value.point.y = p->value.point.x;
                            })},
      {"colour", param(kParamColor, [](FlareParam* p) { p->value.color.color = 0x123456; })},
      {"choice", param(kParamChoice, [](FlareParam* p) { p->value.index = p->value.index == 0 ? 1 : 0; })},
      {"checkbox", param(kParamCheckbox, [](FlareParam* p) { p->value.check.state = !p->value.check.state; })},
      {"texture", param(kParamTexture,
                        [](FlareParam* p) {
                          p->value.texture.index += 1;
                          std::snprintf(p->value.texture.name, kTextureNameBytes, "Edited");
                        })},
      {"global value",
       [](UndoTest*, Flare* f, DadovaInterface* e) {
         FindParam(f, pid::kBlendMode)->value.index ^= 1;
         e->NotifyChanged(true, true);
       }},
      {"rename",
       [](UndoTest*, Flare* f, DadovaInterface* e) {
         std::snprintf(f->elements[1]->name, kNameBytes, "Renamed");
         e->NotifyChanged(true, true);
       }},
      {"duplicate",
       [](UndoTest* t, Flare* f, DadovaInterface* e) {
         t->Select(f->elements[1].get());
         e->DuplicateElement();
       }},
      {"delete",
       [](UndoTest* t, Flare* f, DadovaInterface* e) {
         t->Select(f->elements[2].get());
         e->RunCommand(kCommandDelete);
       }},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    const int stepsBefore = editor_->historyIndex;
    const std::vector<uint8_t> before = Flattened(flare_);
    c.edit(this, &flare_, editor_.get());
    const std::vector<uint8_t> after = Flattened(flare_);
    ASSERT_NE(after, before) << "the edit changed nothing";
    EXPECT_EQ(editor_->historyIndex, stepsBefore + 1) << "one undo step per edit";
    editor_->StepHistory(false);
    EXPECT_EQ(Flattened(flare_), before);
    editor_->StepHistory(true);
    EXPECT_EQ(Flattened(flare_), after);
  }
}

TEST_F(UndoTest, HistoryKeepsTwentyFiveStepsAndLabelsFollow) {
  EXPECT_EQ(Labels(), "Undo (0) Redo (0)");
  const std::vector<uint8_t> first = Flattened(flare_);
  FlareParam* blend = FindParam(&flare_, pid::kBlendMode);
  std::vector<std::vector<uint8_t>> states;  // after each edit
  for (int i = 1; i <= 30; ++i) {
    Edit([&](Flare*) { std::snprintf(flare_.elements[0]->name, kNameBytes, "Edit %d", i); });
    states.push_back(Flattened(flare_));
  }
  EXPECT_EQ(Labels(), "Undo (25) Redo (0)");
  // 3 undos, then one new edit drops the redo steps.
  for (int i = 0; i < 3; ++i) editor_->StepHistory(false);
  EXPECT_EQ(Labels(), "Undo (22) Redo (3)");
  EXPECT_EQ(Flattened(flare_), states[26]);
  Edit([&](Flare*) { blend->value.index ^= 1; });
  EXPECT_EQ(Labels(), "Undo (23) Redo (0)");
  // Back to the oldest kept state (after the 5th edit); one more does nothing.
  for (int i = 0; i < 23; ++i) editor_->StepHistory(false);
  EXPECT_EQ(Labels(), "Undo (0) Redo (23)");
  EXPECT_EQ(Flattened(flare_), states[4]);
  EXPECT_NE(Flattened(flare_), first);
  editor_->StepHistory(false);
  EXPECT_EQ(Flattened(flare_), states[4]);
  EXPECT_EQ(Labels(), "Undo (0) Redo (23)");

  // Ctrl+Z and Ctrl+Shift+Z are the same steps.
  BYTE saved[256], keys[256];
  GetKeyboardState(saved);
  std::copy(saved, saved + 256, keys);
  keys[VK_CONTROL] = 0x80;
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  Key('Z');
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(Labels(), "Undo (1) Redo (22)");
  Key('Z');
  SetKeyboardState(saved);
  EXPECT_EQ(Labels(), "Undo (0) Redo (23)");
  // A drag step re-renders only: the labels stay.
  editor_->NotifyChanged(false, false);
  editor_->NotifyChanged(false, true);
  EXPECT_EQ(Labels(), "Undo (0) Redo (23)");
}

TEST_F(UndoTest, UndoKeepsTheSelectionsPlaceInTheStack) {
  flare_.elements.resize(2);
  editor_->NotifyChanged(true, true);
  ASSERT_NE(AddElement(&flare_, kElementGlow), nullptr);
  ASSERT_NE(AddElement(&flare_, kElementRing), nullptr);
  editor_->NotifyChanged(true, true);
  // The fourth selected; the restored stack has two: the second.
  Select(Element(3));
  editor_->StepHistory(false);
  ASSERT_EQ(flare_.elements.size(), 2u);
  EXPECT_EQ(Selection(), Element(1));
  // The first selected stays first.
  Select(Element(0));
  editor_->StepHistory(true);
  ASSERT_EQ(flare_.elements.size(), 4u);
  EXPECT_EQ(Selection(), Element(0));
  // The global parameters stay.
  Select(nullptr);
  editor_->StepHistory(false);
  EXPECT_EQ(Selection(), nullptr);
}

TEST_F(UndoTest, DuplicatePutsTheCopyRightAfterTheOriginal) {
  flare_.elements.resize(3);
  Element(0)->hidden = 1;
  Element(0)->solo = 1;
  std::snprintf(Element(0)->name, kNameBytes, "First one");
  editor_->NotifyChanged(true, true);
  FlareElement* first = Element(0);
  FlareElement* last = Element(2);

  Select(first);
  editor_->RunCommand(kCommandDuplicate);
  ASSERT_EQ(flare_.elements.size(), 4u);
  FlareElement* copy = Element(1);
  EXPECT_EQ(Selection(), copy);
  EXPECT_EQ(Element(0), first);
  EXPECT_STREQ(copy->name, "First one");
  EXPECT_EQ(copy->hidden, 1);
  EXPECT_EQ(copy->solo, 1);
  ASSERT_EQ(copy->params.size(), first->params.size());
  for (size_t i = 0; i < copy->params.size(); ++i)
    EXPECT_EQ(std::memcmp(&copy->params[i].value, &first->params[i].value, sizeof(FlareValue)), 0) << i;

  Select(last);
  editor_->DuplicateElement();
  ASSERT_EQ(flare_.elements.size(), 5u);
  EXPECT_EQ(Element(3), last);
  EXPECT_EQ(Selection(), Element(4));
  EXPECT_EQ(Labels(), "Undo (3) Redo (0)");

  // Nothing without a selection.
  Select(nullptr);
  editor_->DuplicateElement();
  editor_->RunCommand(kCommandDelete);
  EXPECT_EQ(flare_.elements.size(), 5u);
  EXPECT_EQ(Labels(), "Undo (3) Redo (0)");
}

TEST_F(UndoTest, UpDownAndDeleteMoveAndDeleteTheSelection) {
  ASSERT_GE(flare_.elements.size(), 2u);
  Key(VK_DOWN);
  EXPECT_EQ(Selection(), Element(0)) << "Down from the global parameters";
  Key(VK_UP);
  EXPECT_EQ(Selection(), nullptr);
  Key(VK_UP);
  EXPECT_EQ(Selection(), nullptr) << "nothing before the global parameters";
  Key(VK_DOWN);
  EXPECT_EQ(Selection(), Element(0));
  Select(flare_.elements.back().get());
  Key(VK_DOWN);
  EXPECT_EQ(Selection(), flare_.elements.back().get()) << "nothing after the last";
  EXPECT_EQ(editor_->historyIndex, 0) << "moving the selection records nothing";

  const size_t count = flare_.elements.size();
  FlareElement* second = Element(1);
  Select(Element(2));
  Key(VK_DELETE);
  EXPECT_EQ(Selection(), second) << "the one before the deleted element";
  EXPECT_EQ(flare_.elements.size(), count - 1);
  Select(Element(0));
  Key(VK_DELETE);
  EXPECT_EQ(flare_.elements.size(), count - 2);
  EXPECT_EQ(Selection(), nullptr) << "the first gone: the global parameters";
  Key(VK_DELETE);
  EXPECT_EQ(flare_.elements.size(), count - 2) << "nothing to delete";
  EXPECT_EQ(Labels(), "Undo (2) Redo (0)");

  flare_.elements.clear();
  editor_->NotifyChanged(true, true);
  Key(VK_DOWN);
  EXPECT_EQ(Selection(), nullptr) << "an empty stack";
}

// Closes the toolkit window titled `title` once this thread shows it (a
// modal window's loop runs this thread's timers), through its close box.
class CloseWhenShown {
 public:
  explicit CloseWhenShown(const wchar_t* title) : title_(title) {
    current() = this;
    id_ = SetTimer(nullptr, 0, 30, &Poll);
  }
  ~CloseWhenShown() {
    if (id_) KillTimer(nullptr, id_);
    current() = nullptr;
  }
  bool closed() const { return closed_; }

 private:
  static CloseWhenShown*& current() {
    static CloseWhenShown* poll = nullptr;
    return poll;
  }
  static void CALLBACK Poll(HWND, UINT, UINT_PTR id, DWORD) {
    CloseWhenShown* self = current();
    if (!self || self->id_ != id) return;
    HWND window = ThreadWindowTitled(self->title_);
    if (!window || !IsWindowVisible(window) || !IsWindowEnabled(window)) return;
    KillTimer(nullptr, id);
    self->id_ = 0;
    self->closed_ = true;
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  const wchar_t* title_;
  UINT_PTR id_ = 0;
  bool closed_ = false;
};

// Every command of the button row and of the Edit menu, and File's "Save
// Preset" and "Preferences", pressed as a user presses them, in one run
// over the default flare: each row says where the history stands after it
// and which earlier state the flare equals (-1: a new one).
TEST_F(UndoTest, EveryButtonAndMenuCommandActsOnTheFlareAndTheHistory) {
  enum { kFile = 0, kEdit = 1 };
  struct Row {
    const char* what;
    std::function<void(UndoTest*)> press;
    int historyIndex;
    size_t historySize;
    int sameAsRow;  // -1 new state; 0 the flare as opened; n the state after row n
  };
  const auto button = [](int id) { return [id](UndoTest* t) { t->Press(id); }; };
  const auto menu = [](int bar, int item) { return [bar, item](UndoTest* t) { t->ChooseMenuItem(bar, item); }; };
  const auto confirmed = [](std::function<void(UndoTest*)> press) {
    return [press](UndoTest* t) {
      DialogAnswerer answerer({{"Confirm", 0}});
      press(t);
      answerer.Done();
      const auto seen = answerer.Seen();
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_EQ(seen[0].message, "Are you sure you want to clear all?");
    };
  };
  const auto opensAndCloses = [](const wchar_t* title, std::function<void(UndoTest*)> press) {
    return [title, press](UndoTest* t) {
      CloseWhenShown closer(title);
      press(t);
      EXPECT_TRUE(closer.closed()) << "the window did not open";
    };
  };
  const auto selectFirst = [](std::function<void(UndoTest*)> press) {
    return [press](UndoTest* t) {
      t->Select(t->Element(0));
      press(t);
    };
  };
  const Row rows[] = {
      {"as opened", nullptr, 0, 1, -1},
      {"Duplicate button", selectFirst(button(kButtonDuplicate)), 1, 2, -1},
      {"Undo button", button(kButtonUndo), 0, 2, 0},
      {"Redo button", button(kButtonRedo), 1, 2, 1},
      {"Clear All button", confirmed(button(kButtonClearAll)), 2, 3, -1},
      {"Edit > Undo", menu(kEdit, 0), 1, 3, 1},
      {"Edit > Redo", menu(kEdit, 1), 2, 3, 4},
      {"Undo button again", button(kButtonUndo), 1, 3, 1},
      {"Edit > Duplicate", selectFirst(menu(kEdit, 2)), 2, 3, -1},
      {"Edit > Clear All", confirmed(menu(kEdit, 3)), 3, 4, 4},  // as cleared before
      {"File > Save Preset", opensAndCloses(L"Save Preset", menu(kFile, 0)), 3, 4, 9},
      {"File > Preferences", opensAndCloses(L"Preferences", menu(kFile, 1)), 3, 4, 9},
  };
  // Shown as RunModal shows it: menus and dialogs open over it.
  ShowWindow(editor_->hwnd, SW_SHOW);
  SetForegroundWindow(editor_->hwnd);
  Pump(30);
  std::vector<std::vector<uint8_t>> states;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.press) row.press(this);
    const std::vector<uint8_t> now = Flattened(flare_);
    EXPECT_EQ(editor_->historyIndex, row.historyIndex);
    EXPECT_EQ(editor_->history.size(), row.historySize);
    if (row.sameAsRow >= 0) {
      EXPECT_EQ(now, states[size_t(row.sameAsRow)]);
    } else {
      for (const std::vector<uint8_t>& earlier : states) EXPECT_NE(now, earlier) << "the command changed nothing";
    }
    ASSERT_LT(size_t(editor_->historyIndex), editor_->history.size());
    EXPECT_EQ(Flattened(*editor_->history[size_t(editor_->historyIndex)]), now) << "the history holds the flare";
    states.push_back(now);
  }
  EXPECT_EQ(flare_.elements.size(), 0u);
}

// Cancels this thread's open menu when its loop reads its first key, as
// Wine does when it reads a late report that the menu's window lost the
// focus: it sends the window WM_CANCELMODE.
class CancelMenuAtFirstKey {
 public:
  explicit CancelMenuAtFirstKey(HWND owner) {
    owner_ = owner;
    hook_ = SetWindowsHookExW(WH_MSGFILTER, &Filter, nullptr, GetCurrentThreadId());
  }
  ~CancelMenuAtFirstKey() { UnhookWindowsHookEx(hook_); }

 private:
  static LRESULT CALLBACK Filter(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_MENU && owner_ && msg->message == WM_KEYDOWN) {
      const HWND owner = owner_;
      owner_ = nullptr;
      SendMessageW(owner, WM_CANCELMODE, 0, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline HWND owner_ = nullptr;
  HHOOK hook_ = nullptr;
};

// A menu cancelled before it read the keys that walk it leaves none of them
// to the next menu, which chooses its own item.
TEST_F(UndoTest, TheKeysOfACancelledMenuDoNotWalkTheNextOne) {
  ShowWindow(editor_->hwnd, SW_SHOW);
  SetForegroundWindow(editor_->hwnd);
  Pump(30);
  const std::vector<uint8_t> original = Flattened(flare_);
  const size_t elements = flare_.elements.size();
  Select(Element(0));
  {
    CancelMenuAtFirstKey cancel(editor_->hwnd);
    ChooseMenuItem(1, 3, false);  // Edit > Clear All, cancelled
  }
  EXPECT_EQ(editor_->historyIndex, 0);
  EXPECT_EQ(Flattened(flare_), original);
  ChooseMenuItem(1, 2);  // Edit > Duplicate
  EXPECT_EQ(editor_->historyIndex, 1);
  EXPECT_EQ(editor_->history.size(), 2u);
  EXPECT_EQ(flare_.elements.size(), elements + 1);
  EXPECT_NE(Flattened(flare_), original);
}

// A step whose snapshot cannot be copied (the heap refuses the copies of
// the elements) changes nothing: neither the live flare, which must not be
// left emptied or half restored, nor the history; with memory back the
// same step works. Undo after Clear All, and undo onto a stack of elements.
TEST_F(UndoTest, AStepThatRunsOutOfMemoryLeavesTheFlareAndTheHistory) {
  const std::vector<uint8_t> original = Flattened(flare_);
  ASSERT_FALSE(flare_.elements.empty());
  Edit([](Flare* f) { std::snprintf(f->elements[0]->name, kNameBytes, "Renamed"); });
  const std::vector<uint8_t> renamed = Flattened(flare_);
  {
    DialogAnswerer answerer({{"Confirm", 0}});
    Press(kButtonClearAll);
    answerer.Done();
  }
  ASSERT_TRUE(flare_.elements.empty());
  const std::vector<uint8_t> cleared = Flattened(flare_);
  ASSERT_EQ(Labels(), "Undo (2) Redo (0)");

  const auto pressUndo = [this] { Press(kButtonUndo); };
  {
    FailingAllocations failing(sizeof(FlareElement));
    pressUndo();
    EXPECT_GT(failing.Refused(), 0);
  }
  EXPECT_EQ(Flattened(flare_), cleared);
  EXPECT_EQ(Labels(), "Undo (2) Redo (0)");
  pressUndo();
  EXPECT_EQ(Flattened(flare_), renamed) << "the stack comes back once there is memory";
  EXPECT_EQ(Labels(), "Undo (1) Redo (1)");

  Select(Element(1));
  {
    FailingAllocations failing(sizeof(FlareElement));
    pressUndo();
    EXPECT_GT(failing.Refused(), 0);
  }
  EXPECT_EQ(Flattened(flare_), renamed) << "the live flare is not emptied";
  EXPECT_EQ(Labels(), "Undo (1) Redo (1)");
  EXPECT_EQ(Selection(), Element(1));
  pressUndo();
  EXPECT_EQ(Flattened(flare_), original);
  EXPECT_EQ(Labels(), "Undo (0) Redo (2)");
}

// An edit whose snapshot the heap refuses is still the step that undo
// takes back first: undo lands on the last recorded state before it (never
// past it), the user is told once, and the edits after it are recorded as
// usual. Also after some undos, whose redo steps the edit replaces.
TEST_F(UndoTest, AnEditWhoseSnapshotRunsOutOfMemoryIsTheFirstStepUndone) {
  const std::vector<uint8_t> original = Flattened(flare_);
  const auto rename = [](const char* name) {
    return [name](Flare* f) { std::snprintf(f->elements[0]->name, kNameBytes, "%s", name); };
  };
  Edit(rename("Recorded"));
  const std::vector<uint8_t> recorded = Flattened(flare_);
  ASSERT_EQ(Labels(), "Undo (1) Redo (0)");
  {
    DialogAnswerer answerer({{"Warning", 0}});
    Watchdog watchdog("an edit without memory for its snapshot", 30);
    {
      FailingAllocations failing(sizeof(Flare));
      Edit(rename("Unrecorded"));
      EXPECT_GT(failing.Refused(), 0);
    }
    answerer.Done();
    const auto seen = answerer.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message,
              "There is not enough memory to keep this change in the undo history.\nUndo will return to the state "
              "before it.");
  }
  EXPECT_EQ(Labels(), "Undo (2) Redo (0)");
  {
    fxhost::DialogCloser closer(L"Warning", L"OK");
    Watchdog watchdog("a second edit without memory", 30);
    FailingAllocations failing(sizeof(Flare));
    Edit(rename("Unrecorded too"));
    EXPECT_GT(failing.Refused(), 0);
    EXPECT_TRUE(closer.closed().empty()) << "told once";
  }
  Press(kButtonUndo);
  EXPECT_EQ(Flattened(flare_), recorded) << "both unrecorded edits undone, nothing before them";
  EXPECT_EQ(Labels(), "Undo (1) Redo (0)");
  Press(kButtonUndo);
  EXPECT_EQ(Flattened(flare_), original);
  Press(kButtonRedo);
  EXPECT_EQ(Flattened(flare_), recorded);

  // After an undo: the redo step belongs to the branch the edit replaced.
  Edit(rename("Second"));
  Press(kButtonUndo);
  ASSERT_EQ(Labels(), "Undo (1) Redo (1)");
  {
    FailingAllocations failing(sizeof(Flare));
    Edit(rename("Unrecorded again"));
  }
  EXPECT_EQ(Labels(), "Undo (2) Redo (0)");
  const std::vector<uint8_t> edited = Flattened(flare_);
  Press(kButtonRedo);
  EXPECT_EQ(Flattened(flare_), edited) << "redo does not throw the edit away";
  Press(kButtonUndo);
  EXPECT_EQ(Flattened(flare_), recorded);
  Edit(rename("Recorded at last"));
  EXPECT_EQ(Labels(), "Undo (2) Redo (0)");
  Press(kButtonUndo);
  EXPECT_EQ(Flattened(flare_), recorded);
}

// A name still being typed commits as its entry loses the focus while the
// editor goes, and the snapshot of that change can fail for memory. The
// warning about it would open a modal loop over a window half gone: the
// change is kept without it. The editor goes by being deleted, or, running
// modally, by the cancel that the guard around a handler makes after a
// fault, whose ending of the modal loop hands the focus back to the owner.
struct TypedName {
  DadovaInterface* editor;
  int refused = -1;  // allocations refused while the editor went
};

// Starts typing a name in the first row; false when no entry took it.
bool TypeIntoFirstRow(DadovaInterface* editor, const wchar_t* name) {
  ShowWindow(editor->hwnd, SW_SHOW);
  SetForegroundWindow(editor->hwnd);
  LVStackObject* row = editor->stackWindow->rowList->RowOf(editor->document->elements[0].get());
  if (!row || !row->nameLabel) return false;
  row->nameLabel->BeginEdit();
  if (!row->nameLabel->entry || GetFocus() != row->nameLabel->entry->hwnd) return false;
  SetWindowTextW(row->nameLabel->entry->hwnd, name);
  return true;
}

TEST_F(UndoTest, AnEditCommittedWhileTheEditorIsTornDownOpensNoWarning) {
  const struct {
    const char* how;
    void (*end)(UndoTest& test);
  } kCases[] = {
      {"deleted",
       [](UndoTest& t) {
         ASSERT_TRUE(TypeIntoFirstRow(t.editor_.get(), L"Typed"));
         FailingAllocations failing(sizeof(Flare));
         t.editor_.reset();
         EXPECT_GT(failing.Refused(), 0) << "the typed name was not committed";
       }},
      {"cancelled after a fault in a handler",
       [](UndoTest& t) {
         TypedName typed{t.editor_.get()};
         ThreadTimer timer(
             50,
             [](void* p) {
               auto& typed = *static_cast<TypedName*>(p);
               if (!TypeIntoFirstRow(typed.editor, L"Typed")) return typed.editor->Finish(1);
               FailingAllocations failing(sizeof(Flare));
               TWWindow::CancelModalWindows();
               typed.refused = failing.Refused();
             },
             &typed);
         EXPECT_EQ(t.editor_->RunModal(), 1);
         EXPECT_TRUE(timer.fired());
         EXPECT_GT(typed.refused, 0) << "the typed name was not committed";
         t.editor_.reset();
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.how);
    if (!editor_) OpenEditor();
    std::snprintf(flare_.elements[0]->name, kNameBytes, "%s", "Before");
    {
      fxhost::DialogCloser closer(L"Warning", L"OK");
      Watchdog watchdog("an editor torn down over an unrecorded edit", 30);
      c.end(*this);
      EXPECT_EQ(closer.closed(), std::vector<std::wstring>{}) << "a warning opened while the editor went";
    }
    EXPECT_STREQ(flare_.elements[0]->name, "Typed");
    EXPECT_EQ(ThreadWindowTitled(L"Lumivane Options"), nullptr);
  }
}

// A preset loaded in place of the document whose copy the heap refuses
// leaves the document as it was: not emptied, and no step recorded.
TEST_F(UndoTest, AFlareThatCannotBeCopiedDoesNotReplaceTheDocument) {
  Flare source;
  ASSERT_NE(AddElement(&source, kElementRing), nullptr);
  ASSERT_NE(AddElement(&source, kElementHoop), nullptr);
  FindParam(&source, pid::kBlendMode)->value.index = 1;
  const std::vector<uint8_t> before = Flattened(flare_);
  {
    FailingAllocations failing(sizeof(FlareElement));
    editor_->stackWindow->ApplyFlare(&source, true);
    EXPECT_GT(failing.Refused(), 0);
  }
  EXPECT_EQ(Flattened(flare_), before);
  EXPECT_EQ(Labels(), "Undo (0) Redo (0)");

  editor_->stackWindow->ApplyFlare(&source, true);
  EXPECT_EQ(Flattened(flare_), Flattened(source)) << "with memory back the flare loads";
  EXPECT_EQ(Labels(), "Undo (1) Redo (0)");
}

// Every pixel of a bitmap, as 32-bit ARGB words.
std::vector<uint32_t> Pixels(Gdiplus::Bitmap& bitmap) {
  const int width = int(bitmap.GetWidth()), height = int(bitmap.GetHeight());
  std::vector<uint32_t> pixels;
  Gdiplus::BitmapData data{};
  Gdiplus::Rect all(0, 0, width, height);
  if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return pixels;
  for (int y = 0; y < height; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data.Scan0) + ptrdiff_t(y) * data.Stride);
    pixels.insert(pixels.end(), row, row + width);
  }
  bitmap.UnlockBits(&data);
  return pixels;
}

// A row's thumbnail is drawn from two copies of its element: the row's own,
// and the one-element flare the picture is drawn from. When the heap
// refuses either, the row keeps the picture it has, not a black one, and
// the editor goes on.
TEST_F(UndoTest, ARowThumbnailWithoutMemoryForItsCopyKeepsItsPicture) {
  LVStackObject* row = editor_->stackWindow->rowList->RowOf(Element(0));
  ASSERT_NE(row, nullptr);
  row->RenderThumbnail();
  ASSERT_TRUE(row->thumbnail);
  const std::vector<uint32_t> drawn = Pixels(*row->thumbnail);
  ASSERT_FALSE(drawn.empty());
  ASSERT_NE(drawn, std::vector<uint32_t>(drawn.size(), 0xFF000000u)) << "the element draws something";
  struct Case {
    const char* copy;
    int spared;  // allocations of an element's size that go through first
  };
  for (const Case& c : {Case{"the row's copy", 0}, Case{"the picture's copy", 1}}) {
    SCOPED_TRACE(c.copy);
    {
      FailingAllocations failing(sizeof(FlareElement), c.spared);
      row->RenderThumbnail();
      EXPECT_GT(failing.Refused(), 0);
    }
    EXPECT_TRUE(Pixels(*row->thumbnail) == drawn) << "the picture changed";
  }
  EXPECT_TRUE(IsWindow(editor_->hwnd));
}

}  // namespace

// The editor opened as the effect controls open it, when the heap refuses
// the copies of the elements: the first undo snapshot cannot be whole, so
// no editor opens (a half copy would become the flare every undo returns
// to); the answer is a cancel and nothing of the window is left.
TEST_F(ToolkitTest, AnEditorWithoutMemoryForItsFirstSnapshotDoesNotOpen) {
  HWND hostWindow = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 1200, 900, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
  std::unique_ptr<TWWindow> parent(TWWindow::WrapNative(hostWindow));
  Flare flare;
  ASSERT_EQ(BuildDefaultFlare(&flare), 0);
  const std::vector<uint8_t> before = Flattened(flare);
  const size_t hooks = KeyHookWindows.size();
  EditorSession session;
  session.parent = parent.get();
  session.document = &flare;
  int answer = -1;
  {
    Watchdog watchdog("an editor without memory", 30);
    FailingAllocations failing(sizeof(FlareElement));
    answer = RunFlareEditor(session);
    EXPECT_GT(failing.Refused(), 0);
  }
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(Flattened(flare), before);
  EXPECT_EQ(KeyHookWindows.size(), hooks);
  EXPECT_EQ(ThreadWindowTitled(L"Lumivane Options"), nullptr);
  EXPECT_TRUE(IsWindowEnabled(hostWindow));
  parent.reset();
  DestroyWindow(hostWindow);
}
