/*
 * Builds the lowpass and highpass report texts straight from the stored settings. Each stored
 * value is first clamped into the range that the window's slider would hold once loaded, then
 * formatted by the shared text functions. A small table of member pointers selects the edge's
 * three per-stage tables, so both edges follow one path.
 */
#include "filters/lowpass_labels.h"

#include "filters/filter_labels.h"
#include "settings/settings.h"

#include <algorithm>

namespace {

struct EdgeTables {
    PerStage SettingsModel::*cutoff;
    PerStage SettingsModel::*slope;
    PerStage SettingsModel::*attenuation;
};

EdgeTables tablesOf(BandEdge edge)
{
    // These are pointers to members of SettingsModel. Callers apply them to the global Settings
    // object and then index the stage.
    if (edge == BandEdge::Lowpass)
        return {&SettingsModel::LowpassCutoff, &SettingsModel::LowpassSlope, &SettingsModel::LowpassAttenuation};
    return {&SettingsModel::HighpassCutoff, &SettingsModel::HighpassSlope, &SettingsModel::HighpassAttenuation};
}

// A stored value where the window's slider puts it.
int onSlider(int value, int low, int high)
{
    // The min/max pair keeps the clamp valid when the bounds come out reversed. For example, a
    // highpass with MaxFrequency 50 gives 0 and -50, so the value is clamped into -50..0.
    return std::clamp(value, std::min(low, high), std::max(low, high));
}

int storedCutoff(BandEdge edge, int16_t stage)
{
    return onSlider((Settings.*tablesOf(edge).cutoff)(stage), cutoffSliderMin(edge),
                    cutoffSliderMax(edge, Settings.MaxFrequency));
}

int storedSlope(BandEdge edge, int16_t stage)
{
    return onSlider((Settings.*tablesOf(edge).slope)(stage), kSlopeSliderMin, kSlopeSliderMax);
}

int storedAttenuation(BandEdge edge, int16_t stage)
{
    return onSlider((Settings.*tablesOf(edge).attenuation)(stage), kAttenuationSliderMin, kAttenuationSliderMax);
}

} // namespace

QString lowpassCutoffLabel(int16_t stage)
{
    return cutoffText(BandEdge::Lowpass, storedCutoff(BandEdge::Lowpass, stage));
}

QString lowpassSlopeLabel(int16_t stage)
{
    // The slope text also uses the clamped cutoff, so a stored cutoff that lies outside the
    // slider's range changes the slope shown.
    return slopeText(BandEdge::Lowpass, storedSlope(BandEdge::Lowpass, stage), storedCutoff(BandEdge::Lowpass, stage),
                     Settings.SampleFrequency);
}

QString lowpassAttenuationLabel(int16_t stage)
{
    return attenuationText(storedAttenuation(BandEdge::Lowpass, stage));
}

QString highpassCutoffLabel(int16_t stage)
{
    return cutoffText(BandEdge::Highpass, storedCutoff(BandEdge::Highpass, stage));
}

QString highpassSlopeLabel(int16_t stage)
{
    return slopeText(BandEdge::Highpass, storedSlope(BandEdge::Highpass, stage),
                     storedCutoff(BandEdge::Highpass, stage), Settings.SampleFrequency);
}

QString highpassAttenuationLabel(int16_t stage)
{
    return attenuationText(storedAttenuation(BandEdge::Highpass, stage));
}
