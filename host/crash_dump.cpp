#include "host/crash_dump.h"

#include <dbghelp.h>

#include <atomic>
#include <cstdarg>
#include <cwchar>

#include "sdk/host_api.h"

#ifndef LV_SUPPORT_ADDRESS
#define LV_SUPPORT_ADDRESS "support@tarnwell.invalid"
#endif
#define LV_WIDEN2(x) L##x
#define LV_WIDEN(x) LV_WIDEN2(x)

const wchar_t* const kCrashSupportAddress = LV_WIDEN(LV_SUPPORT_ADDRESS);

namespace {

constexpr const wchar_t* kProductLabel = L"Lumivane";
// The same identity as the version word: major, minor and build.
constexpr unsigned kVersionMajor = (LV_VERSION_WORD >> 19) & 0xF;
constexpr unsigned kVersionMinor = (LV_VERSION_WORD >> 15) & 0xF;
constexpr unsigned kVersionBuild = LV_VERSION_WORD & 0x1FF;
static_assert(kVersionMajor == 1 && kVersionMinor == 3 && kVersionBuild == 168, "dump names carry v1.3.168");

constexpr size_t kPathChars = 512;
constexpr size_t kMessageChars = 1024;

std::atomic<bool> g_message_enabled{true};
thread_local bool t_stack_overflowed = false;

struct CrashJob {
  EXCEPTION_POINTERS* pointers;
  DWORD thread_id;  // the faulting thread
  SYSTEMTIME local_time;
};

// Bounded formatting that always terminates (a path longer than the buffer
// is cut; the writes that use it then fail quietly).
template <size_t N>
void Format(wchar_t (&out)[N], const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int n = _vsnwprintf(out, N - 1, format, args);
  va_end(args);
  out[(n < 0 || size_t(n) >= N - 1) ? N - 1 : size_t(n)] = L'\0';
}

// No heap and no C++ strings from here on: the fault may have happened with
// the process heap's lock held or the heap damaged.
void WriteDumpAndTell(const CrashJob& job) {
  wchar_t temp[MAX_PATH + 1] = L"";
  DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  if (n == 0 || n > MAX_PATH) temp[0] = L'\0';
  // The temporary folder ends with a separator; join without doubling it.
  size_t len = wcslen(temp);
  while (len > 0 && (temp[len - 1] == L'\\' || temp[len - 1] == L'/')) temp[--len] = L'\0';

  wchar_t tarnwell[kPathChars];
  wchar_t folder[kPathChars];
  Format(tarnwell, L"%ls\\Tarnwell", temp);
  Format(folder, L"%ls\\Error Logs", tarnwell);
  CreateDirectoryW(tarnwell, nullptr);
  CreateDirectoryW(folder, nullptr);

  wchar_t stem[64];
  Format(stem, L"%ls_v%u.%u.%u", kProductLabel, kVersionMajor, kVersionMinor, kVersionBuild);
  const SYSTEMTIME& t = job.local_time;
  wchar_t path[kPathChars];
  Format(path, L"%ls\\%ls-%04d%02d%02d-%02d%02d%02d-%lu-%lu.dmp", folder, stem, t.wYear, t.wMonth, t.wDay, t.wHour,
         t.wMinute, t.wSecond, static_cast<unsigned long>(GetCurrentProcessId()),
         static_cast<unsigned long>(job.thread_id));

  HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    MINIDUMP_EXCEPTION_INFORMATION info{};
    info.ThreadId = job.thread_id;
    info.ExceptionPointers = job.pointers;
    info.ClientPointers = TRUE;
    MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpWithDataSegs,
                      job.pointers ? &info : nullptr, nullptr, nullptr);
    CloseHandle(file);
  }

  if (!g_message_enabled.load()) return;
  wchar_t message[kMessageChars];
  Format(message,
         L"%ls has encountered an unrecoverable error.\n\nPlease compress the following file and contact support "
         L"(%ls):\n\n%ls",
         kProductLabel, kCrashSupportAddress, path);
  MessageBoxW(nullptr, message, L"Debug", MB_OK | MB_SYSTEMMODAL);
}

DWORD WINAPI CrashJobThread(void* job) {
  WriteDumpAndTell(*static_cast<CrashJob*>(job));
  return 0;
}

}  // namespace

int WriteCrashDump(EXCEPTION_POINTERS* pointers) {
  CrashJob job{pointers, GetCurrentThreadId(), {}};
  GetLocalTime(&job.local_time);
  if (pointers && pointers->ExceptionRecord &&
      pointers->ExceptionRecord->ExceptionCode == EXCEPTION_STACK_OVERFLOW)
    t_stack_overflowed = true;
  // The work runs on a fresh thread: after a stack overflow the faulting
  // thread has only its small reserve left, and the dump writer reads the
  // faulting thread best from outside. The faulting thread waits, so the
  // message still blocks it (and only it) until the user answers.
  HANDLE worker = CreateThread(nullptr, 0, &CrashJobThread, &job, 0, nullptr);
  if (worker) {
    // The faulting thread may own the active window (a fault in a handler
    // of the editor): the message's activation sends that window messages,
    // which it answers while it waits, or each thread waits for the other.
    // Not on the small reserve a stack overflow leaves.
    const DWORD wake = t_stack_overflowed ? 0 : QS_SENDMESSAGE;
    while (MsgWaitForMultipleObjects(1, &worker, FALSE, INFINITE, wake) == WAIT_OBJECT_0 + 1) {
      MSG sent;
      PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(worker);
  } else {
    WriteDumpAndTell(job);
  }
  return EXCEPTION_EXECUTE_HANDLER;
}

void SetCrashMessageEnabled(bool enabled) { g_message_enabled.store(enabled); }

bool TakeStackOverflowFlag() {
  bool was = t_stack_overflowed;
  t_stack_overflowed = false;
  return was;
}
