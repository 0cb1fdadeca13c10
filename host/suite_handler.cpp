/*
 * Acquires host suites on demand and keeps each one, keyed by name and version, in a fixed table,
 * so asking again returns the stored pointer without calling the host. ReleaseAll hands them back
 * newest first. The name pointer is stored, not copied, so its text must outlive the handler.
 */
#include "host/suite_handler.h"

#include <cstring>

const void* SuiteHandler::Acquire(const char* name, A_long version) {
  for (int i = 0; i < count_; ++i)
    if (held_[i].version == version && std::strcmp(held_[i].name, name) == 0) return held_[i].suite;
  if (!basic_ || !basic_->AcquireSuite) {
    last_error_ = kSPSuiteNotFoundError;
    return nullptr;
  }
  if (count_ == kMaxSuites) {  // more distinct suites than any command uses
    last_error_ = kSPSuiteNotFoundError;
    return nullptr;
  }
  const void* suite = nullptr;
  last_error_ = basic_->AcquireSuite(name, version, &suite);
  if (last_error_ != kSPNoError || !suite) {
    // A host that reports success but hands back no suite is treated as not found.
    if (last_error_ == kSPNoError) last_error_ = kSPSuiteNotFoundError;
    return nullptr;
  }
  held_[count_++] = Held{name, version, suite};
  return suite;
}

void SuiteHandler::ReleaseAll() {
  // Release in reverse order of acquisition.
  while (count_ > 0) {
    // Decrementing first leaves count_ at zero, so a second ReleaseAll (registry, then destructor)
    // releases nothing twice.
    --count_;
    basic_->ReleaseSuite(held_[count_].name, held_[count_].version);
  }
}
