// References the host hands out through its AEGP suites and wants back:
// each is disposed through its suite when its holder goes, also when the
// command faults while it is held.
#pragma once

#include "host/command_cleanup.h"
#include "sdk/host_api.h"

// An effect, stream or similar reference and the suite call that disposes it.
template <class Ref>
class AegpRef {
 public:
  using Dispose = A_Err (*)(Ref);
  explicit AegpRef(Dispose dispose) : dispose_(dispose), cleanup_(&Release, this) {}
  ~AegpRef() { Release(this); }
  AegpRef(const AegpRef&) = delete;
  AegpRef& operator=(const AegpRef&) = delete;
  Ref* out() { return &ref_; }
  Ref get() const { return ref_; }
  // Disposes now; the dispose call's result.
  A_Err Reset() {
    Ref ref = ref_;
    ref_ = nullptr;
    return ref ? dispose_(ref) : A_Err(0);
  }

 private:
  static void Release(void* self) { static_cast<AegpRef*>(self)->Reset(); }
  Dispose dispose_;
  Ref ref_ = nullptr;
  CleanupEntry cleanup_;  // last member: dismissed before the rest goes
};

// A stream value the host filled in; the host may hold memory behind it
// until it is disposed.
class AegpStreamValue {
 public:
  explicit AegpStreamValue(const AEGP_StreamSuite2* streams) : streams_(streams), cleanup_(&Release, this) {}
  ~AegpStreamValue() { Release(this); }
  AegpStreamValue(const AegpStreamValue&) = delete;
  AegpStreamValue& operator=(const AegpStreamValue&) = delete;

  // Reads the stream's value after expressions at a composition time.
  A_Err Read(AEGP_PluginID plugin_id, AEGP_StreamRefH stream, const A_Time& comp_time) {
    Reset();
    A_Err err = streams_->AEGP_GetNewStreamValue(plugin_id, stream, AEGP_LTimeMode_CompTime, &comp_time, false, &value_);
    held_ = err == 0;
    return err;
  }
  const AEGP_StreamVal& val() const { return value_.val; }
  // The whole value record, as writing it back takes it.
  AEGP_StreamValue* value() { return &value_; }
  A_Err Reset() {
    if (!held_) return 0;
    held_ = false;
    return streams_->AEGP_DisposeStreamValue(&value_);
  }

 private:
  static void Release(void* self) { static_cast<AegpStreamValue*>(self)->Reset(); }
  const AEGP_StreamSuite2* streams_;
  AEGP_StreamValue value_{};
  bool held_ = false;
  CleanupEntry cleanup_;  // last member: dismissed before the rest goes
};
