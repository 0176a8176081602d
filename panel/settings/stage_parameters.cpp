#include "settings/stage_parameters.h"

#include "core/numbers.h"
#include "settings/synthesis.h"
#include "settings/type_table.h"

#include <algorithm>
#include <cmath>

namespace {

// How the unit builds the slot of a stage of the type (DevSlotMode): 0 from
// coefficients (adaptive, or taps from the PC), 1 synthesized, 2 parametric,
// 3 compressor/expander.
int16_t slotModeOf(FilterType type)
{
    switch (type) {
    case FilterType::TriParametric:
        return 2;
    case FilterType::CompressorExpander:
        return 3;
    default:
        return filterTypeRow(type).onBoardCode != slottype::kNone ? 1 : 0;
    }
}

int16_t clampInPlace(int16_t& value, int16_t low, int16_t high)
{
    value = std::clamp(value, low, high);
    return value;
}

// Depth 1 - 10^(-dB/20) in Q15 for dB >= 0; the negated depth of -dB below 0.
int16_t signedDepthWord(double dB)
{
    if (dB >= 0)
        return core::toInt16(32768.0 * (1.0 - std::pow(10.0, -dB / 20.0)));
    return core::toInt16(-32768.0 * (1.0 - std::pow(10.0, dB / 20.0)));
}

void writeOnBoardParameters(int16_t stage, int16_t slot, FilterType type)
{
    auto& S = Settings;
    auto& D = Device;
    auto set = [&](int16_t p1, int16_t p2, int16_t p3, int16_t p4) {
        D.DevSlotParam1(slot) = p1;
        D.DevSlotParam2(slot) = p2;
        D.DevSlotParam3(slot) = p3;
        D.DevSlotParam4(slot) = p4;
    };
    switch (type) {
    case FilterType::Lowpass:
        set(S.LowpassCutoff(stage), 0, S.LowpassSlope(stage), DbToGainWord(S.LowpassAttenuation(stage)));
        break;
    case FilterType::Highpass:
        set(S.HighpassCutoff(stage), 0, S.HighpassSlope(stage), DbToGainWord(S.HighpassAttenuation(stage)));
        break;
    case FilterType::Bandpass:
        set(S.BandpassLowerCutoff(stage), S.BandpassUpperCutoff(stage), S.BandpassSlope(stage),
            DbToGainWord(S.BandpassAttenuation(stage)));
        break;
    case FilterType::Bandstop:
        set(S.BandstopLowerCutoff(stage), S.BandstopUpperCutoff(stage), S.BandstopSlope(stage),
            DbToGainWord(S.BandstopAttenuation(stage)));
        break;
    case FilterType::Comb:
    case FilterType::InverseComb: {
        // Odd or even harmonics only: the unit's comb runs at half the delay
        // and the sign of the depth word picks which harmonics it keeps.
        const int16_t w = SignedDbToWordOffset6(S.CombDepth(stage));
        const int16_t delay = S.CombDelay(stage);
        const int16_t harmonics = S.CombHarmonics(stage);
        const bool halfDelay = harmonics == 1 || harmonics == 2;
        const int16_t combSign = harmonics == 1 ? 1 : -1;
        const int16_t sign = type == FilterType::Comb ? combSign : static_cast<int16_t>(-combSign);
        set(halfDelay ? core::toInt16(core::truncatingDivide(delay, 2)) : delay, S.CombLimit(stage), 0,
            core::toInt16(sign * w));
        break;
    }
    case FilterType::Notch:
        set(S.NotchFrequency(stage), 0, S.NotchWidth(stage), SignedDbToWord(S.NotchDepth(stage)));
        break;
    case FilterType::Slot:
        set(S.SlotFrequency(stage), 0, S.SlotWidth(stage), DbToGainWord(S.SlotAttenuation(stage)));
        break;
    case FilterType::TwentyBandGraphic:
        for (int band = 0; band <= 19; ++band)
            S.GraphicGains(slot, band) = S.TwentyBandGain(stage, band);
        break;
    case FilterType::TriParametric:
        for (int q = 0; q <= 3; ++q) {
            S.DualParCenter(slot, q) = S.TriParCenter(stage, q);
            S.DualParWidth(slot, q) = S.TriParWidth(stage, q);
            S.DualParBoost(slot, q) = S.TriParBoost(stage, q);
            S.DualParSubstageIn(slot, q) = S.TriParSubstageIn(stage, q);
        }
        S.DualParInputAtten(slot) = S.TriParInputAtten(stage);
        break;
    case FilterType::CompressorExpander:
        S.LceEqCompThreshold(slot) = S.LceCompThreshold(stage);
        S.LceEqLimitThreshold(slot) = S.LceLimitThreshold(stage);
        S.LceEqExpRatio(slot) = S.LceExpRatio(stage);
        S.LceEqCompRatio(slot) = S.LceCompRatio(stage);
        S.LceEqAttack(slot) = S.LceAttack(stage);
        S.LceEqRelease(slot) = S.LceRelease(stage);
        break;
    default:
        // The PC types keep the parameters the slot's last computation left.
        break;
    }
}

// The adaptive values of a 1-CH or 2-CH stage, all but the filter length.
void writeAdaptiveValues(int16_t stage, int16_t slot, FilterType type)
{
    const auto& S = Settings;
    auto& D = Device;
    const bool oneCh = type == FilterType::OneChannelAdaptive;
    D.DevAdaptRate(slot) = oneCh ? S.OneChAdaptRate(stage) : S.TwoChAdaptRate(stage);
    D.DevStageDelay(slot) = oneCh ? S.OneChPredictionSpan(stage) : S.TwoChDelay(stage);
    D.DevAdaptMode(slot) = oneCh ? S.OneChAdaptMode(stage) : S.TwoChAdaptMode(stage);
    D.DevStageFreeze(slot) = S.StageFreeze(stage);
    D.DevAdaptCondition(slot) = oneCh ? S.OneChAdaptCondition(stage) : S.TwoChAdaptCondition(stage);
    const int16_t thresholdDb = oneCh ? S.OneChThreshold(stage) : S.TwoChThreshold(stage);
    D.DevAdaptThreshold(slot) = core::toInt16(std::pow(10.0, thresholdDb / 20.0) * 32767.0);
}

// The unit counts a filter's length in units of u = 4 x (oversize + 1) taps,
// except for a short adaptive filter, which it takes tap by tap and marks
// with the block code u - 1.
void writeFilterLength(int16_t stage, int16_t slot, FilterType type)
{
    const auto& S = Settings;
    auto& D = Device;
    const long long unit = 4LL * (D.StageOversize(slot) + 1);
    if (isAdaptive(type)) {
        const int16_t size =
            type == FilterType::OneChannelAdaptive ? S.OneChFilterSize(stage) : S.TwoChFilterSize(stage);
        if (size <= 127) {
            D.DevFilterLength(slot) = core::toInt16(size - 1);
            D.DevAdaptBlockCode(slot) = core::toInt16(unit - 1);
        } else {
            D.DevFilterLength(slot) = core::toInt16(core::truncatingDivide(size + unit - 1, unit) - 1);
            D.DevAdaptBlockCode(slot) = 0;
        }
        D.StageFilterLength(stage) = core::toInt16(size - 1);
    } else {
        D.DevFilterLength(slot) = core::toInt16(core::truncatingDivide(S.StageMaxTaps(stage), unit) - 1);
        D.StageFilterLength(stage) = core::toInt16(S.StageMaxTaps(stage) - 1);
    }
}

// The three node codes of the slot's routing word, and the node that carries
// the stage's result on to the next stage.
void writeRouting(int16_t stage, int16_t slot, FilterType type, int16_t stereo)
{
    auto& S = Settings;
    auto& D = Device;
    int16_t in;
    if (stage == 1)
        in = 0;
    else if (stage == 3 && stereo != 0)
        in = 1; // the right channel's first stage takes the right input
    else
        in = S.StageResultNode(stage - 1);

    const auto chosenOutput = [&](int16_t outputFlag) {
        return outputFlag != 0 ? D.StageAltOutNode(slot) : D.StagePrimaryOutNode(slot);
    };
    int16_t result;
    if (filterTypeRow(type).pcDesigned) {
        D.DevStageInputNode(slot) = D.StageNodeId(slot);
        D.DevStageNode(slot) = in;
        D.DevStageRefNode(slot) = in;
        result = D.StageAltOutNode(slot);
    } else if (type == FilterType::OneChannelAdaptive) {
        D.DevStageInputNode(slot) = in;
        D.DevStageNode(slot) = D.StageNodeId(slot);
        D.DevStageRefNode(slot) = in;
        result = chosenOutput(S.OneChOutput(stage));
    } else if (type == FilterType::TwoChannelAdaptive) {
        // In mono the reference is always the reference input; in stereo the
        // window offers 0 "Right" (node 1) and 1 "Left" (node 0).
        const int16_t ref = (S.ChannelConfiguration == 0 || S.TwoChReference(stage) == 0) ? 1 : 0;
        if (S.TwoChDelayChannel(stage) != 0) {
            D.DevStageInputNode(slot) = in;
            D.DevStageNode(slot) = D.StageNodeId(slot);
            D.DevStageRefNode(slot) = ref;
        } else {
            D.DevStageInputNode(slot) = D.StageNodeId(slot);
            D.DevStageNode(slot) = ref;
            D.DevStageRefNode(slot) = in;
        }
        result = chosenOutput(S.TwoChOutput(stage));
    } else {
        D.DevStageInputNode(slot) = in;
        result = D.StagePrimaryOutNode(slot);
    }
    // A switched-out stage passes its input on to the next stage.
    S.StageResultNode(stage) = S.StageFilterIn(stage) != 0 ? result : in;
}

} // namespace

int16_t DbToGainWord(int16_t& dB)
{
    clampInPlace(dB, 0, 60);
    if (dB == 0)
        return 32767;
    return core::toInt16(32768.0 * std::pow(10.0, -dB / 20.0));
}

int16_t SignedDbToWord(int16_t& dB)
{
    return signedDepthWord(clampInPlace(dB, -60, 60));
}

int16_t SignedDbToWordOffset6(int16_t& dB)
{
    clampInPlace(dB, -60, 60);
    if (dB >= 0)
        return core::toInt16(32768.0 * (1.0 - std::pow(10.0, (6 - dB) / 20.0)));
    return core::toInt16(-32768.0 * (1.0 - std::pow(10.0, (dB + 6) / 20.0)));
}

void ComputeStageParameters(int16_t stage, int16_t slot, int16_t filterType, int16_t stereo)
{
    auto& S = Settings;
    auto& D = Device;
    const FilterType type = filterTypeOf(filterType).value_or(FilterType::TwoChannelAdaptive);
    const bool adaptive = isAdaptive(type);
    const bool pc = filterTypeRow(type).pcDesigned;

    D.DevSlotMode(slot) = slotModeOf(type);
    D.DevSlotType(slot) = filterTypeRow(type).onBoardCode;
    D.StageUsesPcSynthesis(slot) = pc && Synthesis.StageBuilt(stage) != 0 ? -1 : 0;
    D.DevStageAdaptive(slot) = adaptive ? 1 : 0;

    if (adaptive)
        writeAdaptiveValues(stage, slot, type);
    else
        writeOnBoardParameters(stage, slot, type);

    writeFilterLength(stage, slot, type);

    // The PC-designed taps are centred in the middle of the slot, so the
    // slot's delay value follows from its length (510 for 1024 taps).
    if (pc)
        D.DevStageDelay(slot) = core::toInt16(core::wholePart(D.SlotLength(stage) / 2.0 - 2.0));

    writeRouting(stage, slot, type, stereo);

    D.DevStageSIF(slot) = type == FilterType::SpectralInverse ? 1 : 0;
    // The other adaptive values of a slot that does not adapt stay as they
    // were; the update run then has nothing to resend for them.
    if (!adaptive)
        D.DevAdaptCondition(slot) = 0;

    if (S.StageClearRequest(stage) != 0)
        D.SlotLengthChanged(slot) = 1;

    BuildFrequencyResponse(stage, slot);
}
