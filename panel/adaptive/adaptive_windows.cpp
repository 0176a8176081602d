#include "adaptive/adaptive_windows.h"

#include "adaptive/adaptive_filter_windows.h"
#include "adaptive/sif_window.h"
#include "adaptive/signal_path_windows.h"
#include "ui/form.h"

void registerAdaptiveWindows()
{
    registerAdaptiveFilterWindows();
    registerSignalPathWindows();
    ui::Windows::registerWindow(CtlSIF::kFormName, [] { return new CtlSIF(); });
}
