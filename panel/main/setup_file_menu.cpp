#include "main/setup_file_menu.h"

#include "main/ravaza_control.h"
#include "main/setup_dialogs.h"
#include "ui/trapped_connection.h"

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
    UI_CONNECT_TRAPPED(main.StoreCom, &QAction::triggered, &main, StoreCom_Click);
    UI_CONNECT_TRAPPED(main.RecallCom, &QAction::triggered, &main, RecallCom_Click);
}
