#include "displays/window_registration.h"

#include "main/splash.h"

void registerAllWindows()
{
    registerPanelWindows();
}
