// Host memory handles served from the C heap, for the programs that render
// without a host (the benchmark, the tests, tools). One instance at a time:
// the host's callbacks carry no context, so the handles are process-wide.
#pragma once
#include <cstdint>

#include "sdk/host_api.h"

class HeapHost {
 public:
  HeapHost();
  ~HeapHost();  // disposes the handles that are still alive
  HeapHost(const HeapHost&) = delete;
  HeapHost& operator=(const HeapHost&) = delete;

  PF_InData* in_data() { return &in_data_; }

  // The n-th allocation (or lock) from now fails, 1 being the next; 0 never.
  void FailAllocation(int nth);
  void FailLock(int nth);

  int live_handles() const;
  int locked_handles() const;  // handles whose locks are not all undone
  int allocations() const;     // successful allocations since construction

 private:
  PF_InData in_data_{};
  PF_UtilCallbacks utils_{};
};
