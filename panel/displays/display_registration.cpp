#include "displays/display_registration.h"

#include "displays/coef_disp.h"
#include "ui/form.h"

void registerDisplayWindows()
{
    ui::Windows::registerWindow(CoefDisp::kFormName, [] { return new CoefDisp; });
}
