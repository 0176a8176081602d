#include "displays/window_registration.h"

#include "equalizers/dynamics_window.h"
#include "main/splash.h"

void registerAllWindows()
{
    registerPanelWindows();
    registerDynamicsWindows();
}
