/*
 * Registers seven signal-path windows under their form names, each with a factory that creates a
 * new window whenever one is requested.
 */
#include "adaptive/signal_path_windows.h"

#include "adaptive/dsp_setup_dialog.h"
#include "adaptive/headphone_control.h"
#include "adaptive/path_correction.h"
#include "adaptive/signal_path_dialogs.h"
#include "ui/form.h"

namespace {

// Each window type supplies its own kFormName as the registry key.
template <class Window>
void registerWindow()
{
    ui::Windows::registerWindow(Window::kFormName, [] { return new Window(); });
}

} // namespace

void registerSignalPathWindows()
{
    registerWindow<IHPFSetup>();
    registerWindow<OHPFSetup>();
    registerWindow<LimiterSetup>();
    registerWindow<AGCSetup>();
    registerWindow<PathCorrection>();
    registerWindow<HeadphoneControl>();
    registerWindow<DSPSetup>();
}
