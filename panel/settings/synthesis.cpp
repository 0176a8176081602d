#include "settings/synthesis.h"

#include "core/numbers.h"
#include "core/library.h"
#include "core/process_state.h"
#include "settings/scales.h"
#include "settings/stage_parameters.h"
#include "settings/type_table.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr int kTargetEntries = 4096;
constexpr int kDesignedTaps = 1024;
constexpr int16_t kHannWindow = 1;

void requestAdaptationResend(int16_t slot)
{
    Synthesis.AdaptationResendDue(slot) = -1;
}

float& target(int entry)
{
    return Synthesis.SynthesisBuffer(0, entry);
}

// Target entry of a frequency in Hz: nearest to F x length / fs + 0.5, an
// exact half to the even entry.
int16_t frequencyEntry(int16_t stage, int16_t frequency)
{
    const double quotient =
        static_cast<double>(frequency) * Device.SlotLength(stage) / static_cast<double>(Settings.SampleFrequency);
    return core::toInt16(quotient + 0.5);
}

// Sets the target entries that a notch or slot of width W around the
// frequency covers: from the whole part of k - (W - 1) / 2 to the whole part
// of k + (W - 1) / 2, cut to the target. A width of 0 covers nothing.
void markBand(int16_t stage, int16_t frequency, int16_t width, float value)
{
    const double k = frequencyEntry(stage, frequency);
    const double half = (width - 1) / 2.0;
    const int first = static_cast<int>(std::max(core::wholePart(k - half), 0.0));
    const int last = static_cast<int>(std::min(core::wholePart(k + half), kTargetEntries - 1.0));
    for (int e = first; e <= last; ++e)
        target(e) = value;
}

void fillMultipleNotch(int16_t stage)
{
    Synthesis.SynthesisBuffer.fill(0.0f);
    for (int i = 1; i <= 16; ++i) {
        const int16_t frequency = Settings.MultiNotchFrequency(stage, i);
        if (frequency != 0)
            markBand(stage, frequency, Settings.MultiNotchWidth(stage, i), -1.0f);
    }
}

void fillMultipleSlot(int16_t stage)
{
    for (int e = 0; e < kTargetEntries; ++e)
        target(e) = -1.0f;
    bool anySlot = false;
    for (int i = 1; i <= 16; ++i) {
        const int16_t frequency = Settings.MultiSlotFrequency(stage, i);
        if (frequency != 0) {
            anySlot = true;
            markBand(stage, frequency, Settings.MultiSlotWidth(stage, i), 0.0f);
        }
    }
    // No slot in use: everything passes.
    if (!anySlot) {
        const int16_t length = core::toInt16(Device.SlotLength(stage));
        for (int e = 0; e < length; ++e)
            target(e) = 0.0f;
    }
}

// Shape point i sits at entry i + 1. The filter is built at 1/256 of the
// gain and every step is kept in single precision.
void fillSpectralInverse(int16_t stage)
{
    for (int i = 0; i <= 459; ++i) {
        const float& shape = Settings.SifShape(stage, i);
        target(i + 1) = shape;
        Settings.SIFShapeY(i) = DbToGraphY(shape);
    }
    target(0) = target(1);
    for (int e = 461; e < kTargetEntries; ++e)
        target(e) = -1.0f / 256.0f;
    const float gain = Settings.SifGain(stage);
    for (int e = 0; e <= 460; ++e) {
        float x = target(e);
        x = x + gain;
        x = static_cast<float>(std::pow(10.0, static_cast<double>(x / 20.0f)));
        x = (x - 1.0f) / 256.0f;
        target(e) = x;
    }
}

void fillHiResGraphic(int16_t stage)
{
    for (int i = 0; i <= 459; ++i) {
        float level = Settings.HiResCurve(stage, i);
        // The curve editor counts any level above 0 dB as a point not yet
        // drawn (the marker 9999, whose gain would not even be a number);
        // such a point passes unchanged, as a fresh curve does.
        if (level > 0.0f)
            level = 0.0f;
        target(i) = static_cast<float>(std::pow(10.0, static_cast<double>(level / 20.0f)) - 1.0);
    }
    for (int e = 460; e < kTargetEntries; ++e)
        target(e) = -1.0f;
}

// The stage's number within its channel: the stage itself in mono; in
// stereo stages 3 and 4 are the right channel's first and second.
int16_t stageInChannel(int16_t stage, int16_t channelConfiguration)
{
    return static_cast<int16_t>(channelConfiguration == 0 || stage <= 2 ? stage : stage - 2);
}

// Node that feeds an analyzer trace, by the position of its signal in the
// analyzer's list.
int16_t analyzerTap(int16_t select)
{
    const auto& S = Settings;
    const auto& D = Device;
    if (S.ChannelConfiguration == 0) {
        switch (select) {
        case 0: return 0;                     // primary input
        case 1: return 1;                     // reference input
        case 2: return D.ChannelOutputNode(1);  // equalizer output
        case 4: return S.StageResultNode(1);
        case 5: return S.StageResultNode(2);
        case 6: return S.StageResultNode(3);
        case 7: return S.StageResultNode(4);
        default: return 30;                   // line output
        }
    }
    switch (select) {
    case 0: return 0;                         // left input
    case 1: return 1;                         // right input
    case 2: return D.ChannelOutputNode(1);    // left equalizer output
    case 3: return D.ChannelOutputNode(2);    // right equalizer output
    case 5: return 31;                        // right line output
    case 6: return S.StageResultNode(1);      // left filter 1
    case 7: return S.StageResultNode(3);      // right filter 1
    case 8: return S.StageResultNode(2);      // left filter 2
    case 9: return S.StageResultNode(4);      // right filter 2
    default: return 30;                       // left line output
    }
}

void computeDueStage(int16_t n)
{
    auto& S = Settings;
    const int16_t configuration = S.ChannelConfiguration;
    // The DSP setup keeps the configuration to mono (0), stereo linked (1)
    // and stereo independent (2); any other computes nothing.
    if (configuration < 0 || configuration > 2)
        return;
    const int16_t type = S.StageFilterType(n);
    if (configuration == 1 && n <= 2) {
        CopyStageSettings(n, static_cast<int16_t>(n + 2));
        S.StageFilterType(n + 2) = type;
        // The build request goes with the copy, so the right twin is
        // designed from the same copied curve in this pass and its slot's
        // taps match the left slot's.
        Synthesis.StageBuilt(n + 2) = Synthesis.StageBuilt(n);
    }
    const int16_t slot = coefficientSlot(n, configuration);
    ComputeStageParameters(n, slot, type, configuration != 0 ? int16_t{1} : int16_t{0});
    if (stageInChannel(n, configuration) > S.DspStageCount)
        Device.DevSlotMode(slot) = kSlotUnused;
}

void copyLinkedEqualizer()
{
    auto& S = Settings;
    S.EqualizerType(2) = S.EqualizerType(1);
    S.EqualizerIn(2) = S.EqualizerIn(1);
    for (int band = 0; band <= 19; ++band)
        S.GraphicGains(10, band) = S.GraphicGains(9, band);
    for (int i = 0; i <= 128; ++i)
        S.SpectralGraphicCurve(2, i) = S.SpectralGraphicCurve(1, i);
    Synthesis.EqualizerChanged(2) = -1;
    for (int q = 0; q <= 1; ++q) {
        S.DualParCenter(10, q) = S.DualParCenter(9, q);
        S.DualParWidth(10, q) = S.DualParWidth(9, q);
        S.DualParBoost(10, q) = S.DualParBoost(9, q);
        S.DualParSubstageIn(10, q) = S.DualParSubstageIn(9, q);
    }
    S.DualParInputAtten(10) = S.DualParInputAtten(9);
}

void computeOutputs()
{
    const auto& S = Settings;
    auto& D = Device;
    const int16_t m = S.DspStageCount;
    switch (S.ChannelConfiguration) {
    case 0:
        D.ChainOutputNode(1) = S.StageResultNode(m);
        D.ChainOutputNode(2) = S.StageResultNode(m);
        D.ChannelOutputNode(1) = S.EqualizerIn(1) != 0 ? 14 : D.ChainOutputNode(1);
        D.ChannelOutputNode(2) = D.ChannelOutputNode(1);
        break;
    case 1:
    case 2: {
        D.ChainOutputNode(1) = S.StageResultNode(m);
        D.ChainOutputNode(2) = S.StageResultNode(m + 2);
        // Linked, the left equalizer's switch serves both channels.
        const int16_t rightEqualizerIn = S.ChannelConfiguration == 1 ? S.EqualizerIn(1) : S.EqualizerIn(2);
        D.ChannelOutputNode(1) = S.EqualizerIn(1) != 0 ? 14 : D.ChainOutputNode(1);
        D.ChannelOutputNode(2) = rightEqualizerIn != 0 ? 15 : D.ChainOutputNode(2);
        break;
    }
    default:
        break;
    }
    if (S.ProcessorIn == 0) {
        D.ChannelOutputNode(1) = 0;
        D.ChannelOutputNode(2) = S.ChannelConfiguration != 0 ? 1 : 0;
    }
}

} // namespace

void resetStageComputation()
{
    Device = DeviceValuesModel{};
    Synthesis = SynthesisModel{};
}

void MarkAllStagesChanged()
{
    Synthesis.StageChanged.fill(-1);
}

void CopyStageSettings(int16_t from, int16_t to)
{
    auto& S = Settings;
    auto& B = Synthesis;
    const auto copy = [&](auto&... tables) { ((tables(to) = tables(from)), ...); };
    const auto copyRows = [&](int first, int last, auto&... tables) {
        for (int i = first; i <= last; ++i)
            ((tables(to, i) = tables(from, i)), ...);
    };
    copy(S.OneChAdaptRate, S.TwoChAdaptRate, S.OneChAdaptMode, S.TwoChAdaptMode, S.OneChPredictionSpan,
         S.TwoChDelay, S.OneChFilterSize, S.TwoChFilterSize, S.OneChOutput, S.TwoChOutput, S.TwoChDelayChannel,
         S.OneChAdaptCondition, S.OneChThreshold, S.TwoChAdaptCondition, S.TwoChThreshold);
    copy(S.LowpassCutoff, S.LowpassSlope, S.LowpassAttenuation, S.HighpassCutoff, S.HighpassSlope,
         S.HighpassAttenuation, S.BandpassUpperCutoff, S.BandpassLowerCutoff, S.BandpassSlope, S.BandpassAttenuation,
         S.BandstopUpperCutoff, S.BandstopLowerCutoff, S.BandstopSlope, S.BandstopAttenuation, S.CombDelay,
         S.CombLimit, S.CombDepth, S.CombHarmonics, S.NotchFrequency, S.NotchWidth, S.NotchDepth, S.SlotFrequency,
         S.SlotWidth, S.SlotAttenuation);
    copyRows(1, 16, S.MultiNotchFrequency, S.MultiNotchWidth, S.MultiSlotFrequency, S.MultiSlotWidth);
    copy(S.SifLowerLimit, S.SifUpperLimit, S.SifRange, S.SifGain, S.SifOutputShape, S.SifMode);
    copyRows(0, 512, S.SifShape, S.HiResCurve);
    copyRows(0, 19, S.TwentyBandGain);
    copyRows(0, 3, S.TriParCenter, S.TriParWidth, S.TriParBoost, S.TriParSubstageIn);
    copy(S.TriParInputAtten, B.StageChanged, S.StageClearRequest, S.StageFilterIn, S.StageFreeze);
    // The right channel's stages take the left input as the 2-CH reference.
    S.TwoChReference(to) = to >= 3 ? 1 : 0;
    copy(S.LceCompThreshold, S.LceLimitThreshold, S.LceCompRatio, S.LceExpRatio, S.LceAttack, S.LceRelease);
}

void SynthesizeChangedStages()
{
    auto& S = Settings;
    auto& D = Device;
    auto& B = Synthesis;

    for (int16_t n = 1; n <= 4; ++n) {
        const bool due =
            S.StageFilterType(n) != B.SynthesizedFilterType(n) || B.StageChanged(n) != 0 || S.StageClearRequest(n) != 0;
        if (!due)
            continue;
        computeDueStage(n);
        B.StageChanged(n) = 0;
        S.StageClearRequest(n) = 0;
        B.SynthesizedFilterType(n) = S.StageFilterType(n);
    }

    if (B.EqualizerChanged(1) != 0 && S.ChannelConfiguration == 1)
        copyLinkedEqualizer();

    if (S.AdaptEnabled != B.PrevAdaptEnabled) {
        for (int16_t slot = 1; slot <= 4; ++slot)
            requestAdaptationResend(slot);
        B.PrevAdaptEnabled = S.AdaptEnabled;
    }
    for (int16_t slot = 1; slot <= 4; ++slot) {
        if (D.DevStageFreeze(slot) != B.PrevStageFreeze(slot)) {
            requestAdaptationResend(slot);
            B.PrevStageFreeze(slot) = D.DevStageFreeze(slot);
        }
    }

    computeOutputs();

    S.YellowSignalTap = analyzerTap(S.YellowSignalSelect);
    S.BlueSignalTap = analyzerTap(S.BlueSignalSelect);
}

bool FillResponseTarget(int16_t stage)
{
    switch (Settings.StageFilterType(stage)) {
    case typeCode(FilterType::MultipleNotch):
        fillMultipleNotch(stage);
        return true;
    case typeCode(FilterType::MultipleSlot):
        fillMultipleSlot(stage);
        return true;
    case typeCode(FilterType::SpectralInverse):
        fillSpectralInverse(stage);
        return true;
    case typeCode(FilterType::HiResGraphic):
        fillHiResGraphic(stage);
        return true;
    default:
        return false;
    }
}

void BuildFrequencyResponse(int16_t stage, int16_t slot)
{
    auto& B = Synthesis;
    Device.StageUsesPcSynthesis(slot) = 0;
    if (B.StageBuilt(stage) != 0 && FillResponseTarget(stage)) {
        // Only entries 0..512 of the target enter a 1024-tap design.
        velq::lib().CalculateIFFT(kDesignedTaps, kHannWindow, std::to_address(B.SynthesisBuffer.begin()));
        for (int tap = 0; tap < kDesignedTaps; ++tap)
            B.CoefficientTable(slot, tap) = B.SynthesisBuffer(0, tap);
        Device.StageUsesPcSynthesis(slot) = -1;
    }
    B.StageBuilt(stage) = 0;
}
