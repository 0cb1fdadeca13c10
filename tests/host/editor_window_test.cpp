// The editor opened from the "Flare Setup" button of the real plug-in, its
// window closed through its own commands as a user's OK or Cancel would:
// the flare goes back into the effect as one undoable change.
#include <gtest/gtest.h>

#include "effect_fixture.h"
#include "fxhost/dialog_closer.h"
#include "host/effect_params.h"
#include "options_flare.h"

namespace {

class EditorWindowTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    if (HasFatalFailure()) return;
    host.comp().Reset(160, 90);
    ASSERT_EQ(host.ApplyEffect(), PF_Err_NONE);
    ASSERT_EQ(host.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
  }
  PF_Handle Options() { return Param(kIdOptions).u.arb_d.value; }
};

}  // namespace

TEST_F(EditorWindowTest, OkKeepsTheEditedFlareAndCancelOnlyEndsTheTriggerPreview) {
  const PF_Rect frame{10, 10, 112, 30};
  // Pressed as the user presses them; a cancel is confirmed.
  struct Case {
    const wchar_t* button;
    int trigger_after;
  } cases[] = {{L"OK", 1}, {L"Cancel", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger_after);
    SetOptionsFirstTrigger(Options(), 1);
    const size_t elements = OptionsElementCount(Options());
    const size_t undo_before = host.ui_services().undo.size();
    PF_Handle before = Options();
    fxhost::DialogCloser closer(L"Lumivane Options", c.button);
    fxhost::DialogCloser confirm(L"Confirm", L"YES (CANCEL)");
    const fxhost::PressOutcome press = fxhost::PressControl(host, IndexOf(kIdFlareSetup), frame);
    EXPECT_EQ(press.release, PF_Err_NONE);
    EXPECT_EQ(closer.closed().size(), 1u) << "the editor window showed once";
    EXPECT_EQ(host.ui_services().undo.size(), undo_before + 1);
    EXPECT_NE(Options(), before);
    EXPECT_EQ(OptionsElementCount(Options()), elements);
    EXPECT_EQ(OptionsFirstTrigger(Options()), c.trigger_after);
    EXPECT_TRUE(IsWindowEnabled(host.main_window()));
  }
}
