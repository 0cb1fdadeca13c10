// The toolkit's worker threads run their bodies inside the same crash guard
// as the entry point. The toolkit cannot reach the host layer, so the host
// hands it the guard when the plug-in is loaded.
#pragma once

void InstallToolkitThreadGuard();
