// The live display windows of this folder made known to the window registry
// (called by registerAllWindows).
#ifndef PANEL_DISPLAYS_DISPLAY_REGISTRATION_H
#define PANEL_DISPLAYS_DISPLAY_REGISTRATION_H

void registerDisplayWindows();

#endif
