// The stage windows of this folder made known to the window registry, each
// with its identity (filters/window_identity.h): the type it edits and its report
// details (called by registerAllWindows, program/window_registration.h).
#ifndef PANEL_FILTERS_FILTER_WINDOWS_H
#define PANEL_FILTERS_FILTER_WINDOWS_H

void registerFilterWindows();

#endif
