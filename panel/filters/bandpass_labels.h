// What the bandpass and bandstop windows show, as pure functions of the
// settings: the windows label their sliders with these, and the setup report
// takes the same texts from here without loading a window. Also the rule that
// keeps the two cutoffs of a band at least 10 Hz apart.
//
// The twins differ only in which edge's slope is computed from half the edge
// frequency: the bandpass window halves the lower edge, the bandstop window
// the upper edge.
#ifndef PANEL_FILTERS_BANDPASS_LABELS_H
#define PANEL_FILTERS_BANDPASS_LABELS_H

#include "settings/settings.h"

#include <QString>

#include <cstdint>

enum class BandKind { Bandpass, Bandstop };

// The per-stage tables one twin edits, and the edge whose slope is computed
// from half its frequency.
struct BandTables {
    PerStage SettingsModel::*lowerCutoff;
    PerStage SettingsModel::*upperCutoff;
    PerStage SettingsModel::*slope;
    PerStage SettingsModel::*attenuation;
    bool halveLowerEdge;  // true: the lower slope from lower / 2; false: the upper slope from upper / 2
};
const BandTables& bandTables(BandKind kind);

// The closest two band edges may come.
inline constexpr int kMinimumBandSpan = 10;

// Where a cutoff slider moved to `value` ends: the value itself, or the limit
// 10 Hz from the other edge's stored cutoff when the move comes closer or
// crosses it.
int acceptedLowerCutoff(int value, int storedUpper);
int acceptedUpperCutoff(int value, int storedLower);

// "(Out)" for a lower cutoff of 0 (the lower edge off), else the integer text.
QString lowerCutoffText(int lower);

// The two slope texts in dB per octave (the slope text of the lowpass and
// highpass windows), from the slope parameter and both
// cutoffs as the sliders stand.
struct BandSlopeTexts {
    QString lower;  // Slope1, "Lower:"
    QString upper;  // Slope2, "Upper:"
};
BandSlopeTexts bandSlopeTexts(BandKind kind, int slope, int lower, int upper, float sampleFrequency);

// Every value label of the window as a load for `stage` leaves it: the stored
// values as the sliders take them (a cutoff within its slider's range, the
// slope within 3..463, the attenuation within 10..60).
struct BandLabels {
    QString LoCutoff;
    QString HiCutoff;
    QString Slope1;
    QString Slope2;
    QString Atten;
};
BandLabels bandLabels(BandKind kind, int16_t stage);

#endif
