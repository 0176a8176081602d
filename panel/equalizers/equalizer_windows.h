// The equalizer and dynamics windows of this folder made known to the window
// registry, each with its identity (filters/window_identity.h) (called by
// registerAllWindows, program/window_registration.h).
#ifndef PANEL_EQUALIZERS_EQUALIZER_WINDOWS_H
#define PANEL_EQUALIZERS_EQUALIZER_WINDOWS_H

void registerEqualizerWindows();

#endif
