#include "main/setup_file_menu.h"

#include "main/ravaza_control.h"
#include "main/setup_dialogs.h"
#include "ui/error_trap.h"

#include <QAction>

void RavazaControl::StoreCom_Click()
{
    ShowSaveSetupDialog();
}

void RavazaControl::RecallCom_Click()
{
    // The focus leaves the menu for a control that reacts to no key, so the
    // keys that close the dialog do nothing on the main window behind it.
    Bargraph1->setFocus();
    ShowOpenSetupDialog();
}

void connectSetupFileMenu(RavazaControl& main)
{
    QObject::connect(main.StoreCom, &QAction::triggered, &main,
                     [&main] { ui::runTrapped(QStringLiteral("StoreCom_Click"), [&main] { main.StoreCom_Click(); }); });
    QObject::connect(main.RecallCom, &QAction::triggered, &main, [&main] {
        ui::runTrapped(QStringLiteral("RecallCom_Click"), [&main] { main.RecallCom_Click(); });
    });
}
