/*
 * Packs panel settings into the 16-bit words of the unit's commands and maps slot or input numbers
 * to command numbers. Each value goes through field, which masks it and then shifts it into place,
 * or through flag, which sets one bit for a nonzero value. Table lookups go through byIndex, which
 * falls back to the first entry for an index out of range. Bits a function does not set stay zero,
 * except where kControlWord is ORed in.
 */
#include "link/device_commands.h"

#include "core/numbers.h"

#include <cmath>

namespace {

uint16_t field(int32_t value, uint32_t mask, int shift)
{
    // The mask is applied before the shift, so a value wider than its field loses its high bits
    // rather than spilling into the neighbouring field.
    return static_cast<uint16_t>((static_cast<uint32_t>(value) & mask) << shift);
}

uint16_t flag(int16_t value, int bit)
{
    return value != 0 ? static_cast<uint16_t>(1u << bit) : uint16_t{0};
}

// A table by index; an index outside it takes the first entry.
template <size_t N>
uint16_t byIndex(const std::array<uint16_t, N>& table, int16_t index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? table[static_cast<size_t>(index)] : table[0];
}

// Slot n of 1..4 sits at bit 7 - (n - 1) of commands 74, 88 and 89.
uint16_t slotBits(const devicecommand::PerSlot4& values, int firstBit, bool nonZero)
{
    uint16_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const int16_t x = values[static_cast<size_t>(i)];
        // Without nonZero only the low bit counts, so a value of 2 leaves its bit clear. With
        // nonZero any nonzero value sets the bit. Slot 1 goes to firstBit and slot 4 to firstBit -
        // 3.
        if (nonZero ? x != 0 : (x & 1) != 0)
            v = static_cast<uint16_t>(v | (1u << (firstBit - i)));
    }
    return v;
}

} // namespace

int16_t stageRoutingCommand(int slot)
{
    // Slot 1 gives the first routing command, and the other three follow in order; the next three
    // functions map slots the same way.
    return static_cast<int16_t>(CmdSetStageRouting1 + slot - 1);
}

int16_t predictionSpanCommand(int slot)
{
    return static_cast<int16_t>(CmdSetPredictionSpan1 + slot - 1);
}

int16_t adaptRateCommand(int slot)
{
    return static_cast<int16_t>(CmdSetAdaptRate1 + slot - 1);
}

int16_t adaptThresholdCommand(int slot)
{
    return static_cast<int16_t>(CmdSetAdaptThreshold1 + slot - 1);
}

int16_t pathDelayHighCommand(int input)
{
    // Each input has two adjacent commands: input 0 uses 7 and 8, and input 1 uses 9 and 10.
    return static_cast<int16_t>(7 + 2 * input);
}

int16_t pathDelayLowCommand(int input)
{
    return static_cast<int16_t>(8 + 2 * input);
}

namespace devicecommand {

uint16_t sampleRateCode(int16_t bandwidthIndex, bool unitFlag200Latched)
{
    // The 11 kHz bandwidth runs at another rate on units that report the
    // status flag 0x200.
    if (bandwidthIndex == 4 && unitFlag200Latched)
        return 5;
    static constexpr std::array<uint16_t, 6> codes{9, 11, 12, 13, 14, 15};
    return byIndex(codes, bandwidthIndex);
}

uint16_t inputLevel1Value(int16_t level, int16_t headphoneMute, int16_t bandwidthIndex, bool unitFlag200Latched)
{
    // The level takes bits 0 to 7, the headphone mute bit 9, and the rate code bits 12 to 15.
    return static_cast<uint16_t>(field(level, 0xFF, 0) | flag(headphoneMute, 9) |
                                 field(sampleRateCode(bandwidthIndex, unitFlag200Latched), 0xF, 12));
}

uint16_t inputLevelValue(int16_t level)
{
    return field(level, 0xFF, 0);
}

uint16_t limiterControlValue(int16_t limiterIn, int16_t limiterLink, int16_t releaseIndex)
{
    // The release index is reversed: index 0 puts 3 into bits 12 and 13, and index 3 puts 0 there.
    return static_cast<uint16_t>(flag(limiterIn, 15) | flag(limiterLink, 14) | field(3 - releaseIndex, 0x3, 12) |
                                 kControlWord);
}

uint16_t hpfSwitchesValue(int16_t processorIn, int16_t inputHpfIn, int16_t outputHpfIn)
{
    // With the processor out, both HPF bits stay clear whatever the switches say.
    if (processorIn == 0)
        return kControlWord;
    return static_cast<uint16_t>(flag(inputHpfIn, 15) | flag(outputHpfIn, 14) | kControlWord);
}

uint16_t limiterThresholdValue(int16_t thresholdIndex)
{
    // 32768 x 10^((T - 4) / 20) for T = -6, -9, -12, -15 dB.
    static constexpr std::array<uint16_t, 4> thresholds{10362, 7336, 5193, 3677};
    return byIndex(thresholds, thresholdIndex);
}

uint16_t pathDelayHighValue(int32_t samples)
{
    // The delay is split into a high and a low word; for example, 70000 samples gives a high word
    // of 1 and a low word of 4464.
    return static_cast<uint16_t>(samples / 65536);
}

uint16_t pathDelayLowValue(int32_t samples)
{
    return field(samples, 0xFFFF, 0);
}

uint16_t agcGainWord(int16_t maxGainIndex)
{
    // 4096 x 10^(-G / 20) for G = 5 .. 35 dB.
    static constexpr std::array<uint16_t, 7> words{2303, 1295, 728, 410, 230, 130, 73};
    return byIndex(words, maxGainIndex);
}

uint16_t agcControlValue(int16_t processorIn, int16_t agcIn, int16_t agcLink, int16_t releaseIndex,
                         int16_t maxGainIndex)
{
    // The AGC in bit is set only while the processor is in, whereas the link bit does not depend
    // on it.
    const uint16_t in = processorIn != 0 ? flag(agcIn, 15) : uint16_t{0};
    return static_cast<uint16_t>(in | flag(agcLink, 14) | field(releaseIndex, 0x3, 12) |
                                 field(agcGainWord(maxGainIndex), 0xFFF, 0));
}

uint16_t stageRoutingValue(int16_t inputNode, int16_t node, int16_t refNode)
{
    // For example, nodes 3, 7 and 1 give 3 << 10 | 7 << 5 | 1 = 3297.
    return static_cast<uint16_t>(field(inputNode, 0x1F, 10) | field(node, 0x1F, 5) | field(refNode, 0x1F, 0));
}

uint16_t tapSelectValue(int16_t chainOutputNode, int16_t signalTap)
{
    return static_cast<uint16_t>(field(chainOutputNode, 0x1F, 10) | field(signalTap, 0x1F, 0));
}

uint16_t outputRoutingValue(int16_t channelOutput1, int16_t channelOutput2, int16_t channelConfiguration)
{
    // Only configuration 1 sets bit 15.
    const uint16_t linked = channelConfiguration == 1 ? uint16_t{0x8000} : uint16_t{0};
    return static_cast<uint16_t>(linked | field(channelOutput1, 0x1F, 5) | field(channelOutput2, 0x1F, 0));
}

uint16_t predictionSpanValue(int slot, int16_t delay)
{
    static constexpr std::array<uint32_t, 4> masks{0x7FFF, 0x3FFF, 0x1FFF, 0x1FFF};
    // Slot 1 keeps 15 bits, slot 2 14, and slots 3 and 4 13. A slot outside 1 to 4 makes at()
    // throw std::out_of_range.
    return field(delay, masks.at(static_cast<size_t>(slot - 1)), 0);
}

uint16_t filterLengthsValue(int16_t firstSlotLength, int16_t secondSlotLength)
{
    return static_cast<uint16_t>(field(firstSlotLength, 0xFF, 8) | field(secondSlotLength, 0xFF, 0));
}

uint16_t adaptRateValue(int16_t blockCode, int16_t rate, int16_t stageFreeze, int16_t adaptEnabled)
{
    const bool adapting = stageFreeze != 0 && adaptEnabled != 0;
    // The block code always goes into bits 11 to 15. The rate is sent only when both the freeze
    // value and the enabled flag are nonzero; otherwise the low 11 bits are 0.
    return static_cast<uint16_t>(field(blockCode, 0x1F, 11) | (adapting ? field(rate, 0x7FF, 0) : uint16_t{0}));
}

uint16_t adaptConditionsValue(const PerSlot4& conditions)
{
    // Slot 1 takes the high nibble and slot 4 the low one.
    return static_cast<uint16_t>(field(conditions[0], 0xF, 12) | field(conditions[1], 0xF, 8) |
                                 field(conditions[2], 0xF, 4) | field(conditions[3], 0xF, 0));
}

uint16_t adaptThresholdValue(int16_t threshold)
{
    return field(threshold, 0xFFFF, 0);
}

uint16_t stageFlagsValue(const PerSlot4& adaptModes, const PerSlot4& spectralInverse)
{
    // Adapt modes fill bits 7 to 4 and the spectral inverse flags fill bits 15 to 12, in both
    // cases by the low bit of each value.
    return static_cast<uint16_t>(slotBits(adaptModes, 7, false) | slotBits(spectralInverse, 15, false));
}

uint16_t slotModes1to5Value(const PerSlot4& modes)
{
    // Three bits per slot from bit 12 downward; the fifth field always carries kSlotUnused.
    return static_cast<uint16_t>(field(modes[0], 0x7, 12) | field(modes[1], 0x7, 9) | field(modes[2], 0x7, 6) |
                                 field(modes[3], 0x7, 3) | field(kSlotUnused, 0x7, 0));
}

uint16_t slotModes6to10Value(int16_t slot9Mode, int16_t slot10Mode)
{
    // Slots 6 to 8 always carry kSlotUnused; slot 9 takes bits 3 to 5 and slot 10 bits 0 to 2.
    return static_cast<uint16_t>(field(kSlotUnused, 0x7, 12) | field(kSlotUnused, 0x7, 9) |
                                 field(kSlotUnused, 0x7, 6) | field(slot9Mode, 0x7, 3) | field(slot10Mode, 0x7, 0));
}

uint16_t stageBlocksValue(const PerSlot4& oversize)
{
    // Three bits per slot from bit 13 downward, leaving bits 0 to 3 zero.
    return static_cast<uint16_t>(field(oversize[0], 0x7, 13) | field(oversize[1], 0x7, 10) |
                                 field(oversize[2], 0x7, 7) | field(oversize[3], 0x7, 4));
}

uint16_t adaptiveStagesValue(const PerSlot4& adaptive)
{
    return slotBits(adaptive, 7, false);
}

uint16_t resetSlotsValue(const PerSlot4& restart)
{
    // Unlike the adaptive bits, any nonzero restart value sets its slot's bit.
    return slotBits(restart, 7, true);
}

uint16_t standAloneMemoryValue(int16_t memoryIndex, int16_t auxFunction)
{
    // For example, memory index 5 and function 0 give (5 & 12) << 4 = 64 plus 5 & 3 = 1, so 65.
    return static_cast<uint16_t>(field(memoryIndex & 12, 0xFF, 4) | field(memoryIndex, 0x3, 0) |
                                 field(auxFunction, 0xF, 2));
}

uint16_t panelFlagsValue(int16_t levelControlsEnabled, int16_t headphoneEnabled, int16_t headphoneEnabled2)
{
    return static_cast<uint16_t>(flag(levelControlsEnabled, 4) | flag(headphoneEnabled, 5) |
                                 flag(headphoneEnabled2, 6));
}

uint16_t analyzerRunValue(int16_t analyzerRunFlag, int16_t averagerClear)
{
    uint16_t v = 0;
    if (averagerClear != 0)
        v = static_cast<uint16_t>(v | 0x4040);
    if (analyzerRunFlag == 0)
        v = static_cast<uint16_t>(v | 0x8080);
    return v;
}

int16_t correctedAveragerMode(int16_t averagerMode)
{
    return averagerMode == 1 || averagerMode == 4 ? averagerMode : int16_t{0};
}

uint16_t averagingValue(int16_t averagerMode, int16_t numAveragesExp)
{
    // For example, mode 4 with exponent 3 gives 4 * 16 + 3 = 0x43, which is sent in both bytes as
    // 0x4343. Mode 2 is first corrected to 0, giving 0x0303.
    const uint32_t byte = (static_cast<uint32_t>(correctedAveragerMode(averagerMode)) * 16 +
                           (static_cast<uint32_t>(numAveragesExp) & 0xF)) &
                          0xFF;
    return static_cast<uint16_t>(byte << 8 | byte);
}

uint16_t traceGainValue(int16_t gainDb)
{
    // A gain far beyond the 40 dB the controls offer is an overflow for the
    // caller's trap rather than a silently wrapped word.
    const int32_t factor = core::toInt32(std::pow(10.0, gainDb / 20.0) * 128.0);
    return field(factor, 0xFFFF, 0);
}

} // namespace devicecommand
