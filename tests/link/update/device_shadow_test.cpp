// The reset of the last-sent copies: which copies take 9999, which -9999, which
// are left alone, and the stage bookkeeping the reset sets for a full resend.
#include "link/device_shadow.h"

#include "core/process_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"

#include <gtest/gtest.h>

namespace {

// Starts each test from a reset process state. Afterwards it restores the last-sent copies and the
// stage computation, since ResetDeviceShadow writes into these shared globals and a later test
// would otherwise see them.
class DeviceShadowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetProcessState();
    }
    void TearDown() override
    {
        DeviceShadow = DeviceShadowModel{};
        resetStageComputation();
    }
};

TEST_F(DeviceShadowTest, ResetMakesEveryCopyDifferFromAnyRealValue)
{
    // Plants values unlike the ones the reset must write: StageBuilt -1 against the expected 0,
    // and node codes 0 against n+1, n+5 and n+9. Each check below can then pass only if the reset
    // itself wrote the field.
    Synthesis.StageBuilt.fill(-1);
    Device.StageNodeId.fill(0);
    Device.StagePrimaryOutNode.fill(0);
    Device.StageAltOutNode.fill(0);

    ResetDeviceShadow();

    const DeviceShadowModel& s = DeviceShadow;
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        // The threshold, path delay and slot parameter copies take -9999, and all others take
        // 9999. Per the test's name, the next run then finds every copy differing and sends it
        // again.
        for (const IntegerTable<1, 4>* copy :
             {&s.SentAdaptMode, &s.SentStageSIF, &s.SentStageDelay, &s.SentAdaptCondition, &s.SentAdaptRate,
              &s.SentAdaptBlockCode, &s.SentStageInputNode, &s.SentStageNode, &s.SentStageRefNode,
              &s.SentStageOversize, &s.SentStageAdaptive})
            EXPECT_EQ((*copy)(n), 9999);
        EXPECT_EQ(s.SentAdaptThreshold(n), -9999);
        EXPECT_EQ(s.SentPathDelay(n), -9999);
        EXPECT_EQ(s.SentInputLevel(n), 9999);
        EXPECT_EQ(s.SentFilterLength(n), 9999);
        // The reset sets type and freeze copies to 9999, clears StageBuilt and sets StageChanged,
        // so every stage is recomputed on the next run.
        EXPECT_EQ(Synthesis.SynthesizedFilterType(n), 9999);
        EXPECT_EQ(Synthesis.PrevStageFreeze(n), 9999);
        EXPECT_EQ(Synthesis.StageBuilt(n), 0);
        EXPECT_NE(Synthesis.StageChanged(n), 0);
        // The fixed node codes of the slot.
        EXPECT_EQ(Device.StageNodeId(n), n + 1);
        // For slot 1 this gives node 2 with outputs 6 and 10; for slot 4 it gives 5, 9 and 13.
        EXPECT_EQ(Device.StagePrimaryOutNode(n), n + 5);
        EXPECT_EQ(Device.StageAltOutNode(n), n + 9);
    }
    // Per-slot copies cover all ten slots, including the dual parametric copies for each substage
    // q 0..3. The float copies are compared against 9999.0f.
    for (int slot = 1; slot <= 10; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(s.SentSlotType(slot), 9999);
        EXPECT_EQ(s.SentSlotMode(slot), 9999);
        for (const PerSlot* param : {&s.SentSlotParam1, &s.SentSlotParam2, &s.SentSlotParam3, &s.SentSlotParam4})
            EXPECT_EQ((*param)(slot), -9999);
        for (int q = 0; q <= 3; ++q) {
            EXPECT_EQ(s.SentDualParCenter(slot, q), 9999.0f);
            EXPECT_EQ(s.SentDualParWidth(slot, q), 9999.0f);
            EXPECT_EQ(s.SentDualParBoost(slot, q), 9999);
            EXPECT_EQ(s.SentDualParSubstageIn(slot, q), 9999);
        }
        EXPECT_EQ(s.SentDualParInputAtten(slot), 9999);
        EXPECT_EQ(s.SentLceEqCompThreshold(slot), 9999);
        EXPECT_EQ(s.SentLceEqLimitThreshold(slot), 9999);
        EXPECT_EQ(s.SentLceEqCompRatio(slot), 9999.0f);
        EXPECT_EQ(s.SentLceEqExpRatio(slot), 9999.0f);
        EXPECT_EQ(s.SentLceEqAttack(slot), 9999);
        EXPECT_EQ(s.SentLceEqRelease(slot), 9999);
    }
    for (int e = 1; e <= 2; ++e) {
        // Both equalizers are marked changed with -1, and the filter-length copies of their slots,
        // 9 and 10, are reset.
        EXPECT_EQ(Synthesis.EqualizerChanged(e), -1);
        EXPECT_EQ(s.SentChainOutputNode(e), 9999);
        EXPECT_EQ(s.SentChannelOutputNode(e), 9999);
        EXPECT_EQ(s.SentFilterLength(e + 8), 9999);
    }
    // Graphic gain copies are reset only for slots 1-4 and 9-10, every band 0..19; the next test
    // checks that slots 5-8 keep theirs.
    for (const int slot : {1, 2, 3, 4, 9, 10})
        for (int band = 0; band <= 19; ++band)
            EXPECT_EQ(s.SentGraphicGains(slot, band), 9999) << slot << " " << band;

    // The scalar copies are read by value into the list, and each must be 9999.
    for (const int16_t copy :
         {s.SentPanelLevelControlsEnabled, s.SentPanelHeadphoneEnabled, s.SentPanelHeadphoneEnabled2,
          s.SentHeadphoneBalance, s.SentHeadphoneVolume, s.SentHeadphoneListenTo, s.SentYellowSignalTap,
          s.SentBlueSignalTap, s.SentInputHpfIn, s.SentOutputHpfIn, s.SentProcessorIn, s.SentInputHpfCutoff,
          s.SentOutputHpfCutoff, s.SentLimiterIn, s.SentLimiterLink, s.SentLimiterReleaseIndex,
          s.SentLimiterThresholdIndex, s.SentBandwidthIndex, s.SentHeadphoneMute, s.SentAgcIn, s.SentAgcLink,
          s.SentAgcReleaseIndex, s.SentAgcMaxGainIndex, s.SentNumAveragesExp, s.SentAveragerMode,
          s.SentAnalyzerRunFlag, s.SentBlueTraceGain, s.SentYellowTraceGain})
        EXPECT_EQ(copy, 9999);
}

TEST_F(DeviceShadowTest, SlotsWithoutAStageKeepTheirLengthAndGraphicCopies)
{
    // Slots 5..8 carry no stage: nothing ever sends their length or graphic
    // gains, and the reset leaves those copies as they are.
    DeviceShadow.SentFilterLength(6) = 17;
    DeviceShadow.SentGraphicGains(7, 3) = 12;

    ResetDeviceShadow();

    EXPECT_EQ(DeviceShadow.SentFilterLength(6), 17);
    EXPECT_EQ(DeviceShadow.SentGraphicGains(7, 3), 12);
    // A band the test never wrote keeps the value it had before the reset, 0 here.
    EXPECT_EQ(DeviceShadow.SentGraphicGains(5, 0), 0);
}

} // namespace
