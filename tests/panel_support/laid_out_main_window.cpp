/*
 * Registers a factory so that loading the main window's name builds a LaidOutMainWindow.
 */
#include "laid_out_main_window.h"

void useLaidOutMainWindow()
{
    ui::Windows::registerWindow(RavazaControl::kFormName, [] { return new LaidOutMainWindow; });
}
