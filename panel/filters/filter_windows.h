// The stage windows of this folder made known to the window registry (called
// by registerAllWindows, program/window_registration.h).
#ifndef PANEL_FILTERS_FILTER_WINDOWS_H
#define PANEL_FILTERS_FILTER_WINDOWS_H

void registerFilterWindows();

#endif
