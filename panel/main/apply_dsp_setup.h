// The DSP setup taking effect on the whole panel: the model's half
// (settings/dsp_setup.h) shown on the main window's buttons, the settings
// clamped and sent to the unit, the per-channel controls relabelled and the
// main window rebuilt.
#ifndef PANEL_MAIN_APPLY_DSP_SETUP_H
#define PANEL_MAIN_APPLY_DSP_SETUP_H

#include <cstdint>

// Makes the DSP setup take effect: normalises the three setup values, derives
// the limits of the bandwidth, derives the path delays in samples from those
// stored in milliseconds, sizes the adaptive filters (checkFit non-zero:
// fitted into the block budget, with a warning and fewer or smaller stages
// when they do not fit; zero: every stage back to one block), shows the setup
// on the main window's buttons, clamps every setting to the new limits, clears
// the frequency-dependent curves after a bandwidth change made without the fit,
// sends every setting to the unit, relabels the per-channel controls and
// rebuilds the main window. Holds the link busy throughout.
void ApplyDSPSetup(const int16_t& checkFit);

#endif
