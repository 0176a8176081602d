#include "filters/filter_windows.h"

#include "filters/band_window.h"
#include "filters/comb_window.h"
#include "filters/lowpass_window.h"
#include "filters/multi_band_window.h"
#include "filters/notch_window.h"
#include "ui/form.h"

void registerFilterWindows()
{
    ui::Windows::ensureRegistered<CtlLPF>();
    ui::Windows::ensureRegistered<CtlHPF>();
    ui::Windows::ensureRegistered<CtlBPF>();
    ui::Windows::ensureRegistered<CtlBSF>();
    ui::Windows::ensureRegistered<CtlNotch>();
    ui::Windows::ensureRegistered<CtlSlot>();
    ui::Windows::ensureRegistered<CtlComb>();
    ui::Windows::ensureRegistered<CtlSpcht>();
    ui::Windows::ensureRegistered<CtlMNotch>();
    ui::Windows::ensureRegistered<CtlMSlot>();
}
