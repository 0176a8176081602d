/*
 * Finds the main window through the registry by its registered name, as a MainWindowLink.
 */
#include "link/main_window_link.h"

#include "ui/form.h"

MainWindowLink* mainWindowForLink()
{
    return ui::Windows::findInterface<MainWindowLink>(kMainWindowName);
}
