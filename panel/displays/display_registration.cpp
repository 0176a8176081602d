#include "displays/display_registration.h"

#include "displays/coef_disp.h"
#include "displays/spectrum_analyzer.h"
#include "ui/form.h"

// Registers both display windows under their form names; each factory creates a new window.
void registerDisplayWindows()
{
    ui::Windows::registerWindow(CoefDisp::kFormName, [] { return new CoefDisp; });
    ui::Windows::registerWindow(SpecDisp::kFormName, [] { return new SpecDisp; });
}
