/*
 * Simulates the host's relocatable memory handles so that misuse shows up as complaints. A handle
 * is the address of a Record's block field, so dereferencing it gives the current block, and each
 * lookup scans the live list for that address. Blocks that move or are disposed are filled with
 * poison and kept in a bounded graveyard, and TakeComplaints reports any poisoned byte that
 * changed. Tests can make an allocation, a size or a lock fail, make the next block unreadable, or
 * turn on moving mode, where a block moves as soon as its last lock is released. Public calls take
 * the mutex, and the helpers they use run under it.
 */
#include "fxhost/sim_handles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace fxhost {

namespace {

// Inside the first page of the address space, which is never mapped.
void* const kUnreadableBlock = reinterpret_cast<void*>(uintptr_t(0x100));

// Where every disposed handle's master pointer points: poison that is never
// freed, large enough for any record the plug-in keeps in a handle.
constexpr size_t kDisposedBytes = 64 * 1024;
alignas(16) uint8_t g_disposed[kDisposedBytes];

// Old blocks kept poisoned before they go back to the heap: enough for every
// move of a few commands, bounded for long test programs.
constexpr uint64_t kGraveyardBytes = 64ull * 1024 * 1024;

// A zero size counts as all poison.
bool AllPoison(const uint8_t* p, uint64_t size) {
  for (uint64_t i = 0; i < size; ++i)
    if (p[i] != HandleTable::kPoison) return false;
  return true;
}

}  // namespace

HandleTable& HandleTable::Instance() {
  // A function-local static: one table for the whole process, built on first use.
  static HandleTable table;
  return table;
}

// The disposed area is poisoned once here; CheckGraves poisons it again after it reports a write.
HandleTable::HandleTable() { std::memset(g_disposed, kPoison, kDisposedBytes); }

HandleTable::Record* HandleTable::Find(PF_Handle h) {
  if (!h) return nullptr;
  // A linear scan, comparing the handle with the address of each live record's block field.
  for (Record* r : live_)
    if (reinterpret_cast<PF_Handle>(&r->block) == h) return r;
  return nullptr;
}

void HandleTable::Complain(const std::string& what) { complaints_.push_back(what); }

void HandleTable::Bury(void* block, uint64_t size) {
  std::memset(block, kPoison, size);
  // A new grave starts unchecked, so the next CheckGraves looks at it exactly once.
  graveyard_.push_back(Grave{static_cast<uint8_t*>(block), size, false});
  graveyard_bytes_ += size;
  // The oldest graves are freed first once the total passes the bound, but the newest always
  // stays. A single 100 MiB block stays buried until another block is buried after it.
  while (graveyard_bytes_ > kGraveyardBytes && graveyard_.size() > 1) {
    const Grave& oldest = graveyard_.front();
    graveyard_bytes_ -= oldest.size;
    std::free(oldest.block);
    graveyard_.pop_front();
  }
}

// Graves not looked at yet, and the disposed handles' poison: a byte that
// is no longer poison was written through a pointer that went stale.
void HandleTable::CheckGraves() {
  for (Grave& g : graveyard_) {
    if (g.checked) continue;
    g.checked = true;
    if (!AllPoison(g.block, g.size)) {
      Complain("a block was written after it moved or was disposed (a pointer kept past its unlock)");
      std::memset(g.block, kPoison, g.size);
    }
  }
  if (!AllPoison(g_disposed, kDisposedBytes)) {
    Complain("something was written through the master pointer of a disposed handle");
    // The disposed area is checked on every call, so it is poisoned again to report one write only
    // once.
    std::memset(g_disposed, kPoison, kDisposedBytes);
  }
}

PF_Handle HandleTable::New(uint64_t size, const void* owner) {
  std::lock_guard<std::mutex> lock(mutex_);
  // FailAllocation(3) makes the third New return null; the countdown then stays at zero and stops
  // failing.
  if (fail_countdown_ > 0 && --fail_countdown_ == 0) return nullptr;
  // A size failure is one-shot and is cleared on its first match.
  if (fail_size_ != 0 && size == fail_size_) {
    fail_size_ = 0;
    return nullptr;
  }
  if (next_unreadable_) {
    next_unreadable_ = false;
    // An unreadable record gets no memory and points into the unmapped page. Dispose and
    // MoveLocked never bury it, and Resize refuses it.
    Record* r = new Record{kUnreadableBlock, size, 0, true, {}, owner};
    live_.push_back(r);
    return reinterpret_cast<PF_Handle>(&r->block);
  }
  // A zero-byte request still gets one byte, so a null from calloc means only that memory ran out.
  // The recorded size stays 0.
  void* block = std::calloc(1, size ? size : 1);
  if (!block) return nullptr;
  Record* r = new Record{block, size, 0, false, {}, owner};
  live_.push_back(r);
  return reinterpret_cast<PF_Handle>(&r->block);
}

void* HandleTable::Lock(PF_Handle h) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record* r = Find(h);
  if (!r) {
    Complain("lock of a handle that is not live");
    return nullptr;
  }
  ++lock_calls_;
  // lock_calls_ also counts a lock the countdown makes fail; that lock returns null and does not
  // raise the lock count.
  if (fail_lock_countdown_ > 0 && --fail_lock_countdown_ == 0) return nullptr;
  // Locks nest as a count per record. A lock from a second thread while another holds it is
  // complained about but still granted.
  if (r->locks > 0 && r->holder != std::this_thread::get_id())
    Complain("a handle locked by one thread while another holds it locked");
  r->holder = std::this_thread::get_id();
  ++r->locks;
  return r->block;
}

uint64_t HandleTable::LockCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lock_calls_;
}

void HandleTable::Unlock(PF_Handle h) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record* r = Find(h);
  if (!r) {
    Complain("unlock of a handle that is not live");
    return;
  }
  if (r->locks == 0) {
    Complain("unlock of a handle that is not locked");
    return;
  }
  if (r->holder != std::this_thread::get_id()) Complain("a handle unlocked by another thread than the one holding it");
  // In moving mode the block moves as soon as its last lock is released, so a pointer kept from
  // Lock now points into poison.
  if (--r->locks == 0 && moving_) MoveLocked(r);
}

void HandleTable::Dispose(PF_Handle h) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record* r = Find(h);
  if (!r) {
    Complain("dispose of a handle that is not live");
    return;
  }
  if (r->locks) Complain("dispose of a locked handle");
  // The record leaves the live list, so later calls treat the handle as not live, but the record
  // itself is not deleted.
  live_.erase(std::find(live_.begin(), live_.end(), r));
  if (!r->unreadable) Bury(r->block, r->size);
  // The record is kept, so the master pointer of a disposed handle can still
  // be read: it points at poison.
  r->block = g_disposed;
  r->size = 0;
}

uint64_t HandleTable::Size(PF_Handle h) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record* r = Find(h);
  if (!r) {
    Complain("size of a handle that is not live");
    return 0;
  }
  return r->size;
}

PF_Err HandleTable::Resize(uint64_t new_size, PF_Handle* h) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record* r = h ? Find(*h) : nullptr;
  if (!r) {
    Complain("resize of a handle that is not live");
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  if (r->locks || r->unreadable) {
    Complain("resize of a locked or damaged handle");
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  void* block = std::calloc(1, new_size ? new_size : 1);
  if (!block) return PF_Err_OUT_OF_MEMORY;
  // Only the smaller of the two sizes is copied, and the rest comes zeroed from calloc: growing
  // from 16 to 32 bytes keeps 16 and adds 16 zero bytes.
  std::memcpy(block, r->block, std::min(new_size, r->size));
  Bury(r->block, r->size);
  r->block = block;
  r->size = new_size;
  return PF_Err_NONE;
}

void HandleTable::MoveLocked(Record* r) {
  if (r->unreadable) return;
  void* block = std::malloc(r->size ? r->size : 1);
  if (!block) return;
  std::memcpy(block, r->block, r->size);
  Bury(r->block, r->size);
  r->block = block;
}

void HandleTable::NextBlockUnreadable() {
  std::lock_guard<std::mutex> lock(mutex_);
  next_unreadable_ = true;
}

void HandleTable::FailAllocation(int nth) {
  std::lock_guard<std::mutex> lock(mutex_);
  fail_countdown_ = nth;
}

void HandleTable::FailAllocationOfSize(uint64_t size) {
  std::lock_guard<std::mutex> lock(mutex_);
  fail_size_ = size;
}

void HandleTable::FailLock(int nth) {
  std::lock_guard<std::mutex> lock(mutex_);
  fail_lock_countdown_ = nth;
}

// Moves every unlocked live block whether or not moving mode is on; the owner overload acts only
// in moving mode and with a non-null owner.
void HandleTable::MoveUnlocked() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Record* r : live_)
    if (r->locks == 0) MoveLocked(r);
}

void HandleTable::MoveUnlocked(const void* owner) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!moving_ || !owner) return;
  for (Record* r : live_)
    if (r->locks == 0 && r->owner == owner) MoveLocked(r);
}

void HandleTable::SetMoving(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  moving_ = on;
}

bool HandleTable::moving() {
  std::lock_guard<std::mutex> lock(mutex_);
  return moving_;
}

bool HandleTable::IsLive(PF_Handle h) {
  std::lock_guard<std::mutex> lock(mutex_);
  return Find(h) != nullptr;
}

int HandleTable::LockCount(PF_Handle h) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record* r = Find(h);
  // -1 tells a handle that is not live apart from one with no locks.
  return r ? r->locks : -1;
}

size_t HandleTable::LiveCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return live_.size();
}

std::vector<PF_Handle> HandleTable::LockedHandles() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<PF_Handle> out;
  for (Record* r : live_)
    if (r->locks) out.push_back(reinterpret_cast<PF_Handle>(&r->block));
  return out;
}

std::vector<std::string> HandleTable::TakeComplaints() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Graves are checked only here, so a write through a stale pointer is reported at the next
  // TakeComplaints.
  CheckGraves();
  std::vector<std::string> out;
  out.swap(complaints_);
  return out;
}

}  // namespace fxhost
