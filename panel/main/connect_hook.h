// Connecting to the unit (InitComPort: open the port, greet and check the
// unit, apply and send the DSP setup, start the poll timer) is the connection
// module's, which installs itself here when the main window is built. The
// main window's start-up calls it through this hook, so that tests of the
// start-up can stand in for the connection.
#ifndef PANEL_MAIN_CONNECT_HOOK_H
#define PANEL_MAIN_CONNECT_HOOK_H

#include "core/process_state.h"

#include <functional>

using InitComPortProcedure = std::function<void()>;
inline InitComPortProcedure InitComPortHook;
inline const core::ResetRegistration InitComPortHookReset{"InitComPortHook", [] { InitComPortHook = nullptr; }};

#endif
