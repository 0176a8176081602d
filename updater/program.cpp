// Romwright: the firmware updater's entry point.
#include "dialogs.h"
#include "firmware.h"
#include "procedures.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The pages come and go one at a time; the program ends only by Cancel,
    // Finish or the welcome page's close.
    QApplication::setQuitOnLastWindowClosed(false);
    romwright::QtDialogs dialogs;
    romwright::Firmware firmware(dialogs);
    romwright::installProcedures(firmware);
    firmware.Main();
    return QApplication::exec();
}
