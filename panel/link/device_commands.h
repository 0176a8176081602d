// The unit's device commands: every command number the panel sends, and the
// 16-bit value each carries. The value builders are plain functions over the
// settings they pack, so every bit layout is checked without a port; the
// update run (link/update_driver.h) decides when each command goes out.
//
// Bit 0 is the least significant bit; a field takes the low bits of its value
// (masked to the field's width) unless said otherwise, and bits not named are
// 0. A switch field is set while its flag is non-zero. An index outside its
// table (limiter threshold, AGC gain, bandwidth) takes the table's first
// entry.
#ifndef PANEL_LINK_DEVICE_COMMANDS_H
#define PANEL_LINK_DEVICE_COMMANDS_H

#include "settings/slot_codes.h"

#include <array>
#include <cstdint>

// Command numbers.
inline constexpr int16_t CmdSetInputLevel1 = 0;
inline constexpr int16_t CmdSetInputLevel2 = 1;
inline constexpr int16_t CmdSetInputLevel3 = 2;
inline constexpr int16_t CmdSetInputLevel4 = 3;
inline constexpr int16_t CmdSetLimiterControl = 4;
inline constexpr int16_t CmdSetHpfSwitches = 5;
inline constexpr int16_t CmdSetControlWord6 = 6;
inline constexpr int16_t CmdSetControlWord7 = 7;
inline constexpr int16_t CmdSetLimiterThreshold = 8;
inline constexpr int16_t CmdSetPathDelay1High = 9;
inline constexpr int16_t CmdSetPathDelay1Low = 10;
inline constexpr int16_t CmdSetPathDelay2High = 11;
inline constexpr int16_t CmdSetPathDelay2Low = 12;
inline constexpr int16_t CmdSetPathDelay3High = 13;
inline constexpr int16_t CmdSetPathDelay3Low = 14;
inline constexpr int16_t CmdSetPathDelay4High = 15;
inline constexpr int16_t CmdSetPathDelay4Low = 16;
inline constexpr int16_t CmdSetInputHpfCutoff = 17;
inline constexpr int16_t CmdSetOutputHpfCutoff = 18;
inline constexpr int16_t CmdSetAgcControl = 19;
inline constexpr int16_t CmdSetAgcMaxGain = 20;
inline constexpr int16_t CmdSetStageRouting1 = 32;
inline constexpr int16_t CmdSetStageRouting2 = 33;
inline constexpr int16_t CmdSetStageRouting3 = 34;
inline constexpr int16_t CmdSetStageRouting4 = 35;
inline constexpr int16_t CmdSetTapSelectA = 40;
inline constexpr int16_t CmdSetTapSelectB = 41;
inline constexpr int16_t CmdSetOutputRouting = 42;
inline constexpr int16_t CmdSetPredictionSpan1 = 43;
inline constexpr int16_t CmdSetPredictionSpan2 = 44;
inline constexpr int16_t CmdSetPredictionSpan3 = 45;
inline constexpr int16_t CmdSetPredictionSpan4 = 46;
inline constexpr int16_t CmdSetFilterLengths12 = 51;
inline constexpr int16_t CmdSetFilterLengths34 = 52;
inline constexpr int16_t CmdSetFilterLengths910 = 55;
inline constexpr int16_t CmdSetAdaptRate1 = 56;
inline constexpr int16_t CmdSetAdaptRate2 = 57;
inline constexpr int16_t CmdSetAdaptRate3 = 58;
inline constexpr int16_t CmdSetAdaptRate4 = 59;
inline constexpr int16_t CmdSetAdaptConditions = 64;
inline constexpr int16_t CmdSetAdaptThreshold1 = 66;
inline constexpr int16_t CmdSetAdaptThreshold2 = 67;
inline constexpr int16_t CmdSetAdaptThreshold3 = 68;
inline constexpr int16_t CmdSetAdaptThreshold4 = 69;
inline constexpr int16_t CmdSetStageFlags = 74;
inline constexpr int16_t CmdSetSlotModes1to5 = 85;
inline constexpr int16_t CmdSetSlotModes6to10 = 86;
inline constexpr int16_t CmdSetStageBlocks = 87;
inline constexpr int16_t CmdSetAdaptiveStages = 88;
inline constexpr int16_t CmdResetSlots = 89;
inline constexpr int16_t CmdStoreCoefBlock = 90;
inline constexpr int16_t CmdReadCoefBlock = 91;
inline constexpr int16_t CmdStoreStandAloneMemory = 127;
inline constexpr int16_t CmdPresence = 128;
inline constexpr int16_t CmdSetPanelFlags = 129;
inline constexpr int16_t CmdGetVersion = 130;
inline constexpr int16_t CmdSetAnalyzerRun = 150;
inline constexpr int16_t CmdSetAveraging = 151;
inline constexpr int16_t CmdSetYellowTraceGain = 157;
inline constexpr int16_t CmdSetBlueTraceGain = 158;
inline constexpr int16_t CmdReadYellowSpectrum = 159;
inline constexpr int16_t CmdReadBlueSpectrum = 160;
inline constexpr int16_t CmdSynthesizeSlot = 192;
inline constexpr int16_t CmdReadStatus = 232;
inline constexpr int16_t CmdReadEqualizerLevels = 234;

// The commands that exist once per coefficient slot 1..4, and the path-delay
// pair of input d = 1..4.
int16_t stageRoutingCommand(int slot);
int16_t predictionSpanCommand(int slot);
int16_t adaptRateCommand(int slot);
int16_t adaptThresholdCommand(int slot);
int16_t pathDelayHighCommand(int input);
int16_t pathDelayLowCommand(int input);

// Every command of the update run goes out with this time-out, in seconds.
inline constexpr int16_t kUpdateCommandTimeout = 2;
// The stand-alone memory command takes its time.
inline constexpr int16_t kStandAloneMemoryTimeout = 60;

namespace devicecommand {

// Four values of coefficient slots 1..4, in slot order.
using PerSlot4 = std::array<int16_t, 4>;

// 0: bits 0-7 the input level, bit 9 the mute, bits 12-15 the sample-rate
// code of the bandwidth.
uint16_t sampleRateCode(int16_t bandwidthIndex, bool unitFlag200Latched);
uint16_t inputLevel1Value(int16_t level, int16_t headphoneMute, int16_t bandwidthIndex, bool unitFlag200Latched);
// 1, 2, 3: bits 0-7 the input level.
uint16_t inputLevelValue(int16_t level);

// 4: bit 15 limiter in, bit 14 linked, bits 12-13 the release code (3 minus
// the release index: the slowest release is code 0), bits 0-11 all set.
uint16_t limiterControlValue(int16_t limiterIn, int16_t limiterLink, int16_t releaseIndex);

// 5: bypassed, only the low twelve bits; otherwise bit 15 the input and bit 14
// the output high-pass filter as well.
uint16_t hpfSwitchesValue(int16_t processorIn, int16_t inputHpfIn, int16_t outputHpfIn);
// 6 and 7 (and the low bits of 4 and 5).
inline constexpr uint16_t kControlWord = 0x0FFF;

// 8: the limiter threshold of index 0 -6 dB, 1 -9 dB, 2 -12 dB, 3 -15 dB.
uint16_t limiterThresholdValue(int16_t thresholdIndex);

// 9..16: a path delay in samples as two words, the high one first.
uint16_t pathDelayHighValue(int32_t samples);
uint16_t pathDelayLowValue(int32_t samples);

// 20: the AGC gain word of index 0 5 dB .. 6 35 dB.
uint16_t agcGainWord(int16_t maxGainIndex);
// 19: bit 15 AGC in (only while the processor is in), bit 14 linked, bits
// 12-13 the release index, bits 0-11 the gain word of command 20.
uint16_t agcControlValue(int16_t processorIn, int16_t agcIn, int16_t agcLink, int16_t releaseIndex,
                         int16_t maxGainIndex);

// 32..35: three 5-bit node codes at bits 10-14, 5-9 and 0-4.
uint16_t stageRoutingValue(int16_t inputNode, int16_t node, int16_t refNode);
// 40, 41: the chain end at bits 10-14, the trace tap at bits 0-4.
uint16_t tapSelectValue(int16_t chainOutputNode, int16_t signalTap);
// 42: channel 1's output node at bits 5-9, channel 2's at bits 0-4, bit 15
// in Stereo, Linked.
uint16_t outputRoutingValue(int16_t channelOutput1, int16_t channelOutput2, int16_t channelConfiguration);

// 43..46: the slot's memory gives slot 1 a 15-bit span, slot 2 14 bits and
// slots 3 and 4 13 bits.
uint16_t predictionSpanValue(int slot, int16_t delay);

// 51, 52, 55: the first slot's length byte high, the second's low.
uint16_t filterLengthsValue(int16_t firstSlotLength, int16_t secondSlotLength);

// 56..59: bits 11-15 the block code; bits 0-10 the rate while the stage's
// filter is set to adapt and adaptation is enabled, else 0.
uint16_t adaptRateValue(int16_t blockCode, int16_t rate, int16_t stageFreeze, int16_t adaptEnabled);

// 64: four 4-bit condition codes, slot 1 in the top nibble.
uint16_t adaptConditionsValue(const PerSlot4& conditions);

// 66..69: the threshold as a 16-bit two's complement word.
uint16_t adaptThresholdValue(int16_t threshold);

// 74: bit 0 of each slot's adapt mode at bits 7, 6, 5, 4 and its spectral
// inverse bit at bits 15, 14, 13, 12.
uint16_t stageFlagsValue(const PerSlot4& adaptModes, const PerSlot4& spectralInverse);

// 85: 3-bit modes of slots 1..4 at bits 12-14, 9-11, 6-8, 3-5, slot 5 unused
// (7) at bits 0-2. 86: slots 6..8 unused at bits 12-14, 9-11, 6-8, slot 9 at
// bits 3-5, slot 10 at bits 0-2.
uint16_t slotModes1to5Value(const PerSlot4& modes);
uint16_t slotModes6to10Value(int16_t slot9Mode, int16_t slot10Mode);
// 85 and 86 with every slot unused, before the slots are re-initialised.
inline constexpr uint16_t kAllSlotsUnused = 0x7FFF;

// 87: 3-bit block counts of slots 1..4 at bits 13-15, 10-12, 7-9, 4-6.
uint16_t stageBlocksValue(const PerSlot4& oversize);

// 88: bit 0 of each slot's adaptive flag at bits 7, 6, 5, 4.
uint16_t adaptiveStagesValue(const PerSlot4& adaptive);

// 89: the slots to re-initialise at bits 7, 6, 5, 4 (a non-zero entry).
uint16_t resetSlotsValue(const PerSlot4& restart);
// 89 after a bandwidth change: every slot.
inline constexpr uint16_t kResetAllSlots = 0x00FF;

// 127: memory m (0..9) in bits 0-1 and 6-7, the front-panel AUX function in
// bits 2-5.
uint16_t standAloneMemoryValue(int16_t memoryIndex, int16_t auxFunction);

// 129: bit 4 the front panel sets the input levels, bits 5 and 6 the two
// headphone hand-over flags.
uint16_t panelFlagsValue(int16_t levelControlsEnabled, int16_t headphoneEnabled, int16_t headphoneEnabled2);

// 150: 0x4040 restarts the averager, 0x8080 freezes the analyzer.
uint16_t analyzerRunValue(int16_t analyzerRunFlag, int16_t averagerClear);

// The averager modes the unit knows: 1 Exponential and 4 Peak Hold; any other
// is no averaging (0).
int16_t correctedAveragerMode(int16_t averagerMode);
// 151: the byte mode x 16 + n (2^n averages) in both halves; mode as
// corrected above.
uint16_t averagingValue(int16_t averagerMode, int16_t numAveragesExp);

// 157, 158: the trace gain in dB as a linear factor x 128, rounded (halves to
// even), its low 16 bits: 0 dB 128, 40 dB 12800. The rounded factor is a
// 32-bit integer first: a gain whose factor does not fit one throws
// core::OverflowError.
uint16_t traceGainValue(int16_t gainDb);

} // namespace devicecommand

#endif
