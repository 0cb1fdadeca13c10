// Per-command access to the host's suites. A handler creates one on its
// stack; a suite is acquired the first time it is asked for and every suite
// acquired is released when the object goes out of scope, on error paths
// too, and also when the command faults (through the command cleanup
// registry). Suites are never kept across commands.
#pragma once

#include "host/command_cleanup.h"
#include "sdk/host_api.h"

class SuiteHandler {
 public:
  explicit SuiteHandler(const SPBasicSuite* basic) : basic_(basic), cleanup_(&ReleaseAllOf, this) {}
  ~SuiteHandler() { ReleaseAll(); }
  SuiteHandler(const SuiteHandler&) = delete;
  SuiteHandler& operator=(const SuiteHandler&) = delete;

  // The suite, or null when the host refuses it (LastError() tells why).
  const void* Acquire(const char* name, A_long version);
  template <class Suite>
  const Suite* Get(const char* name, A_long version) {
    return static_cast<const Suite*>(Acquire(name, version));
  }
  SPErr LastError() const { return last_error_; }

 private:
  struct Held {
    const char* name;
    A_long version;
    const void* suite;
  };
  void ReleaseAll();
  static void ReleaseAllOf(void* self) { static_cast<SuiteHandler*>(self)->ReleaseAll(); }

  static constexpr int kMaxSuites = 32;
  const SPBasicSuite* basic_;
  Held held_[kMaxSuites] = {};
  int count_ = 0;
  SPErr last_error_ = kSPNoError;
  CleanupEntry cleanup_;  // last member: dismissed before the rest goes
};
