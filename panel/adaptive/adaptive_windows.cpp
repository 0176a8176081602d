#include "adaptive/adaptive_windows.h"

#include "adaptive/adaptive_filter_windows.h"
#include "adaptive/signal_path_windows.h"

void registerAdaptiveWindows()
{
    registerAdaptiveFilterWindows();
    registerSignalPathWindows();
}
