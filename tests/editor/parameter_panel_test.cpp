// The Editor panel in a real editor window: the rows built for a selection,
// the greying that follows the values, the swatch's switch of "Color
// Source", the row menu's Reset/Copy/Paste, the panel menu, the Reset
// button, the texture slot and saving a custom object. Menus and dialogs are
// answered from a thread timer or the dialog answerer, each test under a
// watchdog; every document change is checked to be one undo step.
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialog_answerer.h"
#include "editor/1_core/editor_settings.h"
#include "editor/1_core/preset_catalogue.h"
#include "editor/2_controls/choice_controls.h"
#include "editor/2_controls/color_picker.h"
#include "editor/2_controls/control_float.h"
#include "editor/2_controls/picture_button.h"
#include "editor/2_controls/scroll_bar.h"
#include "editor/2_controls/text_entry.h"
#include "editor/2_controls/texture_box.h"
#include "editor/4_panels/parameter_panel.h"
#include "editor/4_panels/parameter_rows.h"
#include "editor/4_panels/stack_window.h"
#include "editor_fixture.h"
#include "engine/element_factory.h"
#include "engine/flare_format.h"
#include "engine/texture_names.h"
#include "fxhost/sim_host.h"
#include "fxhost/sim_suites.h"
#include "golden_picture.h"
#include "texture_browser_answer.h"
#include "wintk/painter.h"

using namespace wintk_test;
using namespace editor_test;

namespace {

void Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  SendMessageW(window, message, wParam, lParam);
}

// Sizes the buffer with FlareFlatSize and flattens into it; the tests compare these bytes to tell
// whether an edit, an undo or a redo changed the document, and a non-zero result of FlattenFlare
// fails the test.
std::vector<uint8_t> Flattened(const Flare& flare) {
  std::vector<uint8_t> bytes(FlareFlatSize(&flare));
  EXPECT_EQ(FlattenFlare(&flare, bytes.data(), bytes.size()), 0);
  return bytes;
}

// The pointer is placed and a move sent before the button messages, the order a real mouse gives;
// the default (5, 5) lies just inside the control's corner.
void Click(TWObject* object, int x = 5, int y = 5) {
  PointAt(object->hwnd, x, y);
  Send(object->hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  Send(object->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  Send(object->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// The messages go to the row's own window at (40, 8), inside its label area and left of the value
// controls, which start at x 200.
void RightClick(TWObject* object) {
  PointAt(object->hwnd, 40, 8);
  Send(object->hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 8));
  Send(object->hwnd, WM_RBUTTONUP, 0, MAKELPARAM(40, 8));
}

// A popup menu of this thread, read and answered from a thread timer inside
// its loop: the item labelled `choose` is chosen (by the keyboard), or the
// menu is dismissed when `choose` is empty.
struct MenuAnswer {
  // An empty label, the default, dismisses the menu without choosing anything.
  explicit MenuAnswer(std::wstring item = L"") : choose(std::move(item)) {}
  std::wstring choose;
  std::vector<std::wstring> items;  // separators as ""
  // greyed and checked run parallel to items: one entry per menu position, separators included, in
  // menu order.
  std::vector<bool> greyed;
  std::vector<bool> checked;
};

// Runs from WithMenu's timer inside the menu's own loop; it records every item and then posts the
// keys that choose or dismiss.
void AnswerMenu(void* context) {
  auto* answer = static_cast<MenuAnswer*>(context);
  // Without a menu window of this thread nothing is recorded or posted, so items stays empty.
  HWND menuWindow = OwnMenuWindow();
  if (!menuWindow) return;
  HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  int downs = 0, walked = 0;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
    wchar_t text[64] = L"";
    // A separator has no text, so it is recorded as "".
    if (!(state & MF_SEPARATOR)) GetMenuStringW(menu, UINT(i), text, 64, MF_BYPOSITION);
    answer->items.push_back(text);
    answer->greyed.push_back((state & MF_GRAYED) != 0);
    answer->checked.push_back((state & MF_CHECKED) != 0);
    if (state & MF_SEPARATOR) continue;
    ++walked;
    // downs counts only items that are not separators, from 1, and keeps the first match: for
    // Gamma, separator, Reset, Copy, Paste and the label "Copy", Gamma is 1, Reset 2 and Copy 3,
    // so three Downs and then Return.
    if (!downs && !answer->choose.empty() && answer->choose == text) downs = walked;
  }
  // The keys are posted, not sent, so the menu's loop reads them in order after this returns; with
  // no match downs is 0 and the one key is Escape.
  for (int i = 0; i < downs; ++i) PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menuWindow, WM_KEYDOWN, downs ? VK_RETURN : VK_ESCAPE, 0);
}

// Opens a menu with `open` and answers it.
void WithMenu(MenuAnswer* answer, const std::function<void()>& open) {
  // The watchdog bounds a menu that is never answered; the 60 ms timer fires inside the loop that
  // open enters, and open returns only once the menu has ended.
  Watchdog watchdog("menu", 10);
  ThreadTimer timer(60, &AnswerMenu, answer);
  open();
  EXPECT_TRUE(timer.fired()) << "no menu opened";
}

// Builds a flare of Glow, Glow and Ring, at stack positions 0, 1 and 2, and opens an editor window
// over it without a modal loop, so each test drives the window through messages.
class ParameterPanelTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    if (HasFatalFailure()) return;
    // The screen-blend preference is global; its value is kept here and put back in TearDown,
    // since the reset test changes it.
    saveBlendScreen_ = PrefDefaultBlendScreen;
    glow_ = AddElement(&flare_, kElementGlow);
    secondGlow_ = AddElement(&flare_, kElementGlow);
    ring_ = AddElement(&flare_, kElementRing);
    OpenEditor();
  }
  void TearDown() override {
    // The capture is released and the host window enabled again before the next test, whatever a
    // press or a dialog left behind; the editor is destroyed before the fixture's own teardown.
    ReleaseCapture();
    editor_.reset();
    EnableWindow(hostWindow_, TRUE);
    PrefDefaultBlendScreen = saveBlendScreen_;
    EditorFixture::TearDown();
  }
  void OpenEditor() {
    EditorSession session;
    session.parent = parent_.get();
    session.document = &flare_;
    session.hostData = hostData_;
    session.textures = &textures_;
    // The window is built directly from the session and shown in the foreground at the origin;
    // Pump lets its first messages run before the test starts.
    editor_ = std::make_unique<DadovaInterface>(session);
    editor_->SetPosition({0, 0});
    ShowWindow(editor_->hwnd, SW_SHOW);
    SetForegroundWindow(editor_->hwnd);
    Pump(30);
  }
  LVEditorWindow* Panel() { return editor_->editorWindow; }
  // The stack's selection, as a click on a stack row makes it.
  void Select(FlareElement* element) {
    editor_->stackWindow->Select(element, false, false);
    Pump(10);
  }
  // The first row whose parameter has this name; a missing row is a non-fatal failure and gives
  // null.
  LVCopyPaste* Row(const char* name) {
    for (TWObject* child : Panel()->controls->children)
      if (auto* row = dynamic_cast<LVCopyPaste*>(child))
        if (row->param->name && std::strcmp(row->param->name, name) == 0) return row;
    ADD_FAILURE() << "no row " << name;
    return nullptr;
  }
  template <class Control>
  Control* ControlIn(LVCopyPaste* row) {
    for (TWObject* child : row->children)
      if (auto* control = dynamic_cast<Control*>(child)) return control;
    return nullptr;
  }
  int UndoStepCount() const { return UndoSteps(editor_->historyIndex); }
  // The row menu of `name` with `choose` answered.
  MenuAnswer RowMenu(const char* name, const wchar_t* choose) {
    MenuAnswer answer(choose);
    LVCopyPaste* row = Row(name);
    if (row) WithMenu(&answer, [&] { RightClick(row); });
    return answer;
  }
  MenuAnswer PanelMenu(const wchar_t* choose) {
    MenuAnswer answer(choose);
    WithMenu(&answer, [&] { LVEditorWindow::ShowMenu(Panel(), kTWLeftDown); });
    return answer;
  }

  // Null unless a subclass points it at a simulated host before SetUp reaches OpenEditor, which
  // puts it in the session.
  PF_InData* hostData_ = nullptr;
  // The first list names the element textures (its third name is the long one the iris test reads
  // back), the second the lens textures that the lens menu shows.
  SimpleTextureNameLists textures_{{"Hexagon", "Star Burst", "A name much longer than twenty-three"},
                                   {"None", "Dust", "Smudge", "Layer 1", "Layer 2", "Layer 3", "Layer 4", "Layer 5"}};
  std::unique_ptr<DadovaInterface> editor_;
  FlareElement* glow_ = nullptr;
  FlareElement* secondGlow_ = nullptr;
  FlareElement* ring_ = nullptr;
  bool saveBlendScreen_ = false;
};

TEST_F(ParameterPanelTest, AGlowsRowsAre23PixelsApartAndGroupHeaders28) {
  Watchdog watchdog("rows");
  Select(glow_);
  LVObjectControls* controls = Panel()->controls;
  EXPECT_EQ(controls->paramOwner, glow_);
  // y is where the next row must start: the running sum of the heights of the rows before it.
  int params = 0, groups = 0, y = 0;
  std::vector<LVCopyPaste*> rows;
  for (TWObject* child : controls->children)
    if (auto* row = dynamic_cast<LVCopyPaste*>(child)) rows.push_back(row);
  ASSERT_EQ(rows.size(), glow_->params.size());
  EXPECT_STREQ(rows[0]->param->name, "Common Settings");
  size_t fields = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const FlareParam& p = glow_->params[i];
    EXPECT_EQ(rows[i]->param, &p) << "list order";
    const bool header = p.kind == kParamGroup;
    EXPECT_EQ(rows[i]->GetPosition().y, y) << p.name;
    // Each row is 23 pixels high and each group header 28; headers are counted in groups for the
    // panel height checked below.
    EXPECT_EQ(rows[i]->GetClientSize().height, header ? 28 : 23) << p.name;
    y += rows[i]->GetClientSize().height;
    ++params;
    groups += header;
    // A Float row adds one field to the Tab order and a Point row two, its x and its y.
    fields += p.kind == kParamFloat ? 1 : p.kind == kParamPoint ? 2 : 0;
    // The value control of the kind, right of the 200-pixel label area.
    TWObject* control = nullptr;
    switch (p.kind) {
      case kParamFloat:
        control = ControlIn<LVControlFloat>(rows[i]);
        break;
      case kParamPoint:
        control = ControlIn<LVControlFloat2>(rows[i]);
        break;
      case kParamColor:
        control = ControlIn<LVColorPicker>(rows[i]);
        // A colour row has a check box beside its swatch only when the parameter's default has its
        // option set.
        EXPECT_EQ(ControlIn<LVCheckBox>(rows[i]) != nullptr, p.def.color.option != 0) << p.name;
        break;
      case kParamChoice:
        control = ControlIn<LVComboBox>(rows[i]);
        break;
      case kParamCheckbox:
        control = ControlIn<LVCheckBox>(rows[i]);
        break;
      default:
        EXPECT_TRUE(rows[i]->children.empty()) << p.name;
        continue;
    }
    ASSERT_NE(control, nullptr) << p.name;
    // Each value control sits at (200, 3) in its row, right of the 200-pixel label area.
    EXPECT_EQ(control->GetPosition(), (TWPoint{200, 3})) << p.name;
  }
  // The rows sum to 23 per row plus 5 more per header, so 20 pixels are left below them: 10 rows
  // with 2 headers give 230 + 10 + 20 = 260.
  EXPECT_EQ(controls->GetClientSize().height, 23 * params + 5 * groups + 20);
  EXPECT_EQ(editor_->valueFields.size(), fields) << "every Float and Point field in the Tab order";
  // The element's name in the header; the global list hides it.
  EXPECT_TRUE(IsWindowVisible(Panel()->titleLabel->hwnd));
  EXPECT_EQ(Panel()->titleLabel->text, glow_->name);
  // With no selection the panel shows the flare's global parameters, owned by the flare itself,
  // and the header hides the name.
  Select(nullptr);
  EXPECT_FALSE(IsWindowVisible(Panel()->titleLabel->hwnd));
  EXPECT_EQ(Panel()->controls->paramOwner, static_cast<FlareElement*>(&flare_));
  EXPECT_NE(ControlIn<LVTextureBox>(Row("Texture Image")), nullptr);
}

TEST_F(ParameterPanelTest, ChoosingATranslationRegreysDistanceAndCustomTranslation) {
  Select(glow_);
  FlareParam* distance = FindParam(glow_, pid::kDistance);
  FlareParam* custom = FindParam(glow_, pid::kCustomTranslation);
  auto* translation = ControlIn<LVComboBox>(Row("Translation"));
  ASSERT_NE(translation, nullptr);
  const auto choose = [&](const wchar_t* item) {
    MenuAnswer answer(item);
    WithMenu(&answer, [&] { Click(translation); });
  };
  const int steps = UndoStepCount();
  choose(L"Custom");
  // Custom is index 4 of the Translation choices and Free index 0.
  EXPECT_EQ(FindParam(glow_, pid::kTranslation)->value.index, 4);
  EXPECT_EQ(custom->disabledMask, 0);
  EXPECT_EQ(distance->disabledMask, 0);
  choose(L"Free");
  EXPECT_EQ(FindParam(glow_, pid::kTranslation)->value.index, 0);
  EXPECT_EQ(custom->disabledMask, 0xFF);
  // A point's mask has a bit per field: 2 greys only y, 0xFF greys everything and 0 nothing.
  EXPECT_EQ(distance->disabledMask, 2) << "only y greyed";
  auto* point = ControlIn<LVControlFloat2>(Row("Distance"));
  EXPECT_FALSE(point->xField->IsGreyed());
  EXPECT_TRUE(point->yField->IsGreyed());
  // Each menu choice is exactly one undo step.
  EXPECT_EQ(UndoStepCount(), steps + 2) << "one undo step per choice";
  // Undo brings the value back and the greying with it.
  // Undo rebuilds the stack from the history: the Glow is a new element,
  // still the first of the stack.
  editor_->StepHistory(false);
  FlareElement* restored = editor_->document->elements[0].get();
  ASSERT_EQ(restored->type, kElementGlow);
  EXPECT_EQ(FindParam(restored, pid::kTranslation)->value.index, 4);
  EXPECT_EQ(FindParam(restored, pid::kCustomTranslation)->disabledMask, 0);
}

// The swatches with the simulated host's colour picker.
class ParameterSwatchTest : public ParameterPanelTest {
 protected:
  // The host's picker is the one the preference chooses.
  void SetUp() override {
    // The simulated host's data must be in place before the base SetUp, which hands it to the
    // editor session.
    hostData_ = &host_.in_data();
    hostPicker_ = PrefUseHostColorPicker;
    // The host picker is forced on for these tests; the old preference comes back only after the
    // base TearDown has closed the editor.
    PrefUseHostColorPicker = true;
    ParameterPanelTest::SetUp();
  }
  void TearDown() override {
    ParameterPanelTest::TearDown();
    PrefUseHostColorPicker = hostPicker_;
  }
  fxhost::SimHost host_;
  bool hostPicker_ = false;
};

TEST_F(ParameterSwatchTest, PickingAColourSwitchesColorSourceToOneThatShowsItAndACancelSwitchesBack) {
  struct Case {
    const char* swatch;
    int32_t source;
    PF_Err answer;
    int32_t after;
    int steps;
    uint8_t mask;  // the swatch's greying afterwards
  } cases[] = {
      {"Color 1", 0, PF_Err_NONE, 1, 1, 0},             // Global: picked, now Custom
      {"Color 1", 0, PF_Interrupt_CANCEL, 0, 0, 0xFF},  // cancelled: Global again
      {"Color 2", 1, PF_Err_NONE, 3, 1, 0},             // Custom: Gradient
      {"Color 2", 2, PF_Interrupt_CANCEL, 2, 0, 0xFF},
      {"Color 1", 3, PF_Err_NONE, 3, 1, 0},  // Gradient shows both: unchanged
      {"Color 2", 3, PF_Err_NONE, 3, 1, 0},
  };
  Select(glow_);
  // Each case sets Color Source, presses a swatch and checks where the source ends: from Global
  // (0) a pick moves it to Custom (1) with one undo step, while a cancel leaves it at 0 with the
  // swatch greyed and no step; from Gradient (3) the source stays.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.swatch << " from " << c.source << " answer " << c.answer);
    Watchdog watchdog("swatch", 10);
    auto& script = host_.suite_state().color_picker;
    // The script is reset for each case so that no answer of an earlier case carries over.
    script = {};
    script.result = c.answer;
    script.picked = {1.0f, 0.2f, 0.4f, 0.6f};
    FlareParam* source = FindParam(glow_, pid::kColorSource);
    // The source is set without an undo step and RefreshControls makes the rows and the greying
    // follow it, so the swatch is pressed in the state the case names.
    source->value.index = c.source;
    Panel()->RefreshControls();
    auto* swatch = ControlIn<LVColorPicker>(Row(c.swatch));
    ASSERT_NE(swatch, nullptr);
    const int steps = UndoStepCount();
    // The click runs inside a simulated PF_Cmd_DO_DIALOG, where the host's colour picker answers
    // from the script.
    host_.RunAsCommand(PF_Cmd_DO_DIALOG, [&] { Click(swatch); });
    EXPECT_EQ(source->value.index, c.after);
    EXPECT_EQ(UndoStepCount(), steps + c.steps);
    EXPECT_EQ(Row(c.swatch)->param->disabledMask, c.mask);
  }
}

TEST_F(ParameterSwatchTest, ACancelledColorShiftPickLeavesTheFlareAsItWasAndAnAcceptedOneIsOneUndoStep) {
  struct Case {
    int32_t switched;  // "Color Shift" on or off before the press
    PF_Err answer;
    int32_t after;
    int32_t color;  // the colour afterwards
    int steps;
  } cases[] = {
      {0, PF_Interrupt_CANCEL, 0, 0xFFFFFF, 0},
      {0, PF_Err_NONE, 1, 0x996633, 1},
      {1, PF_Interrupt_CANCEL, 1, 0x996633, 0},
  };
  Select(glow_);
  FlareParam* shift = FindParam(glow_, pid::kColorShift);
  ASSERT_NE(shift, nullptr);
  // White to start with, so the first case, a cancel, can be seen to leave the colour alone.
  shift->value.color.color = 0xFFFFFF;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "switched " << c.switched << " answer " << c.answer);
    Watchdog watchdog("color shift", 10);
    auto& script = host_.suite_state().color_picker;
    script = {};
    script.result = c.answer;
    script.picked = {1.0f, 0.2f, 0.4f, 0.6f};
    shift->value.color.enabled = c.switched;
    Panel()->RefreshControls();
    auto* swatch = ControlIn<LVColorPicker>(Row("Color Shift"));
    ASSERT_NE(swatch, nullptr);
    const int steps = UndoStepCount();
    host_.RunAsCommand(PF_Cmd_DO_DIALOG, [&] { Click(swatch); });
    // The parameter is looked up again after the pick before it is read.
    shift = FindParam(glow_, pid::kColorShift);
    EXPECT_EQ(shift->value.color.enabled, c.after);
    // 0x996633 is the picked 0.6, 0.4 and 0.2, each times 255: 153, 102 and 51; a cancel keeps
    // whatever colour was there, white before the first pick and 0x996633 after it.
    EXPECT_EQ(shift->value.color.color, c.color);
    EXPECT_EQ(UndoStepCount(), steps + c.steps);
  }
}

TEST_F(ParameterPanelTest, EnlargingThePanelWhileScrolledToTheEndKeepsTheRowsInRange) {
  Select(glow_);
  LVScrollBar* bar = Panel()->scrollBar;
  TWObject* content = Panel()->controls;
  const TWSize size = Panel()->GetClientSize();
  const int rowsHeight = content->GetClientSize().height;
  // The rows must be at least 100 pixels taller than the bar, so that growing the panel by 100
  // still leaves them taller than the view.
  ASSERT_GT(rowsHeight, bar->GetClientSize().height + 100);
  // A far position stands for the thumb dragged to the end; the scroll stops where the rows'
  // bottom meets the bar's bottom, within a pixel.
  bar->ScrollTo(100000, false);  // the thumb dragged to the end
  const int scrolled = content->GetPosition().y;
  ASSERT_LE(scrolled + rowsHeight, bar->GetClientSize().height + 1);
  // Taller, still shorter than the rows: the rows come down, with no empty
  // band below them.
  Panel()->SetClientSize({size.width, size.height + 100});
  EXPECT_GT(content->GetPosition().y, scrolled);
  EXPECT_GE(content->GetPosition().y + rowsHeight, Panel()->viewport->GetClientSize().height)
      << "no empty band below the rows";
  // Once the panel is taller than all the rows, nothing is left to scroll and the rows return to
  // the top.
  Panel()->SetClientSize({size.width, rowsHeight + 300});
  EXPECT_EQ(content->GetPosition().y, 0) << "the top rows are shown";
}

// Each kind of control edit in the Editor panel, made as a user makes it,
// is exactly one step of the history itself: the index moves by one, the
// newest snapshot is the flare, and undo and redo give back the flare before
// and after it byte for byte.
TEST_F(ParameterSwatchTest, EachKindOfControlEditIsOneUndoStep) {
  struct Case {
    const char* what;
    int selection;  // the stack position shown; -1 the global parameters
    const char* row;  // null: the element's name in the panel's header
    std::function<void(LVCopyPaste*)> edit;
  };
  // A drag of ten pixels to the right with the button held, from x 3 to x 13 at y 5.
  const auto drag = [](TWObject* control) {
    PointAt(control->hwnd, 3, 5);
    Send(control->hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(3, 5));
    Send(control->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 5));
    PointAt(control->hwnd, 13, 5);
    Send(control->hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(13, 5));
    Send(control->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(13, 5));
  };
  const auto typeInto = [](LVTextControl* entry, const wchar_t* text) {
    ASSERT_NE(entry, nullptr);
    SetWindowTextW(entry->hwnd, text);
    // A WM_CHAR of 13, Enter, commits the text set into the entry.
    Send(entry->hwnd, WM_CHAR, 13, 1);
  };
  const Case cases[] = {
      {"value field dragged", 0, "Brightness",
       [this, drag](LVCopyPaste* row) { drag(ControlIn<LVControlFloat>(row)); }},
      {"value field typed", 0, "Gamma",
       [this, typeInto](LVCopyPaste* row) {
         LVControlFloat* field = ControlIn<LVControlFloat>(row);
         Click(field);
         ASSERT_TRUE(field->IsEditing()) << "a click opens typing";
         typeInto(field->entry, L"2.5");
       }},
      {"point dragged", 0, "Distance",
       [this, drag](LVCopyPaste* row) { drag(ControlIn<LVControlFloat2>(row)->xField); }},
      // First: the lens texture ungreys the global point below.
      {"lens texture chosen", -1, "Texture Image",
       [this](LVCopyPaste* row) {
         MenuAnswer answer(L"Dust");
         WithMenu(&answer, [&] { Click(ControlIn<LVTextureBox>(row)); });
       }},
      {"point link switched", -1, nullptr,
       [this](LVCopyPaste*) {
         // The global point with a link switch ("Scale"), scrolled into
         // view with the wheel first.
         LVControlFloat2* point = nullptr;
         // The first Point row with a link box; the !point test passes over any later ones.
         for (TWObject* child : Panel()->controls->children)
           if (auto* row = dynamic_cast<LVCopyPaste*>(child))
             if (auto* p = ControlIn<LVControlFloat2>(row); p && p->linkBox && !point) point = p;
         ASSERT_NE(point, nullptr);
         RECT shown{}, box{};
         GetWindowRect(Panel()->hwnd, &shown);
         PointAt(Panel()->hwnd, 30, 60);
         // Up to 20 wheel notches scroll down until the link box's bottom is within the panel's
         // screen rectangle; the loop ends as soon as it is.
         for (int notch = 0; notch < 20; ++notch) {
           GetWindowRect(point->linkBox->hwnd, &box);
           if (box.bottom <= shown.bottom) break;
           Send(Panel()->controls->hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
           Pump(150);
         }
         ASSERT_LE(box.bottom, shown.bottom) << "the wheel did not bring the point into view";
         Click(point->linkBox);
       }},
      {"popup chosen", 0, "Translation",
       [this](LVCopyPaste* row) {
         MenuAnswer answer(L"Custom");
         WithMenu(&answer, [&] { Click(ControlIn<LVComboBox>(row)); });
       }},
      {"check box", -1, nullptr, nullptr},  // the first check box of the global parameters
      {"colour picked", 0, "Color 1",
       [this](LVCopyPaste* row) {
         auto& script = host_.suite_state().color_picker;
         script = {};
         script.result = PF_Err_NONE;
         script.picked = {1.0f, 0.2f, 0.4f, 0.6f};
         host_.RunAsCommand(PF_Cmd_DO_DIALOG, [&] { Click(ControlIn<LVColorPicker>(row)); });
       }},
      {"element renamed", 2, nullptr,
       [this, typeInto](LVCopyPaste*) {
         LVText* title = Panel()->titleLabel;
         Click(title);
         ASSERT_TRUE(title->IsEditing());
         typeInto(title->entry, L"Renamed ring");
       }},
  };
  // The lens texture starts at index 0, so choosing Dust in the lens case is a real change and
  // ungreys the global point that the link case then switches.
  FindParam(&flare_, pid::kTextureImage)->value.texture.index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Watchdog watchdog(c.what, 20);
    // A selection of -1 shows the global parameters; 0 and 2 are the first Glow and the Ring.
    Select(c.selection < 0 ? nullptr : flare_.elements[size_t(c.selection)].get());
    LVCopyPaste* row = nullptr;
    if (c.row) {
      row = Row(c.row);
    } else if (!c.edit) {
      // With neither a row name nor an edit, the first check-box row of the shown parameters is
      // used and its box is clicked.
      for (TWObject* child : Panel()->controls->children)
        if (auto* r = dynamic_cast<LVCopyPaste*>(child); r && r->param->kind == kParamCheckbox && !row) row = r;
    }
    ASSERT_TRUE(row || c.edit) << "no row to edit";
    // Index and bytes before the edit: the edit must move the index by one and leave the newest
    // snapshot equal to the flare.
    const int index = editor_->historyIndex;
    const std::vector<uint8_t> before = Flattened(flare_);
    if (c.edit)
      c.edit(row);
    else
      Click(ControlIn<LVCheckBox>(row));
    Pump(10);
    const std::vector<uint8_t> after = Flattened(flare_);
    ASSERT_NE(after, before) << "the edit changed nothing";
    EXPECT_EQ(editor_->historyIndex, index + 1) << "one undo step";
    // A new step drops any redo steps, so the history ends at the index.
    EXPECT_EQ(editor_->history.size(), size_t(editor_->historyIndex) + 1) << "no redo step left";
    EXPECT_EQ(Flattened(*editor_->history.back()), after) << "the newest snapshot is the flare";
    // Undo must give back exactly the bytes of before, and redo exactly those of after.
    editor_->StepHistory(false);
    EXPECT_EQ(Flattened(flare_), before);
    editor_->StepHistory(true);
    EXPECT_EQ(Flattened(flare_), after);
  }
}

TEST_F(ParameterPanelTest, TheRowMenuCopiesAndPastesWithinTheDestinationsLimits) {
  Select(glow_);
  // Brightness is set far beyond Gamma's range, so pasting it onto Gamma shows the limit being
  // applied.
  FindParam(glow_, pid::kBrightness)->value.f = 800;
  MenuAnswer empty = RowMenu("Gamma", L"");
  // The menu opens with the row's name as a greyed title, then Reset, Copy and Paste; Paste is
  // greyed while nothing has been copied.
  EXPECT_EQ(empty.items, (std::vector<std::wstring>{L"Gamma", L"", L"Reset", L"Copy", L"Paste"}));
  EXPECT_EQ(empty.greyed, (std::vector<bool>{true, false, false, false, true})) << "title and empty paste greyed";

  const int steps = UndoStepCount();
  RowMenu("Brightness", L"Copy");
  EXPECT_EQ(UndoStepCount(), steps) << "a copy changes nothing";
  MenuAnswer paste = RowMenu("Gamma", L"Paste");
  EXPECT_FALSE(paste.greyed[4]);
  // The copied 800 is held to 10 on Gamma, the destination's limit as this test expects it.
  EXPECT_FLOAT_EQ(FindParam(glow_, pid::kGamma)->value.f, 10);
  EXPECT_EQ(UndoStepCount(), steps + 1);

  // A choice pastes onto the same parameter of another element only.
  RowMenu("Translation", L"Copy");
  Select(ring_);
  MenuAnswer same = RowMenu("Translation", L"");
  EXPECT_EQ(same.items[4], L"Paste");
  EXPECT_FALSE(same.greyed[4]);
  // Choosing the greyed item posts Return on it, yet nothing is pasted and the step count stays.
  MenuAnswer other = RowMenu("Auto Rotate", L"Paste (Different type)");
  EXPECT_EQ(other.items[4], L"Paste (Different type)");
  EXPECT_TRUE(other.greyed[4]);
  EXPECT_EQ(UndoStepCount(), steps + 1) << "a greyed paste does nothing";

  // A new editor window starts with an empty clipboard.
  editor_.reset();
  // The clipboard belongs to the editor window: a new window over the same flare starts with it
  // empty.
  OpenEditor();
  Select(glow_);
  EXPECT_TRUE(RowMenu("Gamma", L"").greyed[4]);
}

TEST_F(ParameterPanelTest, GroupHeadersResetAndPasteTheirWholeGroup) {
  Select(glow_);
  FindParam(glow_, pid::kBrightness)->value.f = 321;
  FindParam(glow_, pid::kScale)->value.f = 77;
  RowMenu("Common Settings", L"Copy");
  Select(ring_);
  FlareParam* ringSource = FindParam(ring_, pid::kColorSource);
  const int32_t ringSourceBefore = ringSource->value.index;
  // Color Source is changed directly, with no undo step, so that a group paste and a group reset
  // can be seen to leave it or to change it.
  ringSource->value.index = 1;
  const int steps = UndoStepCount();
  // The clipboard holds the Common Settings group, so Paste on another group's header is greyed.
  MenuAnswer refused = RowMenu("Colorize", L"");
  EXPECT_TRUE(refused.greyed[4]) << "another group";
  RowMenu("Common Settings", L"Paste");
  EXPECT_FLOAT_EQ(FindParam(ring_, pid::kBrightness)->value.f, 321);
  EXPECT_FLOAT_EQ(FindParam(ring_, pid::kScale)->value.f, 77);
  EXPECT_EQ(ringSource->value.index, 1) << "another group stays";
  // Reset on "Colorize" resets up to the next header, and the greying follows.
  RowMenu("Colorize", L"Reset");
  EXPECT_EQ(ringSource->value.index, ringSourceBefore);
  EXPECT_FLOAT_EQ(FindParam(ring_, pid::kBrightness)->value.f, 321) << "the group before stays";
  // The colour row is ungreyed only for sources 1 and 3, Custom and Gradient, so the expected mask
  // follows the source the reset restored.
  EXPECT_EQ(FindParam(ring_, pid::kColor)->disabledMask, ringSourceBefore == 1 || ringSourceBefore == 3 ? 0 : 0xFF);
  // The paste and the reset are one undo step each.
  EXPECT_EQ(UndoStepCount(), steps + 2);
}

TEST_F(ParameterPanelTest, CopyAndPasteSettingsTakeTheWholeElementOfTheSameType) {
  Select(glow_);
  std::strcpy(glow_->name, "Warm Glow");
  glow_->hidden = 1;
  glow_->solo = 1;
  FindParam(glow_, pid::kGamma)->value.f = 4;
  MenuAnswer globalMenu;
  Select(nullptr);
  // With nothing selected, Save Custom Object is greyed, and so is Paste Settings while the
  // element clipboard is empty.
  globalMenu = PanelMenu(L"");
  EXPECT_EQ(globalMenu.items,
            (std::vector<std::wstring>{L"Save Custom Object", L"", L"Copy Settings", L"Paste Settings"}));
  EXPECT_EQ(globalMenu.greyed, (std::vector<bool>{true, false, false, true}));
  Select(glow_);
  PanelMenu(L"Copy Settings");
  EXPECT_TRUE(editor_->elementClipboardFull);
  Select(ring_);
  // Settings paste only onto an element of the same type.
  EXPECT_TRUE(PanelMenu(L"").greyed[3]) << "a Ring takes no Glow's settings";
  Select(secondGlow_);
  const int steps = UndoStepCount();
  MenuAnswer paste = PanelMenu(L"Paste Settings");
  EXPECT_FALSE(paste.greyed[0]);
  EXPECT_FALSE(paste.greyed[3]);
  // The name, the hidden and solo flags and the parameters all come over.
  EXPECT_STREQ(secondGlow_->name, "Warm Glow");
  EXPECT_EQ(secondGlow_->hidden, 1);
  EXPECT_EQ(secondGlow_->solo, 1);
  EXPECT_FLOAT_EQ(FindParam(secondGlow_, pid::kGamma)->value.f, 4);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  // The rows show the pasted list.
  EXPECT_EQ(Row("Gamma")->param, FindParam(secondGlow_, pid::kGamma));
  // The global set: copied and pasted onto itself only; the stack stays.
  Select(nullptr);
  PanelMenu(L"Copy Settings");
  // Changed after the copy: pasting the global set puts back the copied value, 0 here, and leaves
  // the stack's three elements alone.
  FindParam(&flare_, pid::kBlendMode)->value.index = 1;
  PanelMenu(L"Paste Settings");
  EXPECT_EQ(FindParam(&flare_, pid::kBlendMode)->value.index, 0);
  EXPECT_EQ(flare_.elements.size(), 3u);
  // The element paste and the global paste make two steps in all.
  EXPECT_EQ(UndoStepCount(), steps + 2);
}

TEST_F(ParameterPanelTest, ResetWithNothingSelectedHonoursTheScreenBlendPreference) {
  for (bool screen : {false, true}) {
    SCOPED_TRACE(screen ? "Screen preferred" : "Add");
    Watchdog watchdog("reset");
    PrefDefaultBlendScreen = screen;
    Select(nullptr);
    FindParam(&flare_, pid::kGlobalScale)->value.f = 250;
    // The blend mode is set opposite to the one the reset must give, so the test sees it change:
    // with Screen preferred the reset gives 1, otherwise 0.
    FindParam(&flare_, pid::kBlendMode)->value.index = screen ? 0 : 1;
    FindParam(&flare_, pid::kTextureImage)->value.texture.index = 0;
    const int steps = UndoStepCount();
    Click(Panel()->resetButton);
    EXPECT_FLOAT_EQ(FindParam(&flare_, pid::kGlobalScale)->value.f, 100);
    EXPECT_EQ(FindParam(&flare_, pid::kBlendMode)->value.index, screen ? 1 : 0);
    EXPECT_EQ(FindParam(&flare_, pid::kLensFalloff)->disabledMask, 0xFF) << "greying refreshed";
    EXPECT_EQ(UndoStepCount(), steps + 1);
  }
  // With a selection only the element resets.
  Select(glow_);
  FindParam(glow_, pid::kGamma)->value.f = 7;
  FindParam(&flare_, pid::kGlobalScale)->value.f = 250;
  // With an element selected the button resets only that element: its Gamma returns to 1 while the
  // global scale keeps 250.
  Click(Panel()->resetButton);
  EXPECT_FLOAT_EQ(FindParam(glow_, pid::kGamma)->value.f, 1);
  EXPECT_FLOAT_EQ(FindParam(&flare_, pid::kGlobalScale)->value.f, 250);
}

TEST_F(ParameterPanelTest, TheLensMenuChoosesATextureAndTheGreyingFollows) {
  Select(nullptr);
  FlareParam* lens = FindParam(&flare_, pid::kTextureImage);
  // Index 0 is None in the lens list; it greys the lens brightness row, as checked below.
  lens->value.texture.index = 0;
  Panel()->RefreshControls();
  auto* box = ControlIn<LVTextureBox>(Row("Texture Image"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->useLensList);
  EXPECT_EQ(FindParam(&flare_, pid::kLensBrightness)->disabledMask, 0xFF);
  const int steps = UndoStepCount();
  MenuAnswer answer(L"Dust");
  WithMenu(&answer, [&] { Click(box); });
  // The menu shows the lens list with separators between its groups; each separator is recorded as
  // "".
  EXPECT_EQ(answer.items, (std::vector<std::wstring>{L"None", L"", L"Dust", L"Smudge", L"", L"Layer 1", L"Layer 2",
                                                     L"Layer 3", L"Layer 4", L"Layer 5"}));
  EXPECT_TRUE(answer.checked[0]) << "the current texture";
  // Dust is index 1 of the lens list; choosing it ungreys lens brightness and scale.
  EXPECT_EQ(lens->value.texture.index, 1);
  EXPECT_STREQ(lens->value.texture.name, "Dust");
  EXPECT_EQ(FindParam(&flare_, pid::kLensBrightness)->disabledMask, 0);
  EXPECT_EQ(FindParam(&flare_, pid::kScale)->disabledMask, 0);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  // Dismissed: nothing changes.
  MenuAnswer dismissed;
  // A default MenuAnswer dismisses the menu with Escape.
  WithMenu(&dismissed, [&] { Click(box); });
  EXPECT_EQ(lens->value.texture.index, 1);
  EXPECT_EQ(UndoStepCount(), steps + 1);
}

TEST_F(ParameterPanelTest, ElementTextureSlotsKeepTheirTextureWhenTheBrowserIsCancelled) {
  // The iris is added to the document after the editor opened; Select still shows its rows.
  FlareElement* iris = AddElement(&flare_, kElementMultiIris);
  Select(iris);
  FlareParam* texture = FindParam(iris, pid::kTextureImage);
  FindParam(iris, pid::kShapeType)->value.index = 2;  // Texture: the slot is in use
  // Index 2 shows the third name of the element list, not the name stored in the parameter:
  // EntryName reads the list at the index.
  texture->value.texture.index = 2;
  std::strcpy(texture->value.texture.name, "Hexagon");
  Panel()->RefreshControls();
  auto* box = ControlIn<LVTextureBox>(Row("Texture Image"));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->useLensList);
  EXPECT_STREQ(box->EntryName(), "A name much longer than twenty-three");
  const int steps = UndoStepCount();
  // Another texture is picked in the browser, then CANCEL.
  TextureBrowserAnswer answer{0, LVTextureBrowser::kCancel};
  // The browser picks entry 0 and then cancels; the 100 ms timer answers it from inside the loop
  // the click starts.
  ThreadTimer timer(100, &AnswerTextureBrowser, &answer);
  Watchdog watchdog("texture browser");
  Click(box);
  EXPECT_TRUE(answer.found);
  EXPECT_EQ(texture->value.texture.index, 2);
  EXPECT_STREQ(texture->value.texture.name, "Hexagon");
  EXPECT_EQ(UndoStepCount(), steps) << "a cancel is no undo step";
  // An index outside the list shows no name and still paints.
  texture->value.texture.index = 40;
  // Index 40 is past the end of the three-name list: it gives no name, and the box still paints.
  EXPECT_EQ(box->EntryName(), nullptr);
  TWBitmap shot;
  RenderWindowBitmap(box, shot);
  EXPECT_TRUE(shot);
}

TEST_F(ParameterPanelTest, AGreyedTextureSlotIgnoresPressesAndThePointer) {
  Select(nullptr);
  FlareParam* lens = FindParam(&flare_, pid::kTextureImage);
  auto* box = ControlIn<LVTextureBox>(Row("Texture Image"));
  ASSERT_NE(box, nullptr);
  lens->disabledMask = 0xFF;
  const int32_t index = lens->value.texture.index;
  const int steps = UndoStepCount();
  Watchdog watchdog("greyed texture slot", 5);  // a menu would never be answered
  PointAt(box->hwnd, 20, 8);
  Send(box->hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(20, 8));
  Pump(20);
  // A greyed box takes no hover from the pointer moving over it.
  EXPECT_FALSE(box->hover);
  Send(box->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 8));
  Send(box->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(20, 8));
  // Neither the value nor the history changes.
  EXPECT_EQ(lens->value.texture.index, index);
  EXPECT_EQ(UndoStepCount(), steps);
  lens->disabledMask = 0;
}

// Saving a custom object into a presets folder of this test process.
class CustomObjectTest : public ParameterPanelTest {
 protected:
  // The presets folder is global: it is saved, pointed at a folder of this process under the temp
  // path, and set before the base SetUp builds the editor, so saves land there.
  void SetUp() override {
    std::memcpy(savedFolder_, presetsFolder, sizeof savedFolder_);
    wchar_t temp[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps this folder apart from those of tests running at once in other
    // processes.
    root_ = std::wstring(temp) + L"lv_params_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(root_.c_str(), nullptr);
    char utf8[512] = "";
    WideCharToMultiByte(CP_UTF8, 0, root_.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
    // presetsFolder takes the path in UTF-8 with forward slashes.
    for (char* c = utf8; *c; ++c)
      if (*c == '\\') *c = '/';
    std::snprintf(presetsFolder, sizeof presetsFolder, "%s", utf8);
    ParameterPanelTest::SetUp();
  }
  // The editor closes first; then the file and the folders go, the deepest first, since
  // RemoveDirectoryW removes only empty folders, and the global folder is restored last.
  void TearDown() override {
    ParameterPanelTest::TearDown();
    DeleteFileW(File(L"Rim").c_str());
    RemoveDirectoryW((root_ + L"\\Custom Objects").c_str());
    RemoveDirectoryW((root_ + L"\\Lens Dadova\\_Custom Presets").c_str());
    RemoveDirectoryW((root_ + L"\\Lens Dadova").c_str());
    RemoveDirectoryW(root_.c_str());
    std::memcpy(presetsFolder, savedFolder_, sizeof savedFolder_);
  }
  // Custom objects are written as name.lvp in the Custom Objects folder under the temp root.
  std::wstring File(const wchar_t* name) { return root_ + L"\\Custom Objects\\" + name + L".lvp"; }
  bool Exists(const wchar_t* name) { return GetFileAttributesW(File(name).c_str()) != INVALID_FILE_ATTRIBUTES; }

  std::wstring root_;
  char savedFolder_[512];
};

TEST_F(CustomObjectTest, SavingAsksANameAndBeforeOverwritingAndTellsOfAFailure) {
  Select(glow_);
  FindParam(glow_, pid::kBrightness)->value.f = 432;
  const int steps = UndoStepCount();
  {
    // The name dialog is answered with its first button and the text Rim.
    DialogAnswerer answerer({{"Custom object name", 0, "Rim"}});
    PanelMenu(L"Save Custom Object");
    answerer.Done();
  }
  ASSERT_TRUE(Exists(L"Rim"));
  {
    // The file holds default global parameters and a copy of the element.
    std::vector<char> bytes;
    if (FILE* file = _wfopen(File(L"Rim").c_str(), L"rb")) {
      char chunk[4096];
      for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
      std::fclose(file);
    }
    Flare saved;
    // The saved file is a flattened flare: it must unflatten to one element, the Glow, with its
    // name and brightness.
    ASSERT_EQ(UnflattenFlare(&saved, bytes.data(), bytes.size(), nullptr), 0);
    ASSERT_EQ(saved.elements.size(), 1u);
    EXPECT_EQ(saved.elements[0]->type, kElementGlow);
    EXPECT_STREQ(saved.elements[0]->name, glow_->name);
    EXPECT_FLOAT_EQ(FindParam(saved.elements[0].get(), pid::kBrightness)->value.f,
                    FindParam(glow_, pid::kBrightness)->value.f);
  }
  EXPECT_EQ(UndoStepCount(), steps) << "saving is no edit";
  {
    // An existing name: NO keeps the file as it is.
    HANDLE file = CreateFileW(File(L"Rim").c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
    CloseHandle(file);
    // The file was just truncated to zero bytes, so a rewrite would show as a size above zero;
    // button 1 of the overwrite question is NO.
    DialogAnswerer answerer({{"Custom object name", 0, "Rim"}, {"Overwrite?", 1}});
    Panel()->SaveCustomObject(glow_);
    answerer.Done();
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_NE(answerer.Seen()[1].message.find("Custom object already exists. Overwrite?"), std::string::npos);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(File(L"Rim").c_str(), GetFileExInfoStandard, &data);
    EXPECT_EQ(data.nFileSizeLow, 0u);
  }
  {
    // YES writes it again.
    DialogAnswerer answerer({{"Custom object name", 0, "Rim"}, {"Overwrite?", 0}});
    Panel()->SaveCustomObject(glow_);
    answerer.Done();
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(File(L"Rim").c_str(), GetFileExInfoStandard, &data);
    EXPECT_GT(data.nFileSizeLow, 0u);
  }
  // An empty name, or one that no file can have, is refused: the user is
  // told the name is not allowed, and nothing is written.
  for (const char* bad : {"", "a:b", "CON"}) {
    // An empty name, "a:b" with a character no file name can hold, and the reserved device name
    // CON are each refused, the second dialog's text being PresetNameRefusal for that name.
    SCOPED_TRACE(bad);
    DialogAnswerer answerer({{"Custom object name", 0, bad}, {"Invalid Name", 0}});
    Panel()->SaveCustomObject(glow_);
    answerer.Done();
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[1].message, PresetNameRefusal(bad));
  }
  {
    // Cancelled: nothing is written.
    DialogAnswerer answerer({{"Custom object name", 1, "Other"}});
    // Button 1 of the name dialog cancels, so no file named Other appears.
    Panel()->SaveCustomObject(glow_);
    answerer.Done();
    EXPECT_FALSE(Exists(L"Other"));
  }
  // The document was never touched by the saves.
  EXPECT_EQ(flare_.elements[0].get(), glow_);
}

// The panel as a picture: a Glow's parameters, and the global parameters.
TEST_F(ParameterPanelTest, ThePanelMatchesItsGoldenPictures) {
  struct Shot {
    FlareElement* selected;
    const char* file;
  } shots[] = {{glow_, "parameter_panel_glow.png"}, {nullptr, "parameter_panel_global.png"}};
  // A fixed name, so the picture does not depend on the default name a Glow gets.
  std::strcpy(glow_->name, "Glow");
  CreateDirectoryA(LV_SCREENSHOT_DIR, nullptr);  // the pictures go one folder below it
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.file);
    Select(s.selected);
    TWBitmap shot;
    RenderWindowBitmap(Panel(), shot);  // the first paint fits the fields to their text
    RenderWindowBitmap(Panel(), shot);
    ASSERT_TRUE(shot);
    // The picture is kept in the editor subfolder of the screenshot folder and compared with the
    // golden of the same file name.
    ExpectMatchesGolden(*shot, std::string(LV_SCREENSHOT_DIR) + "/editor/" + s.file,
                        std::string(LV_EDITOR_GOLDEN_DIR) + "/" + s.file);
  }
}

}  // namespace
