// What a command must give back if it faults.
//
// A processor fault inside a command unwinds straight to the entry point's
// guard: the C++ frames in between are skipped and none of their destructors
// run. Everything whose release must not be lost that way (acquired suites,
// the render mutex, handle locks, handles made in the command and not yet
// handed to the host) registers an undo action here for as long as it is
// held; after a fault the entry point runs the actions left above the depth
// it saw on entry, newest first, while the faulting frames are still in
// place (the guard's filter does this before the stack is unwound). Normal
// exits pop their own entries, so the registry is empty between commands and
// a fault never undoes anything twice.
//
// The registry is per thread: the host may run commands on several threads,
// and a command may re-enter the entry point on the same thread (the host
// answers some calls by sending the plug-in another command).
#pragma once

#include <cstddef>

using CleanupAction = void (*)(void* arg);

// Current depth of this thread's registry.
size_t CleanupDepth();

// Removes the newest entry and gives its action (null when its holder had
// already let go); false when the registry is empty.
bool PopNewestCleanup(CleanupAction* action, void** arg);

// A CleanupEntry's two halves, for holders that cannot include this header
// (the toolkit's, handed over by host/toolkit_thread_guard.cpp): the slot
// AddCleanup returns is the one DismissCleanup takes back.
size_t AddCleanup(CleanupAction action, void* arg);
void DismissCleanup(size_t slot);

// Registers `action(arg)` until destroyed or dismissed. Not copyable; lives on
// the stack of the code that holds the resource.
class CleanupEntry {
 public:
  CleanupEntry(CleanupAction action, void* arg) : slot_(AddCleanup(action, arg)) {}
  ~CleanupEntry() { Dismiss(); }
  CleanupEntry(const CleanupEntry&) = delete;
  CleanupEntry& operator=(const CleanupEntry&) = delete;

  // The resource was given back (or handed on) normally: forget the action.
  void Dismiss();

 private:
  size_t slot_;
};
