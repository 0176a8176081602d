// The texts of the parametric windows (the tri-parametric filter window
// CtlParEq and the dual parametric equalizer window CtPar2Eq) as pure
// functions of the settings. The windows write their boxes, labels and
// captions through these, and the setup report calls them instead of loading
// a window.
//
// A window's load brings the stored values into its sliders' ranges and
// stores them back; the texts below are those of the values as they are
// stored, so after a window has loaded they read as the window shows them.
#ifndef PANEL_EQUALIZERS_PARAMETRIC_LABELS_H
#define PANEL_EQUALIZERS_PARAMETRIC_LABELS_H

#include <QString>

#include <cstdint>

// BoostText: "+" and the boost with one decimal when it is above 0, else the
// boost with one decimal ("+3.0", "0.0", "-22.0").
QString parametricBoostText(int16_t boost);

// InputGainLabel from the attenuator's position (192 is 0 dB, a step is
// 0.5 dB): "0dB" at 192, "-12.5dB" below, "+1.5dB" above.
QString parametricAttenuationText(int16_t position);

// CenterText: the centre frequency in whole hertz, sampleFrequency x centre.
// Empty when that is not a number.
QString parametricCentreText(float sampleFrequency, float centre);

// RatioText: the bandwidth in hertz with two decimals, sampleFrequency x
// centre / ratio. Empty when the quotient is not finite (a ratio of 0, which
// the hidden fourth substage of the filter window may hold).
QString parametricRatioText(float sampleFrequency, float centre, float ratio);

// StageInOutButton: "Substage In" when the in flag is non-zero, otherwise
// "Substage Out".
QString parametricSubstageCaption(int16_t inFlag);

struct ParametricSubstageTexts {
    QString CenterText;
    QString RatioText;
    QString BoostText;
    QString StageInOutCaption;
};

// The four texts of a substage (0..3) of a tri-parametric stage (1..4), or of
// a dual parametric equalizer (1..2, slot equalizer + 8), at the current
// SampleFrequency.
ParametricSubstageTexts triParametricSubstageTexts(int16_t stage, int16_t substage);
ParametricSubstageTexts dualParametricSubstageTexts(int16_t equalizer, int16_t substage);

// InputGainLabel of a tri-parametric stage or a dual parametric equalizer.
QString triParametricAttenuationText(int16_t stage);
QString dualParametricAttenuationText(int16_t equalizer);

#endif
