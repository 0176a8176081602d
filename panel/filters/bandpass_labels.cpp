#include "filters/bandpass_labels.h"

#include "core/numbers.h"

#include <algorithm>

namespace {

// The slope of a band edge in dB per octave: it grows with 2N - 1 and with
// the edge frequency, all in double precision.
QString slopeText(int slope, double edgeFrequency, float sampleFrequency)
{
    double t = (static_cast<double>(slope) + slope - 1) * 37;
    t *= edgeFrequency;
    const double d = static_cast<double>(sampleFrequency) * 3;
    return core::formatNumber(t / d + 0.5, "0.0");
}

} // namespace

const BandTables& bandTables(BandKind kind)
{
    static const BandTables bandpass{&SettingsModel::BandpassLowerCutoff, &SettingsModel::BandpassUpperCutoff,
                                     &SettingsModel::BandpassSlope, &SettingsModel::BandpassAttenuation, true};
    static const BandTables bandstop{&SettingsModel::BandstopLowerCutoff, &SettingsModel::BandstopUpperCutoff,
                                     &SettingsModel::BandstopSlope, &SettingsModel::BandstopAttenuation, false};
    return kind == BandKind::Bandpass ? bandpass : bandstop;
}

int acceptedLowerCutoff(int value, int storedUpper)
{
    return value <= storedUpper - kMinimumBandSpan ? value : storedUpper - kMinimumBandSpan;
}

int acceptedUpperCutoff(int value, int storedLower)
{
    return value >= storedLower + kMinimumBandSpan ? value : storedLower + kMinimumBandSpan;
}

QString lowerCutoffText(int lower)
{
    return lower == 0 ? QStringLiteral("(Out)") : core::plainNumber(lower);
}

BandSlopeTexts bandSlopeTexts(BandKind kind, int slope, int lower, int upper, float sampleFrequency)
{
    const bool halveLower = bandTables(kind).halveLowerEdge;
    const double lowerEdge = halveLower ? lower / 2.0 : lower;
    const double upperEdge = halveLower ? upper : upper / 2.0;
    return {slopeText(slope, lowerEdge, sampleFrequency), slopeText(slope, upperEdge, sampleFrequency)};
}

BandLabels bandLabels(BandKind kind, int16_t stage)
{
    const BandTables& t = bandTables(kind);
    const int maxFrequency = Settings.MaxFrequency;
    const int lower = std::clamp<int>((Settings.*t.lowerCutoff)(stage), 0, maxFrequency - kMinimumBandSpan);
    const int upper = std::clamp<int>((Settings.*t.upperCutoff)(stage), 0, maxFrequency);
    const int slope = std::clamp<int>((Settings.*t.slope)(stage), 3, 463);
    const int attenuation = std::clamp<int>((Settings.*t.attenuation)(stage), 10, 60);
    const BandSlopeTexts slopes = bandSlopeTexts(kind, slope, lower, upper, Settings.SampleFrequency);
    return {lowerCutoffText(lower), core::plainNumber(upper), slopes.lower, slopes.upper,
            core::plainNumber(attenuation)};
}
