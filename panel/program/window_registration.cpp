/*
 * Calls each window folder's registration function in turn, the panel windows first, so every
 * window name is known to the registry before any window is loaded.
 */
#include "program/window_registration.h"

#include "adaptive/adaptive_windows.h"
#include "displays/display_registration.h"
#include "equalizers/equalizer_windows.h"
#include "filters/filter_windows.h"
#include "main/splash.h"
#include "reports/report_windows.h"
#include "signal_path/signal_path_windows.h"

void registerAllWindows()
{
    registerPanelWindows();
    registerSignalPathWindows();
    registerFilterWindows();
    registerEqualizerWindows();
    registerAdaptiveWindows();
    registerReportWindows();
    registerDisplayWindows();
}
