#include "filters/filter_windows.h"

#include "filters/lowpass_window.h"
#include "filters/multi_band_window.h"
#include "ui/form.h"

void registerFilterWindows()
{
    ui::Windows::ensureRegistered<CtlLPF>();
    ui::Windows::ensureRegistered<CtlHPF>();
    ui::Windows::ensureRegistered<CtlMNotch>();
    ui::Windows::ensureRegistered<CtlMSlot>();
}
