#include "equalizers/equalizer_windows.h"

#include "equalizers/dynamics_window.h"

#include "ui/form.h"

void registerEqualizerWindows()
{
    ui::Windows::registerWindow(CtlLCE::kFormName, [] { return new CtlLCE(); });
    ui::Windows::registerWindow(CtlLCE_EQ::kFormName, [] { return new CtlLCE_EQ(); });
}
