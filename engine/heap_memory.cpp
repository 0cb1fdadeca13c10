/*
 * Serves each handle as a calloc'd, zero-filled Block whose own address is the handle, and keeps
 * every live Block in blocks_. Lookups scan that list and compare addresses without dereferencing
 * them, so a handle that is null, disposed or made elsewhere is simply not found. Locks only count
 * and nest. Disposing ignores the count.
 */
#include "engine/heap_memory.h"

#include <cstdlib>

struct HeapMemory::Block {
  void* bytes;
  // The size that was asked for. It stays 0 for a zero-byte handle even though one byte is
  // allocated.
  uint64_t size;
  int locks;
};

namespace {

// True when the countdown reaches its failing call.
bool CountDown(int* countdown) { return *countdown > 0 && --*countdown == 0; }

}  // namespace

// Disposing from the back makes each erase remove the last element.
HeapMemory::~HeapMemory() {
  while (!blocks_.empty()) DisposeHandle(reinterpret_cast<MemoryHandle>(blocks_.back()));
}

HeapMemory::Block* HeapMemory::Find(MemoryHandle handle) const {
  for (Block* b : blocks_)
    if (reinterpret_cast<MemoryHandle>(b) == handle) return b;
  return nullptr;
}

MemoryHandle HeapMemory::NewHandle(uint64_t bytes) {
  // The countdown is consumed before the size check. With failAllocation_ = 2, the first call
  // decrements it to 1 and succeeds. The second reaches 0 and fails. Later calls never fail,
  // because 0 is not above 0.
  if (CountDown(&failAllocation_) || bytes > SIZE_MAX) return nullptr;
  // Asking for at least one byte keeps a zero-byte handle non-null, since calloc(1, 0) may return
  // null.
  void* memory = std::calloc(1, bytes > 0 ? static_cast<size_t>(bytes) : 1);
  if (memory == nullptr) return nullptr;
  Block* b = new Block{memory, bytes, 0};
  blocks_.push_back(b);
  ++allocations_;
  return reinterpret_cast<MemoryHandle>(b);
}

void* HeapMemory::LockHandle(MemoryHandle handle) {
  Block* b = Find(handle);
  // A lock failure is counted only for a handle that is found, so null or unknown handles do not
  // advance failLock_.
  if (b == nullptr || CountDown(&failLock_)) return nullptr;
  ++b->locks;
  return b->bytes;
}

void HeapMemory::UnlockHandle(MemoryHandle handle) {
  Block* b = Find(handle);
  // Unlocking an unknown or already unlocked handle changes nothing.
  if (b != nullptr && b->locks > 0) --b->locks;
}

// Frees the handle even while it is locked. A null or unknown handle matches no block and is
// ignored.
void HeapMemory::DisposeHandle(MemoryHandle handle) {
  for (size_t i = 0; i < blocks_.size(); ++i) {
    if (reinterpret_cast<MemoryHandle>(blocks_[i]) != handle) continue;
    std::free(blocks_[i]->bytes);
    delete blocks_[i];
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

int HeapMemory::locked_handles() const {
  int locked = 0;
  // Counts handles, not locks. A handle locked three times adds 1.
  for (const Block* b : blocks_) locked += b->locks > 0;
  return locked;
}
