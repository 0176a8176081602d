// What the comb and inverse comb windows show, as pure functions of the
// settings, and the coupling of the comb window's two sliders: the windows
// use these, and the setup report takes the same texts from here without
// loading a window.
//
// The fundamental is set as a delay D in samples (fundamental = fs / D). Both
// windows edit the same four per-stage tables. The comb window keeps the limit
// a multiple of 25 Hz and the fundamental at or below the limit; the inverse
// comb window takes any limit from 100 Hz and never moves the delay.
#ifndef PANEL_FILTERS_COMB_LABELS_H
#define PANEL_FILTERS_COMB_LABELS_H

#include <QString>

#include <cstdint>

enum class CombKind { Comb, InverseComb };

// The frequency slider stands at 800 - D: 0 .. 795 for D = 800 .. 5.
inline constexpr int kLongestCombDelay = 800;
inline constexpr int kShortestCombDelay = 5;
inline constexpr int combSliderValue(int delay) { return kLongestCombDelay - delay; }
inline constexpr int delayFromCombSlider(int value) { return kLongestCombDelay - value; }
// The comb window's limit slider counts 25 Hz units.
inline constexpr int kCombLimitUnit = 25;

// fs / D, both in single precision, the quotient rounded to single.
float combFundamental(int delay, float sampleFrequency);
// The fundamental with three decimals ("2400.000").
QString fundamentalText(int delay, float sampleFrequency);

// The smallest delay whose fundamental does not exceed the limit (Hz): fs \ L,
// one more when that leaves the fundamental above the limit.
int smallestDelayWithin(int limit, float sampleFrequency);
// The whole part of the fundamental, fs \ D, which the limit slider compares.
int wholeFundamental(int delay, float sampleFrequency);
// The fewest 25 Hz units that reach the given frequency.
int limitUnitsReaching(int frequency);

// "All", "Odd", "Even" for the harmonic codes 0, 1, 2; empty for any other.
QString harmonicCaption(int code);

// What a load of the window leaves in the stage's tables: the comb window
// brings the limit to a multiple of 25 and the delay under the limit, both
// windows bring a value outside its slider's range to the nearer end.
struct CombValues {
    int delay;
    int limit;
    int depth;
};
CombValues combValuesAfterLoad(CombKind kind, int delay, int limit, int depth, float sampleFrequency,
                               int maxFrequency);

// Every value label of the window, and the caption of the harmonic option
// the stage's code selects, as a load for `stage` leaves them.
struct CombLabels {
    QString Freq;
    QString Limit;
    QString Depth;
    QString Harmonic;
};
CombLabels combLabels(CombKind kind, int16_t stage);

#endif
