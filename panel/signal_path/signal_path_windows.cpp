/*
 * Registers every signal-path dialog under its kFormName with a factory. The window registry can
 * then build a dialog by name whenever it is next needed.
 */
#include "signal_path/signal_path_windows.h"

#include "signal_path/dsp_setup_dialog.h"
#include "signal_path/headphone_control.h"
#include "signal_path/path_correction.h"
#include "signal_path/signal_path_dialogs.h"
#include "ui/form.h"

namespace {

template <class Window>
void registerWindow()
{
    // The lambda captures nothing and makes a new Window on each call.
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
