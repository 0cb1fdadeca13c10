// The toolkit's worker threads, window procedures and timer procedure run
// inside the same crash guard as the entry point (wintk/guard.h); the
// toolkit's quiet guard catches processor faults with the same structured
// guard, without a dump. What the toolkit and the editor hold across a
// fault registers in the guard's clean-up registry (host/command_cleanup.h).
// The toolkit cannot reach the host layer, so the host hands it both guards
// and the registry when the plug-in is loaded.
#pragma once

void InstallToolkitThreadGuard();
