// File > Save Setup File and File > Open Setup File of the main window: each
// shows its setup file dialog modal (main/setup_dialogs.h).
#ifndef PANEL_MAIN_SETUP_FILE_MENU_H
#define PANEL_MAIN_SETUP_FILE_MENU_H

class RavazaControl;

// Connects StoreCom and RecallCom to their handlers (members of
// RavazaControl, defined in setup_file_menu.cpp).
void connectSetupFileMenu(RavazaControl& main);

#endif
