// The "Flare Setup" button and the editor dialog, with the host layer linked
// in and the editor replaced by a script (recording_editor.h): what the
// button draws, how a press opens the dialog, which pictures the dialog
// renders, and how the flare comes back into the effect.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "dump_folder.h"
#include "engine/flare_document.h"
#include "fxhost/dialog_closer.h"
#include "fxhost/sim_handles.h"
#include "fxhost/sim_host.h"
#include "host/effect_params.h"
#include "host/host_globals.h"
#include "host/sequence_data.h"
#include "options_flare.h"
#include "recording_editor.h"
#include "recording_seams.h"

extern "C" PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                                 PF_LayerDef* output, void* extra);

using fxhost::DrawCall;

namespace {

// PF_Rect holds left, top, right, bottom, so this frame is 142 − 40 = 102 pixels wide and 32 − 12
// = 20 high, which is why the button picture is expected at 102 x 20 with 408 bytes per row.
constexpr PF_Rect kFrame{40, 12, 142, 32};  // where the host shows the button: 102 x 20

// Each test starts from a fresh seam log and editor script, with the effect set up, applied to a
// 160 x 90 composition and given sequence data. TearDown undoes this and turns every complaint the
// simulated host gathered into a test failure.
class EditorDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The globals are reset so counters such as g_editor.runs start at zero in every test, and
    // DadovAetupPressed does not carry over from an earlier test.
    g_seams = SeamLog{};
    g_editor = EditorScript{};
    DadovAetupPressed = false;
    host.Attach(&EntryPointFunc);
    // The order matters: global set-up, then parameters, then a composition to apply the effect
    // to, and only then sequence set-up. An ASSERT failing here stops the test before its body
    // runs.
    ASSERT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
    ASSERT_EQ(host.Call(PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
    host.comp().Reset(160, 90);
    ASSERT_EQ(host.ApplyEffect(), PF_Err_NONE);
    ASSERT_EQ(host.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
  }
  void TearDown() override {
    host.ClearParams();
    host.Call(PF_Cmd_SEQUENCE_SETDOWN);
    host.Call(PF_Cmd_GLOBAL_SETDOWN);
    for (const std::string& c : host.TakeComplaints()) ADD_FAILURE() << "host check: " << c;
  }

  PF_ParamDef& Param(A_long id) { return *host.ParamById(id); }
  // The search starts at index 1, because index 0 of the host's parameter list is the input layer
  // rather than a registered control. It returns -1 when no parameter has the id.
  PF_ParamIndex IndexOf(A_long id) {
    for (size_t i = 1; i < host.params().size(); ++i)
      if (host.params()[i]->def.uu.id == id) return PF_ParamIndex(i);
    return -1;
  }
  // This is read afresh on every call, because a write-back replaces the handle itself; a cached
  // handle would go stale.
  PF_Handle Options() { return Param(kIdOptions).u.arb_d.value; }

  size_t ElementCount() { return OptionsElementCount(Options()); }
  int FirstTrigger() { return OptionsFirstTrigger(Options()); }
  void SetFirstTrigger(int state) { SetOptionsFirstTrigger(Options(), state); }

  fxhost::PressOutcome Press() { return fxhost::PressControl(host, IndexOf(kIdFlareSetup), kFrame); }
  fxhost::SimDrawing& drawing() { return host.ui_services().drawing; }

  fxhost::SimHost host;
};

// The calls from `from` on, by kind only.
std::vector<DrawCall::Kind> KindsFrom(const fxhost::SimDrawing& d, size_t from) {
  std::vector<DrawCall::Kind> kinds;
  for (size_t i = from; i < d.calls.size(); ++i) kinds.push_back(d.calls[i].kind);
  return kinds;
}

}  // namespace

TEST_F(EditorDialogTest, TheButtonIsOnePictureDrawnAtTheControlAndOutlinedWhileHeld) {
  PF_EventExtra event;
  ASSERT_EQ(fxhost::SendControlEvent(host, PF_Event_DRAW, IndexOf(kIdFlareSetup), kFrame, &event), PF_Err_NONE);
  EXPECT_EQ(event.evt_out_flags, PF_EO_HANDLED_EVENT);
  using K = DrawCall::Kind;
  EXPECT_EQ(KindsFrom(drawing(), 0), (std::vector<K>{K::kNewImage, K::kDrawImage}));
  const DrawCall made = drawing().calls[0];
  EXPECT_EQ(made.width, 102);
  EXPECT_EQ(made.height, 20);
  // 102 pixels times 4 bytes per 32-bit pixel gives 408.
  EXPECT_EQ(made.row_bytes, 408);
  EXPECT_EQ(made.layout, kDRAWBOT_PixelLayout_32BGR);
  const DrawCall drawn = drawing().calls[1];
  EXPECT_EQ(drawn.object, made.object);
  EXPECT_EQ(drawn.rect.left, 40.0f);
  EXPECT_EQ(drawn.rect.top, 12.0f);
  EXPECT_EQ(drawn.alpha, 1.0f);
  // Grey only, black along the top, and the word in black on a lighter face.
  const auto& pixels = drawing().live.at(made.object).pixels;
  int black_in_face = 0;
  // The loop steps one 4-byte pixel at a time. Equal first three channels mean the pixel is grey.
  for (size_t i = 0; i < pixels.size(); i += 4) {
    ASSERT_EQ(pixels[i], pixels[i + 1]);
    ASSERT_EQ(pixels[i], pixels[i + 2]);
    // The pixel number i / 4 splits into column and row by the width 102. For example, byte 412 is
    // pixel 103, which is x = 1, y = 1.
    const size_t x = (i / 4) % 102, y = (i / 4) / 102;
    if (y == 0) {
      EXPECT_EQ(pixels[i], 0);
    }
    // Only black pixels inside the box x 10..90, y 3..15 are counted, where the word is drawn.
    if (y >= 3 && y <= 15 && x >= 10 && x <= 90 && pixels[i] == 0) ++black_in_face;
  }
  EXPECT_GT(black_in_face, 40);
  // This is pixel x = 5, y = 9, at byte (9 · 102 + 5) · 4 = 3692. It lies on the face left of the
  // word, so it must be light.
  EXPECT_GT(pixels[(9 * 102 + 5) * 4], 180);

  // Pressing: drawn pressed after the click, every button drawn while it is
  // held shows the outline, and the release draws it plain and opens the
  // editor, wherever the pointer is.
  const size_t before = drawing().calls.size();
  ASSERT_EQ(fxhost::SendControlEvent(host, PF_Event_DO_CLICK, IndexOf(kIdFlareSetup), kFrame, &event), PF_Err_NONE);
  EXPECT_EQ(event.evt_out_flags, PF_EO_HANDLED_EVENT);
  // send_drag asks the host to keep sending drag events to the button while the mouse is held.
  EXPECT_TRUE(event.u.do_click.send_drag);
  ASSERT_EQ(drawing().Of(K::kInvalidate).size(), 1u);
  EXPECT_EQ(std::memcmp(&drawing().Of(K::kInvalidate)[0].invalid, &kFrame, sizeof kFrame), 0);

  const PF_Rect other{300, 50, 402, 70};  // another instance's button
  ASSERT_EQ(fxhost::SendControlEvent(host, PF_Event_DRAW, IndexOf(kIdFlareSetup), other, &event), PF_Err_NONE);
  // Starting at before + 1 skips the invalidate that the click itself recorded at index `before`.
  // The outline follows the picture: a pen, a path with one rectangle, a stroke, and the release
  // of both pen and path.
  EXPECT_EQ(KindsFrom(drawing(), before + 1), (std::vector<K>{K::kDrawImage, K::kSetAntiAlias, K::kNewPen, K::kNewPath,
                                                              K::kAddRect, K::kStrokePath, K::kRelease, K::kRelease}));
  const DrawCall pen = drawing().Of(K::kNewPen).back();
  EXPECT_EQ(pen.size, 1.0f);
  EXPECT_EQ(pen.color.red + pen.color.green + pen.color.blue + pen.color.alpha, 4.0f);
  EXPECT_EQ(drawing().Of(K::kSetAntiAlias).back().policy, 0);
  const DrawCall rect = drawing().Of(K::kAddRect).back();
  // The rectangle is inset half a pixel: 300 + 0.5 and 50 + 0.5, with width 102 − 1 = 101 and
  // height 20 − 1 = 19. This places a 1-pixel stroke on the outermost pixel centres.
  EXPECT_EQ(rect.rect.left, 300.5f);
  EXPECT_EQ(rect.rect.top, 50.5f);
  EXPECT_EQ(rect.rect.width, 101.0f);
  EXPECT_EQ(rect.rect.height, 19.0f);
  // The picture made for the first draw is reused by every later draw, including the one in
  // another frame.
  EXPECT_EQ(drawing().Of(K::kNewImage).size(), 1u) << "the picture is made once";
  EXPECT_EQ(drawing().live.size(), 1u) << "pen and path released";

  ASSERT_EQ(fxhost::SendControlEvent(host, PF_Event_DRAG, IndexOf(kIdFlareSetup), kFrame, &event), PF_Err_NONE);
  EXPECT_EQ(event.evt_out_flags, PF_EO_HANDLED_EVENT);
  EXPECT_EQ(g_editor.runs, 0);
  const PF_Rect elsewhere{500, 500, 510, 510};  // the pointer left the button
  ASSERT_EQ(fxhost::SendControlEvent(host, PF_Event_DRAG, IndexOf(kIdFlareSetup), elsewhere, &event, true),
            PF_Err_NONE);
  // The release outside the button still opens the editor, and the answer asks the host to update
  // now.
  EXPECT_EQ(event.evt_out_flags, PF_EO_UPDATE_NOW);
  EXPECT_EQ(g_editor.runs, 1);
  const size_t released = drawing().calls.size();
  ASSERT_EQ(fxhost::SendControlEvent(host, PF_Event_DRAW, IndexOf(kIdFlareSetup), kFrame, &event), PF_Err_NONE);
  // Once the button is released, a draw shows only the picture, with no outline.
  EXPECT_EQ(KindsFrom(drawing(), released), (std::vector<K>{K::kDrawImage}));

  // Events the button does not handle leave the flags alone.
  for (PF_EventType type : {PF_Event_ADJUST_CURSOR, PF_Event_KEYDOWN, PF_Event_IDLE}) {
    PF_EventExtra untouched;
    fxhost::SendControlEvent(host, type, IndexOf(kIdFlareSetup), kFrame, &untouched);
    EXPECT_EQ(untouched.evt_out_flags, 0) << type;
  }
}

TEST_F(EditorDialogTest, AcceptWritesTheEditedFlareBackAsOneUndoStepAndCancelOnlyEndsTheTriggerPreview) {
  const size_t elements = ElementCount();
  ASSERT_GT(elements, 1u);
  struct Case {
    int answer;
    size_t elements_after;
    int trigger_after;
  } cases[] = {{0, 1, 1}, {1, elements, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Set again each round, because the cancel case turns it off.
    SetFirstTrigger(1);
    const size_t undo_before = host.ui_services().undo.size();
    const int runs_before = g_editor.runs;
    PF_Handle before = Options();
    g_editor.answer = c.answer;
    // The user keeps only the first element (its trigger preview on).
    g_editor.while_open = [](const EditorSession& s) { s.document->elements.resize(1); };
    const fxhost::PressOutcome press = Press();
    EXPECT_EQ(press.release, PF_Err_NONE);
    EXPECT_EQ(g_editor.runs, runs_before + 1);
    EXPECT_EQ(g_editor.last.elements, elements) << "the editor works on a copy of the effect's flare";
    EXPECT_EQ(host.ui_services().undo.size(), undo_before + 1) << "written back after accept and after cancel";
    EXPECT_NE(Options(), before) << "the host's value was replaced";
    EXPECT_EQ(ElementCount(), c.elements_after);
    EXPECT_EQ(FirstTrigger(), c.trigger_after);
    if (c.answer == 0) {
      // Back to the whole flare (undo) for the cancel case.
      fxhost::UndoStep& step = host.ui_services().undo.back();
      // Restores the whole flare from the undo step. The step's pointer is then cleared, so the
      // step no longer holds the handle now in use.
      host.SetOptions(step.previous);
      step.previous = nullptr;
      ASSERT_EQ(ElementCount(), elements);
    }
  }
}

TEST_F(EditorDialogTest, PicturesComeFromTheLayersSourcesAndForegroundsOnlyOverABackground) {
  auto& comp = host.comp();
  const AEGP_LayerIDVal backdrop =
      comp.AddFootage("Backdrop", fxhost::SimImage(64, 36, PF_PixelFloat{1, 0.5f, 0.25f, 0})).id;
  const AEGP_LayerIDVal leaves = comp.AddFootage("Leaves", fxhost::SimImage(32, 18, PF_PixelFloat{1, 0, 1, 0})).id;
  const AEGP_LayerIDVal lamp = comp.AddLight("Lamp", AEGP_LightType_POINT, 10, 10, 0).id;
  // The GPU switch is turned off and Sample Method set to 3. The editor must see both: no GPU, and
  // occlusion mode 3.
  Param(kIdGpu).u.bd.value = 0;
  Param(kIdSampleMethod).u.pd.value = 3;

  // A foreground layer without a background gives nothing.
  host.SetLayerParam(kForegroundGroups[0].layer, leaves);
  ASSERT_EQ(host.Call(PF_Cmd_DO_DIALOG), PF_Err_NONE);
  ASSERT_EQ(g_editor.runs, 1);
  EXPECT_FALSE(g_editor.last.background);
  EXPECT_EQ(g_editor.last.foregrounds, (std::array<bool, 5>{}));
  // Without a background, no layer is rendered at all.
  EXPECT_TRUE(host.ui_services().renders.log.empty());
  EXPECT_FALSE(g_editor.last.gpu);
  EXPECT_EQ(g_editor.last.occlusion_mode, 3);
  EXPECT_TRUE(g_editor.last.had_parent && g_editor.last.had_host_data && g_editor.last.had_memory);

  // A background layer without a source item (a light) gives nothing either.
  host.SetLayerParam(kIdPreviewLayer, lamp);
  ASSERT_EQ(host.Call(PF_Cmd_DO_DIALOG), PF_Err_NONE);
  EXPECT_FALSE(g_editor.last.background);
  EXPECT_EQ(g_editor.last.foregrounds, (std::array<bool, 5>{}));

  // Over a background, each chosen foreground slot gets its picture.
  host.SetLayerParam(kIdPreviewLayer, backdrop);
  host.SetLayerParam(kForegroundGroups[3].layer, leaves);
  Param(kIdGpu).u.bd.value = 1;
  host.in_data().current_time = 12;
  ASSERT_EQ(host.Call(PF_Cmd_DO_DIALOG), PF_Err_NONE);
  EXPECT_TRUE(g_editor.last.background);
  EXPECT_EQ(g_editor.last.background_width, 64);
  EXPECT_EQ(g_editor.last.background_height, 36);
  // Slot 0 still holds the leaves from the first call, and slot 3 now does too. That makes three
  // renders: the backdrop, then the leaves twice.
  EXPECT_EQ(g_editor.last.foregrounds, (std::array<bool, 5>{true, false, false, true, false}));
  EXPECT_TRUE(g_editor.last.gpu);
  const auto& log = host.ui_services().renders.log;
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].layer, backdrop);
  EXPECT_EQ(log[1].layer, leaves);
  for (const fxhost::ItemRender& r : log) {
    EXPECT_EQ(r.world_type, AEGP_WorldType_8);
    EXPECT_EQ(r.downsample_x, 1);
    EXPECT_EQ(r.downsample_y, 1);
    // The render time equals the current time of 12 at a scale of 30, so value / scale = 12 / 30.
    EXPECT_EQ(r.time.value * 30, 12 * A_long(r.time.scale)) << "the composition time of the current frame";
  }
  // Every rendered frame must be checked back in and every render option disposed, leaving nothing
  // held after the dialog.
  EXPECT_TRUE(host.ui_services().renders.receipts.empty()) << "every frame checked in";
  EXPECT_TRUE(host.ui_services().renders.options.empty()) << "every render option disposed";
}

TEST_F(EditorDialogTest, AFlareThatCannotBeLockedOpensNoEditor) {
  PF_Handle before = Options();
  // The next lock of the options value fails. The dialog then returns
  // PF_Err_INTERNAL_STRUCT_DAMAGED before the editor runs, and nothing is written.
  host.ui_services().fail_next_arb_value_lock = true;
  EXPECT_EQ(host.Call(PF_Cmd_DO_DIALOG), PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(g_editor.runs, 0);
  EXPECT_TRUE(host.ui_services().undo.empty());
  EXPECT_EQ(Options(), before);
}

// The write-back failing must not pass for success: the press reports it
// (the host tells the user), and the effect keeps its flare whole.
TEST_F(EditorDialogTest, AWriteBackTheHostRefusesIsReportedAndTheFlareStays) {
  const size_t elements = ElementCount();
  PF_Handle before = Options();
  // The host refuses every stream write with this error until the value is reset below.
  host.ui_services().set_stream_value_result = PF_Err_OUT_OF_MEMORY;
  g_editor.answer = 0;
  g_editor.while_open = [](const EditorSession& s) { s.document->elements.resize(1); };
  // Both the button press and a direct dialog command pass the host's error through. Each opens
  // the editor once, hence two runs.
  EXPECT_EQ(Press().release, PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(host.Call(PF_Cmd_DO_DIALOG), PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(g_editor.runs, 2);
  EXPECT_TRUE(host.ui_services().undo.empty());
  EXPECT_EQ(Options(), before);
  EXPECT_EQ(ElementCount(), elements);

  // Once the host takes it again, the next edit is stored.
  host.ui_services().set_stream_value_result = 0;
  EXPECT_EQ(host.Call(PF_Cmd_DO_DIALOG), PF_Err_NONE);
  EXPECT_EQ(ElementCount(), 1u);
}

TEST_F(EditorDialogTest, AFaultInsideTheEditorIsCaughtAndLeavesTheFlareAndTheHostWhole) {
  auto dumps = std::make_unique<DumpFolder>();
  // Answers the window titled "Debug" that may appear while the fault is handled.
  fxhost::DialogCloser closer(L"Debug");
  const size_t elements = ElementCount();
  PF_Handle before = Options();
  g_editor.answer = 0;
  g_editor.while_open = [](const EditorSession& s) {
    s.document->elements.clear();
    // Volatile on both the pointer and its target keeps the write to null in the program, so the
    // fault really happens inside the editor.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
  };
  // The caught fault is reported as PF_Err_INTERNAL_STRUCT_DAMAGED and leaves exactly one dump.
  // The flare, the undo log and the main window stay as they were.
  EXPECT_EQ(Press().release, PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(dumps->Dumps().size(), 1u);
  EXPECT_EQ(Options(), before);
  EXPECT_EQ(ElementCount(), elements);
  EXPECT_TRUE(host.ui_services().undo.empty());
  for (const std::string& c : host.TakeComplaints()) ADD_FAILURE() << "left behind by the fault: " << c;
  EXPECT_TRUE(IsWindowEnabled(host.main_window()));

  // The render mutex was let go, and the editor opens again.
  ASSERT_TRUE(RenderMutex.try_lock());
  RenderMutex.unlock();
  g_editor.while_open = nullptr;
  EXPECT_EQ(host.Call(PF_Cmd_DO_DIALOG), PF_Err_NONE);
  EXPECT_EQ(g_editor.runs, 2);
}
