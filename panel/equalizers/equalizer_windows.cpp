#include "equalizers/equalizer_windows.h"

#include "equalizers/twenty_band_window.h"
#include "ui/form.h"

void registerEqualizerWindows()
{
    ui::Windows::ensureRegistered<CtlEq>();
    ui::Windows::ensureRegistered<Ctl20Ban>();
}
