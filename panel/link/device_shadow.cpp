/*
 * Brings the panel's picture of the unit back to "nothing known", so the next update run
 * recomputes and resends everything. ResetDeviceShadow does three things: it rewrites the fixed
 * node codes of stages 1..4 in Device, resets the Synthesis flags that decide which stages and
 * equalizers are rebuilt, and sets each last-sent copy in DeviceShadow to kShadowReset or
 * kShadowResetNegative.
 */
#include "link/device_shadow.h"

#include "settings/stage_parameters.h"
#include "settings/synthesis.h"

void ResetDeviceShadow()
{
    DeviceShadowModel& s = DeviceShadow;

    // Fixed node codes: slot s gets node s + 1, primary output s + 5 and alternate output s + 9.
    // So slot 1 uses 2, 6 and 10, and slot 4 uses 5, 8 and 12, and the three ranges never overlap.
    for (int slot = 1; slot <= 4; ++slot) {
        Device.StageNodeId(slot) = static_cast<int16_t>(slot + 1);
        Device.StagePrimaryOutNode(slot) = static_cast<int16_t>(slot + 5);
        Device.StageAltOutNode(slot) = static_cast<int16_t>(slot + 9);
    }

    MarkAllStagesChanged();

    for (int slot = 1; slot <= 4; ++slot) {
        // A zero build flag clears any pending build request of the stage.
        Synthesis.StageBuilt(slot) = 0;
        s.SentStageSIF(slot) = kShadowReset;
        Synthesis.SynthesizedFilterType(slot) = kShadowReset;
        s.SentStageAdaptive(slot) = kShadowReset;
        Synthesis.PrevStageFreeze(slot) = kShadowReset;
        s.SentAdaptCondition(slot) = kShadowReset;
        s.SentStageNode(slot) = kShadowReset;
        s.SentStageInputNode(slot) = kShadowReset;
        s.SentStageRefNode(slot) = kShadowReset;
        s.SentStageDelay(slot) = kShadowReset;
        s.SentFilterLength(slot) = kShadowReset;
        s.SentAdaptRate(slot) = kShadowReset;
        s.SentAdaptBlockCode(slot) = kShadowReset;
        s.SentAdaptMode(slot) = kShadowReset;
        s.SentStageOversize(slot) = kShadowReset;
        // The threshold copy takes -9999 instead, because 9999 is a threshold value a setting can
        // hold.
        s.SentAdaptThreshold(slot) = kShadowResetNegative;
    }

    // Covers all ten coefficient slots, stages and equalizers alike. The synthesis parameters take
    // -9999 for the same reason as the threshold.
    for (int slot = 1; slot <= 10; ++slot) {
        s.SentSlotType(slot) = kShadowReset;
        s.SentSlotParam1(slot) = kShadowResetNegative;
        s.SentSlotParam2(slot) = kShadowResetNegative;
        s.SentSlotParam3(slot) = kShadowResetNegative;
        s.SentSlotParam4(slot) = kShadowResetNegative;
        s.SentSlotMode(slot) = kShadowReset;
    }

    // Equalizer e sits in coefficient slot e + 8, so e = 1 and 2 reset the copies of slots 9 and
    // 10. Slots 5..8 keep their length copies.
    for (int e = 1; e <= 2; ++e) {
        for (int band = 0; band <= 19; ++band)
            s.SentGraphicGains(e + 8, band) = kShadowReset;
        // A value of -1 marks the equalizer changed, so its curve is computed and sent again.
        Synthesis.EqualizerChanged(e) = -1;
        s.SentChainOutputNode(e) = kShadowReset;
        s.SentFilterLength(e + 8) = kShadowReset;
        s.SentSlotMode(e + 8) = kShadowReset;
    }

    // The stage slots' graphic copies; slots 5..8 carry no stage and keep
    // theirs.
    for (int slot = 1; slot <= 4; ++slot)
        for (int band = 0; band <= 19; ++band)
            s.SentGraphicGains(slot, band) = kShadowReset;

    // Path delays are 32-bit sample counts; all four inputs are reset at once.
    s.SentPathDelay.fill(kShadowResetNegative);

    s.SentNumAveragesExp = kShadowReset;
    s.SentAveragerMode = kShadowReset;
    s.SentAnalyzerRunFlag = kShadowReset;
    s.SentYellowSignalTap = kShadowReset;
    s.SentBlueSignalTap = kShadowReset;
    s.SentBlueTraceGain = kShadowReset;
    s.SentYellowTraceGain = kShadowReset;
    s.SentLimiterIn = kShadowReset;
    s.SentLimiterLink = kShadowReset;
    s.SentLimiterReleaseIndex = kShadowReset;
    s.SentLimiterThresholdIndex = kShadowReset;
    s.SentAgcIn = kShadowReset;
    s.SentAgcLink = kShadowReset;
    s.SentAgcReleaseIndex = kShadowReset;
    s.SentAgcMaxGainIndex = kShadowReset;
    s.SentInputHpfIn = kShadowReset;
    s.SentOutputHpfIn = kShadowReset;
    s.SentInputHpfCutoff = kShadowReset;
    s.SentOutputHpfCutoff = kShadowReset;
    s.SentBandwidthIndex = kShadowReset;
    s.SentProcessorIn = kShadowReset;
    s.SentChannelOutputNode.fill(kShadowReset);
    s.SentPanelLevelControlsEnabled = kShadowReset;
    s.SentPanelHeadphoneEnabled = kShadowReset;
    s.SentPanelHeadphoneEnabled2 = kShadowReset;
    s.SentHeadphoneBalance = kShadowReset;
    s.SentHeadphoneVolume = kShadowReset;
    s.SentHeadphoneListenTo = kShadowReset;
    s.SentHeadphoneMute = kShadowReset;
    s.SentInputLevel.fill(kShadowReset);

    // Resets the parametric and LCE curve copies of all ten slots, unlike the graphic copies
    // above, which cover only the stage and equalizer slots.
    for (int slot = 1; slot <= 10; ++slot) {
        for (int q = 0; q <= 3; ++q) {
            s.SentDualParCenter(slot, q) = kShadowReset;
            s.SentDualParWidth(slot, q) = kShadowReset;
            s.SentDualParBoost(slot, q) = kShadowReset;
            s.SentDualParSubstageIn(slot, q) = kShadowReset;
        }
        s.SentDualParInputAtten(slot) = kShadowReset;
        s.SentLceEqCompThreshold(slot) = kShadowReset;
        s.SentLceEqLimitThreshold(slot) = kShadowReset;
        s.SentLceEqCompRatio(slot) = kShadowReset;
        s.SentLceEqExpRatio(slot) = kShadowReset;
        s.SentLceEqAttack(slot) = kShadowReset;
        s.SentLceEqRelease(slot) = kShadowReset;
    }
}
