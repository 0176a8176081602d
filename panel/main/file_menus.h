// The main window's menu commands that edit no setting of their own: File >
// New and View/Edit File Description, the Report-Generator menu, the help
// topics and the About box. (File > Save, File > Open and File > Exit are
// connected with the setup file dialogs and the main window.)
#ifndef PANEL_MAIN_FILE_MENUS_H
#define PANEL_MAIN_FILE_MENUS_H

#include <QString>

class RavazaControl;

// Connects NewCom, DescriptCom, the Report-Generator items and the Help items
// to their handlers (members of RavazaControl, defined in file_menus.cpp).
void connectFileMenus(RavazaControl& main);

// The help document beside the program; the start-up hands it to ui::setHelpFile.
QString helpFilePath();

#endif
