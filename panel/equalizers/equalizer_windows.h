// The equalizer windows (and the twenty-band graphic filter stage window,
// which shares its class with the equalizer's) made known to the window
// registry.
#ifndef PANEL_EQUALIZERS_EQUALIZER_WINDOWS_H
#define PANEL_EQUALIZERS_EQUALIZER_WINDOWS_H

void registerEqualizerWindows();

#endif
