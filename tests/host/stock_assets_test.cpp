// The simulated host's data folder is laid out as the installer lays out a
// user's: every stock preset rendered through it by the real plug-in comes
// out as the renderer draws it with the stock texture lists, measured as
// lv_preset_survey measures it (On Black, 160 x 90, CPU path, the light at
// (0.35, 0.4)). A preset whose lens texture or texture shapes were missing
// draws darker, or nothing at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/fixed_point.h"
#include "engine/flare_document.h"
#include "engine/flare_format.h"
#include "engine/heap_memory.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_library.h"
#include "fxhost/sim_host.h"
#include "host/effect_params.h"
#include "tools/preset_light.h"
#include "twsdk/ui/core/text_conversion.h"

namespace {

namespace fs = std::filesystem;

std::vector<char> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(StockAssets, EveryStockPresetRendersThroughTheHostAsTheRendererDrawsIt) {
  fxhost::SimHost host;
  host.user_files().stock_assets = fxhost::StockAssetsBesideProgram();
  std::string error;
  ASSERT_TRUE(host.Load(fxhost::ExecutableFolder() + L"\\Lumivane.aex", &error)) << error;
  ASSERT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  ASSERT_EQ(host.Call(PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
  host.comp().Reset(kLightWidth, kLightHeight);
  ASSERT_EQ(host.ApplyEffect(), PF_Err_NONE);
  host.ParamById(kIdRenderMode)->u.pd.value = 1;  // On Black
  host.ParamById(kIdGpu)->u.bd.value = 0;
  host.ParamById(kIdPositionXY)->u.td.x_value = DoubleToFixed(0.35 * kLightWidth);
  host.ParamById(kIdPositionXY)->u.td.y_value = DoubleToFixed(0.4 * kLightHeight);
  ASSERT_EQ(host.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);

  // The survey's renderer, on the data folder the host laid out.
  const std::string data = twsdk::ui::to_utf8(host.documents()->DataFolder());
  HeapMemory memory;
  FlareRenderer renderer;
  renderer.gpu.disabled = 1;
  ASSERT_EQ(InitRenderer(&renderer, &memory, (data + "/").c_str()), 0);
  const TextureListNames textures(&renderer);

  std::vector<fs::path> presets;
  for (const auto& entry : fs::recursive_directory_iterator(fs::u8path(data) / "Lumivane Presets" / "Lens Dadova"))
    if (entry.is_regular_file() && entry.path().extension() == ".lvp") presets.push_back(entry.path());
  std::sort(presets.begin(), presets.end());
  ASSERT_FALSE(presets.empty()) << "no stock presets in " << data;

  int unlike = 0;
  for (const fs::path& file : presets) {
    SCOPED_TRACE(file.filename().u8string());
    const std::vector<char> bytes = ReadBytes(file);
    Flare flare;
    PresetLight expected;
    ASSERT_EQ(UnflattenFlare(&flare, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &textures), 0);
    ASSERT_TRUE(MeasurePresetLight(&renderer, flare, expected));

    PF_Handle options = nullptr;
    ASSERT_EQ(host.ArbUnflatten(bytes.data(), A_u_long(bytes.size()), &options), PF_Err_NONE);
    host.SetOptions(options);
    fxhost::RenderJob job;
    job.depth = 8;
    fxhost::RenderOutcome outcome;
    ASSERT_EQ(host.Render(job, &outcome), PF_Err_NONE);
    ASSERT_TRUE(outcome.output);
    const PF_EffectWorld* world = outcome.output->world();
    const PresetLight got = MeasureFrameLight(static_cast<const uint8_t*>(world->data), size_t(world->rowbytes));
    // The host's frame is the renderer's frame: the same pictures at the
    // same place, so the measures agree to a rounding step of 8 bits.
    const bool same = std::abs(got.mean - expected.mean) <= 0.002 && std::abs(got.corner - expected.corner) <= 0.002;
    EXPECT_TRUE(same) << "through the host mean " << got.mean << " corner " << got.corner
                      << ", drawn by the renderer mean " << expected.mean << " corner " << expected.corner;
    unlike += same ? 0 : 1;
  }
  ReleaseRenderer(&renderer);
  std::printf("%d of %zu stock presets render through the host as the renderer draws them\n",
              int(presets.size()) - unlike, presets.size());
  host.Call(PF_Cmd_SEQUENCE_SETDOWN);
  host.ClearParams();
  host.Call(PF_Cmd_GLOBAL_SETDOWN);
  for (const std::string& complaint : host.TakeComplaints()) ADD_FAILURE() << complaint;
}

}  // namespace
