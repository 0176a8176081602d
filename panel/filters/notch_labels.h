// What the notch and slot windows show, as pure functions of the settings:
// the windows label their sliders with these, and the setup report takes the
// same texts from here without loading a window.
//
// The width is kept as a parameter W (the larger W, the narrower); its slider
// runs against W, standing at 4096 - W, so its left end is the narrowest
// width. The twins convert W into hertz differently.
#ifndef PANEL_FILTERS_NOTCH_LABELS_H
#define PANEL_FILTERS_NOTCH_LABELS_H

#include "settings/settings.h"

#include <QString>

#include <cstdint>

enum class NarrowKind { Notch, Slot };

// The per-stage tables one twin edits and its lowest centre frequency.
struct NarrowTables {
    PerStage SettingsModel::*frequency;
    PerStage SettingsModel::*width;
    PerStage SettingsModel::*depth;  // the slot's stopband attenuation
    int lowestFrequency;
};
const NarrowTables& narrowTables(NarrowKind kind);

// The width slider's ends: W 463 (narrowest) at the left, W 3 at the right.
inline constexpr int kWidthSliderLeft = 3633;
inline constexpr int kWidthSliderRight = 4093;
inline constexpr int widthSliderValue(int width) { return 4096 - width; }
inline constexpr int widthFromSlider(int value) { return 4096 - value; }

// The width in hertz with one decimal. The notch: fs x 3 / ((W + 1) x 2)
// + 0.5 in double precision, W + 1 a 16-bit sum. The slot: fs x 1.709 /
// ((W + 1) x 2) + 0.5 with the constant in single precision, the result taken
// to single precision and written at that precision (its double neighbour
// would flip near-ties).
QString notchWidthText(int16_t width, float sampleFrequency);
QString slotWidthText(int16_t width, float sampleFrequency);
QString narrowWidthText(NarrowKind kind, int16_t width, float sampleFrequency);

// Every value label of the window as a load for `stage` leaves it: the
// stored values as the sliders take them (frequency within the slider's
// range, W within 3..463, depth within 10..60).
struct NarrowLabels {
    QString Freq;
    QString Width;  // NWidth in the notch window, SWidth in the slot window
    QString Atten;
};
NarrowLabels narrowLabels(NarrowKind kind, int16_t stage);

#endif
