// The one process-wide flare renderer. Global set-up creates and starts it,
// global set-down releases it; everything in between reads the pointer
// without a lock, relying on the host calling set-up before and set-down
// after every other command.
#pragma once

struct FlareRenderer;

// Null until global set-up created it, null again after set-down.
FlareRenderer* TheRenderer();
