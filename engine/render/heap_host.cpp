/*
 * Serves the host's four handle callbacks from calloc'd blocks kept in a process-wide list.
 * Countdowns make a chosen allocation or lock fail, and counters report to the tests. A handle is
 * the address of a block's memory field, so Find maps a handle back to its block by scanning the
 * list. The constructor installs the callbacks and resets the counters; the destructor disposes
 * each block still listed.
 */
#include "engine/render/heap_host.h"

#include <cstdlib>
#include <vector>

namespace {

struct Block {
  void* memory;  // first: the handle points at it
  uint64_t size;
  int locks;
};

std::vector<Block*> g_blocks;
int g_failAllocation = 0, g_failLock = 0, g_allocations = 0;

// True when the countdown reaches its failing call.
bool CountDown(int* countdown) { return *countdown > 0 && --*countdown == 0; }

// A handle that is not in the list, such as one already disposed, gives null.
Block* Find(PF_Handle h) {
  for (Block* b : g_blocks)
    if (reinterpret_cast<PF_Handle>(&b->memory) == h) return b;
  return nullptr;
}

PF_Handle NewHandle(A_u_longlong size) {
  if (CountDown(&g_failAllocation)) return nullptr;
  // At least one byte is allocated, so a zero-size request still gets its own non-null, zeroed
  // block.
  void* memory = std::calloc(1, size > 0 ? static_cast<size_t>(size) : 1);
  if (memory == nullptr) return nullptr;
  Block* b = new Block{memory, size, 0};
  g_blocks.push_back(b);
  ++g_allocations;
  return reinterpret_cast<PF_Handle>(&b->memory);
}

void* LockHandle(PF_Handle h) {
  Block* b = Find(h);
  // A lock failed by the countdown is not counted.
  if (b == nullptr || CountDown(&g_failLock)) return nullptr;
  ++b->locks;
  return b->memory;
}

void UnlockHandle(PF_Handle h) {
  Block* b = Find(h);
  // Unlocking an unknown or unlocked handle does nothing, so the lock count never goes below zero.
  if (b != nullptr && b->locks > 0) --b->locks;
}

// An unknown handle is ignored; locks still held do not stop the block from being freed.
void DisposeHandle(PF_Handle h) {
  for (size_t i = 0; i < g_blocks.size(); ++i) {
    if (reinterpret_cast<PF_Handle>(&g_blocks[i]->memory) != h) continue;
    std::free(g_blocks[i]->memory);
    delete g_blocks[i];
    g_blocks.erase(g_blocks.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

}  // namespace

HeapHost::HeapHost() {
  utils_.host_new_handle = NewHandle;
  utils_.host_lock_handle = LockHandle;
  utils_.host_unlock_handle = UnlockHandle;
  utils_.host_dispose_handle = DisposeHandle;
  in_data_.utils = &utils_;
  // Resetting here keeps countdowns and counts set under an earlier instance from carrying over.
  g_failAllocation = g_failLock = g_allocations = 0;
}

HeapHost::~HeapHost() {
  while (!g_blocks.empty()) DisposeHandle(reinterpret_cast<PF_Handle>(&g_blocks.back()->memory));
}

void HeapHost::FailAllocation(int nth) { g_failAllocation = nth; }
void HeapHost::FailLock(int nth) { g_failLock = nth; }
int HeapHost::live_handles() const { return static_cast<int>(g_blocks.size()); }
int HeapHost::allocations() const { return g_allocations; }

int HeapHost::locked_handles() const {
  int locked = 0;
  for (const Block* b : g_blocks) locked += b->locks > 0;
  return locked;
}
