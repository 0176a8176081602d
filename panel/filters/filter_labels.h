// The value texts and slider ranges the filter stage windows share (lowpass
// and highpass, bandpass and bandstop, notch and slot, comb and inverse comb),
// as pure functions: the windows show them, and the label functions the setup
// report prints (lowpass_labels.h, bandpass_labels.h, ...) build on them.
#ifndef PANEL_FILTERS_FILTER_LABELS_H
#define PANEL_FILTERS_FILTER_LABELS_H

#include <QString>

#include <cstdint>

enum class BandEdge { Lowpass, Highpass };

// Ranges of the windows' sliders once loaded.
int cutoffSliderMin(BandEdge edge);                         // 100, highpass 0
int cutoffSliderMax(BandEdge edge, int16_t maxFrequency);   // MaxFrequency, highpass MaxFrequency - 100
inline constexpr int kSlopeSliderMin = 3;
inline constexpr int kSlopeSliderMax = 463;
inline constexpr int kAttenuationSliderMin = 10;
inline constexpr int kAttenuationSliderMax = 60;

// The cutoff as a whole number with a blank for the sign (" 1000"); a
// highpass cutoff of 0 is "(Out)".
QString cutoffText(BandEdge edge, int cutoff);
// The transition slope in dB per octave, one decimal: with F the cutoff (the
// lowpass) or half of it (the highpass), ((2N - 1) x 37 x F) / (3 x fs) + 0.5,
// in double precision, an exact half rounded away from zero.
QString slopeText(BandEdge edge, int slope, int cutoff, float sampleFrequency);
// The attenuation as a whole number with a blank for the sign (" 10").
QString attenuationText(int attenuation);

#endif
