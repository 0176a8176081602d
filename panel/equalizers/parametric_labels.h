// The texts of the parametric windows (the tri-parametric filter window
// CtlParEq and the dual parametric equalizer window CtPar2Eq) as pure
// functions of the settings. The windows write their boxes, labels and
// captions through these, and the setup report calls them instead of loading
// a window.
//
// A window's load sends every stored value through its sliders: the width
// typed back in hertz and kept to hundredths of a ratio, the centre to whole
// hertz within the bandwidth's ends, the boost and the attenuator held to
// their sliders' ends. The substage and attenuator texts below are those the
// window shows after that load; the pieces of the normalisation they follow
// are here too, and the windows' handlers use the same ones.
#ifndef PANEL_EQUALIZERS_PARAMETRIC_LABELS_H
#define PANEL_EQUALIZERS_PARAMETRIC_LABELS_H

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The sliders' ends. The centre and boost sliders are built between the
// 16-bit ends and get their own at the load; RatioScroll holds the ratio x 100
// and runs reversed, its wide end (600) at the left and its narrow end (29 as
// built, then the lowest ratio the centre allows) at the right; the attenuator
// runs from 192 (0 dB) at the top to 72 at the bottom.
inline constexpr int kParametricSliderLowest = -32768;
inline constexpr int kParametricSliderHighest = 32767;
inline constexpr int kParametricRatioWide = 600;
inline constexpr int kParametricRatioNarrowest = 29;
inline constexpr int kParametricBoostLeft = -60;
inline constexpr int kParametricBoostRight = 16;
inline constexpr int kParametricGainTop = 192;
inline constexpr int kParametricGainBottom = 72;

// Where a substage's RatioScroll stands as built: substages 0 and 2 at the
// narrow end, 1 and 3 at the wide one. Only a move away from it stores the
// ratio, so the load leaves a stored ratio that rounds to it as it was.
int parametricRatioBuiltPosition(int substage);

// The lowest ratio (x 100) allowed at a centre given as a fraction of the
// sample frequency: the bandwidth stays at or below about a third of the
// sample frequency. 29 for a centre that is not a number, at most 600.
int parametricLowestRatio(float centre);

// CenterScroll's ends after the load, in hertz: the bandwidth's lowest
// frequency at the left (30 at bandwidth 4, 40 at 5, otherwise 20), 0.45 x the
// sample frequency at the right.
int parametricCentreLeftEnd(int16_t bandwidthIndex);
int parametricCentreRightEnd(float sampleFrequency);

// The load's first limit, before the values go through the sliders: the
// ratio to 0.29..6 (one that is not a number to 0.29), the centre to 0..0.45
// (one that is not a number to 0).
void limitParametricLoadValues(float& centre, float& ratio);

// The slider value a committed box asks for; nothing for text that is not a
// finite number. The centre: the hertz typed, to the nearest integer within
// the 16-bit range (the slider's own ends limit it further). The width: typed
// in hertz (at least 1), turned into the ratio x 100 at this centre, within
// the slider's ends as they stand. The boost: within its slider's ends.
std::optional<int> parametricCentrePosition(QStringView typed);
std::optional<int> parametricRatioPosition(QStringView typed, float sampleFrequency, float centre, int wideEnd,
                                           int narrowEnd);
std::optional<int> parametricBoostPosition(QStringView typed);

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

// The four texts a shown substage (0..2) of a tri-parametric stage (1..4), or
// of a dual parametric equalizer (1..2, slot equalizer + 8; substage 0..1),
// has after the window's load, at the current SampleFrequency and
// BandwidthIndex. The settings are left as they are.
ParametricSubstageTexts triParametricSubstageTexts(int16_t stage, int16_t substage);
ParametricSubstageTexts dualParametricSubstageTexts(int16_t equalizer, int16_t substage);

// InputGainLabel of a tri-parametric stage or a dual parametric equalizer
// after the window's load: the stored position held to 72..192.
QString triParametricAttenuationText(int16_t stage);
QString dualParametricAttenuationText(int16_t equalizer);

#endif
