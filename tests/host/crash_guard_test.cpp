// A fault inside a command: one dump, the message (or none on a render
// node), 512 for the command, and nothing left held, so the next command,
// on this thread or another, runs normally. Dumps are slow to write, so each
// test here makes exactly one.
#include <windows.h>

#include <chrono>
#include <future>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "dump_folder.h"
#include "effect_fixture.h"
#include "fxhost/dialog_closer.h"

using fxhost::FaultKind;
using fxhost::FaultPoint;
using fxhost::HandleTable;

namespace {

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

class CrashTest : public EffectTest {
 protected:
  void SetUp() override {
    // A temporary folder of this test's own, without a Tarnwell folder yet.
    dumps_ = std::make_unique<DumpFolder>();
    EffectTest::SetUp();
  }
  void TearDown() override {
    EffectTest::TearDown();
    dumps_.reset();
  }

  std::wstring Folder() const { return dumps_->Folder(); }
  std::vector<std::wstring> Dumps() const { return dumps_->Dumps(); }
  // `count` dumps (two in one second share a name), each named for this
  // product, this process and this thread, and not empty.
  void ExpectDumpsOfThisThread(size_t count = 1) {
    std::vector<std::wstring> dumps = Dumps();
    ASSERT_GE(dumps.size(), 1u);
    ASSERT_LE(dumps.size(), count);
    const std::string pattern = "Lumivane_v1\\.3\\.168-\\d{8}-\\d{6}-" + std::to_string(GetCurrentProcessId()) + "-" +
                                std::to_string(GetCurrentThreadId()) + "\\.dmp";
    for (const std::wstring& dump : dumps) {
      EXPECT_TRUE(std::regex_match(Narrow(dump), std::regex(pattern))) << Narrow(dump);
      WIN32_FILE_ATTRIBUTE_DATA data;
      ASSERT_TRUE(GetFileAttributesExW((Folder() + L"\\" + dump).c_str(), GetFileExInfoStandard, &data));
      EXPECT_GT(data.nFileSizeLow, 1000u);
    }
  }
  // Runs a command on another thread; false when it does not come back,
  // which is how a lock left held by the fault would show.
  bool CompletesOnAnotherThread(PF_Cmd cmd, PF_Err* result) {
    auto done = std::make_shared<std::promise<PF_Err>>();
    std::future<PF_Err> future = done->get_future();
    std::thread([this, cmd, done] { done->set_value(host.Call(cmd)); }).detach();
    if (future.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return false;
    *result = future.get();
    return true;
  }

  std::unique_ptr<DumpFolder> dumps_;
};

}  // namespace

TEST_F(CrashTest, AccessViolationUnderTheRenderMutexIsReportedAndUndone) {
  fxhost::DialogCloser closer(L"Debug");
  size_t live = HandleTable::Instance().LiveCount();
  // Sequence set-up fills its new record under the render mutex; damaged
  // host memory makes that fill fault.
  HandleTable::Instance().NextBlockUnreadable();
  EXPECT_EQ(host.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(host.in_data().sequence_data, nullptr);
  EXPECT_EQ(HandleTable::Instance().LiveCount(), live) << "the record nobody owns is disposed";

  ExpectDumpsOfThisThread();
  std::vector<std::wstring> messages = closer.closed();
  ASSERT_EQ(messages.size(), 1u);
  const std::string text = Narrow(messages[0]);
  EXPECT_NE(text.find("Lumivane has encountered an unrecoverable error."), std::string::npos) << text;
  EXPECT_NE(text.find("(support@tarnwell.invalid):"), std::string::npos) << text;
  EXPECT_NE(text.find(Narrow(Folder() + L"\\" + Dumps()[0])), std::string::npos) << text;

  // The mutex was let go: set-up on another thread goes through.
  PF_Err err = -1;
  ASSERT_TRUE(CompletesOnAnotherThread(PF_Cmd_SEQUENCE_SETUP, &err)) << "the render mutex is still held";
  EXPECT_EQ(err, PF_Err_NONE);
  EXPECT_NE(host.in_data().sequence_data, nullptr);
}

TEST_F(CrashTest, ARenderNodeGetsTheDumpButNoMessage) {
  host.suite_state().render_engine = true;
  ASSERT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  fxhost::DialogCloser closer(L"Debug");
  PF_Handle source = nullptr;
  ASSERT_EQ(host.ArbNew(&source), PF_Err_NONE);

  // The copy's third lock (the new destination, while the source is locked)
  // divides by zero.
  host.InjectFault(FaultPoint::kLockHandle, FaultKind::kDivideByZero, 3);
  PF_Handle copy = nullptr;
  EXPECT_EQ(host.ArbCopy(source, &copy), PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_TRUE(host.TakeComplaints().empty()) << "a lock was left held";
  ExpectDumpsOfThisThread();
  EXPECT_TRUE(closer.closed().empty());

  A_u_long size = 0;
  EXPECT_EQ(host.ArbFlatSize(source, &size), PF_Err_NONE);
  EXPECT_GT(size, 0u);
  EXPECT_EQ(host.ArbDispose(source), PF_Err_NONE);
  if (copy) {
    EXPECT_EQ(host.ArbDispose(copy), PF_Err_NONE);
  }
  host.suite_state().render_engine = false;
  EXPECT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
}

// Twice: the stack's reserve for handling an overflow must be there again
// after the first one, or the second would end the host.
TEST_F(CrashTest, StackOverflowsLeaveNoSuiteOrReferenceBehind) {
  fxhost::DialogCloser closer(L"Debug");
  Param(9).u.pd.value = 3;
  for (int round = 0; round < 2; ++round) {
    host.InjectFault(FaultPoint::kSetStreamFlag, FaultKind::kStackOverflow);
    EXPECT_EQ(host.Call(PF_Cmd_UPDATE_PARAMS_UI), PF_Err_INTERNAL_STRUCT_DAMAGED);
    for (const std::string& c : host.TakeComplaints()) ADD_FAILURE() << c;
  }
  ExpectDumpsOfThisThread(2);
  EXPECT_EQ(closer.closed().size(), 2u);

  host.suite_state().hidden.clear();
  EXPECT_EQ(host.Call(PF_Cmd_UPDATE_PARAMS_UI), PF_Err_NONE);
  EXPECT_TRUE(host.suite_state().hidden.at(IndexOf(1)));
  EXPECT_FALSE(host.suite_state().hidden.at(IndexOf(11)));
}
