#include "wintk/timer.h"

#include <algorithm>
#include <vector>

#include "wintk/guard.h"
#include "wintk/tw_object.h"

std::unordered_map<unsigned, TWTimer*> TimerRegistry;
HANDLE TimerRegistryMutex = nullptr;

namespace {

// The registry's lock lives as long as the module: made at load, closed at
// unload.
struct RegistryMutexLifetime {
  RegistryMutexLifetime() { TimerRegistryMutex = CreateMutexW(nullptr, FALSE, nullptr); }
  ~RegistryMutexLifetime() {
    CloseHandle(TimerRegistryMutex);
    TimerRegistryMutex = nullptr;
  }
} g_registryMutexLifetime;

// Timers of this thread that start when the next modal or menu loop ends.
thread_local std::vector<TWTimer*> t_waitingForLoop;

}  // namespace

TWMutexLock::TWMutexLock(HANDLE& lockedMutex) : mutex(lockedMutex) {
  const DWORD wait = WaitForSingleObject(mutex, INFINITE);
  abandoned = wait == WAIT_ABANDONED;
  released = !(wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED);
}

void TWMutexLock::Unlock() {
  if (released) return;
  ReleaseMutex(mutex);
  released = true;
}

void TWTimer::Start(int intervalMilliseconds, bool isOneShot) {
  if (running) return;
  intervalMs = intervalMilliseconds;
  oneShot = isOneShot;
  {
    // Each start takes an id no timer had just before: a WM_TIMER of a
    // stopped timer may still wait in the queue, and must not fire the
    // timer that took over its id on the same window.
    static unsigned lastId = 0;
    TWMutexLock lock(TimerRegistryMutex);
    do lastId = lastId >= kLastTimerId ? 1 : lastId + 1;
    while (TimerRegistry.count(lastId));
    timerId = lastId;
    TimerRegistry[lastId] = this;
  }
  SetTimer(owner ? owner->hwnd : nullptr, timerId, UINT(intervalMs), &TimerProc);
  running = true;
}

void TWTimer::StartWhenLoopEnds(int intervalMilliseconds) {
  if (running || waitingForLoop) return;
  intervalMs = intervalMilliseconds;
  waitingForLoop = true;
  t_waitingForLoop.push_back(this);
}

void TWTimer::LoopEnded() {
  std::vector<TWTimer*> waiting;
  waiting.swap(t_waitingForLoop);
  for (TWTimer* timer : waiting) {
    timer->waitingForLoop = false;
    timer->Start(timer->intervalMs, true);
  }
}

void TWTimer::Stop() {
  if (waitingForLoop) {
    waitingForLoop = false;
    t_waitingForLoop.erase(std::remove(t_waitingForLoop.begin(), t_waitingForLoop.end(), this), t_waitingForLoop.end());
  }
  if (!running) return;
  {
    TWMutexLock lock(TimerRegistryMutex);
    TimerRegistry.erase(timerId);
  }
  KillTimer(owner ? owner->hwnd : nullptr, timerId);
  running = false;
}

void CALLBACK TimerProc(HWND window, UINT message, UINT_PTR id, DWORD) {
  if (message != WM_TIMER || id > 0xFFFFFFFFu) return;
  TWTimer* timer = nullptr;
  {
    TWMutexLock lock(TimerRegistryMutex);
    auto found = TimerRegistry.find(unsigned(id));
    if (found != TimerRegistry.end() && found->second->owner && found->second->owner->hwnd == window)
      timer = found->second;
  }
  if (!timer) return;
  if (timer->oneShot) timer->Stop();
  // The system would swallow a fault here: the toolkit's guard sees it.
  RunHandlerGuarded([](void* t) {
    auto* running = static_cast<TWTimer*>(t);
    running->owner->OnTimer(running->userId);
  }, timer);
}
