#include "displays/window_registration.h"

#include "equalizers/dynamics_window.h"
#include "filters/filter_windows.h"
#include "main/splash.h"

void registerAllWindows()
{
    registerPanelWindows();
    registerFilterWindows();
    registerDynamicsWindows();
}
