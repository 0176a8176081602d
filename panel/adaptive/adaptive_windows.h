// The windows of this folder made known to the window registry.
#ifndef PANEL_ADAPTIVE_ADAPTIVE_WINDOWS_H
#define PANEL_ADAPTIVE_ADAPTIVE_WINDOWS_H

void registerAdaptiveWindows();

#endif
