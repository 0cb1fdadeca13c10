// Host memory handles as the simulated host hands them out. A handle is a
// pointer to a master pointer; the block behind it may move whenever the
// handle is unlocked, and this host makes it move as often as it may: at
// every unlock, at the start of every command and at every host call the
// plug-in makes (for the handles made during that host's commands). The old
// bytes are poisoned, so a pointer kept across an unlock, a command or a
// host call reads garbage, and a write through it is reported. A disposed
// handle's master pointer points at poison, not at null.
//
// The table also checks how the plug-in uses handles: locks balanced by the
// end of each command, no use of a disposed handle, and no handle locked by
// one thread while another holds it (shared memory used by two threads at
// the same time).
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/host_api.h"

namespace fxhost {

class HandleTable {
 public:
  static HandleTable& Instance();

  // `owner`: the host whose command asked for it (null for handles a test
  // makes itself); MoveUnlocked(owner) moves only these.
  PF_Handle New(uint64_t size, const void* owner = nullptr);
  void* Lock(PF_Handle h);
  void Unlock(PF_Handle h);
  void Dispose(PF_Handle h);
  uint64_t Size(PF_Handle h);
  PF_Err Resize(uint64_t new_size, PF_Handle* h);

  // Failure injection: the n-th allocation from now fails (1 = the next one);
  // 0 switches it off.
  void FailAllocation(int nth);
  // The next allocation of exactly `size` bytes fails (0: off).
  void FailAllocationOfSize(uint64_t size);
  // The n-th lock from now answers null (1 = the next one); 0: off.
  void FailLock(int nth);
  // The next allocation hands out a handle whose block cannot be touched
  // (damaged host memory): any use of its bytes faults.
  void NextBlockUnreadable();

  // Moves, old bytes poisoned: every unlocked handle, or those of one owner.
  void MoveUnlocked();
  void MoveUnlocked(const void* owner);
  // Whether blocks move at all (at unlock, and when the host asks through
  // the calls above); on unless a test switches it off.
  void SetMoving(bool on);
  bool moving();

  // Lock calls so far, process-wide.
  uint64_t LockCalls();

  bool IsLive(PF_Handle h);
  int LockCount(PF_Handle h);
  size_t LiveCount();
  // Handles that are still locked; each is a fault at the end of a command.
  std::vector<PF_Handle> LockedHandles();
  // Problems seen since the last call: use of dead handles and the like, and
  // bytes written through a stale pointer into a block that moved or into
  // the poison a disposed handle points at.
  std::vector<std::string> TakeComplaints();

  static constexpr uint8_t kPoison = 0xDD;

 private:
  HandleTable();

  struct Record {
    void* block;  // must stay first: the handle points at it
    uint64_t size;
    int locks;
    bool unreadable;
    std::thread::id holder;  // the thread that holds the locks
    const void* owner;
  };
  // A block given up by a move, a resize or a disposal: kept poisoned for a
  // while, so stale reads see poison and stale writes can be caught.
  struct Grave {
    uint8_t* block;
    uint64_t size;
    bool checked;
  };
  Record* Find(PF_Handle h);  // caller holds mutex_
  void Bury(void* block, uint64_t size);
  void MoveLocked(Record* r);
  void CheckGraves();
  void Complain(const std::string& what);

  std::mutex mutex_;
  std::vector<Record*> live_;
  std::deque<Grave> graveyard_;
  uint64_t graveyard_bytes_ = 0;
  std::vector<std::string> complaints_;
  uint64_t lock_calls_ = 0;
  int fail_countdown_ = 0;
  uint64_t fail_size_ = 0;
  int fail_lock_countdown_ = 0;
  bool next_unreadable_ = false;
  bool moving_ = true;
};

}  // namespace fxhost
