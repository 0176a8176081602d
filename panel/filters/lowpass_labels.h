// The value texts of the lowpass and highpass windows (CtlLPF, CtlHPF), as
// pure functions: the windows show them, and the setup report prints them for
// a stage without loading a window.
//
// The texts of one stage's settings are what the window shows once it has
// loaded for that stage: the sliders hold the values within their ranges (a
// stored slope above 463 shows, and is stored, as 463), so the functions take
// the values the same way.
#ifndef PANEL_FILTERS_LOWPASS_LABELS_H
#define PANEL_FILTERS_LOWPASS_LABELS_H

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

// The three texts of a stage (1..4) from the stored settings, as the window
// loaded for that stage shows them (Cutoff, Slope, Atten).
QString lowpassCutoffLabel(int16_t stage);
QString lowpassSlopeLabel(int16_t stage);
QString lowpassAttenuationLabel(int16_t stage);
QString highpassCutoffLabel(int16_t stage);
QString highpassSlopeLabel(int16_t stage);
QString highpassAttenuationLabel(int16_t stage);

#endif
