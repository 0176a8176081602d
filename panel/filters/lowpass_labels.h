// The value texts of the lowpass and highpass windows (CtlLPF, CtlHPF) for a
// stage, as pure functions of the settings: the setup report prints them
// without loading a window. The texts themselves are the filter windows' shared
// ones (filters/filter_labels.h).
//
// The texts of one stage's settings are what the window shows once it has
// loaded for that stage: the sliders hold the values within their ranges (a
// stored slope above 463 shows, and is stored, as 463), so the functions take
// the values the same way.
#ifndef PANEL_FILTERS_LOWPASS_LABELS_H
#define PANEL_FILTERS_LOWPASS_LABELS_H

#include <QString>

#include <cstdint>

// The three texts of a stage (1..4) from the stored settings, as the window
// loaded for that stage shows them (Cutoff, Slope, Atten).
QString lowpassCutoffLabel(int16_t stage);
QString lowpassSlopeLabel(int16_t stage);
QString lowpassAttenuationLabel(int16_t stage);
QString highpassCutoffLabel(int16_t stage);
QString highpassSlopeLabel(int16_t stage);
QString highpassAttenuationLabel(int16_t stage);

#endif
