// Handle memory served from the C heap: for programs and threads that
// render without a host (the benchmark, tools, tests, worker threads). Each
// instance keeps its own handles, so instances on different threads do not
// meet; one instance is used by one thread at a time.
//
// The counters and the failure injection let tests check that every
// handle is given back and that allocation and lock failures are handled.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/memory_handles.h"

class HeapMemory final : public HandleMemory {
 public:
  HeapMemory() = default;
  ~HeapMemory();  // frees the handles that are still alive
  HeapMemory(const HeapMemory&) = delete;
  HeapMemory& operator=(const HeapMemory&) = delete;

  MemoryHandle NewHandle(uint64_t bytes) override;
  void* LockHandle(MemoryHandle handle) override;
  void UnlockHandle(MemoryHandle handle) override;
  void DisposeHandle(MemoryHandle handle) override;

  // The n-th allocation (or lock) from now fails, 1 being the next; 0 never.
  void FailAllocation(int nth) { failAllocation_ = nth; }
  void FailLock(int nth) { failLock_ = nth; }

  int live_handles() const { return static_cast<int>(blocks_.size()); }
  int locked_handles() const;  // handles whose locks are not all undone
  int allocations() const { return allocations_; }  // successful ones since construction

 private:
  struct Block;
  Block* Find(MemoryHandle handle) const;

  std::vector<Block*> blocks_;
  int failAllocation_ = 0, failLock_ = 0, allocations_ = 0;
};
