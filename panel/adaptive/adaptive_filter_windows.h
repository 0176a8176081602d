// Registration of the adaptive filter windows, with their specs
// (filters/window_spec.h), and their maximum filter size dialog with the
// window registry.
#ifndef PANEL_ADAPTIVE_ADAPTIVE_FILTER_WINDOWS_H
#define PANEL_ADAPTIVE_ADAPTIVE_FILTER_WINDOWS_H

void registerAdaptiveFilterWindows();

#endif
