// The control panel's entry point: the splash window's load starts everything,
// and the main window's unload ends the event loop.
#include "link/update_driver.h"
#include "main/splash.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The main window ends the program itself, after its shut-down steps.
    QApplication::setQuitOnLastWindowClosed(false);
    registerPanelWindows();
    // The DSP setup of the connect at start-up sends the whole setup through it.
    installUpdateDriver();
    ui::Windows::load(VELQStart::kFormName);
    return QApplication::exec();
}
