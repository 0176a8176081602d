/*
 * Registers three window factories with the window registry, each under its form's name and each
 * building a fresh instance on demand.
 */
#include "adaptive/adaptive_filter_windows.h"

#include "adaptive/adaptive_window.h"
#include "adaptive/fs_adjust.h"
#include "ui/form.h"

void registerAdaptiveFilterWindows()
{
    ui::Windows::registerWindow(Ctl1CH::kFormName, [] { return new Ctl1CH(); });
    ui::Windows::registerWindow(Ctl2CH::kFormName, [] { return new Ctl2CH(); });
    ui::Windows::registerWindow(FSAdjust::kFormName, [] { return new FSAdjust(); });
}
