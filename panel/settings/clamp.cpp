#include "settings/clamp.h"

#include "settings/settings.h"
#include "settings/type_table.h"

namespace {

template <class T>
void clampTo(T& value, T low, T high)
{
    if (value > high)
        value = high;
    else if (value < low)
        value = low;
}

void clampTo(int16_t& value, int low, int high)
{
    if (value > high)
        value = static_cast<int16_t>(high);
    else if (value < low)
        value = static_cast<int16_t>(low);
}

void maskWith(int16_t& value, int16_t mask)
{
    value = static_cast<int16_t>(value & mask);
}

void resetOutside(int16_t& value, int low, int high, int16_t reset)
{
    if (value < low || value > high)
        value = reset;
}

// Above high becomes high; otherwise below the lower edge plus gap becomes the
// lower edge plus gap. The lower edge has been clamped just before, so the sum
// stays within 16 bits.
void clampAboveEdge(int16_t& upper, int high, int16_t lowerEdge, int gap)
{
    if (upper > high)
        upper = static_cast<int16_t>(high);
    else if (upper < lowerEdge + gap)
        upper = static_cast<int16_t>(lowerEdge + gap);
}

// The compressor/expander settings of a stage or an equalizer slot.
void clampDynamics(int16_t& compThreshold, int16_t& limitThreshold, float& compRatio, float& expRatio,
                   int16_t& attack, int16_t& release)
{
    clampTo(compThreshold, -90, 0);
    clampTo(limitThreshold, -90, 0);
    clampTo(compRatio, 1.0f, 100.0f);
    clampTo(expRatio, 1.0f, 100.0f);
    clampTo(attack, 1, 250);
    clampTo(release, 50, 2000);
}

// One parametric substage of a stage or an equalizer slot. The bounds are
// compared as single-precision values, so a value equal to 0.29f or 0.45f
// passes unchanged.
void clampSubstage(float& width, float& center, int16_t& boost)
{
    clampTo(width, 0.29f, 6.0f);
    clampTo(center, 0.0f, 0.45f);
    clampTo(boost, -60, 16);
}

// The trace gains are stored as 0..40 dB: the analyzer and the spectral
// inverse window keep the negated value of a gain control that runs -40..0,
// and the unit is sent 10^(gain/20) from them.
constexpr int kMaxTraceGain = 40;

// The longest analyzer signal list: stereo with two stages per channel has
// six entries and two per stage, 0..9.
constexpr int kLastSignalListEntry = 9;

// Headphone source codes are list positions minus 4: four inputs before the
// path delays (-4..-1), four after (0..3), then the equalizer and line
// outputs and the filter outputs, up to 7 + 2 x 2 in stereo and 5 + 4 in mono.
constexpr int kFirstHeadphoneSource = -4;
constexpr int kLastHeadphoneSource = 11;

// A multiple notch or slot width counts bins: the window's width slider
// position p (1..200) stores W = 2p + 1, so every width it writes is odd and
// up to 401. A bound of 200 here would cut 201..401 to 200 at every DSP setup,
// setup file and curve recall, and the next load of the window would turn
// that into 201.
constexpr int kMaxMultiBandWidth = 401;

} // namespace

void ClampSetupSettings()
{
    // Nothing below can fail (fixed indexes, comparisons and masks only), so
    // the rule that a failing statement is skipped needs no code.
    SettingsModel& S = Settings;

    clampTo(S.LocalPortIndex, 1, 9);
    maskWith(S.LocalBaudIndex, 3);
    clampTo(S.ModemPortIndex, 1, 9);
    maskWith(S.ModemBaudIndex, 3);
    maskWith(S.RemoteMode, 1);
    maskWith(S.LimiterThresholdIndex, 3);
    maskWith(S.NumAveragesExp, 15);
    resetOutside(S.DspStageCount, 1, 4, 1);
    clampTo(S.TraceSelect, 0, 2);
    maskWith(S.YellowSignalSelect, 31);
    maskWith(S.BlueSignalSelect, 31);
    // Beyond the mask: a position past the longest list selects nothing.
    clampTo(S.YellowSignalSelect, 0, kLastSignalListEntry);
    clampTo(S.BlueSignalSelect, 0, kLastSignalListEntry);
    clampTo(S.YellowTraceGain, 0, kMaxTraceGain);
    clampTo(S.BlueTraceGain, 0, kMaxTraceGain);
    resetOutside(S.ChannelConfiguration, 0, 2, 0);
    resetOutside(S.BandwidthIndex, 0, 5, 0);
    maskWith(S.LimiterIn, 1);
    maskWith(S.LimiterLink, 1);
    maskWith(S.LimiterReleaseIndex, 3);
    maskWith(S.AgcIn, 1);
    maskWith(S.AgcLink, 1);
    maskWith(S.AgcReleaseIndex, 3);
    resetOutside(S.AgcMaxGainIndex, 0, 6, 0);
    maskWith(S.InputHpfIn, 1);
    maskWith(S.OutputHpfIn, 1);
    maskWith(S.AdaptEnabled, 1);
    maskWith(S.ProcessorIn, 1);

    for (int s = 1; s <= 4; ++s) {
        resetOutside(S.StageFilterType(s), 0, kFilterTypeCount - 1, typeCode(FilterType::TwoChannelAdaptive));
        maskWith(S.StageFilterIn(s), 1);
        maskWith(S.TwoChDelayChannel(s), 1);
        // The shape has no lower bound: a deep cut is a legal shape.
        for (int p = 0; p <= 512; ++p) {
            if (S.SifShape(s, p) > 0.0f)
                S.SifShape(s, p) = 0.0f;
        }
        // A point not yet drawn (9999) becomes 0 dB.
        for (int p = 0; p <= 512; ++p)
            clampTo(S.HiResCurve(s, p), -60.0f, 0.0f);
        maskWith(S.SifAveragesExp(s), 7);
        clampTo(S.SifYellowTraceGain(s), 0, kMaxTraceGain);
        maskWith(S.StageFreeze(s), 1);
        clampTo(S.OneChAdaptCondition(s), 0, 4);
        clampTo(S.OneChThreshold(s), -50, -1);
        clampTo(S.TwoChAdaptCondition(s), 0, 6);
        clampTo(S.TwoChThreshold(s), -50, -1);
        // the reference picks one of the 2-CH window's four
        // reference options.
        resetOutside(S.TwoChReference(s), 0, 3, 0);
    }

    for (int e = 1; e <= 2; ++e) {
        resetOutside(S.EqualizerType(e), 0, kEqualizerTypeCount - 1, typeCode(EqualizerType::CompressorExpander));
        maskWith(S.EqualizerIn(e), 1);
        for (int p = 0; p <= 128; ++p)
            clampTo(S.SpectralGraphicCurve(e, p), -60.0f, 0.0f);
    }

    for (int s = 1; s <= 4; ++s) {
        clampDynamics(S.LceCompThreshold(s), S.LceLimitThreshold(s), S.LceCompRatio(s), S.LceExpRatio(s),
                      S.LceAttack(s), S.LceRelease(s));
    }
    for (int slot = 9; slot <= 10; ++slot) {
        clampDynamics(S.LceEqCompThreshold(slot), S.LceEqLimitThreshold(slot), S.LceEqCompRatio(slot),
                      S.LceEqExpRatio(slot), S.LceEqAttack(slot), S.LceEqRelease(slot));
    }

    // Substage 3 is not checked.
    for (int s = 1; s <= 4; ++s) {
        for (int q = 0; q <= 2; ++q)
            clampSubstage(S.TriParWidth(s, q), S.TriParCenter(s, q), S.TriParBoost(s, q));
    }
    for (int slot = 9; slot <= 10; ++slot) {
        for (int q = 0; q <= 2; ++q)
            clampSubstage(S.DualParWidth(slot, q), S.DualParCenter(slot, q), S.DualParBoost(slot, q));
    }

    for (int i = 1; i <= 4; ++i)
        maskWith(S.InputLevel(i), 255);
    maskWith(S.HeadphoneVolume, 255);
    resetOutside(S.HeadphoneBalance, -60, 60, 0);
    maskWith(S.PanelHeadphoneEnabled2, 1);
    clampTo(S.HeadphoneListenTo, 0, 2);
    for (int s = 1; s <= 4; ++s) {
        for (int b = 0; b <= 19; ++b)
            resetOutside(S.TwentyBandGain(s, b), 0, 40, 0);
    }
    // the headphone sources are positions in the headphone
    // dialog's source lists; a code no list holds goes back to its factory
    // default.
    resetOutside(S.HeadphoneLeftSource, kFirstHeadphoneSource, kLastHeadphoneSource, 0);
    resetOutside(S.HeadphoneRightSource, kFirstHeadphoneSource, kLastHeadphoneSource, 1);
}

void ClampSettings()
{
    SettingsModel& S = Settings;

    for (int slot = 1; slot <= 10; ++slot) {
        for (int b = 0; b <= 19; ++b)
            clampTo(S.GraphicGains(slot, b), 0, 40);
    }

    const int maxFrequency = S.MaxFrequency;
    for (int s = 1; s <= 4; ++s) {
        // Half the stage's filter length, less one: 511 for 1024 taps.
        const int tapHalf = S.StageMaxTaps(s) / 2 - 1;

        clampTo(S.SifLowerLimit(s), 0, 449);
        clampAboveEdge(S.SifUpperLimit(s), 459, S.SifLowerLimit(s), 10);
        clampTo(S.SifRange(s), 10, 50);
        clampTo(S.SifGain(s), 0, 40);
        clampTo(S.SifOutputShape(s), 0, 2);
        clampTo(S.SifMode(s), 0, 1);
        for (int n = 1; n <= 16; ++n) {
            clampTo(S.MultiNotchFrequency(s, n), 0, maxFrequency);
            clampTo(S.MultiNotchWidth(s, n), 1, kMaxMultiBandWidth);
            clampTo(S.MultiSlotFrequency(s, n), 0, maxFrequency);
            clampTo(S.MultiSlotWidth(s, n), 1, kMaxMultiBandWidth);
        }
        clampTo(S.OneChAdaptRate(s), 0, 2047);
        clampTo(S.TwoChAdaptRate(s), 0, 2047);
        clampTo(S.OneChPredictionSpan(s), 0, S.StageMaxDelay(s));
        clampTo(S.OneChFilterSize(s), 4, S.StageMaxFilterSize(s));
        clampTo(S.TwoChFilterSize(s), 4, S.StageMaxFilterSize(s));
        clampTo(S.TwoChDelay(s), 0, S.StageMaxDelay(s));
        clampTo(S.OneChAdaptMode(s), 0, 1);
        clampTo(S.TwoChAdaptMode(s), 0, 1);
        clampTo(S.OneChOutput(s), 0, 1);
        clampTo(S.TwoChOutput(s), 0, 1);
        clampTo(S.LowpassCutoff(s), 100, maxFrequency);
        clampTo(S.HighpassCutoff(s), 0, maxFrequency - 100);
        // Each lower band edge first, so the upper edge is compared with the
        // corrected lower one.
        clampTo(S.BandpassLowerCutoff(s), 0, maxFrequency - 10);
        clampAboveEdge(S.BandpassUpperCutoff(s), maxFrequency, S.BandpassLowerCutoff(s), 10);
        clampTo(S.BandstopLowerCutoff(s), 0, maxFrequency - 10);
        clampAboveEdge(S.BandstopUpperCutoff(s), maxFrequency, S.BandstopLowerCutoff(s), 10);
        clampTo(S.LowpassSlope(s), 3, tapHalf);
        clampTo(S.LowpassAttenuation(s), 10, 60);
        clampTo(S.HighpassSlope(s), 3, tapHalf);
        clampTo(S.HighpassAttenuation(s), 10, 60);
        clampTo(S.BandpassSlope(s), 3, tapHalf);
        clampTo(S.BandpassAttenuation(s), 10, 60);
        clampTo(S.BandstopSlope(s), 3, tapHalf);
        clampTo(S.BandstopAttenuation(s), 10, 60);
        clampTo(S.NotchFrequency(s), 100, maxFrequency);
        clampTo(S.NotchDepth(s), 10, 60);
        clampTo(S.NotchWidth(s), 3, tapHalf);
        clampTo(S.SlotFrequency(s), 10, maxFrequency);
        clampTo(S.SlotWidth(s), 3, tapHalf);
        clampTo(S.SlotAttenuation(s), 10, 60);
        clampTo(S.CombDelay(s), 5, 800);
        clampTo(S.CombDepth(s), 10, 60);
        clampTo(S.CombHarmonics(s), 0, 2);
        clampTo(S.CombLimit(s), 100, maxFrequency);
    }
}
