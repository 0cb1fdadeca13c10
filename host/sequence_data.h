// The per-instance sequence record and the process-wide render mutex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "engine/texture_names.h"
#include "host/command_cleanup.h"
#include "sdk/host_api.h"

// Serialises every use of the renderer: held by sequence set-up, by a whole
// smart render and by the editor dialog while it is open.
extern std::mutex RenderMutex;

// Holds RenderMutex for its lifetime, and lets it go if the command faults.
class RenderMutexLock {
 public:
  RenderMutexLock() : cleanup_(&UnlockOf, nullptr) { RenderMutex.lock(); }
  ~RenderMutexLock() {
    cleanup_.Dismiss();
    RenderMutex.unlock();
  }
  RenderMutexLock(const RenderMutexLock&) = delete;
  RenderMutexLock& operator=(const RenderMutexLock&) = delete;

 private:
  static void UnlockOf(void*) { RenderMutex.unlock(); }
  CleanupEntry cleanup_;
};

// The sequence record: 24 bytes that the host stores with the project as
// they are (a stored format). Bytes 5 to 20 are rewritten by every frame.
struct SequenceData {
  int32_t marker;                  // -1 after set-up; nothing reads it
  uint8_t reserved0;
  uint8_t custom_layer_present[kCustomLayerSlots];  // custom layer k+1 had a source layer
  uint8_t custom_slot_used[kCustomLayerSlots];    // the flare uses custom layer k+1's texture slot
  uint8_t foreground_present[5];    // foreground layer k+1 had a source layer
  uint8_t self_animated;            // an element animates by itself
  uint8_t reserved1[3];
};
static_assert(sizeof(SequenceData) == 24, "the stored record is 24 bytes");
static_assert(offsetof(SequenceData, custom_layer_present) == 5 && offsetof(SequenceData, custom_slot_used) == 10 &&
                  offsetof(SequenceData, foreground_present) == 15 && offsetof(SequenceData, self_animated) == 20,
              "stored offsets");

// The instance's record through the handle's master pointer (the record is
// used without locking), or null when there is none or the host's handle is
// too small to be one (a damaged project).
SequenceData* InstanceSequenceData(const PF_InData* in_data);

// Sequence set-up for a caller that already holds RenderMutex (the frame
// renderer): makes the record when the instance has none.
PF_Err SequenceSetupLocked(PF_InData* in_data, PF_OutData* out_data);
