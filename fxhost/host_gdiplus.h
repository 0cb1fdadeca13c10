// GDI+ as a host provides it: started once for the process before any
// plug-in is loaded. Plug-ins draw with it and never start it themselves.
#pragma once

namespace fxhost {

// Starts GDI+ on the first call; later calls do nothing. False when GDI+
// could not be started.
bool StartHostGdiplus();

}  // namespace fxhost
