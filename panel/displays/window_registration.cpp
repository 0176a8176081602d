#include "displays/window_registration.h"

#include "displays/display_registration.h"
#include "main/splash.h"

void registerAllWindows()
{
    registerPanelWindows();
    registerDisplayWindows();
}
