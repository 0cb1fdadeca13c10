#include "host/crash_guard.h"

#include <windows.h>

#include <algorithm>

#include "host/command_cleanup.h"
#include "host/crash_dump.h"

extern "C" int LvRunSehGuarded(int (*body)(void*), void* context, int* faulted);
extern "C" int LvRunSehQuiet(void (*step)(void*), void* arg);

namespace {

// Stack kept free for handling a stack overflow: the system's exception
// dispatch, the filter and the start of the dump writer's thread run in it.
constexpr ULONG kStackReserve = 64 * 1024;

thread_local bool t_reserve_armed = false;
// The cleanup registry's depth when the innermost guard on this thread was
// entered: what lies above it belongs to the guarded work.
thread_local size_t t_guard_depth = 0;

// Asks the system to raise the stack-overflow exception while kStackReserve
// bytes of stack are still free. Where thread stacks are committed up front
// (so no guard page moves down with the stack), a guard page is also placed
// where the reserve begins; where the page is not committed yet, the
// system's own moving guard page does this job.
void ArmStackReserve() {
  if (t_reserve_armed) return;
  t_reserve_armed = true;
  ULONG previous = kStackReserve;
  if (!SetThreadStackGuarantee(&previous)) return;
  ULONG guarantee = std::max(previous, kStackReserve);

  MEMORY_BASIC_INFORMATION stack{};
  if (!VirtualQuery(&stack, &stack, sizeof stack)) return;
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  char* bottom = static_cast<char*>(stack.AllocationBase);
  char* guard = bottom + guarantee;
  // Only well below the frames that are in use now.
  if (reinterpret_cast<char*>(&stack) < guard + 4 * system.dwPageSize) return;
  MEMORY_BASIC_INFORMATION page{};
  if (!VirtualQuery(guard, &page, sizeof page) || page.State != MEM_COMMIT || (page.Protect & PAGE_GUARD)) return;
  DWORD old = 0;
  VirtualProtect(guard, system.dwPageSize, page.Protect | PAGE_GUARD, &old);
}

struct Call {
  GuardedBody body;
  void* context;
  bool threw;
};

// A language exception that nothing caught ends here, inside the structured
// guard: unwinding it further through the guard's frame would end the
// process. Its destructors have run; only the dump and the message remain.
int CatchingBody(void* p) {
  Call& call = *static_cast<Call*>(p);
  try {
    return call.body(call.context);
  } catch (...) {
    call.threw = true;
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
}

}  // namespace

// The guard's filter. It runs before the stack is unwound, so the objects
// that registered clean-up actions still exist; each action runs under its
// own quiet guard, so one that faults does not stop the others.
extern "C" int LvCrashFilter(EXCEPTION_POINTERS* pointers) {
  int verdict = WriteCrashDump(pointers);
  CleanupAction action;
  void* arg;
  while (CleanupDepth() > t_guard_depth && PopNewestCleanup(&action, &arg))
    if (action) LvRunSehQuiet(action, arg);
  return verdict;
}

PF_Err RunGuarded(GuardedBody body, void* context, bool* faulted) {
  ArmStackReserve();
  Call call{body, context, false};
  int seh_fault = 0;
  const size_t outer_depth = t_guard_depth;
  t_guard_depth = CleanupDepth();
  PF_Err err = LvRunSehGuarded(&CatchingBody, &call, &seh_fault);
  t_guard_depth = outer_depth;
  if (TakeStackOverflowFlag()) t_reserve_armed = false;  // the reserve was used up
  if (call.threw) WriteCrashDump(nullptr);
  bool fault = seh_fault != 0 || call.threw;
  if (faulted) *faulted = fault;
  return fault ? PF_Err_INTERNAL_STRUCT_DAMAGED : err;
}
