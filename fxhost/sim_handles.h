// Host memory handles as the simulated host hands them out. A handle is a
// pointer to a master pointer; the block behind it may move whenever the
// handle is unlocked, exactly as on the real host. The table checks how the
// plug-in uses them: locks balanced by the end of each command, no use of a
// disposed handle, and (on request) blocks moved at every unlock with the old
// bytes poisoned, so a pointer kept across an unlock reads garbage. A
// handle locked by one thread while another holds it locked is a complaint
// too: shared memory used by two threads at the same time.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/host_api.h"

namespace fxhost {

class HandleTable {
 public:
  static HandleTable& Instance();

  PF_Handle New(uint64_t size);
  void* Lock(PF_Handle h);
  void Unlock(PF_Handle h);
  void Dispose(PF_Handle h);
  uint64_t Size(PF_Handle h);
  PF_Err Resize(uint64_t new_size, PF_Handle* h);

  // Failure injection: the n-th allocation from now fails (1 = the next one);
  // 0 switches it off.
  void FailAllocation(int nth);
  // The next allocation hands out a handle whose block cannot be touched
  // (damaged host memory): any use of its bytes faults.
  void NextBlockUnreadable();
  // Move every unlocked handle's block now (old bytes poisoned).
  void MoveUnlocked();
  // Move a block whenever its lock count drops to zero.
  void SetMoveOnUnlock(bool on);

  // Lock calls so far, process-wide.
  uint64_t LockCalls();

  bool IsLive(PF_Handle h);
  int LockCount(PF_Handle h);
  size_t LiveCount();
  // Handles that are still locked; each is a fault at the end of a command.
  std::vector<PF_Handle> LockedHandles();
  // Problems seen since the last call (use of dead handles and the like).
  std::vector<std::string> TakeComplaints();

  static constexpr uint8_t kPoison = 0xDD;

 private:
  struct Record {
    void* block;  // must stay first: the handle points at it
    uint64_t size;
    int locks;
    bool unreadable;
    std::thread::id holder;  // the thread that holds the locks
  };
  Record* Find(PF_Handle h);  // caller holds mutex_
  void MoveLocked(Record* r);
  void Complain(const std::string& what);

  std::mutex mutex_;
  std::vector<Record*> live_;
  std::vector<void*> graveyard_;  // poisoned old blocks, kept so stale reads don't fault
  std::vector<std::string> complaints_;
  uint64_t lock_calls_ = 0;
  int fail_countdown_ = 0;
  bool next_unreadable_ = false;
  bool move_on_unlock_ = false;
};

}  // namespace fxhost
