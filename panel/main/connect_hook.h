// Connecting to the unit (InitComPort: open the port, greet and check the
// unit, apply and send the DSP setup, start the poll timer) is the connection
// module's, which installs itself here. The main window's start-up calls it
// through this hook. While nothing is installed the panel starts unconnected:
// start-up applies the DSP setup with the fit (which sends nothing without a
// link) and leaves the live displays off.
#ifndef PANEL_MAIN_CONNECT_HOOK_H
#define PANEL_MAIN_CONNECT_HOOK_H

#include <functional>

using InitComPortProcedure = std::function<void()>;
inline InitComPortProcedure InitComPortHook;

#endif
