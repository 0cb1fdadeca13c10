// How the engine gets memory: movable handles that are locked around each
// use, as a host gives them out. The engine asks only this interface; the
// effect host layer adapts it to the host's handle callbacks, and HeapMemory
// (heap_memory.h) serves it from the C heap for tools, the benchmark, the
// tests and renders that run without a host (editor worker threads).
//
// A handle's bytes may move while it is unlocked: nothing keeps a pointer
// into an unlocked handle. Every handle is locked, unlocked and disposed
// through the same memory that made it.
#pragma once
#include <cstdint>

struct MemoryBlock;  // opaque: whatever the provider hands out
using MemoryHandle = MemoryBlock*;

class HandleMemory {
 public:
  // A new zero-or-more-byte handle, or null when refused.
  virtual MemoryHandle NewHandle(uint64_t bytes) = 0;
  // The handle's bytes, or null when refused (or for a null handle).
  // Locks nest: each lock is undone by one unlock.
  virtual void* LockHandle(MemoryHandle handle) = 0;
  virtual void UnlockHandle(MemoryHandle handle) = 0;
  // Frees the handle; a null handle is ignored.
  virtual void DisposeHandle(MemoryHandle handle) = 0;

 protected:
  ~HandleMemory() = default;
};
