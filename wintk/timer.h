// Timers, and the two small owners of Win32 handles used with them.
//
// A TWTimer is embedded in its owner object and calls the owner's OnTimer
// with an id of the owner's choosing. Every running timer has a Win32 timer
// id unique in the process, so one timer procedure finds it through
// TimerRegistry. Each start takes the next id after the last one handed out
// (from 1, skipping ids in use, round again after kLastTimerId), so a
// message left in the queue by a stopped timer names no timer. A one-shot
// timer is stopped before OnTimer runs, so OnTimer may start it again at
// once.
#pragma once

#include <windows.h>

#include <unordered_map>

class TWObject;

constexpr unsigned kLastTimerId = 0x7FFFFFFF;

class TWTimer {
 public:
  TWTimer(TWObject* timerOwner, int timerUserId) : owner(timerOwner), userId(timerUserId) {}
  ~TWTimer() { Stop(); }
  TWTimer(const TWTimer&) = delete;
  TWTimer& operator=(const TWTimer&) = delete;

  // Nothing when already running (the interval stays): Stop first to change it.
  void Start(int intervalMilliseconds, bool isOneShot);
  // Stops the timer, or ends its wait for a loop.
  void Stop();
  // Starts the timer one-shot when the next modal or menu loop of this
  // thread ends, rather than now: an owner that must not act while such a
  // loop runs waits for its end instead of polling. Nothing when the timer
  // runs or waits already.
  void StartWhenLoopEnds(int intervalMilliseconds);
  // Called by the toolkit's modal and menu loops as they end: starts every
  // timer of this thread waiting for that.
  static void LoopEnded();

  TWObject* owner;
  int userId;
  int intervalMs = 0;
  bool running = false;
  bool oneShot = false;
  unsigned timerId = 0;
  bool waitingForLoop = false;
};

// The Win32 timer procedure of every TWTimer. A WM_TIMER whose id is not
// registered (its timer was stopped while the message waited), or is
// registered to a timer of another window, is ignored.
void CALLBACK TimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

// The running timers by Win32 id, and the lock every access to it holds.
extern std::unordered_map<unsigned, TWTimer*> TimerRegistry;
extern HANDLE TimerRegistryMutex;

// Holds a Win32 mutex for its lifetime (or until Unlock). A mutex left
// behind by a thread that ended while holding it (a worker that faulted)
// counts as acquired.
class TWMutexLock {
 public:
  explicit TWMutexLock(HANDLE& mutex);
  ~TWMutexLock() { Unlock(); }
  TWMutexLock(const TWMutexLock&) = delete;
  TWMutexLock& operator=(const TWMutexLock&) = delete;
  void Unlock();

  HANDLE& mutex;
  bool released;
  bool abandoned = false;  // the previous holder ended without releasing it
};

// Closes one Win32 handle when it goes out of scope.
class TWHandle {
 public:
  explicit TWHandle(HANDLE owned = nullptr) : handle(owned) {}
  ~TWHandle() {
    if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  TWHandle(const TWHandle&) = delete;
  TWHandle& operator=(const TWHandle&) = delete;

  HANDLE handle;
};
