// Device values of the coefficient slots, and the computation that turns the
// settings of one filter stage into them.
//
// Every filter stage computes into one coefficient slot (coefficientSlot);
// slots 9 and 10 are the equalizers'. The update run compares these values
// with what it last sent and sends what differs; the computation itself sends
// nothing.
//
// Node codes (5 bits) name signal points inside the unit: 0 and 1 the two
// inputs (mono: primary and reference; stereo: left and right), 2..5 a slot's
// own node, 6..9 a slot filter's normal output, 10..13 its second output, 14
// and 15 the equalizer outputs, 30 and 31 the line outputs.
#ifndef PANEL_SETTINGS_STAGE_PARAMETERS_H
#define PANEL_SETTINGS_STAGE_PARAMETERS_H

#include "core/process_state.h"
#include "settings/settings.h"
#include "settings/slot_codes.h"

#include <cstdint>

// The coefficient slot that carries a stage: in mono (channel configuration
// 0) stage n uses slot n; in stereo stages 1 and 2 (left) use slots 1 and 3,
// stages 3 and 4 (right) slots 2 and 4.
constexpr int16_t coefficientSlot(int stage, int16_t channelConfiguration)
{
    if (channelConfiguration == 0)
        return static_cast<int16_t>(stage);
    return static_cast<int16_t>(stage <= 2 ? 2 * stage - 1 : 2 * (stage - 2));
}

namespace device_detail {
// Node codes of slots 1..4 that run on from the given first code.
inline IntegerTable<1, 4> consecutiveNodes(int16_t first)
{
    IntegerTable<1, 4> t;
    for (int slot = 1; slot <= 4; ++slot)
        t(slot) = static_cast<int16_t>(first + slot - 1);
    return t;
}
} // namespace device_detail

struct DeviceValuesModel {
    // How the unit builds each slot's filter: 0 coefficient filter (adaptive,
    // or taps loaded from the PC), 1 synthesized by the unit, 2 parametric,
    // 3 compressor/expander, 7 slot unused.
    PerSlot DevSlotMode;
    // On-board filter type, a slottype code (settings/slot_codes.h).
    PerSlot DevSlotType;
    PerSlot DevSlotParam1, DevSlotParam2, DevSlotParam3, DevSlotParam4;
    PerSlot DevFilterLength;  // filter length as the unit takes it, one byte 0..255

    // Per slot 1..4.
    IntegerTable<1, 4> DevStageAdaptive;   // 1 the slot holds an adaptive filter
    IntegerTable<1, 4> DevAdaptRate;       // 1..2047
    IntegerTable<1, 4> DevAdaptBlockCode;  // 5-bit block code 0..15
    IntegerTable<1, 4> DevAdaptMode;       // 0 Fixed, 1 Auto
    IntegerTable<1, 4> DevStageDelay;      // prediction span or delay, samples minus 1; 510 with PC taps
    IntegerTable<1, 4> DevStageFreeze;     // the stage's StageFreeze
    IntegerTable<1, 4> DevAdaptCondition;  // 0..6 (0 Always); 0 for a slot that does not adapt
    IntegerTable<1, 4> DevAdaptThreshold;  // linear, full scale 32767
    IntegerTable<1, 4> DevStageSIF;        // 1 the slot holds a spectral inverse filter
    IntegerTable<1, 4> DevStageInputNode;  // routing word bits 10-14
    IntegerTable<1, 4> DevStageNode;       // routing word bits 5-9
    IntegerTable<1, 4> DevStageRefNode;    // routing word bits 0-4
    IntegerTable<1, 4> StageUsesPcSynthesis;  // -1 while new PC taps of the slot wait to be downloaded
    IntegerTable<1, 4> SlotLengthChanged;     // 1 = restart the slot in the unit

    // Per stage 1..4: index of the stage filter's last tap (length minus 1).
    PerStage StageFilterLength;

    // The fixed node codes of slots 1..4 (the device-shadow reset writes them
    // again): the slot's own node, its filter's normal and second output.
    IntegerTable<1, 4> StageNodeId = device_detail::consecutiveNodes(2);
    IntegerTable<1, 4> StagePrimaryOutNode = device_detail::consecutiveNodes(6);
    IntegerTable<1, 4> StageAltOutNode = device_detail::consecutiveNodes(10);

    // Ends of the two channels' stage chains, and what feeds the channel
    // outputs (the equalizer output, or the chain end; the inputs while the
    // processor is bypassed).
    IntegerTable<1, 2> ChainOutputNode;
    IntegerTable<1, 2> ChannelOutputNode;

    // Derived by the DSP setup from the bandwidth and the tap budget: memory
    // blocks beyond the first that the adaptive filter of slot 1..4 occupies,
    // and the FIR length of every slot (1024 for slots 1..8, 246 for the
    // equalizers).
    IntegerTable<1, 4> StageOversize;
    SinglePerSlot SlotLength;
};

inline DeviceValuesModel Device;
inline const core::ResetRegistration DeviceReset{"Device", [] { Device = DeviceValuesModel{}; }};

// Gain words: a level in dB to the signed Q15 word the unit takes as a filter
// depth. Each first limits the caller's variable in place (so computing a
// stage also forces its depth setting into range), then converts.
//
// DbToGainWord: dB limited to 0..60; round(32768 * 10^(-dB/20)). 0 dB, whose
// 32768 does not fit the word, gives the largest word 32767.
int16_t DbToGainWord(int16_t& dB);
// SignedDbToWord: dB limited to -60..60; the depth 1 - 10^(-|dB|/20) in Q15,
// with the sign of dB.
int16_t SignedDbToWord(int16_t& dB);
// SignedDbToWordOffset6: as SignedDbToWord with 6 dB less depth: zero at
// 6 dB, negative from 5 dB down.
int16_t SignedDbToWordOffset6(int16_t& dB);

// Computes the device values of one stage into its slot (1..4): slot mode
// and type, the on-board parameters or the adaptive values, the filter
// length, the routing nodes and StageResultNode, the slot-table copies of the
// graphic, tri-parametric and compressor/expander types; then designs the PC
// taps when a build is pending (BuildFrequencyResponse). stereo is 1 when the
// channel configuration is not mono. filterType is a stored type code
// (settings/type_table.h); a code outside 1..16 is computed as 2CH Adaptive.
// Stages must be computed in ascending order: each takes the previous stage's
// result node as its input. A value that does not fit its 16-bit word throws
// core::OverflowError for the caller's trap.
void ComputeStageParameters(int16_t stage, int16_t slot, int16_t filterType, int16_t stereo);

#endif
