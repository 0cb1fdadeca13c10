/*
 * Replaces the global operator new and delete with malloc and free, so that while a
 * FailingAllocations lives, requests of its armed size from its arming thread throw std::bad_alloc
 * once the spared ones are used up.
 */
#include "failing_memory.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> g_failingSize{0};
std::atomic<DWORD> g_failingThread{0};
std::atomic<int> g_refused{0};
std::atomic<int> g_spared{0};

void* Allocate(size_t bytes) {
  // fetch_sub returns the count before it drops and runs only on a matching request: with spared 2
  // the first two see 2 and 1 and pass, and the third sees 0 and is refused.
  if (bytes != 0 && bytes == g_failingSize.load() && GetCurrentThreadId() == g_failingThread.load() &&
      g_spared.fetch_sub(1) <= 0) {
    ++g_refused;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(bytes ? bytes : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t bytes) { return Allocate(bytes); }
void* operator new[](size_t bytes) { return Allocate(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace editor_test {

FailingAllocations::FailingAllocations(size_t bytes, int spared) {
  g_refused = 0;
  g_spared = spared;
  g_failingThread = GetCurrentThreadId();
  g_failingSize = bytes;
}

FailingAllocations::~FailingAllocations() {
  g_failingSize = 0;
  g_failingThread = 0;
}

int FailingAllocations::Refused() const { return g_refused.load(); }

}  // namespace editor_test
