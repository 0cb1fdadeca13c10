// Null-safe wrappers over the host's memory-handle callbacks.
#pragma once
#include <cstdint>

#include "sdk/host_api.h"

// All four callbacks must be present; with any one missing, every wrapper below yields null or
// does nothing.
inline bool HasHostMemory(const PF_InData* in) {
  return in != nullptr && in->utils != nullptr && in->utils->host_new_handle != nullptr &&
         in->utils->host_lock_handle != nullptr && in->utils->host_unlock_handle != nullptr &&
         in->utils->host_dispose_handle != nullptr;
}

inline PF_Handle HostNew(const PF_InData* in, uint64_t size) {
  return HasHostMemory(in) ? in->utils->host_new_handle(size) : nullptr;
}

// A null handle is never passed to the host.
inline void* HostLock(const PF_InData* in, PF_Handle h) {
  return h != nullptr && HasHostMemory(in) ? in->utils->host_lock_handle(h) : nullptr;
}

inline void HostUnlock(const PF_InData* in, PF_Handle h) {
  if (h != nullptr && HasHostMemory(in)) in->utils->host_unlock_handle(h);
}

inline void HostDispose(const PF_InData* in, PF_Handle h) {
  if (h != nullptr && HasHostMemory(in)) in->utils->host_dispose_handle(h);
}
