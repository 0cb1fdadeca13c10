// The Stack panel inside the editor window: selecting, the header's blend
// buttons, sorting with the rows' glide, dragging rows, Hide, Solo and
// delete, the sliders' room, the trigger marker, Clear All, copying and
// pasting elements, taking in a flare, saving a preset, and its picture.
// Every change to the document is checked to be one step of the editor's
// undo history.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "dialog_answerer.h"
#include "editor/1_core/editor_settings.h"
#include "editor/1_core/preset_catalogue.h"
#include "editor/1_core/stack_rules.h"
#include "editor/2_controls/control_float.h"
#include "editor/2_controls/picture_button.h"
#include "editor/2_controls/scroll_bar.h"
#include "editor/4_panels/preview_window.h"
#include "editor/4_panels/stack_rows.h"
#include "editor/4_panels/stack_window.h"
#include "editor/6_window/dadova_interface.h"
#include "editor_fixture.h"
#include "engine/element_factory.h"
#include "engine/flare_format.h"
#include "golden_picture.h"
#include "wintk/painter.h"
#include "wintk_fixture.h"

using namespace wintk_test;
using editor_test::DialogAnswerer;
using editor_test::PointerTo;

namespace {

std::vector<uint8_t> Flattened(const Flare& flare) {
  std::vector<uint8_t> bytes(FlareFlatSize(&flare));
  EXPECT_EQ(FlattenFlare(&flare, bytes.data(), bytes.size()), 0);
  return bytes;
}

class StackPanelTest : public editor_test::EditorFixture {
 protected:
  // The document: elements of these types, named a, b, c, ... in order.
  void Open(std::initializer_list<int32_t> types) {
    char name = 'a';
    for (int32_t type : types) {
      FlareElement* e = AddElement(&flare_, type);
      ASSERT_NE(e, nullptr);
      std::snprintf(e->name, kNameBytes, "%c", name++);
    }
    editor_ = MakeEditor();
    stack_ = editor_->stackWindow;
    Settle();
  }
  void TearDown() override {
    editor_.reset();
    PrefDefaultBlendScreen = false;
    EditorFixture::TearDown();
  }

  // The rows glide on a clock of the test's own until they rest.
  void Settle() {
    LVObjectPanel* content = stack_->rowList->content;
    for (int tick = 0; tick < 1000 && content->glideTimer.running; ++tick) {
      content->GlideTick(clock_);
      clock_ += 30;
    }
    ASSERT_FALSE(content->glideTimer.running) << "the rows never came to rest";
  }

  FlareElement* Element(size_t i) { return flare_.elements[i].get(); }
  std::string Order() {
    std::string order;
    for (const auto& e : flare_.elements) order += e->name;
    return order;
  }
  std::vector<LVStackObject*> Rows() { return stack_->rowList->content->Rows(); }
  LVStackObject* RowOf(size_t i) { return stack_->rowList->RowOf(Element(i)); }
  int Steps() { return editor_->historyIndex; }
  // Presses `row`, then drags it to the top edge: the list scrolls up
  // meanwhile, under the insertion line.
  void DragToTheTopEdge(HWND row) {
    ASSERT_TRUE(PointerTo(row, 30, 30));
    SendMessageW(row, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
    ASSERT_TRUE(PointerTo(row, 30, 2));
    SendMessageW(row, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 2));
    ASSERT_NE(stack_->rowList->insertionLine, nullptr);
    ASSERT_TRUE(stack_->rowList->autoScrollTimer.running);
  }
  void Press(LVButton* button, UINT message = WM_LBUTTONDOWN) {
    SendMessageW(button->hwnd, message, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(button->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  }
  // Every row shows its element in stack order at its slot, and nothing
  // else is left in the list.
  void ExpectRowsInPlace() {
    const std::vector<LVStackObject*> rows = Rows();
    ASSERT_EQ(rows.size(), flare_.elements.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->element, Element(i)) << i;
      EXPECT_EQ(rows[i]->GetPosition().y, int(i) * kStackRowHeight) << i;
      EXPECT_EQ(rows[i]->selected, Element(i) == stack_->selectedElement) << i;
    }
    EXPECT_EQ(stack_->rowList->content->GetClientSize().height, int(rows.size()) * kStackRowHeight);
  }

  std::unique_ptr<DadovaInterface> editor_;
  LVStackWindow* stack_ = nullptr;
  double clock_ = 1.0e6;
};

TEST_F(StackPanelTest, RowsFollowTheDocumentAndSelectingMarksOneRow) {
  Open({kElementGlow, kElementRing, kElementStreak});
  ExpectRowsInPlace();
  EXPECT_EQ(stack_->selectedElement, nullptr);

  stack_->Select(Element(1), true, false);
  ExpectRowsInPlace();
  EXPECT_TRUE(RowOf(1)->selected);
  EXPECT_EQ(Steps(), 0) << "selecting records nothing";

  // Not forced, the same selection again changes nothing (the Tab walk is
  // not restarted); forced, it is shown afresh.
  editor_->valueFieldIndex = 3;
  stack_->Select(Element(1), false, false);
  EXPECT_EQ(editor_->valueFieldIndex, 3);
  stack_->Select(Element(1), false, true);
  EXPECT_EQ(editor_->valueFieldIndex, -1);
}

TEST_F(StackPanelTest, PressingTheHeaderSelectsTheGlobalParameters) {
  Open({kElementGlow, kElementRing});
  stack_->Select(Element(0), false, false);
  ASSERT_TRUE(PointerTo(stack_->hwnd, 60, 40));
  SendMessageW(stack_->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 40));
  SendMessageW(stack_->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(60, 40));
  EXPECT_EQ(stack_->selectedElement, nullptr);
  EXPECT_FALSE(RowOf(0)->selected);
  // Again, with the globals already selected: nothing happens.
  editor_->valueFieldIndex = 2;
  SendMessageW(stack_->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 40));
  EXPECT_EQ(editor_->valueFieldIndex, 2);
  EXPECT_EQ(Steps(), 0);
}

TEST_F(StackPanelTest, BlendButtonsSetTheBlendModeAsOneStep) {
  Open({kElementGlow});
  FlareParam* blend = FindParam(&flare_, pid::kBlendMode);
  for (int mode : {1, 0, 1}) {
    const int steps = Steps();
    Press(mode == 1 ? stack_->screenButton : stack_->addButton);
    EXPECT_EQ(blend->value.index, mode);
    EXPECT_EQ(stack_->addButton->selected, mode == 0 ? 1 : 0);
    EXPECT_EQ(stack_->screenButton->selected, mode == 1 ? 1 : 0);
    EXPECT_EQ(Steps(), steps + 1);
  }
  // Undo shows the restored mode on the buttons.
  editor_->StepHistory(false);
  EXPECT_EQ(blend->value.index, 0);
  EXPECT_EQ(stack_->addButton->selected, 1);
  // A value that is no mode is stored but leaves the buttons as they were.
  stack_->SetBlendButtons(7);
  EXPECT_EQ(blend->value.index, 7);
  EXPECT_EQ(stack_->addButton->selected, 1);
}

TEST_F(StackPanelTest, SortingReordersTheStackAndTheRowsGlideToTheirSlots) {
  Open({kElementStreak, kElementGlow, kElementCaustic, kElementGlow});
  FlareElement* streak = Element(0);
  stack_->Select(streak, false, false);
  stack_->RunMenuCommand(kStackSortByType);
  EXPECT_EQ(Order(), "cbda");
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(stack_->selectedElement, streak) << "the selection stays on its element";

  // Rows further than one row from their slots jump to one row away, then
  // glide a pixel per 3 ms: the Caustic's row was two rows below its slot,
  // the Streak's three above; the second Glow's, one row away, only glides.
  LVObjectPanel* content = stack_->rowList->content;
  ASSERT_TRUE(content->glideTimer.running);
  content->GlideTick(clock_);
  EXPECT_EQ(RowOf(0)->GetPosition().y, 50);
  EXPECT_EQ(RowOf(2)->GetPosition().y, 150);
  EXPECT_EQ(RowOf(3)->GetPosition().y, 100);
  content->GlideTick(clock_ + 30);
  EXPECT_EQ(RowOf(0)->GetPosition().y, 40);
  EXPECT_EQ(RowOf(2)->GetPosition().y, 140);
  EXPECT_EQ(RowOf(3)->GetPosition().y, 110);
  clock_ += 60;
  Settle();
  ExpectRowsInPlace();

  std::snprintf(Element(0)->name, kNameBytes, "B");
  std::snprintf(Element(3)->name, kNameBytes, "A");
  stack_->RunMenuCommand(kStackSortByName);
  EXPECT_EQ(Order(), "ABbd");
  EXPECT_EQ(Steps(), 2);
  Settle();
  ExpectRowsInPlace();
  // The renames were no step of their own: undo gives the order before.
  editor_->StepHistory(false);
  EXPECT_EQ(Order(), "cbda");
  Settle();
  ExpectRowsInPlace();
}

TEST_F(StackPanelTest, DroppingTheFirstOfThreeRowsMovesItToTheNearestSlot) {
  struct Case {
    int y;
    const char* order;
  } cases[] = {{-20, "abc"}, {74, "abc"}, {75, "bac"}, {124, "bac"}, {125, "bca"}, {400, "bca"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    editor_.reset();
    flare_.elements.clear();
    Open({kElementGlow, kElementRing, kElementStreak});
    stack_->rowList->DragOver(c.y);
    ASSERT_NE(stack_->rowList->insertionLine, nullptr);
    stack_->rowList->Drop(Element(0), c.y);
    EXPECT_EQ(stack_->rowList->insertionLine, nullptr);
    EXPECT_EQ(Order(), c.order);
    EXPECT_EQ(Steps(), std::string(c.order) == "abc" ? 0 : 1) << "a move is one step, no move none";
    Settle();
    ExpectRowsInPlace();
  }
}

TEST_F(StackPanelTest, DraggingARowWithThePointerReordersAndAClickOnlySelects) {
  Open({kElementGlow, kElementRing, kElementStreak});
  LVStackObject* first = RowOf(0);
  const HWND row = first->hwnd;
  // A press and a release 10 pixels lower: selected, not moved.
  ASSERT_TRUE(PointerTo(row, 30, 10));
  SendMessageW(row, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 10));
  ASSERT_TRUE(PointerTo(row, 30, 20));
  SendMessageW(row, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 20));
  EXPECT_EQ(stack_->rowList->insertionLine, nullptr) << "10 pixels is no drag yet";
  SendMessageW(row, WM_LBUTTONUP, 0, MAKELPARAM(30, 20));
  EXPECT_EQ(stack_->selectedElement, first->element);
  EXPECT_EQ(Order(), "abc");
  EXPECT_EQ(Steps(), 0);

  // Pressed again and dragged below the last row's middle: it goes last.
  ASSERT_TRUE(PointerTo(row, 30, 10));
  SendMessageW(row, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 10));
  ASSERT_TRUE(PointerTo(row, 30, 60));
  SendMessageW(row, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 60));
  ASSERT_NE(stack_->rowList->insertionLine, nullptr);
  EXPECT_EQ(stack_->rowList->insertionLine->GetPosition().y, 48);
  ASSERT_TRUE(PointerTo(row, 30, 130));
  SendMessageW(row, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 130));
  EXPECT_EQ(stack_->rowList->insertionLine->GetPosition().y, 147);
  SendMessageW(row, WM_LBUTTONUP, 0, MAKELPARAM(30, 130));
  EXPECT_EQ(Order(), "bca");
  EXPECT_EQ(Steps(), 1);
  EXPECT_NE(GetCapture(), row);
  Settle();
  ExpectRowsInPlace();
}

// A key that replaces or removes the dragged row's element ends the drag:
// no insertion line stays on screen and the auto-scroll stops.
TEST_F(StackPanelTest, AnUndoOrDeleteDuringADragEndsTheDrag) {
  struct Case {
    const char* what;
    int key;
    bool control;
  } cases[] = {{"Ctrl+Z", 'Z', true}, {"Delete", VK_DELETE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    editor_.reset();
    flare_.elements.clear();
    Open({kElementGlow, kElementRing, kElementStreak});
    Press(RowOf(1)->hideButton);  // a step for the undo to take back
    ASSERT_EQ(Steps(), 1);
    const HWND row = RowOf(0)->hwnd;
    ASSERT_NO_FATAL_FAILURE(DragToTheTopEdge(row));
    {
      editor_test::HeldKeys held = c.control ? editor_test::HeldKeys{VK_CONTROL} : editor_test::HeldKeys{};
      Watchdog watchdog("key", 5);
      SendMessageW(editor_->hwnd, WM_KEYDOWN, WPARAM(c.key), 0);
    }
    EXPECT_EQ(stack_->rowList->insertionLine, nullptr);
    EXPECT_FALSE(stack_->rowList->autoScrollTimer.running);
    EXPECT_NE(GetCapture(), row);
  }
}

// The mouse taken away during a drag (another window capturing it, or the
// system cancelling the mode as Alt+Tab does) ends the drag as an undo
// does: no insertion line stays, the auto-scroll stops, and the release
// that follows moves nothing.
TEST_F(StackPanelTest, ADragEndsWhenTheRowLosesTheMouse) {
  struct Case {
    const char* what;
    bool otherWindow;  // else the system cancels the mode
  } cases[] = {{"another window takes the mouse", true}, {"the mode is cancelled", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    editor_.reset();
    flare_.elements.clear();
    Open({kElementGlow, kElementRing, kElementStreak});
    const HWND row = RowOf(0)->hwnd;
    ASSERT_NO_FATAL_FAILURE(DragToTheTopEdge(row));
    ASSERT_EQ(GetCapture(), row);
    if (c.otherWindow)
      SetCapture(hostWindow_);
    else
      SendMessageW(row, WM_CANCELMODE, 0, 0);
    EXPECT_NE(GetCapture(), row);
    EXPECT_EQ(stack_->rowList->insertionLine, nullptr);
    EXPECT_FALSE(stack_->rowList->autoScrollTimer.running);
    if (GetCapture()) ReleaseCapture();
    // Let go over the last row.
    ASSERT_TRUE(PointerTo(row, 30, 130));
    SendMessageW(row, WM_LBUTTONUP, 0, MAKELPARAM(30, 130));
    EXPECT_EQ(Order(), "abc");
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(stack_->rowList->insertionLine, nullptr);
  }
}

TEST_F(StackPanelTest, EnlargingThePanelWhileScrolledToTheEndKeepsTheRowsInRange) {
  Open({kElementGlow, kElementRing, kElementStreak, kElementHoop, kElementGlow, kElementRing, kElementStreak,
        kElementHoop, kElementGlow, kElementRing, kElementStreak, kElementHoop});
  LVScrollBar* bar = stack_->scrollBar;
  LVObjectPanel* content = stack_->rowList->content;
  const TWSize size = stack_->GetClientSize();
  const int rowsHeight = content->GetClientSize().height;
  ASSERT_GT(rowsHeight, bar->GetClientSize().height + 100);
  bar->ScrollTo(100000, false);  // the thumb dragged to the end
  const int scrolled = content->GetPosition().y;
  ASSERT_LE(scrolled + rowsHeight, bar->GetClientSize().height + 1);
  // Taller, still shorter than the rows: the rows come down, with no empty
  // band below them.
  stack_->SetClientSize({size.width, size.height + 100});
  EXPECT_GT(content->GetPosition().y, scrolled);
  EXPECT_GE(content->GetPosition().y + rowsHeight, stack_->rowList->GetClientSize().height)
      << "no empty band below the rows";
  // Taller than the rows: they start at the top.
  stack_->SetClientSize({size.width, rowsHeight + 300});
  EXPECT_EQ(content->GetPosition().y, 0) << "the top rows are shown";
}

// The lit pixels of the header's thumbnail.
int LitPixels(TWBitmap& picture) {
  int lit = 0;
  for (UINT y = 0; y < picture->GetHeight(); ++y)
    for (UINT x = 0; x < picture->GetWidth(); ++x) {
      Gdiplus::Color c;
      picture->GetPixel(INT(x), INT(y), &c);
      if (c.GetR() > 8 || c.GetG() > 8 || c.GetB() > 8) ++lit;
    }
  return lit;
}

// The header shows the document as the preview does: its Brightness and
// Scale count, and a hidden element is not drawn, even when it is the only
// one.
TEST_F(StackPanelTest, TheHeaderThumbnailShowsTheDocumentWithThePreviewsSettings) {
  Open({kElementRing});
  LVPreviewWindow* preview = editor_->previewWindow;
  stack_->RefreshStack(false);
  const int shown = LitPixels(stack_->headerThumbnail);
  ASSERT_GT(shown, 0) << "the element is drawn";

  Element(0)->hidden = 1;
  stack_->RefreshStack(false);
  EXPECT_EQ(LitPixels(stack_->headerThumbnail), 0) << "a hidden single element";
  Element(0)->hidden = 0;

  preview->brightness = 0;
  stack_->RefreshStack(false);
  EXPECT_EQ(LitPixels(stack_->headerThumbnail), 0) << "Preview Brightness 0";
  preview->brightness = 100;

  preview->scale = 30;
  stack_->RefreshStack(false);
  EXPECT_LT(LitPixels(stack_->headerThumbnail), shown) << "Preview Scale 30 draws the ring smaller";
  preview->scale = 100;
  stack_->RefreshStack(false);
  EXPECT_EQ(LitPixels(stack_->headerThumbnail), shown);
}

TEST_F(StackPanelTest, HideAndSoloButtonsToggleTheFlagsOneStepEach) {
  Open({kElementGlow, kElementRing});
  LVStackObject* row = RowOf(0);
  FlareElement* e = Element(0);
  Press(row->soloButton);
  EXPECT_EQ(e->solo, 1);
  EXPECT_EQ(row->soloButton->selected, 1);
  Press(row->hideButton);
  EXPECT_EQ(e->hidden, 1);
  EXPECT_EQ(e->solo, 0) << "hiding a soloed element clears solo";
  EXPECT_EQ(row->hideButton->selected, 1);
  EXPECT_EQ(row->soloButton->selected, 0);
  Press(row->soloButton);
  EXPECT_EQ(e->hidden, 0) << "solo clears hidden";
  Press(row->soloButton);
  EXPECT_EQ(e->solo, 0);
  EXPECT_EQ(e->hidden, 0) << "solo off leaves hidden clear";
  EXPECT_EQ(Steps(), 4);

  // A double-click on Hide is two presses: two toggles, two steps.
  SendMessageW(row->hideButton->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageW(row->hideButton->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  SendMessageW(row->hideButton->hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageW(row->hideButton->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(e->hidden, 0);
  EXPECT_EQ(Steps(), 6);
  editor_->StepHistory(false);
  EXPECT_EQ(Element(0)->hidden, 1) << "the first toggle of the double-click";
}

TEST_F(StackPanelTest, DeletingTheSelectedElementSelectsTheOneBefore) {
  Open({kElementGlow, kElementRing, kElementStreak, kElementHoop});
  FlareElement* second = Element(1);
  stack_->Select(Element(2), false, false);
  LVStackObject* third = RowOf(2);
  Press(third->deleteButton);
  EXPECT_EQ(Order(), "abd");
  EXPECT_EQ(stack_->selectedElement, second);
  EXPECT_EQ(Steps(), 1);
  EXPECT_TRUE(third->IsOrphan());
  EXPECT_FALSE(IsWindowVisible(third->hwnd)) << "the row stays behind hidden";
  Settle();
  ExpectRowsInPlace();

  stack_->Select(Element(0), false, false);
  Press(RowOf(0)->deleteButton);
  EXPECT_EQ(Order(), "bd");
  EXPECT_EQ(stack_->selectedElement, nullptr) << "the first gone: the global parameters";
  // Deleting an element that is not selected leaves the selection alone.
  stack_->Select(Element(1), false, false);
  Press(RowOf(0)->deleteButton);
  EXPECT_EQ(Order(), "d");
  EXPECT_EQ(stack_->selectedElement, Element(0));
  EXPECT_EQ(Steps(), 3);
  Settle();
  ExpectRowsInPlace();
  editor_->StepHistory(false);
  EXPECT_EQ(Order(), "bd");
  Settle();
  ExpectRowsInPlace();
}

TEST_F(StackPanelTest, SlidersAndIconsNeedTheRowsWidth) {
  Open({kElementGlow});
  LVObjectPanel* content = stack_->rowList->content;
  LVStackObject* row = RowOf(0);
  ASSERT_NE(row->brightnessSlider, nullptr);
  ASSERT_NE(row->scaleSlider, nullptr);
  EXPECT_EQ(row->brightnessSlider->value, &FindParam(Element(0), pid::kBrightness)->value.f);
  struct Case {
    int width;
    bool brightness, scale;
  } cases[] = {{334, false, false}, {335, true, false}, {404, true, false}, {405, true, true}};
  for (const Case& c : cases) {
    content->SetClientSize({c.width, content->GetClientSize().height});
    EXPECT_EQ(row->GetClientSize().width, c.width);
    EXPECT_EQ(row->brightnessSlider->shown, c.brightness) << c.width;
    EXPECT_EQ(row->scaleSlider->shown, c.scale) << c.width;
  }
}

TEST_F(StackPanelTest, TriggerMarkerShowsAnEnabledTriggerThatChangesSomething) {
  Open({kElementGlow});
  FlareElement* e = Element(0);
  FindParam(e, pid::kEnableTrigger)->value.check.state = 1;
  FindParam(e, pid::kOuterFalloff)->value.f = 10;
  const auto markerShown = [&] {
    LVStackObject* row = RowOf(0);
    TWBitmap shot;
    RenderWindowBitmap(row, shot);
    EXPECT_TRUE(shot);
    if (!shot) return false;
    Gdiplus::Color pixel;
    shot->GetPixel(shot->GetWidth() - 3, 25, &pixel);
    return pixel.GetR() == 150 && pixel.GetG() == 75 && pixel.GetB() == 75;
  };
  EXPECT_FALSE(markerShown()) << "every offset 0";
  FindParam(e, pid::kColorShift)->value.color.enabled = 1;
  EXPECT_TRUE(markerShown()) << "Color Shift on";
  FindParam(e, pid::kEnableTrigger)->value.check.state = 0;
  EXPECT_FALSE(markerShown()) << "trigger off";
}

TEST_F(StackPanelTest, ClearAllAsksFirstAndThenEmptiesTheStack) {
  Open({kElementGlow, kElementRing});
  FindParam(&flare_, pid::kColor)->value.color.color = 0x102030;
  stack_->Select(Element(1), false, false);
  const std::vector<uint8_t> before = Flattened(flare_);
  {
    DialogAnswerer answerer({{"Confirm", 1}});
    stack_->ClearAll();
    answerer.Done();
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_NE(answerer.Seen()[0].message.find("Are you sure you want to clear all?"), std::string::npos);
  }
  EXPECT_EQ(Flattened(flare_), before) << "NO changes nothing";
  EXPECT_EQ(Steps(), 0);

  PrefDefaultBlendScreen = true;
  {
    DialogAnswerer answerer({{"Confirm", 0}});
    editor_->RunCommand(kCommandDuplicate);  // one step before, to see exactly one more
    stack_->RunMenuCommand(kStackClearAll);
    answerer.Done();
  }
  EXPECT_TRUE(flare_.elements.empty());
  EXPECT_EQ(stack_->selectedElement, nullptr);
  EXPECT_EQ(BlendModeOf(&flare_), 1);
  EXPECT_EQ(stack_->screenButton->selected, 1);
  Flare fresh;
  EXPECT_EQ(FindParam(&flare_, pid::kColor)->value.color.color, FindParam(&fresh, pid::kColor)->value.color.color);
  EXPECT_EQ(Steps(), 2);
  Settle();
  EXPECT_TRUE(Rows().empty());
  editor_->StepHistory(false);
  EXPECT_EQ(flare_.elements.size(), 3u);
}

TEST_F(StackPanelTest, CopyAndPasteObjectAppendCopiesEachSelected) {
  Open({kElementGlow, kElementRing});
  stack_->Select(Element(1), false, false);
  Element(1)->solo = 1;
  stack_->RunMenuCommand(kStackCopyObject);
  EXPECT_TRUE(editor_->elementClipboardFull);
  std::snprintf(Element(1)->name, kNameBytes, "changed after the copy");
  for (size_t pasted = 1; pasted <= 2; ++pasted) {
    stack_->RunMenuCommand(kStackPasteObject);
    ASSERT_EQ(flare_.elements.size(), 2 + pasted);
    FlareElement* copy = flare_.elements.back().get();
    EXPECT_STREQ(copy->name, "b");
    EXPECT_EQ(copy->type, kElementRing);
    EXPECT_EQ(copy->solo, 1);
    EXPECT_EQ(stack_->selectedElement, copy);
    EXPECT_EQ(Steps(), int(pasted)) << "each paste is one step";
  }
  Settle();
  ExpectRowsInPlace();

  // The row menu's "Copy Settings" fills the same clipboard.
  RowOf(0)->RunMenuCommand(kRowCopySettings);
  stack_->RunMenuCommand(kStackPasteObject);
  EXPECT_EQ(flare_.elements.back()->type, kElementGlow);
  EXPECT_EQ(Steps(), 3);

  // A copy of the global parameters pastes nothing.
  AssignElement(&editor_->elementClipboard, &flare_);
  stack_->RunMenuCommand(kStackPasteObject);
  EXPECT_EQ(flare_.elements.size(), 5u);
  EXPECT_EQ(Steps(), 3);
}

TEST_F(StackPanelTest, DuplicateFromTheMenusPutsTheCopyAfterTheOriginal) {
  Open({kElementGlow, kElementRing, kElementStreak});
  RowOf(0)->RunMenuCommand(kRowDuplicateObject);
  EXPECT_EQ(Order(), "aabc");
  EXPECT_EQ(stack_->selectedElement, Element(1));
  stack_->RunMenuCommand(kStackDuplicateObject);
  EXPECT_EQ(Order(), "aaabc");
  EXPECT_EQ(Steps(), 2);
  Settle();
  ExpectRowsInPlace();
}

TEST_F(StackPanelTest, ApplyingAFlareReplacesOrAppends) {
  Open({kElementGlow});
  Flare source;
  ASSERT_NE(AddElement(&source, kElementRing), nullptr);
  ASSERT_NE(AddElement(&source, kElementHoop), nullptr);
  std::snprintf(source.elements[0]->name, kNameBytes, "x");
  std::snprintf(source.elements[1]->name, kNameBytes, "y");
  FindParam(&source, pid::kBlendMode)->value.index = 1;

  stack_->ApplyFlare(&source, false);
  EXPECT_EQ(Order(), "axy");
  EXPECT_EQ(stack_->selectedElement, Element(1)) << "the first one added";
  EXPECT_EQ(BlendModeOf(&flare_), 0) << "appending keeps the globals";
  EXPECT_EQ(Steps(), 1);

  stack_->ApplyFlare(&source, true);
  EXPECT_EQ(Order(), "xy");
  EXPECT_EQ(stack_->selectedElement, nullptr);
  EXPECT_EQ(BlendModeOf(&flare_), 1);
  EXPECT_EQ(stack_->screenButton->selected, 1);
  EXPECT_EQ(Steps(), 2);
  Settle();
  ExpectRowsInPlace();
  editor_->StepHistory(false);
  EXPECT_EQ(Order(), "axy");
}

class StackPresetTest : public StackPanelTest {
 protected:
  void SetUp() override {
    StackPanelTest::SetUp();
    // A presets folder of this process's own.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    char folder[MAX_PATH * 3];
    WideCharToMultiByte(CP_UTF8, 0, temp, -1, folder, sizeof folder, nullptr, nullptr);
    root_ = std::string(folder) + "lv_stack_presets_" + std::to_string(GetCurrentProcessId());
    std::snprintf(savedFolder_, sizeof savedFolder_, "%s", presetsFolder);
    std::snprintf(presetsFolder, sizeof presetsFolder, "%s", root_.c_str());
    CreateDirectoryA(root_.c_str(), nullptr);
    CreateDirectoryA((root_ + "/Lens Dadova").c_str(), nullptr);
    CreateDirectoryA((root_ + "/Lens Dadova/_Custom Presets").c_str(), nullptr);
  }
  void TearDown() override {
    DeleteFileA(PresetPath().c_str());
    RemoveDirectoryA((root_ + "/Lens Dadova/_Custom Presets").c_str());
    RemoveDirectoryA((root_ + "/Lens Dadova").c_str());
    RemoveDirectoryA((root_ + "/Custom Objects").c_str());
    RemoveDirectoryA(root_.c_str());
    std::snprintf(presetsFolder, sizeof presetsFolder, "%s", savedFolder_);
    StackPanelTest::TearDown();
  }
  std::string PresetPath() { return root_ + "/Lens Dadova/_Custom Presets/Mine.lvp"; }
  std::vector<uint8_t> FileBytes() {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(PresetPath().c_str(), "rb")) {
      int c;
      while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
      std::fclose(f);
    }
    return bytes;
  }

  std::string root_;
  char savedFolder_[512] = {};
};

TEST_F(StackPresetTest, SavePresetWritesTheDocumentAndAsksBeforeOverwriting) {
  Open({kElementGlow, kElementRing});
  {
    DialogAnswerer answerer({{"Save Preset", 0, "Mine"}});
    stack_->SavePreset();
    answerer.Done();
  }
  EXPECT_EQ(FileBytes(), Flattened(flare_));

  // The same name again: "NO" keeps the old file.
  const std::vector<uint8_t> first = FileBytes();
  ASSERT_NE(AddElement(&flare_, kElementStreak), nullptr);
  {
    DialogAnswerer answerer({{"Save Preset", 0, "Mine"}, {"Overwrite?", 1}});
    stack_->SavePreset();
    answerer.Done();
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_NE(answerer.Seen()[1].message.find("Preset already exists. Overwrite?"), std::string::npos);
  }
  EXPECT_EQ(FileBytes(), first);
  {
    DialogAnswerer answerer({{"Save Preset", 0, "Mine"}, {"Overwrite?", 0}});
    stack_->SavePreset();
    answerer.Done();
  }
  EXPECT_EQ(FileBytes(), Flattened(flare_));

  // A name that no file can have is not saved: the user is told the name
  // is not allowed.
  for (const char* bad : {"a:b", "CON"}) {
    SCOPED_TRACE(bad);
    DialogAnswerer answerer({{"Save Preset", 0, bad}, {"Invalid Name", 0}});
    stack_->SavePreset();
    answerer.Done();
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[1].message, PresetNameRefusal(bad));
    EXPECT_NE(answerer.Seen()[1].message.find("device name such as CON"), std::string::npos);
  }
  EXPECT_EQ(FileBytes(), Flattened(flare_)) << "the saved preset is untouched";
  // Cancelling the dialog asks nothing more.
  {
    DialogAnswerer answerer({{"Save Preset", 1}});
    stack_->SavePreset();
    answerer.Done();
  }
  EXPECT_EQ(Steps(), 0) << "saving never changes the document";
}

TEST_F(StackPanelTest, PanelWithElementsAndASelectionMatchesItsGoldenPicture) {
  Open({kElementGlow, kElementRing, kElementStreak});
  Element(1)->hidden = 1;
  Element(2)->solo = 1;
  FindParam(Element(2), pid::kEnableTrigger)->value.check.state = 1;
  FindParam(Element(2), pid::kBrightnessOffset)->value.f = 50;
  stack_->Select(Element(1), false, false);
  editor_->NotifyChanged(true, true);
  Settle();
  TWBitmap shot;
  RenderWindowBitmap(stack_, shot);
  ASSERT_TRUE(shot);
  CreateDirectoryA(LV_SCREENSHOT_DIR, nullptr);
  ExpectMatchesGolden(*shot, std::string(LV_SCREENSHOT_DIR) + "/editor/stack_panel.png",
                      std::string(LV_EDITOR_GOLDEN_DIR) + "/stack_panel.png");
}

}  // namespace
