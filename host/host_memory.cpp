/*
 * Keeps a small fixed table of the handles one command has made or locked, so the destructor, or
 * the cleanup entry on a fault, can undo outstanding locks and dispose handles never handed to the
 * host. New and Lock enter a handle in the table; Unlock and Keep drop it once it has no locks and
 * is not owned here; Dispose drops it at once. HostHandleMemory has no table and forwards straight
 * to host callbacks copied in by Adopt.
 */
#include "host/host_memory.h"

// A null in_data leaves utils_ null, so every operation then does nothing and New and Lock return
// null.
CommandMemory::CommandMemory(const PF_InData* in_data)
    : utils_(in_data ? in_data->utils : nullptr),
      cleanup_(&GiveBackOf, this) {}

CommandMemory::Tracked* CommandMemory::Find(PF_Handle h) {
  for (Tracked& t : tracked_)
    if (t.handle == h) return &t;
  return nullptr;
}

// Beyond kMaxTracked handles (never reached by one command) a handle is
// simply not tracked: its normal release still happens.
CommandMemory::Tracked* CommandMemory::Track(PF_Handle h) {
  // A handle already entered keeps its counts; otherwise the first free slot (handle null) is
  // taken, so a slot cleared by Unlock, Dispose or Keep is reused.
  if (Tracked* t = Find(h)) return t;
  if (Tracked* t = Find(nullptr)) {
    *t = Tracked{h, 0, false};
    return t;
  }
  return nullptr;
}

PF_Handle CommandMemory::New(A_u_longlong size) {
  if (!utils_ || !utils_->host_new_handle) return nullptr;
  PF_Handle h = utils_->host_new_handle(size);
  if (h)
    if (Tracked* t = Track(h)) t->made_here = true;
  return h;
}

void* CommandMemory::Lock(PF_Handle h) {
  if (!h || !utils_ || !utils_->host_lock_handle) return nullptr;
  void* p = utils_->host_lock_handle(h);
  if (p)
    if (Tracked* t = Track(h)) ++t->locks;
  return p;
}

void CommandMemory::Unlock(PF_Handle h) {
  if (!h || !utils_ || !utils_->host_unlock_handle) return;
  utils_->host_unlock_handle(h);
  if (Tracked* t = Find(h)) {
    if (t->locks > 0) --t->locks;
    // A handle made elsewhere leaves the table when its last lock goes; one made here stays until
    // Keep or Dispose, so a fault still disposes it.
    if (t->locks == 0 && !t->made_here) *t = Tracked{};
  }
}

void CommandMemory::Dispose(PF_Handle h) {
  if (!h || !utils_ || !utils_->host_dispose_handle) return;
  utils_->host_dispose_handle(h);
  if (Tracked* t = Find(h)) *t = Tracked{};
}

void CommandMemory::Keep(PF_Handle h) {
  if (Tracked* t = Find(h)) {
    t->made_here = false;
    if (t->locks == 0) *t = Tracked{};
  }
}

void CommandMemory::GiveBack() {
  for (Tracked& t : tracked_) {
    if (!t.handle) continue;
    // The slot is cleared before calling the host, so a second GiveBack, as from the destructor
    // after the fault path, finds nothing left to undo.
    Tracked left = t;
    t = Tracked{};
    for (int i = 0; i < left.locks; ++i) utils_->host_unlock_handle(left.handle);
    // A document half built in a handle that nobody owns is let go with the
    // handle: after a fault its contents cannot be trusted to be destroyed.
    if (left.made_here) utils_->host_dispose_handle(left.handle);
  }
}

PF_Err DisposeFlareHandle(CommandMemory& memory, PF_Handle h) {
  Flare* flare = LockFlare(memory, h);
  if (!flare) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  DestroyFlare(flare);
  // The lock taken by LockFlare is undone before the handle is disposed.
  memory.Unlock(h);
  memory.Dispose(h);
  return PF_Err_NONE;
}

void HostHandleMemory::Adopt(const PF_InData* in_data) {
  // The callbacks are copied by value, so the object outlives the in-data record; without utils
  // every callback is null and each call returns null or does nothing.
  callbacks_ = in_data && in_data->utils ? *in_data->utils : PF_UtilCallbacks{};
}

MemoryHandle HostHandleMemory::NewHandle(uint64_t bytes) {
  return callbacks_.host_new_handle ? ToEngine(callbacks_.host_new_handle(bytes)) : nullptr;
}

void* HostHandleMemory::LockHandle(MemoryHandle h) {
  return h && callbacks_.host_lock_handle ? callbacks_.host_lock_handle(ToHost(h)) : nullptr;
}

void HostHandleMemory::UnlockHandle(MemoryHandle h) {
  if (h && callbacks_.host_unlock_handle) callbacks_.host_unlock_handle(ToHost(h));
}

void HostHandleMemory::DisposeHandle(MemoryHandle h) {
  if (h && callbacks_.host_dispose_handle) callbacks_.host_dispose_handle(ToHost(h));
}
