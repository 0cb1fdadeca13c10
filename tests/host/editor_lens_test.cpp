// The editor dialog with the real renderer: whatever lens pictures the
// editor's previews loaded are unloaded when it closes, so they do not stay
// in memory for the life of the host.
#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "fxhost/sim_host.h"
#include "host/renderer_instance.h"
#include "recording_editor.h"

extern "C" PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                                 PF_LayerDef* output, void* extra);

TEST(EditorDialogRenderer, ClosingTheEditorUnloadsEveryLensPicture) {
  g_editor = EditorScript{};
  fxhost::SimHost host;
  host.Attach(&EntryPointFunc);
  ASSERT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  ASSERT_EQ(host.Call(PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
  host.comp().Reset(160, 90);
  ASSERT_EQ(host.ApplyEffect(), PF_Err_NONE);
  ASSERT_EQ(host.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
  FlareRenderer* renderer = TheRenderer();
  ASSERT_NE(renderer, nullptr);
  ASSERT_GE(renderer->lensTextures.size(), 2u);
  // As the previews leave them: pictures loaded into the first and last entries.
  for (TextureEntry* entry : {&renderer->lensTextures.front(), &renderer->lensTextures.back()})
    entry->pixels = renderer->memory->NewHandle(64);

  g_editor.while_open = [renderer](const EditorSession&) {
    EXPECT_NE(renderer->lensTextures.front().pixels, nullptr) << "the editor runs with what is loaded";
  };
  EXPECT_EQ(host.Call(PF_Cmd_DO_DIALOG), PF_Err_NONE);
  EXPECT_EQ(g_editor.runs, 1);
  for (const TextureEntry& entry : renderer->lensTextures) {
    EXPECT_EQ(entry.pixels, nullptr) << entry.name;
    EXPECT_EQ(entry.glTexture, 0u) << entry.name;
  }

  host.ClearParams();
  host.Call(PF_Cmd_SEQUENCE_SETDOWN);
  host.Call(PF_Cmd_GLOBAL_SETDOWN);
  for (const std::string& c : host.TakeComplaints()) ADD_FAILURE() << "host check: " << c;
}
