// Why an engine operation failed: one code per check, so tests and the
// fuzzer can tell which check fired. The host sees only its own three
// answers (0, 4, 512); HostStatus maps at that boundary.
#pragma once
#include <cstdint>

enum class EngineStatus : int32_t {
  kOk = 0,
  kOutOfMemory,
  kBadArgument,  // null or unusable flare, null bytes
  // The flare byte format.
  kImageTooShort,         // fewer than 4 bytes
  kNotAFlareImage,        // magic is not "LVP"
  kUnknownVersion,        // version byte is not 3
  kRecordHeaderPastEnd,   // fewer than 4 bytes left for a record header
  kRecordPayloadPastEnd,  // a payload runs past the end of the image
  kFieldTooShort,         // a payload shorter than the field it holds
  kTooManyElements,       // more than kMaxFlareElements elements
  // Frames.
  kNoRendererMemory,   // the renderer was given no memory
  kNoOutputPixels,     // a frame of pixels without a buffer to write them to
  kOutputRowsTooShort, // row bytes shorter than a row of pixels
  kHandleNotLocked,    // a buffer or the scratch memory could not be locked
  kNoOpenFrame,        // finishing a frame that was never begun
  kGpuReadBackFailed,
  kNotBegunOnGpu,      // the GPU could not take a frame that was not to fall back to the CPU
};

// 0 for kOk, 4 for kOutOfMemory, 512 for every other failure.
constexpr int32_t HostStatus(EngineStatus status) {
  return status == EngineStatus::kOk ? 0 : status == EngineStatus::kOutOfMemory ? 4 : 512;
}
