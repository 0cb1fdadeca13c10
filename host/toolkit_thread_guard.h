// The toolkit's worker threads, window procedures and timer procedure run
// inside the same crash guard as the entry point (wintk/guard.h). The toolkit cannot reach the host layer, so the host
// hands it the guard when the plug-in is loaded.
#pragma once

void InstallToolkitThreadGuard();
