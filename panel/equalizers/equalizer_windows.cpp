#include "equalizers/equalizer_windows.h"

#include "equalizers/curve_drawn_window.h"
#include "equalizers/dynamics_window.h"
#include "equalizers/parametric_windows.h"
#include "equalizers/twenty_band_window.h"
#include "ui/form.h"

void registerEqualizerWindows()
{
    ui::Windows::registerWindow(CtlParEq::kFormName, [] { return new CtlParEq(); });
    ui::Windows::registerWindow(CtPar2Eq::kFormName, [] { return new CtPar2Eq(); });
    ui::Windows::ensureRegistered<CtlEq>();
    ui::Windows::ensureRegistered<Ctl20Ban>();
    ui::Windows::registerWindow(CtlLCE::kFormName, [] { return new CtlLCE(); });
    ui::Windows::registerWindow(CtlLCE_EQ::kFormName, [] { return new CtlLCE_EQ(); });
    ui::Windows::ensureRegistered<CtlHiRes>();
    ui::Windows::ensureRegistered<CtlEDGE>();
    ui::Windows::ensureRegistered<EDGEDrop>();
}
