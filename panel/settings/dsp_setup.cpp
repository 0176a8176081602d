/*
 * Derives the limits that follow from the bandwidth and channel configuration: the stage count
 * cap, the tap block size, each stage's largest filter size, delay and taps, and the unit's
 * per-slot oversize and modes. DeriveDspSetupLimits first corrects out-of-range indexes, because
 * limits() indexes kLimits with BandwidthIndex unchecked. It sets TapBlockSize before either block
 * helper runs, since maxSizeForBlocks multiplies by it. ApplyBandwidthLimits relies on the same
 * corrected BandwidthIndex.
 */
#include "settings/dsp_setup.h"

#include "core/numbers.h"
#include "core/program_info.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/type_table.h"
#include "ui/message_box.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

struct BandwidthLimits {
    int16_t maxFrequency;
    float sampleFrequency;
    int16_t tapBlockSize;
    int16_t maxFilterTaps;
};

// By BandwidthIndex 0..5.
constexpr std::array<BandwidthLimits, 6> kLimits = {{
    {3200, 7200, 1024, 1024},
    {5400, 12000, 1024, 1024},
    {6500, 14400, 1024, 1024},
    {8000, 18000, 1024, 1024},
    {10500, 24000, 752, 1024},
    {16000, 36000, 480, 976},
}};

// Row for the current BandwidthIndex, which must already be 0..5; nothing here checks it.
const BandwidthLimits& limits()
{
    return kLimits[static_cast<std::size_t>(Settings.BandwidthIndex)];
}

bool isStereo()
{
    return Settings.ChannelConfiguration != 0;
}

// One block gives 4095, three give 12287.
int16_t maxDelayForBlocks(int blocks)
{
    return core::toInt16(blocks * 4096 - 1);
}

// Three blocks at a TapBlockSize of 752 give 2256.
int16_t maxSizeForBlocks(int blocks)
{
    return core::toInt16(blocks * DspSetup.TapBlockSize);
}

// The limits of a stage whose adaptive filter takes `oversize` blocks beyond
// the first, with its oversize stored in coefficient slot `slot`.
void setStageBlocks(int stage, int slot, int oversize)
{
    // A stage with oversize k spans k + 1 blocks for both its filter size and its delay.
    Settings.StageMaxFilterSize(stage) = maxSizeForBlocks(oversize + 1);
    Device.StageOversize(slot) = static_cast<int16_t>(oversize);
    Settings.StageMaxDelay(stage) = maxDelayForBlocks(oversize + 1);
}

// Adaptive filter size of a stage, when its type has one.
std::optional<int16_t> adaptiveSize(int stage, int16_t filterType)
{
    // Only the two adaptive types can take extra blocks; a stage of any other type counts as one
    // block.
    if (filterType == typeCode(FilterType::TwoChannelAdaptive))
        return Settings.TwoChFilterSize(stage);
    if (filterType == typeCode(FilterType::OneChannelAdaptive))
        return Settings.OneChFilterSize(stage);
    return std::nullopt;
}

// Keeps negative sizes out of the block arithmetic below.
void clearNegativeSizes(int stage)
{
    if (Settings.OneChFilterSize(stage) < 0)
        Settings.OneChFilterSize(stage) = 0;
    if (Settings.TwoChFilterSize(stage) < 0)
        Settings.TwoChFilterSize(stage) = 0;
}

void resetToOneBlock()
{
    for (int s = 1; s <= 4; ++s) {
        setStageBlocks(s, s, 0);
        Device.DevSlotMode(s) = kSlotUnused;
        Settings.StageMaxTaps(s) = DspSetup.MaxFilterTaps;
    }
}

void warnOverBudget()
{
    ui::messageBox(QStringLiteral("Too Many Filters / Filters Too Large"),
                   QStringLiteral("Specified adaptive filters do not fit within physical limits of ") +
                       program::title() +
                       QStringLiteral(".  Filter sizes and/or Number DSP Stages will be adjusted for best fit."),
                   ui::MessageButtons::Ok, ui::MessageIcon::Warning);
}

// Fits the adaptive filters of the stages into the channel's block budget,
// dropping blocks from the last stage, then the last stage itself, until they
// fit.
void fitAdaptiveFilters()
{
    SettingsModel& S = Settings;
    const int16_t B = DspSetup.TapBlockSize;
    const bool stereo = isStereo();
    const int budget = stereo ? kStereoBlockBudget : kMonoBlockBudget;
    const int channelStages = stereo ? 2 : 4;
    int blocks = 0;

    const int count = S.DspStageCount;
    for (int s = 1; s <= count; ++s) {
        int k = 0;
        if (!stereo) {
            clearNegativeSizes(s);
            const std::optional<int16_t> n = adaptiveSize(s, S.StageFilterType(s));
            // Example at B 1024: a size of 2500 gives 2499 / 1024 = 2, so the stage takes three
            // blocks. Sizes up to B take one block, and no stage takes more than four.
            if (n && *n > B)
                k = std::min((*n - 1) / B, 3);
        } else {
            // The left stage's type picks the size; the right partner's own
            // type is not looked at. In stereo linked the right channel is a
            // copy of the left, so only the left size counts.
            const int r = s + 2;
            clearNegativeSizes(s);
            clearNegativeSizes(r);
            const int16_t type = S.StageFilterType(s);
            const std::optional<int16_t> left = adaptiveSize(s, type);
            const std::optional<int16_t> right = adaptiveSize(r, type);
            // Both sizes exist only when the left type is adaptive. Example at B 1024 in stereo
            // independent: left 1500 and right 2100 give 1 and 2, the larger 2 is capped to 1, so
            // a stereo stage takes at most two blocks.
            if (left && right && (*left > B || *right > B)) {
                k = (*left - 1) / B;
                if (S.ChannelConfiguration == 2)
                    k = std::max(k, (*right - 1) / B);
                k = std::min(k, 1);
            }
        }
        setStageBlocks(s, coefficientSlot(s, S.ChannelConfiguration), k);
        S.StageMaxTaps(s) = DspSetup.MaxFilterTaps;
        // Counts one channel's stages only; the right channel is mirrored afterwards.
        blocks += k + 1;
    }
    // Stages past the count, up to the channel's stage count, are reset to one block.
    for (int s = count + 1; s <= channelStages; ++s) {
        setStageBlocks(s, coefficientSlot(s, S.ChannelConfiguration), 0);
        S.StageMaxTaps(s) = DspSetup.MaxFilterTaps;
    }

    if (blocks > budget) {
        warnOverBudget();
        // Each pass frees one block. The last stage gives up one extra block if it has any;
        // otherwise the stage itself, down to its single block, is dropped. StageMaxTaps of a
        // trimmed stage is left as it was.
        while (blocks > budget) {
            const int last = S.DspStageCount;
            int16_t& oversize = Device.StageOversize(coefficientSlot(last, S.ChannelConfiguration));
            if (oversize > 0) {
                --oversize;
                S.StageMaxDelay(last) = maxDelayForBlocks(oversize + 1);
                S.StageMaxFilterSize(last) = maxSizeForBlocks(oversize + 1);
            } else {
                --S.DspStageCount;
            }
            --blocks;
        }
        // Stages the loop dropped lose any extra blocks they still held.
        for (int s = S.DspStageCount + 1; s <= channelStages; ++s)
            setStageBlocks(s, coefficientSlot(s, S.ChannelConfiguration), 0);
    }

    // A full budget caps MaxStageCount at the stages now in use. Spare blocks allow one more
    // single-block stage each, but never above the bandwidth cap: two stages with two blocks spare
    // allow up to four.
    if (blocks == budget)
        DspSetup.MaxStageCount = S.DspStageCount;
    else if (blocks < budget && S.DspStageCount < DspSetup.MaxStageCount)
        DspSetup.MaxStageCount = static_cast<int16_t>(
            std::min<int>(DspSetup.MaxStageCount, S.DspStageCount + budget - blocks));

    if (stereo) {
        // The right channel mirrors the left.
        for (int i = 1; i <= 2; ++i) {
            // Slot 2i takes the oversize of slot 2i - 1, and stages 3 and 4 copy the limits of
            // stages 1 and 2.
            Device.StageOversize(2 * i) = Device.StageOversize(2 * i - 1);
            S.StageMaxFilterSize(i + 2) = S.StageMaxFilterSize(i);
            S.StageMaxTaps(i + 2) = S.StageMaxTaps(i);
            S.StageMaxDelay(i + 2) = S.StageMaxDelay(i);
        }
    }
    // All four stage slots are marked unused, whatever the fit.
    for (int slot = 1; slot <= 4; ++slot)
        Device.DevSlotMode(slot) = kSlotUnused;
}

} // namespace

void DeriveDspSetupLimits(const int16_t& checkFit)
{
    SettingsModel& S = Settings;
    // A legal setup, and the stage count it allows.
    if (S.BandwidthIndex < 0 || S.BandwidthIndex > 5)
        S.BandwidthIndex = 0;
    if (S.ChannelConfiguration < 0 || S.ChannelConfiguration > 2)
        S.ChannelConfiguration = 0;
    if (S.DspStageCount < 1)
        S.DspStageCount = 1;
    const bool wide = S.BandwidthIndex == 5;
    // Stereo halves the stage cap, and row 5 takes one stage off it: mono 4 or 3, stereo 2 or 1.
    DspSetup.MaxStageCount = isStereo() ? (wide ? 1 : 2) : (wide ? 3 : 4);
    if (S.DspStageCount > DspSetup.MaxStageCount)
        S.DspStageCount = DspSetup.MaxStageCount;

    // Block sizes and the adaptive maxima.
    DspSetup.TapBlockSize = limits().tapBlockSize;
    DspSetup.MaxFilterTaps = limits().maxFilterTaps;
    // With checkFit 0 the adaptive sizes are ignored. All four stages get one block, each in the
    // slot of its own number.
    if (checkFit == 0)
        resetToOneBlock();
    else
        fitAdaptiveFilters();
    // Slots 9 and 10 are reset in both branches.
    Device.DevSlotMode(9) = kSlotUnused;
    Device.DevSlotMode(10) = kSlotUnused;
}

void ApplyBandwidthLimits()
{
    SettingsModel& S = Settings;
    if (!isStereo()) {
        // In mono the limiter and AGC link are both forced on.
        S.LimiterLink = 1;
        S.AgcLink = 1;
    }
    // Slot lengths do not depend on the bandwidth: 1024 for slots 1..8 and 246 for slots 9 and 10.
    for (int slot = 1; slot <= 8; ++slot)
        Device.SlotLength(slot) = 1024;
    Device.SlotLength(9) = 246;
    Device.SlotLength(10) = 246;
    S.MaxFrequency = limits().maxFrequency;
    S.SampleFrequency = limits().sampleFrequency;
}

// The curves whose points stand for frequencies of the old bandwidth.
void ClearFrequencyCurves()
{
    SettingsModel& S = Settings;
    // Zeroes points 0..512 of both curves and entries 1..16 of the multiple notch and slot lists,
    // for all four stages.
    for (int s = 1; s <= 4; ++s) {
        for (int p = 0; p <= 512; ++p) {
            S.SifShape(s, p) = 0;
            S.HiResCurve(s, p) = 0;
        }
        for (int i = 1; i <= 16; ++i) {
            S.MultiNotchFrequency(s, i) = 0;
            S.MultiNotchWidth(s, i) = 0;
            S.MultiSlotFrequency(s, i) = 0;
            S.MultiSlotWidth(s, i) = 0;
        }
    }
}
