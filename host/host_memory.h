// Host memory handles as one command uses them.
//
// Every handle a command makes or locks goes through one CommandMemory on
// the command's stack, the flare engine's calls included (it is the
// engine's HandleMemory for the command).
// It remembers what is locked and what was made here and not yet handed to
// the host, and gives it back when the command leaves, on an error path or
// through a fault: locks are undone and handles nobody owns are disposed.
// A handle is handed over (Keep) once it is stored where the host reads it.
#pragma once

#include "engine/flare_format.h"
#include "engine/memory_handles.h"
#include "host/command_cleanup.h"
#include "sdk/host_api.h"

// The engine sees the host's handles as its own opaque handle type.
inline MemoryHandle ToEngine(PF_Handle h) { return reinterpret_cast<MemoryHandle>(h); }
inline PF_Handle ToHost(MemoryHandle h) { return reinterpret_cast<PF_Handle>(h); }

class CommandMemory final : public HandleMemory {
 public:
  explicit CommandMemory(const PF_InData* in_data);
  ~CommandMemory() { GiveBack(); }
  CommandMemory(const CommandMemory&) = delete;
  CommandMemory& operator=(const CommandMemory&) = delete;

  PF_Handle New(A_u_longlong size);
  void* Lock(PF_Handle h);  // null when the host refuses
  void Unlock(PF_Handle h);
  void Dispose(PF_Handle h);
  // The host owns `h` from now on: it is not disposed when the command leaves.
  void Keep(PF_Handle h);

  // The same operations for the flare engine (CreateDefaultFlare).
  MemoryHandle NewHandle(uint64_t bytes) override { return ToEngine(New(bytes)); }
  void* LockHandle(MemoryHandle h) override { return Lock(ToHost(h)); }
  void UnlockHandle(MemoryHandle h) override { Unlock(ToHost(h)); }
  void DisposeHandle(MemoryHandle h) override { Dispose(ToHost(h)); }

 private:
  struct Tracked {
    PF_Handle handle;
    int locks;
    bool made_here;
  };
  Tracked* Find(PF_Handle h);
  Tracked* Track(PF_Handle h);
  void GiveBack();
  static void GiveBackOf(void* self) { static_cast<CommandMemory*>(self)->GiveBack(); }

  static constexpr int kMaxTracked = 8;
  const PF_UtilCallbacks* utils_;
  Tracked tracked_[kMaxTracked] = {};
  CleanupEntry cleanup_;  // last member: dismissed before the rest goes
};

// Handle memory straight over the host's callbacks, with no bookkeeping:
// for the renderer, whose buffers outlive the command that made them. The
// callbacks are copied in, so the object does not depend on the in-data
// record it was filled from.
class HostHandleMemory final : public HandleMemory {
 public:
  // Takes the callbacks of `in_data` (none when it has none).
  void Adopt(const PF_InData* in_data);

  MemoryHandle NewHandle(uint64_t bytes) override;
  void* LockHandle(MemoryHandle h) override;
  void UnlockHandle(MemoryHandle h) override;
  void DisposeHandle(MemoryHandle h) override;

 private:
  PF_UtilCallbacks callbacks_{};
};

// The flare document in a locked handle.
inline Flare* LockFlare(CommandMemory& memory, PF_Handle h) { return static_cast<Flare*>(memory.Lock(h)); }

// Destroys the flare document held by `h` and disposes the handle; 512 when
// the handle cannot be locked (it is then left alone).
PF_Err DisposeFlareHandle(CommandMemory& memory, PF_Handle h);
