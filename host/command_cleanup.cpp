#include "host/command_cleanup.h"

namespace {

// Far more than any command holds at once; a registration beyond it is not
// recorded (the resource then only has its normal release).
constexpr size_t kCapacity = 128;
constexpr size_t kNoSlot = static_cast<size_t>(-1);

struct Entry {
  CleanupAction action;
  void* arg;
};

// Plain data, so the thread-local needs no constructor or destructor.
struct Registry {
  Entry entries[kCapacity];
  size_t depth;
};

thread_local Registry t_registry;

}  // namespace

size_t CleanupDepth() { return t_registry.depth; }

bool PopNewestCleanup(CleanupAction* action, void** arg) {
  Registry& r = t_registry;
  if (r.depth == 0) return false;
  --r.depth;
  *action = r.entries[r.depth].action;
  *arg = r.entries[r.depth].arg;
  return true;
}

size_t AddCleanup(CleanupAction action, void* arg) {
  Registry& r = t_registry;
  if (r.depth == kCapacity) return kNoSlot;
  r.entries[r.depth] = Entry{action, arg};
  return r.depth++;
}

void DismissCleanup(size_t slot) {
  if (slot == kNoSlot) return;
  Registry& r = t_registry;
  // Entries are released in reverse order of registration, so this one is
  // normally the newest. Should a holder let go out of order, its action is
  // only cleared: the slot goes when the entries above it go.
  if (slot < r.depth) {
    if (slot + 1 == r.depth) {
      --r.depth;
      while (r.depth > 0 && r.entries[r.depth - 1].action == nullptr) --r.depth;
    } else {
      r.entries[slot].action = nullptr;
    }
  }
}

void CleanupEntry::Dismiss() {
  DismissCleanup(slot_);
  slot_ = kNoSlot;
}
