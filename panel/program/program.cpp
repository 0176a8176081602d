// The control panel's entry point: the splash window's load starts everything,
// and the main window's unload ends the event loop.
#include "program/window_registration.h"
#include "main/connection.h"
#include "main/file_menus.h"
#include "main/splash.h"
#include "main/stop_signals.h"
#include "ui/help.h"
#include "ui/window_font.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Menus, message boxes and the standard dialogs in the windows' face.
    ui::useWindowFaceEverywhere();
    // The main window ends the program itself, after its shut-down steps.
    QApplication::setQuitOnLastWindowClosed(false);
    registerAllWindows();
    // F1 in every window and the Help menu open this one document.
    ui::setHelpFile(helpFilePath());
    // A stop from outside closes the main window as its close box does.
    installStopSignals(stopLikeTheCloseBox);
    ui::Windows::load(VELQStart::kFormName);
    const int status = QApplication::exec();
    // The shut-down left its windows to deferred deletion, which the ended
    // loop need not have run; they go before the application object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
