/*
 * Chooses a band kind's per-stage tables and derives every text the band windows and the setup
 * report show. The results depend only on the arguments and Settings, never on a window.
 */
#include "filters/bandpass_labels.h"

#include "core/numbers.h"
#include "filters/filter_labels.h"

#include <algorithm>


const BandTables& bandTables(BandKind kind)
{
    static const BandTables bandpass{&SettingsModel::BandpassLowerCutoff, &SettingsModel::BandpassUpperCutoff,
                                     &SettingsModel::BandpassSlope, &SettingsModel::BandpassAttenuation, true};
    static const BandTables bandstop{&SettingsModel::BandstopLowerCutoff, &SettingsModel::BandstopUpperCutoff,
                                     &SettingsModel::BandstopSlope, &SettingsModel::BandstopAttenuation, false};
    // Any kind other than Bandpass gets the bandstop tables.
    return kind == BandKind::Bandpass ? bandpass : bandstop;
}

int acceptedLowerCutoff(int value, int storedUpper)
{
    // Example: storedUpper 1000: 995 gives 990, 990 stays 990, 500 stays 500.
    return value <= storedUpper - kMinimumBandSpan ? value : storedUpper - kMinimumBandSpan;
}

int acceptedUpperCutoff(int value, int storedLower)
{
    // Example: storedLower 500: 505 gives 510, 510 and 2000 stay.
    return value >= storedLower + kMinimumBandSpan ? value : storedLower + kMinimumBandSpan;
}

QString lowerCutoffText(int lower)
{
    // The lower edge is off at 0, as a highpass edge is.
    return cutoffText(BandEdge::Highpass, lower);
}

BandSlopeTexts bandSlopeTexts(BandKind kind, int slope, int lower, int upper, float sampleFrequency)
{
    // A highpass edge's slope is computed from half its cutoff, a lowpass
    // edge's from the cutoff itself.
    const bool halveLower = bandTables(kind).halveLowerEdge;
    // For the bandpass, lower takes the highpass rule of slopeText and upper the lowpass rule. The
    // bandstop swaps them.
    const BandEdge lowerEdge = halveLower ? BandEdge::Highpass : BandEdge::Lowpass;
    const BandEdge upperEdge = halveLower ? BandEdge::Lowpass : BandEdge::Highpass;
    return {slopeText(lowerEdge, slope, lower, sampleFrequency), slopeText(upperEdge, slope, upper, sampleFrequency)};
}

BandLabels bandLabels(BandKind kind, int16_t stage)
{
    const BandTables& t = bandTables(kind);
    const int maxFrequency = Settings.MaxFrequency;
    // The same ranges loadStep gives the sliders, so a stored value out of range is shown the way
    // a loaded slider would show it.
    const int lower = std::clamp<int>((Settings.*t.lowerCutoff)(stage), 0, maxFrequency - kMinimumBandSpan);
    const int upper = std::clamp<int>((Settings.*t.upperCutoff)(stage), 0, maxFrequency);
    const int slope = std::clamp<int>((Settings.*t.slope)(stage), kSlopeSliderMin, kSlopeSliderMax);
    const int attenuation = std::clamp<int>((Settings.*t.attenuation)(stage), kAttenuationSliderMin, kAttenuationSliderMax);
    const BandSlopeTexts slopes = bandSlopeTexts(kind, slope, lower, upper, Settings.SampleFrequency);
    return {lowerCutoffText(lower), core::plainNumber(upper), slopes.lower, slopes.upper,
            attenuationText(attenuation)};
}
