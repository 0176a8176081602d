// File > Save Setup File and File > Open Setup File of the main window: each
// shows its setup file dialog modal (main/setup_dialogs.h).
#ifndef PANEL_MAIN_SETUP_FILE_MENU_H
#define PANEL_MAIN_SETUP_FILE_MENU_H

class RavazaControl;

// Connects StoreCom and RecallCom to their handlers.
void connectSetupFileMenu(RavazaControl& main);

void StoreCom_Click();
void RecallCom_Click(RavazaControl& main);

#endif
