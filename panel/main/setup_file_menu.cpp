#include "main/setup_file_menu.h"

#include "main/ravaza_control.h"
#include "main/setup_dialogs.h"
#include "ui/error_trap.h"

#include <QAction>

void StoreCom_Click()
{
    ShowSaveSetupDialog();
}

void RecallCom_Click(RavazaControl& main)
{
    // The focus leaves the menu for a control that reacts to no key, so the
    // keys that close the dialog do nothing on the main window behind it.
    main.Bargraph1->setFocus();
    ShowOpenSetupDialog();
}

void connectSetupFileMenu(RavazaControl& main)
{
    QObject::connect(main.StoreCom, &QAction::triggered, &main,
                     [] { ui::runTrapped(QStringLiteral("StoreCom_Click"), [] { StoreCom_Click(); }); });
    QObject::connect(main.RecallCom, &QAction::triggered, &main, [&main] {
        ui::runTrapped(QStringLiteral("RecallCom_Click"), [&main] { RecallCom_Click(main); });
    });
}
