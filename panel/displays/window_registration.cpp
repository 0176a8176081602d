/*
 * Registers the panel's own windows, then the filter windows, then the adaptive filter windows.
 */
#include "displays/window_registration.h"

#include "adaptive/adaptive_filter_windows.h"
#include "filters/filter_windows.h"
#include "main/splash.h"

void registerAllWindows()
{
    registerPanelWindows();
    registerFilterWindows();
    registerAdaptiveFilterWindows();
}
