// Worker threads inside the host's crash guard: a body that faults while it
// holds a mutex leaves a dump and the message, its object is deleted, the
// mutex can be taken again, and later threads run normally. Dumps are slow
// to write, so exactly one test here makes one.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fxhost/dialog_closer.h"
#include "host/toolkit_thread_guard.h"
#include "wintk/thread.h"
#include "wintk/timer.h"

namespace {

volatile int* volatile g_null = nullptr;

struct Shared {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  HANDLE holding = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE deleted = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  bool ranToTheEnd = false;
  ~Shared() {
    CloseHandle(mutex);
    CloseHandle(holding);
    CloseHandle(deleted);
  }
};

class Worker : public TWThread {
 public:
  enum class Ending { kNormal, kAccessViolation, kThrow };
  Worker(Shared* shared, Ending ending) : shared_(shared), ending_(ending) {}
  ~Worker() override { SetEvent(shared_->deleted); }
  void Run() override {
    TWMutexLock lock(shared_->mutex);
    SetEvent(shared_->holding);
    if (ending_ == Ending::kAccessViolation) *g_null = 1;
    if (ending_ == Ending::kThrow) throw std::runtime_error("escaped the body");
    shared_->ranToTheEnd = true;
  }

 private:
  Shared* shared_;
  Ending ending_;
};

std::vector<std::wstring> FilesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*.dmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.push_back(found.cFileName);
  while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

TEST(ThreadTest, FaultingBodyLeavesADumpAndTheProcessRunning) {
  // A temporary folder of this test's own.
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  const std::wstring root = std::wstring(temp) + L"lv-thread-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring folder = root + L"\\Tarnwell\\Error Logs";
  CreateDirectoryW(root.c_str(), nullptr);
  wchar_t oldTemp[MAX_PATH + 1] = L"", oldTmp[MAX_PATH + 1] = L"";
  GetEnvironmentVariableW(L"TEMP", oldTemp, MAX_PATH + 1);
  GetEnvironmentVariableW(L"TMP", oldTmp, MAX_PATH + 1);
  SetEnvironmentVariableW(L"TEMP", root.c_str());
  SetEnvironmentVariableW(L"TMP", root.c_str());

  InstallToolkitThreadGuard();
  fxhost::DialogCloser closer(L"Debug");
  {
    Shared shared;
    ASSERT_TRUE(TWThread::Start(new Worker(&shared, Worker::Ending::kAccessViolation)));
    ASSERT_EQ(WaitForSingleObject(shared.holding, 10000), WAIT_OBJECT_0);
    // The dump writer is slow under Wine; the object goes after it.
    ASSERT_EQ(WaitForSingleObject(shared.deleted, 90000), WAIT_OBJECT_0) << "the thread object was not deleted";
    EXPECT_FALSE(shared.ranToTheEnd);

    // The faulting body never released the mutex: it is taken all the same.
    {
      TWMutexLock lock(shared.mutex);
      EXPECT_FALSE(lock.released);
      EXPECT_TRUE(lock.abandoned);
    }

    // The next thread starts and runs normally.
    ResetEvent(shared.deleted);
    ASSERT_TRUE(TWThread::Start(new Worker(&shared, Worker::Ending::kNormal)));
    ASSERT_EQ(WaitForSingleObject(shared.deleted, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(shared.ranToTheEnd);
  }
  std::vector<std::wstring> dumps = FilesIn(folder);
  EXPECT_EQ(dumps.size(), 1u);
  const DWORD end = GetTickCount() + 5000;
  while (closer.closed().empty() && GetTickCount() < end) Sleep(20);
  EXPECT_EQ(closer.closed().size(), 1u) << "the crash message was not shown";

  for (const std::wstring& d : dumps) DeleteFileW((folder + L"\\" + d).c_str());
  RemoveDirectoryW(folder.c_str());
  RemoveDirectoryW((root + L"\\Tarnwell").c_str());
  RemoveDirectoryW(root.c_str());
  SetEnvironmentVariableW(L"TEMP", oldTemp);
  SetEnvironmentVariableW(L"TMP", oldTmp);
  SetToolkitGuard(nullptr);
}

TEST(ThreadTest, WithoutAGuardAnEscapingExceptionStillEndsTheThreadCleanly) {
  SetToolkitGuard(nullptr);
  Shared shared;
  ASSERT_TRUE(TWThread::Start(new Worker(&shared, Worker::Ending::kThrow)));
  ASSERT_EQ(WaitForSingleObject(shared.deleted, 10000), WAIT_OBJECT_0);
  EXPECT_FALSE(shared.ranToTheEnd);
  // The lock's destructor ran while the exception unwound: not abandoned.
  TWMutexLock lock(shared.mutex);
  EXPECT_FALSE(lock.abandoned);
}

}  // namespace
