// Sequence set-up from inside a render, which already holds the render
// mutex, must not wait for itself.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "fxhost/sim_handles.h"
#include "fxhost/sim_host.h"
#include "host/handlers.h"
#include "host/sequence_data.h"

TEST(RenderMutex, SequenceSetUpInsideARenderDoesNotWaitForItself) {
  fxhost::SimHost host;
  auto done = std::make_shared<std::promise<PF_Err>>();
  std::future<PF_Err> result = done->get_future();
  std::thread([&host, done] {
    std::lock_guard<std::mutex> render(RenderMutex);  // as the frame renderer holds it
    done->set_value(SequenceSetupLocked(&host.in_data(), &host.out_data()));
  }).detach();
  ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "sequence set-up deadlocked";
  EXPECT_EQ(result.get(), PF_Err_NONE);
  PF_Handle record = host.in_data().sequence_data;
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(static_cast<SequenceData*>(*record)->marker, -1);
  fxhost::HandleTable::Instance().Dispose(record);

  // The command itself takes the mutex, which is free again.
  host.in_data().sequence_data = nullptr;
  EXPECT_EQ(SequenceSetup(&host.in_data(), &host.out_data()), PF_Err_NONE);
  fxhost::HandleTable::Instance().Dispose(host.in_data().sequence_data);
}
