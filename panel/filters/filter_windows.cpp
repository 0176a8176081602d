#include "filters/filter_windows.h"

#include "filters/lowpass_window.h"
#include "ui/form.h"

void registerFilterWindows()
{
    ui::Windows::ensureRegistered<CtlLPF>();
    ui::Windows::ensureRegistered<CtlHPF>();
}
