// Undo and redo in the editor window over the default flare: each kind of
// recorded edit comes back byte for byte (the flattened document), the
// history's cap and labels, the selection across undo, duplicating, and the
// delete, previous and next commands from the keyboard.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/controls/system_button.h"
#include "editor/editor_api.h"
#include "editor/panels/panel_contents.h"
#include "editor/panels/parameter_panel.h"
#include "editor/panels/stack_window.h"
#include "editor/windows/dadova_interface.h"
#include "engine/element_factory.h"
#include "engine/flare_format.h"
#include "wintk_fixture.h"

using namespace wintk_test;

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

}  // namespace
