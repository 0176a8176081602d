// The windows of this folder made known to the window registry: the adaptive
// filter windows and the spectral inverse window, with their identities
// (filters/window_identity.h), and the maximum filter size dialog.
#ifndef PANEL_ADAPTIVE_ADAPTIVE_WINDOWS_H
#define PANEL_ADAPTIVE_ADAPTIVE_WINDOWS_H

void registerAdaptiveWindows();

#endif
