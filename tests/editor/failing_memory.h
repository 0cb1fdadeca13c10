// Allocations that fail on demand: this test program replaces the global
// operator new and delete, and while a FailingAllocations is in scope every
// allocation of the chosen size made by the thread that armed it throws
// std::bad_alloc, as an exhausted heap would; the first `spared` of them
// may still go through, so that a later one of two like copies fails.
#pragma once

#include <cstddef>

namespace editor_test {

class FailingAllocations {
 public:
  explicit FailingAllocations(size_t bytes, int spared = 0);
  ~FailingAllocations();
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;

  // Allocations refused so far.
  int Refused() const;
};

}  // namespace editor_test
