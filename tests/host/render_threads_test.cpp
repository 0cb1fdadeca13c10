// Several instances rendering on several host threads at once: the render
// lock lets one into the renderer at a time, so each gets the pixels it gets
// alone. Two frames inside the renderer together would use its buffers at
// once, which the host sees as a handle locked by two threads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fxhost/sim_host.h"
#include "render_fixture.h"

namespace {

constexpr int kInstances = 4;
constexpr int kFramesEach = 3;

struct Instance {
  fxhost::SimHost host;

  void SetUp(int n) {
    host.set_check_locks(false);  // the other threads' frames hold locks meanwhile
    std::string error;
    ASSERT_TRUE(host.Load(fxhost::ExecutableFolder() + L"\\Lumivane.aex", &error)) << error;
    if (n == 0) {
      ASSERT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
    }
    ASSERT_EQ(host.Call(PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
    host.comp().Reset(160, 90);
    ASSERT_EQ(host.ApplyEffect(), PF_Err_NONE);
    ASSERT_EQ(host.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
    // Each instance its own light and render mode.
    host.ParamById(1)->u.td.x_value = (20 + 35 * n) << 16;
    host.ParamById(1)->u.td.y_value = (15 + 20 * n) << 16;
    host.ParamById(25)->u.pd.value = 1 + n % 3;
  }
  std::unique_ptr<fxhost::SimWorld> Render() {
    fxhost::RenderJob job;
    job.depth = 16;
    fxhost::RenderOutcome outcome;
    return host.Render(job, &outcome) == PF_Err_NONE ? std::move(outcome.output) : nullptr;
  }
  void TearDown(int n) {
    host.ClearParams();
    host.Call(PF_Cmd_SEQUENCE_SETDOWN);
    if (n == 0) host.Call(PF_Cmd_GLOBAL_SETDOWN);
  }
};

}  // namespace

TEST(RenderThreads, InstancesRenderingAtOnceTakeTurnsAndDrawWhatTheyDrawAlone) {
  std::vector<std::unique_ptr<Instance>> instances;
  for (int n = 0; n < kInstances; ++n) {
    instances.push_back(std::make_unique<Instance>());
    instances.back()->SetUp(n);
    if (HasFatalFailure()) return;
  }
  std::vector<std::unique_ptr<fxhost::SimWorld>> alone;
  for (auto& instance : instances) {
    alone.push_back(instance->Render());
    ASSERT_NE(alone.back(), nullptr);
  }

  std::vector<std::vector<float>> differences(kInstances);
  std::vector<std::thread> threads;
  for (int n = 0; n < kInstances; ++n)
    threads.emplace_back([&, n] {
      for (int frame = 0; frame < kFramesEach; ++frame) {
        const auto picture = instances[size_t(n)]->Render();
        differences[size_t(n)].push_back(picture ? LargestDifference(*picture, *alone[size_t(n)]) : -1.0f);
      }
    });
  for (std::thread& t : threads) t.join();

  for (int n = 0; n < kInstances; ++n)
    for (float d : differences[size_t(n)]) EXPECT_EQ(d, 0.0f) << "instance " << n << " (-1: the render failed)";
  for (int n = kInstances - 1; n >= 0; --n) {
    instances[size_t(n)]->TearDown(n);
    for (const std::string& c : instances[size_t(n)]->host.TakeComplaints()) ADD_FAILURE() << "host check: " << c;
  }
}
