/*
 * Writes one row of the spread into the settings: first the row's bandwidth, sample frequency and
 * top frequency, then every parameter of kSpreadStage and of the equalizer's settings row, each a
 * fixed multiple or mix of the row's single value. Paired filter types and paired equalizer types
 * share one assignment, so windows over either see the same numbers.
 */
#include "settings_spread.h"

#include "equalizers/twenty_band_labels.h"
#include "filters/multi_band_labels.h"
#include "settings/settings.h"

namespace {

// The equalizers' settings rows follow the stages' slots.
constexpr int16_t kSpreadEqualizerSlot = kSpreadEqualizer + 8;

} // namespace

void applySpreadRow(const SettingsRow& row)
{
    // S refers to the settings themselves, so every write below changes the settings the windows
    // read.
    SettingsModel& S = Settings;
    const int v = row.value;
    S.BandwidthIndex = row.bandwidthIndex;
    S.SampleFrequency = row.sampleFrequency;
    S.MaxFrequency = row.maxFrequency;
    // With the middle value 40 the lowpass gets cutoff 1600, slope 200 and attenuation 40; with
    // 400 the cutoff is 16000.
    S.LowpassCutoff(kSpreadStage) = static_cast<int16_t>(v * 40);
    S.LowpassSlope(kSpreadStage) = static_cast<int16_t>(v * 5);
    S.LowpassAttenuation(kSpreadStage) = static_cast<int16_t>(v);
    S.HighpassCutoff(kSpreadStage) = static_cast<int16_t>(v * 30);
    S.HighpassSlope(kSpreadStage) = static_cast<int16_t>(v * 4);
    // Integer division: a value of 3 gives 3 / 2 + 5 = 6.
    S.HighpassAttenuation(kSpreadStage) = static_cast<int16_t>(v / 2 + 5);
    // Lower edges are ten times the value and upper edges forty-five times, so each upper edge
    // lies above its lower edge: with 40 they are 400 and 1800.
    for (PerStage* lower : {&S.BandpassLowerCutoff, &S.BandstopLowerCutoff})
        (*lower)(kSpreadStage) = static_cast<int16_t>(v * 10);
    for (PerStage* upper : {&S.BandpassUpperCutoff, &S.BandstopUpperCutoff})
        (*upper)(kSpreadStage) = static_cast<int16_t>(v * 45);
    S.BandpassSlope(kSpreadStage) = S.BandstopSlope(kSpreadStage) = static_cast<int16_t>(v * 6);
    S.BandpassAttenuation(kSpreadStage) = S.BandstopAttenuation(kSpreadStage) = static_cast<int16_t>(v);
    // The chained assignments give the notch and the slot filter the same frequency, width and
    // depth.
    S.NotchFrequency(kSpreadStage) = S.SlotFrequency(kSpreadStage) = static_cast<int16_t>(v * 35);
    S.NotchWidth(kSpreadStage) = S.SlotWidth(kSpreadStage) = static_cast<int16_t>(v * 3);
    S.NotchDepth(kSpreadStage) = S.SlotAttenuation(kSpreadStage) = static_cast<int16_t>(v);
    // With the high value 90 the comb gets delay 810, limit 4500, depth 45 and harmonics 0.
    S.CombDelay(kSpreadStage) = static_cast<int16_t>(v * 9);
    S.CombLimit(kSpreadStage) = static_cast<int16_t>(v * 50);
    S.CombDepth(kSpreadStage) = static_cast<int16_t>(v / 2);
    S.CombHarmonics(kSpreadStage) = static_cast<int16_t>(v % 3);
    for (int n = 1; n <= kMultiBandCount; ++n) {
        // Every fourth band gets frequency 0; with value 3 bands 1 to 4 get 21, 42, 63 and 0.
        S.MultiNotchFrequency(kSpreadStage, n) = S.MultiSlotFrequency(kSpreadStage, n) = static_cast<int16_t>((n % 4 == 0) ? 0 : v * n * 7);
        S.MultiNotchWidth(kSpreadStage, n) = S.MultiSlotWidth(kSpreadStage, n) = static_cast<int16_t>(v * n);
    }
    for (int b = 0; b < kTwentyBands; ++b) {
        // The gains wrap under 45 and 43: with value 40 at band 10 the twenty-band gain is 50 % 45
        // = 5 and the graphic gain is 90 % 43 = 4.
        S.TwentyBandGain(kSpreadStage, b) = static_cast<int16_t>((v + b) % 45);
        S.GraphicGains(kSpreadEqualizerSlot, b) = static_cast<int16_t>((v * 2 + b) % 43);
    }
    // Four substages, 0 to 3 inclusive, with the substage switch alternating with s.
    for (int s = 0; s <= 3; ++s) {
        // With value 40 the center is 0.16 and the width about 2.87; the boost below is 20 - 40 =
        // -20.
        S.TriParCenter(kSpreadStage, s) = S.DualParCenter(kSpreadEqualizerSlot, s) = static_cast<float>(v) / 250.0F;
        S.TriParWidth(kSpreadStage, s) = S.DualParWidth(kSpreadEqualizerSlot, s) = 0.2F + static_cast<float>(v) / 15.0F;
        S.TriParBoost(kSpreadStage, s) = S.DualParBoost(kSpreadEqualizerSlot, s) = static_cast<int16_t>(20 - v);
        S.TriParSubstageIn(kSpreadStage, s) = S.DualParSubstageIn(kSpreadEqualizerSlot, s) = static_cast<int16_t>((v + s) % 2);
    }
    S.TriParInputAtten(kSpreadStage) = S.DualParInputAtten(kSpreadEqualizerSlot) = static_cast<int16_t>(60 + v);
    // Thresholds go negative: value 40 gives a compressor threshold of -40 and a limiter threshold
    // of -20.
    S.LceCompThreshold(kSpreadStage) = S.LceEqCompThreshold(kSpreadEqualizerSlot) = static_cast<int16_t>(-v);
    S.LceLimitThreshold(kSpreadStage) = S.LceEqLimitThreshold(kSpreadEqualizerSlot) = static_cast<int16_t>(-v / 2);
    S.LceCompRatio(kSpreadStage) = S.LceEqCompRatio(kSpreadEqualizerSlot) = static_cast<float>(v) / 7.0F;
    S.LceExpRatio(kSpreadStage) = S.LceEqExpRatio(kSpreadEqualizerSlot) = static_cast<float>(v) / 3.0F;
    S.LceAttack(kSpreadStage) = S.LceEqAttack(kSpreadEqualizerSlot) = static_cast<int16_t>(v * 3);
    S.LceRelease(kSpreadStage) = S.LceEqRelease(kSpreadEqualizerSlot) = static_cast<int16_t>(v * 25);
    // One-channel and two-channel settings share each value.
    S.OneChFilterSize(kSpreadStage) = S.TwoChFilterSize(kSpreadStage) = static_cast<int16_t>(v * 13);
    S.OneChAdaptRate(kSpreadStage) = S.TwoChAdaptRate(kSpreadStage) = static_cast<int16_t>(v * 27);
    S.OneChPredictionSpan(kSpreadStage) = S.TwoChDelay(kSpreadStage) = static_cast<int16_t>(v * 2);
    // Division truncates toward zero, so value 3 gives -1.
    S.OneChThreshold(kSpreadStage) = S.TwoChThreshold(kSpreadStage) = static_cast<int16_t>(-v / 2);
}
