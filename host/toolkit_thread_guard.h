// The toolkit's worker threads, window procedures and timer procedure run
// inside the same crash guard as the entry point (wintk/guard.h); the
// toolkit's quiet guard catches processor faults with the same structured
// guard, without a dump. The toolkit cannot reach the host layer, so the
// host hands it both guards when the plug-in is loaded.
#pragma once

void InstallToolkitThreadGuard();
