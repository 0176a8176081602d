#include "adaptive/adaptive_windows.h"

#include "adaptive/signal_path_windows.h"

void registerAdaptiveWindows()
{
    registerSignalPathWindows();
}
