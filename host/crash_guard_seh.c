/* The structured exception guard itself. C with Microsoft's __try/__except,
   compiled by clang for the mingw target (GCC has no such statements) and
   linked with the rest of the plug-in. Nothing here has a destructor: the
   guarded body is reached through a function pointer, and the filter
   (host/crash_guard.cpp) writes the dump and undoes the command. */
#include <windows.h>

typedef int (*LvGuardedBody)(void* context);

int LvCrashFilter(EXCEPTION_POINTERS* pointers);

/* Runs one step whose fault is swallowed: a clean-up step after a fault (the
   first fault's dump already tells the story), or work with a remedy of its
   own (the toolkit's quiet guard). 1 when it faulted. */
int LvRunSehQuiet(void (*step)(void*), void* arg) {
  __try {
    step(arg);
    return 0;
  } __except (1) {
    return 1;
  }
}

int LvRunSehGuarded(LvGuardedBody body, void* context, int* faulted) {
  *faulted = 0;
  __try {
    return body(context);
  } __except (LvCrashFilter(GetExceptionInformation())) {
    *faulted = 1;
    return 512; /* PF_Err_INTERNAL_STRUCT_DAMAGED */
  }
}
