// The editor's controls in a real editor window, driven by the messages a
// user's mouse and keyboard send (the pointer placed first), menus answered
// from a thread timer, each test under a watchdog: value fields, points,
// combo boxes, check boxes, renaming labels, the scroll bar and the wheel,
// the host's colour picker, and the pictures of the controls' states.
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/1_core/editor_commands.h"
#include "editor/1_core/editor_settings.h"
#include "editor/1_core/value_rules.h"
#include "editor/2_controls/button_pictures.h"
#include "editor/2_controls/choice_controls.h"
#include "editor/2_controls/color_picker.h"
#include "editor/2_controls/control_float.h"
#include "editor/2_controls/picture_button.h"
#include "editor/2_controls/scroll_bar.h"
#include "editor/2_controls/system_button.h"
#include "editor/2_controls/text_entry.h"
#include "editor/4_panels/panel_contents.h"
#include "editor/4_panels/parameter_panel.h"
#include "editor/4_panels/stack_window.h"
#include "editor_fixture.h"
#include "fxhost/sim_host.h"
#include "fxhost/sim_suites.h"
#include "golden_picture.h"
#include "wintk/painter.h"

using namespace wintk_test;
using namespace editor_test;

namespace {

void Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  SendMessageW(window, message, wParam, lParam);
}

// A press and release where the pointer is, with the pointer moved by
// (dx, dy) in between when asked.
void PressDragRelease(TWObject* control, int dx, int dy) {
  PointAt(control->hwnd, 3, 5);
  Send(control->hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(3, 5));
  Send(control->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 5));
  if (dx || dy) {
    PointAt(control->hwnd, 3 + dx, 5 + dy);
    Send(control->hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3 + dx, 5 + dy));
  }
  Send(control->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(3 + dx, 5 + dy));
}

void TypeInto(LVTextControl* entry, const wchar_t* text) { SetWindowTextW(entry->hwnd, text); }

// Counts the change handler's calls of a control.
struct ChangeCount {
  int calls = 0;
  static void Handler(void* data, int, LVControl*) { ++static_cast<ChangeCount*>(data)->calls; }
  void Attach(LVControl* control) {
    control->changeHandler = &Handler;
    control->handlerData = this;
  }
};

class ControlsTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    if (HasFatalFailure()) return;
    OpenEditor();
  }
  // A new editor window (after one was closed) with the test's own area.
  void OpenEditor() {
    editor_ = MakeEditor(hostData_);
    editor_->SetPosition({0, 0});
    ShowWindow(editor_->hwnd, SW_SHOW);
    SetForegroundWindow(editor_->hwnd);
    // A place of the test's own for its controls, over the docking area.
    area_ = new TWPanel(editor_.get(), {400, 120}, {400, 200});
    SetWindowPos(area_->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump(30);
  }
  void TearDown() override {
    ReleaseCapture();
    editor_.reset();
    EnableWindow(hostWindow_, TRUE);
    EditorFixture::TearDown();
  }

  LVControlFloat* Field(float* value, float min, float max, int unit, uint8_t* mask, TWPoint at = {20, 20},
                        TWObject* in = nullptr) {
    return new LVControlFloat(in ? in : area_, editor_.get(), nullptr, true, at, value, min, max, unit, mask, 0xFF);
  }
  bool NormalShortcuts() const {
    const std::vector<Shortcut> normal = ShortcutTable(false);
    if (editor_->shortcuts.size() != normal.size()) return false;
    for (size_t i = 0; i < normal.size(); ++i)
      if (editor_->shortcuts[i].command != normal[i].command) return false;
    return true;
  }

  PF_InData* hostData_ = nullptr;
  std::unique_ptr<DadovaInterface> editor_;
  TWPanel* area_ = nullptr;
};

// Every value field behaviour as one table: what the field holds, what the
// user does, and what the value and the editor's change notes are then.
struct FieldCase {
  const char* name;
  float start;
  float min, max;
  int unit;
  uint8_t mask;  // 0xFF: greyed
  std::function<void(LVControlFloat*)> act;
  float expected;
  int notified;   // finished edits reported to the editor
  bool handlerCalled;
};

void Drag(LVControlFloat* f, int dx, int dy) { PressDragRelease(f, dx, dy); }
void Typed(LVControlFloat* f, const wchar_t* text) {
  f->BeginEdit();
  TypeInto(f->entry, text);
  Send(f->entry->hwnd, WM_CHAR, kKeyCharEnter, 1);
}

const FieldCase kFieldCases[] = {
    {"unit 1: 5 px right adds 1.0", 2.7f, 0, 0, 1, 0, [](LVControlFloat* f) { Drag(f, 5, 0); }, 3.7f, 1, true},
    {"up increases too", 10, 0, 50, 0, 0, [](LVControlFloat* f) { Drag(f, 0, -10); }, 10.5f, 1, true},
    {"step 0.5 when max is not below 100", 10, 0, 100, 0, 0, [](LVControlFloat* f) { Drag(f, 4, 0); }, 12, 1, true},
    {"drag held at max", 49.9f, 0, 50, 0, 0, [](LVControlFloat* f) { Drag(f, 40, 0); }, 50, 1, true},
    {"unit 2 wraps past 360", 359, 0, 0, 2, 0, [](LVControlFloat* f) { Drag(f, 4, 0); }, 1, 1, true},
    {"a click opens typing, not a change", 5, 0, 0, 0, 0, [](LVControlFloat* f) { Drag(f, 0, 0); }, 5, 0, true},
    {"typed 1,5", 5, 0, 0, 0, 0, [](LVControlFloat* f) { Typed(f, L"1,5"); }, 1.5f, 1, false},
    {"typed -30 on unit 2", 5, 0, 0, 2, 0, [](LVControlFloat* f) { Typed(f, L"-30"); }, 330, 1, false},
    {"typed beyond max", 5, 0, 50, 0, 0, [](LVControlFloat* f) { Typed(f, L"80"); }, 50, 1, false},
    {"typed the same value", 5, 0, 0, 0, 0, [](LVControlFloat* f) { Typed(f, L"5.0"); }, 5, 0, false},
    {"typed letters", 5, 0, 0, 0, 0, [](LVControlFloat* f) { Typed(f, L"abc"); }, 5, 0, false},
    {"typed nan", 5, 0, 0, 0, 0, [](LVControlFloat* f) { Typed(f, L"nan"); }, 5, 0, false},
    {"typed inf", 5, 0, 0, 0, 0, [](LVControlFloat* f) { Typed(f, L"inf"); }, 5, 0, false},
    {"typed 1e39", 5, 0, 0, 0, 0, [](LVControlFloat* f) { Typed(f, L"1e39"); }, 5, 0, false},
    {"typed 1e400", 5, 0, 0, 0, 0, [](LVControlFloat* f) { Typed(f, L"1e400"); }, 5, 0, false},
    {"greyed ignores a click", 5, 0, 0, 0, 0xFF, [](LVControlFloat* f) { Drag(f, 0, 0); }, 5, 0, false},
    {"greyed ignores a drag", 5, 0, 0, 0, 0xFF, [](LVControlFloat* f) { Drag(f, 10, 0); }, 5, 0, false},
};

TEST_F(ControlsTest, ValueFieldsDragTypeAndIgnorePressesWhenGreyed) {
  for (const FieldCase& c : kFieldCases) {
    SCOPED_TRACE(c.name);
    Watchdog watchdog(c.name, 10);
    float value = c.start;
    uint8_t mask = c.mask;
    LVControlFloat* field = Field(&value, c.min, c.max, c.unit, &mask);
    ChangeCount changes;
    changes.Attach(field);
    editor_test::RestartHistory(editor_.get());
    c.act(field);
    EXPECT_NEAR(value, c.expected, 1e-4);
    EXPECT_EQ(editor_test::EditsSinceRestart(editor_.get()), c.notified);
    EXPECT_EQ(changes.calls > 0, c.handlerCalled);
    const bool clickOpens = std::string(c.name) == "a click opens typing, not a change";
    EXPECT_EQ(field->IsEditing(), clickOpens);
    delete field;
  }
}

TEST_F(ControlsTest, AnEntryOpenWhenTheFieldIsGreyedIsAppliedByTheNextMouseMessage) {
  Watchdog watchdog("greyed while typing");
  float value = 1;
  uint8_t mask = 0;
  LVControlFloat* field = Field(&value, 0, 0, 0, &mask);
  field->BeginEdit();
  TypeInto(field->entry, L"7");
  mask = 0xFF;
  Send(field->hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  EXPECT_FALSE(field->IsEditing());
  EXPECT_FLOAT_EQ(value, 7);
}

// A field that notes whether a paint of its own changed its size.
class PaintWatchedField : public LVControlFloat {
 public:
  using LVControlFloat::LVControlFloat;
  void OnPaint() override {
    const TWSize before = GetClientSize();
    ++paints;
    LVControlFloat::OnPaint();
    resizedInPaint |= GetClientSize() != before;
  }
  int paints = 0;
  bool resizedInPaint = false;
};

TEST_F(ControlsTest, AFieldIsSizedToItsTextBeforeItsPaintNotInIt) {
  Watchdog watchdog("field sizing");
  float value = 12345.5f;
  auto* field = new PaintWatchedField(area_, editor_.get(), nullptr, false, {20, 20}, &value, 0, 0, kUnitPercent,
                                      nullptr, 0xFF);
  ShowWindow(field->hwnd, SW_SHOW);
  // On screen: the value changed from outside, then one paint.
  InvalidateRect(field->hwnd, nullptr, TRUE);
  UpdateWindow(field->hwnd);
  ASSERT_GT(field->paints, 0);
  const int wide = field->GetClientSize().width;
  value = 1;
  InvalidateRect(field->hwnd, nullptr, TRUE);
  UpdateWindow(field->hwnd);
  EXPECT_LT(field->GetClientSize().width, wide);
  // Into a picture as well.
  value = 12345.5f;
  TWBitmap shot;
  RenderWindowBitmap(area_, shot);
  EXPECT_EQ(field->GetClientSize().width, wide);
  EXPECT_FALSE(field->resizedInPaint) << "the field resized itself inside its own paint";
  delete field;
}

TEST_F(ControlsTest, FieldsFitTheirTextAndPointsPlaceTheirPartsAfterIt) {
  float value = 12345.5f, x = 1000.5f, y = 2.0f;
  int32_t linked = 1;
  uint8_t mask = 0;
  LVControlFloat* field = Field(&value, 0, 0, 3, nullptr);
  auto* point = new LVControlFloat2(area_, editor_.get(), false, {20, 60}, &x, &y, 0, 0, 0, &mask, &linked);
  TWBitmap shot;
  RenderWindowBitmap(area_, shot);  // paints, and so lays out
  // The percent field grows with its text; the point's y follows x's width.
  const TWSize wide = field->GetClientSize();
  value = 1;
  RenderWindowBitmap(area_, shot);
  EXPECT_LT(field->GetClientSize().width, wide.width);
  EXPECT_EQ(field->GetClientSize().height, 18);
  EXPECT_GE(point->yField->GetPosition().x, point->xField->GetPosition().x + 20);
  EXPECT_GT(point->linkBox->GetPosition().x, point->yField->GetPosition().x);
  // Linked: y takes x at paint and is greyed; unlinked it is free again.
  EXPECT_FLOAT_EQ(y, x);
  EXPECT_EQ(mask, 2);
  EXPECT_TRUE(point->yField->IsGreyed());
  EXPECT_FALSE(point->xField->IsGreyed());
  PressDragRelease(point->linkBox, 0, 0);
  EXPECT_EQ(linked, 0);
  RenderWindowBitmap(area_, shot);
  EXPECT_EQ(mask, 0);
  EXPECT_FALSE(point->yField->IsGreyed());
  // A whole point greyed stays greyed whatever the link says.
  mask = 0xFF;
  linked = 1;
  RenderWindowBitmap(area_, shot);
  EXPECT_EQ(mask, 0xFF);
}

// The "Gradient" choice lists are shown with Gradient third; the menu is
// read and answered from a thread timer inside its loop.
struct MenuVisit {
  std::vector<std::wstring> items;
  std::vector<bool> checked;
  int downs = 0;
};

void AnswerMenu(void* context) {
  auto* visit = static_cast<MenuVisit*>(context);
  HWND menuWindow = OwnMenuWindow();
  if (!menuWindow) return;
  HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[64] = L"";
    GetMenuStringW(menu, UINT(i), text, 64, MF_BYPOSITION);
    visit->items.push_back(text);
    visit->checked.push_back((GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_CHECKED) != 0);
  }
  for (int i = 0; i < visit->downs; ++i) PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
  if (visit->downs)
    PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
  else
    PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(ControlsTest, ComboBoxesListGradientThirdStoreTheChosenIndexAndResetStrayOnes) {
  struct Case {
    const char* choices;
    int32_t start;
    int downs;  // items walked down before Enter; 0 dismisses the menu
    std::vector<std::wstring> menu;
    int32_t chosen;
    int notified;
  } cases[] = {
      {"Global|Custom|Spectrum|Gradient", 1, 3, {L"Global", L"Custom", L"Gradient", L"Spectrum"}, 3, 1},
      {"Global|Custom|Spectrum|Gradient", 0, 4, {L"Global", L"Custom", L"Gradient", L"Spectrum"}, 2, 1},
      {"Add|Screen|", -4, 2, {L"Add", L"Screen", L""}, 1, 1},  // a stray index reads as the first
      {"Add|Screen", 7, 0, {L"Add", L"Screen"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.choices << " from " << c.start);
    Watchdog watchdog("combo box menu", 10);
    int32_t index = c.start;
    uint8_t mask = 0;
    auto* combo = new LVComboBox(area_, editor_.get(), {20, 20}, {150, 18}, c.choices, &index, &mask);
    const int32_t count = int32_t(SplitChoices(c.choices).size());
    EXPECT_EQ(index, c.start >= 0 && c.start < count ? c.start : 0) << "reset when built";
    MenuVisit visit;
    visit.downs = c.downs;
    editor_test::RestartHistory(editor_.get());
    {
      ThreadTimer timer(80, &AnswerMenu, &visit);
      PointAt(combo->hwnd, 5, 5);
      Send(combo->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
      Send(combo->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
      EXPECT_TRUE(timer.fired());
    }
    EXPECT_EQ(visit.items, c.menu);
    EXPECT_EQ(index, c.chosen);
    EXPECT_EQ(editor_test::EditsSinceRestart(editor_.get()), c.notified);
    delete combo;
  }
  // Greyed: no menu opens.
  int32_t index = 1;
  uint8_t mask = 1;
  auto* combo = new LVComboBox(area_, editor_.get(), {20, 20}, {150, 18}, "a|b", &index, &mask);
  Watchdog watchdog("greyed combo box", 5);
  PressDragRelease(combo, 0, 0);
  EXPECT_EQ(index, 1);
}

TEST_F(ControlsTest, CheckBoxesToggleAnyStoredStateAndIgnorePressesWhenGreyed) {
  struct Case {
    int32_t start;
    uint8_t mask;
    int32_t after;
    int notified;
  } cases[] = {{0, 0, 1, 1}, {1, 0, 0, 1}, {5, 0, 0, 1}, {-3, 0, 0, 1}, {1, 1, 1, 0}, {0, 0xFF, 0, 0}, {0, 2, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " mask " << int(c.mask));
    Watchdog watchdog("check box", 5);
    int32_t value = c.start;
    uint8_t mask = c.mask;
    auto* box = new LVCheckBox(area_, {20, 20}, {85, 15}, &value, &mask, "Check", editor_.get());
    editor_test::RestartHistory(editor_.get());
    PressDragRelease(box, 0, 0);
    EXPECT_EQ(value, c.after);
    EXPECT_EQ(editor_test::EditsSinceRestart(editor_.get()), c.notified);
    delete box;
  }
}

// Ending an entry, while typing a value or renaming: each way ends it once
// (one finished edit, normal shortcuts again), and only Escape discards.
struct EndCase {
  const char* name;
  void (*end)(ControlsTest*, LVTextControl* entry, TWObject* elsewhere, DadovaInterface* editor);
  bool applied;
};

const EndCase kEndCases[] = {
    {"Enter", [](ControlsTest*, LVTextControl* e, TWObject*, DadovaInterface*) { Send(e->hwnd, WM_CHAR, 13, 1); },
     true},
    {"Escape", [](ControlsTest*, LVTextControl* e, TWObject*, DadovaInterface*) { Send(e->hwnd, WM_CHAR, 27, 1); },
     false},
    {"Tab",
     [](ControlsTest*, LVTextControl* e, TWObject*, DadovaInterface*) {
       Send(e->hwnd, WM_KEYDOWN, VK_TAB, 1);
       Send(e->hwnd, WM_CHAR, 9, 1);
     },
     true},
    {"Ctrl+Enter",
     [](ControlsTest*, LVTextControl* e, TWObject*, DadovaInterface*) {
       HeldKeys control{VK_CONTROL};
       Send(e->hwnd, WM_KEYDOWN, VK_RETURN, 1);
     },
     true},
    {"a click elsewhere",
     [](ControlsTest*, LVTextControl*, TWObject* other, DadovaInterface*) {
       Send(other->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
       Send(other->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
     },
     true},
};

TEST_F(ControlsTest, EveryWayOfEndingTypingEndsItOnceAndOnlyEscapeDiscards) {
  for (const EndCase& c : kEndCases) {
    SCOPED_TRACE(c.name);
    Watchdog watchdog(c.name, 10);
    float value = 5;
    uint8_t mask = 0;
    LVControlFloat* field = Field(&value, 0, 0, 0, &mask);
    auto* elsewhere = new TWPanel(area_, {200, 100}, {50, 50});
    const bool ctrlEnter = std::string(c.name) == "Ctrl+Enter";
    field->BeginEdit();
    ASSERT_EQ(GetFocus(), field->entry->hwnd);
    EXPECT_FALSE(NormalShortcuts());
    TypeInto(field->entry, L"8");
    editor_test::RestartHistory(editor_.get());
    c.end(this, field->entry, elsewhere, editor_.get());
    Pump(10);
    EXPECT_FLOAT_EQ(value, c.applied ? 8 : 5);
    EXPECT_EQ(editor_test::EditsSinceRestart(editor_.get()), c.applied ? 1 : 0);
    EXPECT_FALSE(field->IsEditing());
    if (ctrlEnter) {
      EXPECT_TRUE(editor_->destroyed) << "Ctrl+Enter accepts the editor";
      EXPECT_EQ(editor_->result, 0);
      OpenEditor();
      continue;
    }
    // Tab goes on to the next field, whose typing is now open.
    if (std::string(c.name) != "Tab") {
      EXPECT_TRUE(NormalShortcuts());
    }
    delete field;
    delete elsewhere;
  }
}

TEST_F(ControlsTest, EveryWayOfEndingARenameEndsItOnceAndOnlyEscapeDiscards) {
  for (const EndCase& c : kEndCases) {
    SCOPED_TRACE(c.name);
    Watchdog watchdog(c.name, 10);
    char name[kNameBytes] = "Glow";
    auto* label = new LVText(area_, nullptr, editor_.get(), {20, 20}, name, 210);
    auto* elsewhere = new TWPanel(area_, {200, 100}, {50, 50});
    const bool ctrlEnter = std::string(c.name) == "Ctrl+Enter";
    PressDragRelease(label, 0, 0);
    ASSERT_TRUE(label->IsEditing());
    EXPECT_EQ(label->GetClientSize(), (TWSize{110, 18}));
    ASSERT_EQ(GetFocus(), label->entry->hwnd);
    TypeInto(label->entry, L"Ring \u00E9");
    editor_test::RestartHistory(editor_.get());
    c.end(this, label->entry, elsewhere, editor_.get());
    Pump(10);
    EXPECT_STREQ(name, c.applied ? "Ring \xC3\xA9" : "Glow");
    EXPECT_EQ(editor_test::EditsSinceRestart(editor_.get()), c.applied ? 1 : 0);
    EXPECT_FALSE(label->IsEditing());
    if (ctrlEnter) {
      OpenEditor();
      continue;
    }
    if (std::string(c.name) != "Tab") {
      EXPECT_TRUE(NormalShortcuts());
    }
    delete label;
    delete elsewhere;
  }
}

TEST_F(ControlsTest, RenamesKeepWholeCharactersOfAnyTypedOrPastedText) {
  Watchdog watchdog("rename limits");
  char name[kNameBytes] = "Glow";
  auto* label = new LVText(area_, nullptr, editor_.get(), {20, 20}, name, 210);
  struct Case {
    std::wstring typed;
    std::string stored;
  } cases[] = {
      {std::wstring(62, L'\u20AC'), [] {
         std::string s;
         for (int i = 0; i < 21; ++i) s += "\xE2\x82\xAC";
         return s;
       }()},
      {L"a\xD800z\tq", "azq"},
      {L"", ""},
  };
  for (const Case& c : cases) {
    label->BeginEdit();
    TypeInto(label->entry, c.typed.c_str());
    label->EndEdit(true);
    EXPECT_EQ(std::string(name), c.stored);
    EXPECT_LE(std::strlen(name), 63u);
  }
  // A label without a name cannot be clicked into renaming.
  auto* empty = new LVText(area_, nullptr, editor_.get(), {20, 60}, nullptr, 210);
  PressDragRelease(empty, 0, 0);
  EXPECT_FALSE(empty->IsEditing());
  EXPECT_EQ(empty->GetClientSize(), (TWSize{40, 20}));
}

TEST_F(ControlsTest, AWheelNotchOverTheEditorPanelScrollsItsRows35Pixels) {
  Watchdog watchdog("wheel");
  LVEditorWindow* panel = editor_->editorWindow;
  ASSERT_NE(panel->controls, nullptr);
  ASSERT_GT(panel->controls->GetClientSize().height, panel->GetClientSize().height) << "rows taller than the view";
  EXPECT_EQ(panel->scrollBar->GetPosition().x + kScrollBarWidth, panel->GetClientSize().width);
  PointAt(panel->hwnd, 30, 30);
  Send(panel->controls->hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
  Pump(200);
  EXPECT_EQ(panel->controls->GetPosition().y, -35);
  Send(panel->controls->hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  Send(panel->controls->hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  Pump(250);
  EXPECT_EQ(panel->controls->GetPosition().y, 0) << "stops at the top";
  // Dragging the thumb to the bottom shows the rows' end and never more.
  LVScrollBar* bar = panel->scrollBar;
  const int h = bar->GetClientSize().height;
  PointAt(bar->hwnd, 8, 5);
  Send(bar->hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(8, 5));
  Send(bar->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 5));
  PointAt(bar->hwnd, 8, h + 300);
  Send(bar->hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, h + 300));
  Send(bar->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(8, h + 300));
  EXPECT_EQ(panel->controls->GetPosition().y, h - panel->controls->GetClientSize().height);
  EXPECT_FALSE(bar->dragging);
}

// The bar's thumb on screen is the thumb of the range its content is in
// once the bar has put it back: the bar does that on its own resize and in
// the step before its paint, never inside the paint, where the thumb would
// be drawn for the range it leaves and the repaint it asks for would be
// cancelled as the paint ends. A list scrolled to its end whose rows
// shrink with nobody stepping the bar, and one whose view grows.
TEST_F(ControlsTest, TheThumbShowsTheRangeTheContentIsPutBackInto) {
  Watchdog watchdog("thumb after a range change");
  struct Case {
    const char* name;
    int contentAfter;
    int viewAfter;
  } cases[] = {{"the rows shrink", 246, 150}, {"the view grows", 600, 190}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* viewport = new TWPanel(area_, {8, 0}, {120, 150});
    auto* content = new TWPanel(viewport, {0, 0}, {103, 600});
    content->SetBackgroundColor({60, 70, 90, 255});
    auto* bar = new LVScrollBar(viewport, content, {103, 0});
    Pump(30);
    bar->ScrollTo(100000, false);  // the thumb dragged to the end
    ASSERT_LE(content->GetPosition().y, 150 - 600 + 1);
    content->SetClientSize({103, c.contentAfter});
    viewport->SetClientSize({120, c.viewAfter});
    bar->SetClientSize({kScrollBarWidth, c.viewAfter});
    InvalidateRect(bar->hwnd, nullptr, FALSE);
    UpdateWindow(bar->hwnd);
    Pump(30);
    EXPECT_EQ(content->GetPosition().y, c.viewAfter - c.contentAfter) << "no band below the rows";
    const ScrollThumb thumb = ComputeScrollThumb(c.viewAfter, c.contentAfter, content->GetPosition().y);
    TWBitmap shot;
    bar->CaptureBitmap(shot, {kScrollBarWidth, c.viewAfter});
    ASSERT_TRUE(shot);
    // The thumb's rows, read at x = 2, clear of its grip: lighter than the
    // track.
    int first = -1, last = -1;
    for (int y = 0; y < c.viewAfter; ++y) {
      Gdiplus::Color pixel;
      shot->GetPixel(2, y, &pixel);
      if (pixel.GetR() <= 28) continue;
      if (first < 0) first = y;
      last = y;
    }
    EXPECT_EQ(first, thumb.thumbTop);
    EXPECT_EQ(last, thumb.thumbTop + thumb.thumbLength - 1);
    delete viewport;
  }
}

TEST_F(ControlsTest, PictureButtonsTakeTheirPictureSizeAndShowThePressedOneWhenSelected) {
  auto* button = new LVButton(area_, nullptr, {20, 20}, kMenuButtonPng, kMenuButtonPngBytes, kMenuButtonPressedPng,
                              kMenuButtonPressedPngBytes, kMenuButtonPng, kMenuButtonPngBytes);
  EXPECT_EQ(button->GetClientSize(), (TWSize{28, 28}));
  EXPECT_EQ(button->GetMinSize(), (TWSize{28, 28}));
  const auto pixel = [button](int x, int y) {
    TWBitmap shot;
    RenderWindowBitmap(button, shot);
    Gdiplus::Color c;
    shot->GetPixel(x, y, &c);
    return c;
  };
  // Off the triangle the ground shows: near-black normally, blue pressed.
  EXPECT_LT(pixel(3, 3).GetB(), 40);
  PressDragRelease(button, 0, 0);
  EXPECT_FALSE(button->pressed);
  button->selected = 1;
  EXPECT_EQ(pixel(3, 3).GetB(), 150);
  EXPECT_EQ(pixel(12, 13).GetR(), 255) << "the white triangle";
  // Pictures that do not decode leave a 5 x 5 button that still paints.
  const unsigned char junk[] = {1, 2, 3};
  auto* broken = new LVButton(area_, nullptr, {60, 20}, junk, sizeof junk, nullptr, 0, junk, 0);
  EXPECT_EQ(broken->GetClientSize(), (TWSize{5, 5}));
  TWBitmap shot;
  RenderWindowBitmap(broken, shot);
  EXPECT_TRUE(shot);
}

// The host's colour picker, answered as the simulated host's script says.
class HostPickerTest : public ControlsTest {
 protected:
  // The host's picker is the one the preference chooses.
  void SetUp() override {
    hostData_ = &host_.in_data();
    hostPicker_ = PrefUseHostColorPicker;
    PrefUseHostColorPicker = true;
    ControlsTest::SetUp();
  }
  void TearDown() override {
    ControlsTest::TearDown();
    PrefUseHostColorPicker = hostPicker_;
  }
  fxhost::SimHost host_;
  bool hostPicker_ = false;
};

TEST_F(HostPickerTest, OnlyAPickChangesTheColourAndTakesAnUndoStep) {
  struct Case {
    const char* name;
    PF_Err answer;
    bool offered;
    int32_t after;
    int cancelled;
    int notified;
  } cases[] = {
      {"picked", PF_Err_NONE, true, 0x3366FF, 0, 1},
      {"cancelled", PF_Interrupt_CANCEL, true, 0x336699, 1, 0},
      {"failed", PF_Err_OUT_OF_MEMORY, true, 0x336699, 1, 0},
      {"no suite", PF_Err_NONE, false, 0x336699, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Watchdog watchdog(c.name, 10);
    auto& script = host_.suite_state().color_picker;
    script = {};
    script.result = c.answer;
    script.picked = {1.0f, 2.0f, 0.4f, 0.2f};  // red beyond 1 is held at 255
    if (!c.offered) host_.WithdrawSuite(kPFAppSuite, kPFAppSuiteVersion);
    int32_t color = 0x336699;
    uint8_t mask = 0;
    auto* picker = new LVColorPicker(area_, {20, 20}, {30, 17}, &color, &mask, editor_.get());
    ChangeCount changes;
    changes.Attach(picker);
    editor_test::RestartHistory(editor_.get());
    host_.RunAsCommand(PF_Cmd_DO_DIALOG, [&] { PressDragRelease(picker, 0, 0); });
    EXPECT_EQ(color, c.after);
    EXPECT_EQ(picker->cancelled, c.cancelled);
    EXPECT_EQ(changes.calls, c.cancelled ? 2 : 1) << "the owner prepares, and undoes on a cancel";
    EXPECT_EQ(editor_test::EditsSinceRestart(editor_.get()), c.notified);
    EXPECT_EQ(script.calls, c.offered ? 1 : 0);
    if (c.offered) {
      EXPECT_EQ(script.title, "Color");
      EXPECT_FLOAT_EQ(script.start.alpha, 1);
      EXPECT_FLOAT_EQ(script.start.red, 0x99 / 255.0f);
      EXPECT_FLOAT_EQ(script.start.blue, 0x33 / 255.0f);
    }
    EXPECT_TRUE(IsWindowEnabled(editor_->hwnd));
    EXPECT_EQ(host_.TakeComplaints(), std::vector<std::string>{}) << "the suite went back";
    host_.OfferSuite(kPFAppSuite, kPFAppSuiteVersion, &fxhost::kSimAppSuite);
    delete picker;
  }
}

// The controls' states as pictures: normal, hovered, greyed, typing and
// linked, side by side, with the buttons and a scroll bar.
TEST_F(ControlsTest, ControlStatesMatchTheirGoldenPicture) {
  static float values[6] = {12.5f, 42, 0.25f, 90, 3.5f, 7};
  static float px = 0.5f, py = 0.25f, lx = 0.75f, ly = 0;
  static int32_t linked = 1, unlinked = 0, choice = 1, checkOn = 1, checkOff = 0, colour = 0x3366CC;
  static uint8_t none = 0, grey = 0xFF, pointMask = 0, linkedMask = 0, greyBox = 1;
  auto* states = new TWPanel(area_, {0, 0}, {400, 200});
  states->SetBackgroundColor({30, 31, 34, 255});
  Field(&values[0], 0, 100, 0, &none, {8, 8}, states);
  Field(&values[1], 0, 100, 3, &grey, {8, 32}, states);
  LVControlFloat* typing = Field(&values[2], 0, 1, 5, &none, {8, 56}, states);
  new LVControlFloat2(states, editor_.get(), false, {8, 80}, &px, &py, 0, 1, 0, &pointMask, &unlinked);
  new LVControlFloat2(states, editor_.get(), false, {8, 104}, &lx, &ly, 0, 1, 5, &linkedMask, &linked);
  auto* combo = new LVComboBox(states, editor_.get(), {200, 8}, {150, 18}, "Add|Screen", &choice, &none);
  combo->hover = true;
  new LVComboBox(states, editor_.get(), {200, 32}, {150, 18}, "Add|Screen", &choice, &grey);
  auto* check = new LVCheckBox(states, {200, 56}, {85, 15}, &checkOn, &none, "On", editor_.get());
  check->hover = true;
  new LVCheckBox(states, {290, 56}, {85, 15}, &checkOff, &greyBox, "Off", editor_.get());
  auto* swatch = new LVColorPicker(states, {200, 80}, {30, 17}, &colour, &none, editor_.get());
  swatch->hover = true;
  new LVColorPicker(states, {240, 80}, {35, 21}, &colour, &grey, editor_.get());
  auto* button = new LVSystemButton(states, {200, 112}, {90, 22}, "Duplicate");
  button->hover = true;
  new LVSystemButton(states, {295, 112}, {90, 22}, "Cancel");
  new LVSystemButton(states, {200, 140}, {90, 22}, "OK");
  auto* menuButton = new LVButton(states, nullptr, {300, 140}, kMenuButtonPng, kMenuButtonPngBytes,
                                  kMenuButtonPressedPng, kMenuButtonPressedPngBytes, kMenuButtonPng,
                                  kMenuButtonPngBytes);
  new LVButton(states, nullptr, {335, 140}, kMenuButtonPng, kMenuButtonPngBytes, kMenuButtonPressedPng,
               kMenuButtonPressedPngBytes, kMenuButtonPng, kMenuButtonPngBytes);
  menuButton->selected = 1;
  // A scrolled viewport with its bar's thumb under the pointer.
  auto* viewport = new TWPanel(states, {8, 130}, {120, 60});
  auto* content = new TWPanel(viewport, {0, -30}, {103, 240});
  content->SetBackgroundColor({60, 70, 90, 255});
  auto* bar = new LVScrollBar(viewport, content, {103, 0});
  bar->hoverThumb = true;
  typing->BeginEdit();
  TWBitmap shot;
  RenderWindowBitmap(states, shot);  // the first paint fits the fields to their text
  RenderWindowBitmap(states, shot);
  ASSERT_TRUE(shot);
  ExpectMatchesGolden(*shot, std::string(LV_SCREENSHOT_DIR) + "/editor_controls.png",
                      std::string(LV_EDITOR_GOLDEN_DIR) + "/editor_controls.png");
}

}  // namespace
