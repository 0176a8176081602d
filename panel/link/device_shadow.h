// The last-sent copies: for every value the update run hands to the unit, the
// value it handed last. A run sends a command only where a value it carries
// differs from its copy, so the copies are the panel's picture of what the
// unit holds.
//
// ResetDeviceShadow invalidates them: every copy takes a value that no setting
// ever holds (9999, or -9999 where a real value could be 9999), so the next
// run sends everything. Other procedures invalidate single copies the same way
// to force one command out again (the analyzer's averager copies, the input
// levels, SentProcessorIn, SentAdaptRate).
//
// The copies start as 0 when the program starts; every connect ends in a run
// that resets them before anything reaches the unit.
#ifndef PANEL_LINK_DEVICE_SHADOW_H
#define PANEL_LINK_DEVICE_SHADOW_H

#include "core/process_state.h"
#include "settings/settings.h"

#include <cstdint>

// Reset values of the copies.
inline constexpr int16_t kShadowReset = 9999;
inline constexpr int16_t kShadowResetNegative = -9999;

struct DeviceShadowModel {
    // Command 129.
    int16_t SentPanelLevelControlsEnabled = 0;
    int16_t SentPanelHeadphoneEnabled = 0;
    int16_t SentPanelHeadphoneEnabled2 = 0;
    int16_t SentHeadphoneBalance = 0;
    int16_t SentHeadphoneVolume = 0;
    int16_t SentHeadphoneListenTo = 0;

    // Per coefficient slot: length codes (51, 52, 55), slot modes (85, 86),
    // the on-board synthesis type and parameters (192).
    PerSlot SentFilterLength;
    PerSlot SentSlotMode;
    PerSlot SentSlotType;
    PerSlot SentSlotParam1, SentSlotParam2, SentSlotParam3, SentSlotParam4;  // reset -9999

    // Per coefficient slot 1..4.
    IntegerTable<1, 4> SentAdaptMode;       // 74
    IntegerTable<1, 4> SentStageSIF;        // 74
    IntegerTable<1, 4> SentStageDelay;      // 43..46
    IntegerTable<1, 4> SentAdaptCondition;  // 64
    IntegerTable<1, 4> SentAdaptThreshold;  // 66..69, reset -9999
    IntegerTable<1, 4> SentAdaptRate;       // 56..59
    IntegerTable<1, 4> SentAdaptBlockCode;  // 56..59
    IntegerTable<1, 4> SentStageInputNode;  // 32..35
    IntegerTable<1, 4> SentStageNode;       // 32..35
    IntegerTable<1, 4> SentStageRefNode;    // 32..35
    IntegerTable<1, 4> SentStageOversize;   // 87
    IntegerTable<1, 4> SentStageAdaptive;   // 88

    // Chain ends and analyzer taps (40, 41).
    IntegerTable<1, 2> SentChainOutputNode;
    int16_t SentYellowSignalTap = 0;
    int16_t SentBlueSignalTap = 0;

    // Output routing and the processor's switches (42, 5, 6, 7; 19 for
    // SentProcessorIn).
    IntegerTable<1, 2> SentChannelOutputNode;
    int16_t SentInputHpfIn = 0;
    int16_t SentOutputHpfIn = 0;
    int16_t SentProcessorIn = 0;
    int16_t SentInputHpfCutoff = 0;   // 17
    int16_t SentOutputHpfCutoff = 0;  // 18

    core::Table<int32_t, 1, 4> SentPathDelay;  // 9..16, samples, reset -9999

    int16_t SentLimiterIn = 0;               // 4
    int16_t SentLimiterLink = 0;             // 4
    int16_t SentLimiterReleaseIndex = 0;     // 4
    int16_t SentLimiterThresholdIndex = 0;   // 8

    int16_t SentBandwidthIndex = 0;  // the bandwidth sequence (85, 86, 0, 89)
    PerStage SentInputLevel;         // 0..3, inputs 1..4
    int16_t SentHeadphoneMute = 0;   // 0

    // The curve tables of every slot, as last handed to an on-board synthesis.
    IntegerTable2<1, 10, 0, 19> SentGraphicGains;
    SingleTable2<1, 10, 0, 3> SentDualParCenter;
    SingleTable2<1, 10, 0, 3> SentDualParWidth;
    IntegerTable2<1, 10, 0, 3> SentDualParBoost;
    IntegerTable2<1, 10, 0, 3> SentDualParSubstageIn;
    PerSlot SentDualParInputAtten;
    PerSlot SentLceEqCompThreshold;
    PerSlot SentLceEqLimitThreshold;
    SinglePerSlot SentLceEqCompRatio;
    SinglePerSlot SentLceEqExpRatio;
    PerSlot SentLceEqAttack;
    PerSlot SentLceEqRelease;

    int16_t SentAgcIn = 0;            // 19
    int16_t SentAgcLink = 0;          // 19
    int16_t SentAgcReleaseIndex = 0;  // 19
    int16_t SentAgcMaxGainIndex = 0;  // 20

    int16_t SentNumAveragesExp = 0;   // 151
    int16_t SentAveragerMode = 0;     // 151
    int16_t SentAnalyzerRunFlag = 0;  // 150
    int16_t SentBlueTraceGain = 0;    // 158
    int16_t SentYellowTraceGain = 0;  // 157
};

// The one set of copies of the process.
inline DeviceShadowModel DeviceShadow;
inline const core::ResetRegistration DeviceShadowReset{"DeviceShadow", [] { DeviceShadow = DeviceShadowModel{}; }};

// Invalidates every copy, writes the fixed node codes of slots 1..4 again and
// marks every stage changed (SynthesizedFilterType and PrevStageFreeze reset
// too), clears every stage's build request and marks both equalizers
// changed, so that the next update run recomputes and sends everything. Only
// the update run calls it (its modes 1 and 2).
void ResetDeviceShadow();

#endif
