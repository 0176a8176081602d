/*
 * Checks the two settings clamps, ClampSetupSettings and ClampSettings, one setting at a time: a
 * row writes a value into the global Settings, runs a clamp and expects a given value back. Before
 * every row the fixture resets the panel state and writes the limits ClampSettings compares
 * against, so no row sees another's values. Rows also pin down settings a clamp leaves alone, and
 * values that are reset to a default instead of held at the nearer end. The last test runs both
 * clamps in turn over extreme values and requires every position-like setting to end inside its
 * range.
 */
#include "settings/clamp.h"

#include "panel_state.h"
#include "settings/settings.h"
#include "ui/ui_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// A setting by reference, so one row can preset it and read it back.
using IntegerRef = std::function<int16_t&()>;
using SingleRef = std::function<float&()>;

// An integer row: the setting's stringised name and accessor from INTEGER, the value written
// before the clamp, and the value it must hold after.
struct IntegerRow {
    const char* name;
    IntegerRef setting;
    int16_t before;
    int16_t after;
};

// The float counterpart of IntegerRow; `after` is compared exactly, so bounds are checked to the
// last bit of single precision.
struct SingleRow {
    const char* name;
    SingleRef setting;
    float before;
    float after;
};

// A namespace-scope reference, so the captureless lambdas made by INTEGER and SINGLE can reach
// Settings without capturing anything.
SettingsModel& S = Settings;

// A row's setting: its name and a reference to it.
#define INTEGER(setting) #setting, []() -> int16_t& { return S.setting; }
// Expands to two initialisers, the name as a string and a lambda returning a reference. For
// example, SINGLE(HiResCurve(1, 0)) gives "HiResCurve(1, 0)" and a lambda returning
// S.HiResCurve(1, 0).
#define SINGLE(setting) #setting, []() -> float& { return S.setting; }

// The limits the DSP setup derives at 3.2 kHz in mono, with stage 2 given the
// shorter filter of the 16 kHz bandwidth so both slope limits show.
void deriveLimits()
{
    // The top for every frequency row in ClampSettings: LowpassCutoff 3300, MultiNotchFrequency
    // 4000 and CombLimit 32767 all come back as 3200.
    S.MaxFrequency = 3200;
    S.SampleFrequency = 7200;
    for (int s = 1; s <= 4; ++s) {
        // With 1024 taps the slope and width limit is 1024 / 2 - 1 = 511, as the LowpassSlope(1)
        // and BandpassSlope(4) rows expect.
        S.StageMaxTaps(s) = 1024;
        // Caps the one-channel filter size, so OneChFilterSize 5000 becomes 2048.
        S.StageMaxFilterSize(s) = 2048;
        S.StageMaxDelay(s) = 1000;
    }
    // Stage 2 alone gets 976 taps, giving a limit of 976 / 2 - 1 = 487. That is why
    // LowpassSlope(2) 600, HighpassSlope(2) 488 and NotchWidth(2) 600 all end at 487 while stage 1
    // ends at 511.
    S.StageMaxTaps(2) = 976;
}

// Each test body runs many rows against the one global Settings, so the fixture's SetUp is also
// called by hand per row.
class ClampTest : public ::testing::Test {
protected:
    // Called once by the framework before the body and again by runRows and the loops for every
    // row. Each row therefore starts from the reset panel state with the derived limits written
    // back.
    void SetUp() override
    {
        resetPanelState();
        deriveLimits();
    }
    // No row may leave anything in the script's log. resetToProgramStart keeps this file's changes
    // to Settings out of later tests.
    void TearDown() override
    {
        EXPECT_TRUE(script_.log().empty());
        resetToProgramStart();
    }

    // Shared by IntegerRow and SingleRow tables. For each row it writes `before` through the
    // reference, calls the clamp given as a plain function pointer, then reads the same setting
    // back. Only that one setting is compared; others the clamp may change are not looked at.
    template <class Row>
    void runRows(const Row* rows, std::size_t count, void (*clamp)())
    {
        for (std::size_t i = 0; i < count; ++i) {
            const Row& row = rows[i];
            // Undoes what the previous row and its clamp left in Settings.
            SetUp();
            // setting() returns a reference into Settings, so this assignment is the value the
            // clamp sees.
            row.setting() = row.before;
            clamp();
            // The name and starting value go into the failure message, since several rows share
            // one setting, such as the four DspStageCount rows.
            EXPECT_EQ(row.setting(), row.after) << row.name << " from " << row.before;
        }
    }

    // Lives for the whole test, so anything any row's clamp sends through it is still in the log
    // checked in TearDown.
    ui::UiScript script_;
};

// Integer settings handled by ClampSetupSettings. Some out-of-range values are held at the nearer
// end, others reset to a fixed value.
TEST_F(ClampTest, SetupSettings)
{
    // InputLevel shows a third pattern: 256 becomes 0 and -1 becomes 255. Rows for settings this
    // clamp does not check expect the value unchanged.
    const IntegerRow rows[] = {
        {INTEGER(LocalPortIndex), 0, 1},
        {INTEGER(LocalPortIndex), 10, 9},
        {INTEGER(LocalPortIndex), 5, 5},
        {INTEGER(LocalBaudIndex), 6, 2},
        {INTEGER(LocalBaudIndex), -1, 3},
        {INTEGER(ModemPortIndex), -4, 1},
        {INTEGER(ModemBaudIndex), 7, 3},
        {INTEGER(RemoteMode), -1, 1},
        {INTEGER(RemoteMode), 2, 0},
        {INTEGER(LimiterThresholdIndex), 5, 1},
        {INTEGER(NumAveragesExp), 18, 2},
        {INTEGER(NumAveragesExp), 15, 15},
        // reset to 1, not clamped to 4
        {INTEGER(DspStageCount), 0, 1},
        {INTEGER(DspStageCount), 7, 1},
        {INTEGER(DspStageCount), -3, 1},
        {INTEGER(DspStageCount), 4, 4},
        {INTEGER(TraceSelect), -1, 0},
        {INTEGER(TraceSelect), 3, 2},
        // mask 31, then at most the last entry of the longest list
        {INTEGER(YellowSignalSelect), 33, 1},
        {INTEGER(YellowSignalSelect), 12, 9},
        {INTEGER(YellowSignalSelect), -1, 9},
        {INTEGER(BlueSignalSelect), 9, 9},
        {INTEGER(BlueSignalSelect), 36, 4},
        // trace gains are kept as 0..40 dB
        {INTEGER(YellowTraceGain), 20, 20},
        {INTEGER(YellowTraceGain), 41, 40},
        {INTEGER(YellowTraceGain), -5, 0},
        {INTEGER(BlueTraceGain), 40, 40},
        {INTEGER(BlueTraceGain), -40, 0},
        {INTEGER(ChannelConfiguration), 3, 0},
        {INTEGER(ChannelConfiguration), 2, 2},
        {INTEGER(BandwidthIndex), 6, 0},
        {INTEGER(BandwidthIndex), -1, 0},
        {INTEGER(BandwidthIndex), 5, 5},
        {INTEGER(LimiterIn), 3, 1},
        {INTEGER(LimiterLink), -2, 0},
        {INTEGER(LimiterReleaseIndex), 4, 0},
        {INTEGER(AgcIn), -1, 1},
        {INTEGER(AgcLink), 1, 1},
        {INTEGER(AgcReleaseIndex), 7, 3},
        {INTEGER(AgcMaxGainIndex), 7, 0},
        {INTEGER(AgcMaxGainIndex), 6, 6},
        {INTEGER(InputHpfIn), -1, 1},
        {INTEGER(OutputHpfIn), 2, 0},
        {INTEGER(AdaptEnabled), -1, 1},
        {INTEGER(ProcessorIn), 255, 1},
        {INTEGER(StageFilterType(3)), 17, 0},
        {INTEGER(StageFilterType(3)), -1, 0},
        {INTEGER(StageFilterType(4)), 16, 16},
        {INTEGER(StageFilterIn(1)), -1, 1},
        {INTEGER(TwoChDelayChannel(2)), 2, 0},
        {INTEGER(SifAveragesExp(4)), 9, 1},
        {INTEGER(SifYellowTraceGain(1)), 45, 40},
        {INTEGER(SifYellowTraceGain(1)), -1, 0},
        {INTEGER(StageFreeze(2)), -1, 1},
        {INTEGER(OneChAdaptCondition(1)), 5, 4},
        {INTEGER(OneChAdaptCondition(1)), -1, 0},
        {INTEGER(OneChThreshold(3)), 0, -1},
        {INTEGER(OneChThreshold(3)), -60, -50},
        {INTEGER(TwoChAdaptCondition(4)), 7, 6},
        {INTEGER(TwoChThreshold(4)), 3, -1},
        {INTEGER(TwoChReference(1)), 4, 0},
        {INTEGER(TwoChReference(1)), -1, 0},
        {INTEGER(TwoChReference(1)), 3, 3},
        // reset to 3 (Compressor/Expander), not 0
        {INTEGER(EqualizerType(1)), 9, 3},
        {INTEGER(EqualizerType(2)), -1, 3},
        {INTEGER(EqualizerType(2)), 0, 0},
        {INTEGER(EqualizerIn(2)), -1, 1},
        {INTEGER(LceCompThreshold(1)), 5, 0},
        {INTEGER(LceLimitThreshold(4)), -91, -90},
        {INTEGER(LceAttack(2)), 10, 10},
        {INTEGER(LceAttack(2)), 0, 1},
        {INTEGER(LceAttack(2)), 251, 250},
        {INTEGER(LceRelease(3)), 49, 50},
        {INTEGER(LceRelease(3)), 2001, 2000},
        {INTEGER(LceEqCompThreshold(9)), -100, -90},
        {INTEGER(LceEqLimitThreshold(10)), 1, 0},
        {INTEGER(LceEqAttack(10)), 0, 1},
        {INTEGER(LceEqRelease(9)), 3000, 2000},
        // slots 1..8 are not the equalizers: not checked here
        {INTEGER(LceEqAttack(3)), 0, 0},
        {INTEGER(TriParBoost(1, 2)), 17, 16},
        {INTEGER(TriParBoost(1, 0)), -61, -60},
        {INTEGER(TriParBoost(1, 3)), 40, 40},
        {INTEGER(DualParBoost(9, 2)), 17, 16},
        {INTEGER(DualParBoost(10, 3)), -70, -70},
        {INTEGER(InputLevel(2)), 256, 0},
        {INTEGER(InputLevel(2)), -1, 255},
        {INTEGER(HeadphoneVolume), 300, 44},
        // reset to 0, not clamped to 60
        {INTEGER(HeadphoneBalance), 61, 0},
        {INTEGER(HeadphoneBalance), -61, 0},
        {INTEGER(HeadphoneBalance), -60, -60},
        {INTEGER(PanelHeadphoneEnabled2), -1, 1},
        {INTEGER(HeadphoneListenTo), -3, 0},
        {INTEGER(HeadphoneListenTo), 3, 2},
        {INTEGER(TwentyBandGain(2, 19)), 41, 0},
        {INTEGER(TwentyBandGain(4, 0)), -1, 0},
        {INTEGER(TwentyBandGain(4, 0)), 40, 40},
        {INTEGER(HeadphoneLeftSource), -5, 0},
        {INTEGER(HeadphoneLeftSource), -4, -4},
        {INTEGER(HeadphoneLeftSource), 11, 11},
        {INTEGER(HeadphoneRightSource), 12, 1},
        // settings this clamp does not check keep what a file gave them
        {INTEGER(AveragerMode), 7, 7},
        {INTEGER(InputHpfCutoff), 9999, 9999},
        {INTEGER(TriParInputAtten(1)), 500, 500},
        {INTEGER(TriParSubstageIn(2, 1)), 5, 5},
        {INTEGER(PanelLevelControlsEnabled), -1, -1},
        {INTEGER(LowpassCutoff(1)), -500, -500},
    };
    runRows(rows, std::size(rows), ClampSetupSettings);
}

// Float settings of ClampSetupSettings: curve points, dynamics ratios and the parametric centre
// and width.
TEST_F(ClampTest, SetupSettingsReals)
{
    // The float just below 0.29f, so the width row proves that one step under the bound is pulled
    // back up to exactly 0.29f.
    const float below029 = std::nextafter(0.29f, 0.0f);
    // The float just above 0.45f, used the same way for the centre's upper bound.
    const float above045 = std::nextafter(0.45f, 1.0f);
    const SingleRow rows[] = {
        // a point not yet drawn becomes 0 dB; the curves keep to -60..0
        {SINGLE(HiResCurve(1, 0)), 9999, 0},
        {SINGLE(HiResCurve(1, 0)), -75, -60},
        {SINGLE(HiResCurve(3, 459)), -30.5f, -30.5f},
        {SINGLE(HiResCurve(4, 512)), 5, 0},
        {SINGLE(SpectralGraphicCurve(2, 128)), 9999, 0},
        {SINGLE(SpectralGraphicCurve(1, 0)), -75, -60},
        // the spectral inverse shape has no lower bound
        {SINGLE(SifShape(1, 0)), -75, -75},
        {SINGLE(SifShape(4, 512)), 0.5f, 0},
        {SINGLE(LceCompRatio(1)), 0.5f, 1},
        {SINGLE(LceExpRatio(4)), 150, 100},
        {SINGLE(LceEqCompRatio(9)), 100.5f, 100},
        {SINGLE(LceEqExpRatio(10)), 0, 1},
        // the bounds are the single-precision values of 0.29 and 0.45
        {SINGLE(TriParWidth(1, 2)), 9, 6},
        {SINGLE(TriParWidth(1, 2)), 0.29f, 0.29f},
        {SINGLE(TriParWidth(1, 2)), below029, 0.29f},
        {SINGLE(TriParWidth(2, 0)), 6.0f, 6.0f},
        {SINGLE(TriParCenter(1, 0)), 0.45f, 0.45f},
        {SINGLE(TriParCenter(1, 0)), above045, 0.45f},
        {SINGLE(TriParCenter(4, 1)), -0.1f, 0},
        // substage 3 is not checked
        {SINGLE(TriParWidth(1, 3)), 9, 9},
        {SINGLE(TriParCenter(2, 3)), 0.9f, 0.9f},
        {SINGLE(DualParWidth(10, 2)), 9, 6},
        {SINGLE(DualParWidth(9, 0)), below029, 0.29f},
        {SINGLE(DualParCenter(9, 1)), 0.5f, 0.45f},
        {SINGLE(DualParCenter(10, 0)), 0.45f, 0.45f},
        {SINGLE(DualParWidth(9, 3)), 9, 9},
        // not checked at all
        {SINGLE(PathDelayMs(1)), -5, -5},
    };
    runRows(rows, std::size(rows), ClampSetupSettings);
}

// Settings of ClampSettings whose limits come from deriveLimits or are fixed. Many hold at the
// nearer end: MultiNotchWidth 402 becomes 401, CombDelay 0 becomes 5.
TEST_F(ClampTest, StageAndGraphicSettings)
{
    const IntegerRow rows[] = {
        {INTEGER(GraphicGains(1, 0)), 41, 40},
        {INTEGER(GraphicGains(10, 19)), -1, 0},
        {INTEGER(SifLowerLimit(1)), 455, 449},
        {INTEGER(SifLowerLimit(1)), -1, 0},
        {INTEGER(SifRange(2)), 5, 10},
        {INTEGER(SifRange(2)), 51, 50},
        {INTEGER(SifGain(3)), 41, 40},
        {INTEGER(SifOutputShape(4)), 3, 2},
        {INTEGER(SifMode(1)), -1, 0},
        {INTEGER(MultiNotchFrequency(1, 16)), -5, 0},
        {INTEGER(MultiNotchFrequency(1, 1)), 4000, 3200},
        {INTEGER(MultiNotchWidth(2, 8)), 0, 1},
        // Widths are odd bin counts up to 401 (the window's widest), so 201..401 stay.
        {INTEGER(MultiNotchWidth(2, 8)), 201, 201},
        {INTEGER(MultiNotchWidth(2, 8)), 301, 301},
        {INTEGER(MultiNotchWidth(2, 8)), 401, 401},
        {INTEGER(MultiNotchWidth(2, 8)), 402, 401},
        {INTEGER(MultiSlotWidth(3, 16)), 32767, 401},
        {INTEGER(MultiSlotFrequency(4, 16)), 3201, 3200},
        {INTEGER(MultiSlotWidth(3, 1)), -7, 1},
        {INTEGER(OneChAdaptRate(1)), 2048, 2047},
        {INTEGER(TwoChAdaptRate(2)), -1, 0},
        {INTEGER(OneChPredictionSpan(3)), 1001, 1000},
        {INTEGER(OneChFilterSize(4)), 3, 4},
        {INTEGER(OneChFilterSize(4)), 5000, 2048},
        {INTEGER(TwoChFilterSize(1)), 0, 4},
        {INTEGER(TwoChDelay(2)), -3, 0},
        {INTEGER(OneChAdaptMode(1)), 2, 1},
        {INTEGER(TwoChAdaptMode(1)), -1, 0},
        {INTEGER(OneChOutput(3)), 5, 1},
        {INTEGER(TwoChOutput(4)), -5, 0},
        {INTEGER(LowpassCutoff(1)), 0, 100},
        {INTEGER(LowpassCutoff(1)), 3300, 3200},
        {INTEGER(HighpassCutoff(1)), 3150, 3100},
        {INTEGER(HighpassCutoff(1)), -1, 0},
        // slope and width limit: half the stage's filter length less one
        {INTEGER(LowpassSlope(1)), 600, 511},
        {INTEGER(LowpassSlope(1)), 0, 3},
        {INTEGER(LowpassSlope(2)), 600, 487},
        {INTEGER(LowpassAttenuation(1)), 5, 10},
        {INTEGER(HighpassSlope(2)), 488, 487},
        {INTEGER(HighpassAttenuation(3)), 61, 60},
        {INTEGER(BandpassSlope(4)), 512, 511},
        {INTEGER(BandpassAttenuation(4)), 9, 10},
        {INTEGER(BandstopSlope(1)), 2, 3},
        {INTEGER(BandstopAttenuation(2)), 99, 60},
        {INTEGER(NotchFrequency(1)), 50, 100},
        {INTEGER(NotchDepth(1)), 70, 60},
        {INTEGER(NotchWidth(2)), 600, 487},
        {INTEGER(SlotFrequency(3)), 5, 10},
        {INTEGER(SlotFrequency(3)), 4000, 3200},
        {INTEGER(SlotWidth(1)), 1, 3},
        {INTEGER(SlotAttenuation(4)), 0, 10},
        {INTEGER(CombDelay(1)), 0, 5},
        {INTEGER(CombDelay(1)), 801, 800},
        {INTEGER(CombDepth(2)), 61, 60},
        {INTEGER(CombHarmonics(3)), 3, 2},
        {INTEGER(CombLimit(4)), 50, 100},
        {INTEGER(CombLimit(4)), 32767, 3200},
        // not this clamp's
        {INTEGER(StageFilterType(1)), 99, 99},
    };
    // Uses ClampSettings, not ClampSetupSettings; the StageFilterType(1) row expects this clamp to
    // leave the filter type at 99.
    runRows(rows, std::size(rows), ClampSettings);
}

// Each lower edge is corrected before its upper edge is compared with it.
TEST_F(ClampTest, UpperBandEdgesFollowTheCorrectedLowerEdges)
{
    // Cutoff pairs for a band. The lower edge is held to 0..3190, then the upper is kept at least
    // 10 above it and at most 3200. For example, 3195..3000 gives 3190 then 3200, and 100..105
    // gives 100..110.
    const struct {
        int16_t lowerBefore, upperBefore, lowerAfter, upperAfter;
    } bands[] = {
        {3195, 3000, 3190, 3200}, {100, 105, 100, 110}, {-5, 0, 0, 10},
        {100, 4000, 100, 3200},   {500, 800, 500, 800}, {32767, -32768, 3190, 3200},
    };
    // The same rule on curve points: lower held to 0..449, upper at least lower + 10 and at most
    // 459. For example, 455..452 gives 449..459, and -20..5 gives 0..10.
    const struct {
        int16_t lowerBefore, upperBefore, lowerAfter, upperAfter;
    } inverse[] = {
        {455, 452, 449, 459}, {415, 420, 415, 425}, {0, 500, 0, 459}, {-20, 5, 0, 10}, {449, 459, 449, 459},
    };
    // The bandpass pair on stage 2 and the bandstop pair on stage 3 get the same values, so both
    // must follow the same rule.
    for (const auto& b : bands) {
        SCOPED_TRACE(std::to_string(b.lowerBefore) + ".." + std::to_string(b.upperBefore));
        SetUp();
        S.BandpassLowerCutoff(2) = b.lowerBefore;
        S.BandpassUpperCutoff(2) = b.upperBefore;
        S.BandstopLowerCutoff(3) = b.lowerBefore;
        S.BandstopUpperCutoff(3) = b.upperBefore;
        // One call corrects both pairs; the expectations show the lower edge was settled before
        // the upper was compared with it.
        ClampSettings();
        EXPECT_EQ(S.BandpassLowerCutoff(2), b.lowerAfter);
        EXPECT_EQ(S.BandpassUpperCutoff(2), b.upperAfter);
        EXPECT_EQ(S.BandstopLowerCutoff(3), b.lowerAfter);
        EXPECT_EQ(S.BandstopUpperCutoff(3), b.upperAfter);
    }
    for (const auto& b : inverse) {
        SCOPED_TRACE(std::to_string(b.lowerBefore) + ".." + std::to_string(b.upperBefore));
        SetUp();
        S.SifLowerLimit(4) = b.lowerBefore;
        S.SifUpperLimit(4) = b.upperBefore;
        ClampSettings();
        EXPECT_EQ(S.SifLowerLimit(4), b.lowerAfter);
        EXPECT_EQ(S.SifUpperLimit(4), b.upperAfter);
    }
}

// Nothing a file can hold leaves a setting that indexes a list or a table
// outside what it indexes. Every such setting gets the extreme 16-bit values
// and a few near its ends; after both clamps (the second with the limits of
// a legal DSP setup) each lies within its range.
TEST_F(ClampTest, SettingsUsedAsPositionsEndUpInsideWhatTheyIndex)
{
    // One position-like setting and the inclusive range of positions it may hold after both
    // clamps.
    struct Index {
        const char* name;
        IntegerRef setting;
        int low, high;
    };
    // Ranges are taken from the clamp rows above; for example, HeadphoneLeftSource may legally be
    // negative down to -4.
    const Index indexes[] = {
        {INTEGER(LocalPortIndex), 1, 9},
        {INTEGER(LocalBaudIndex), 0, 3},
        {INTEGER(DspStageCount), 1, 4},
        {INTEGER(ChannelConfiguration), 0, 2},
        {INTEGER(BandwidthIndex), 0, 5},
        {INTEGER(TraceSelect), 0, 2},
        {INTEGER(YellowSignalSelect), 0, 9},
        {INTEGER(BlueSignalSelect), 0, 9},
        {INTEGER(LimiterThresholdIndex), 0, 3},
        {INTEGER(LimiterReleaseIndex), 0, 3},
        {INTEGER(AgcReleaseIndex), 0, 3},
        {INTEGER(AgcMaxGainIndex), 0, 6},
        {INTEGER(NumAveragesExp), 0, 15},
        {INTEGER(HeadphoneListenTo), 0, 2},
        {INTEGER(HeadphoneLeftSource), -4, 11},
        {INTEGER(HeadphoneRightSource), -4, 11},
        {INTEGER(InputLevel(1)), 0, 255},
        {INTEGER(HeadphoneVolume), 0, 255},
        {INTEGER(EqualizerType(1)), 0, 3},
        {INTEGER(StageFilterType(2)), 0, 16},
        {INTEGER(TwoChReference(3)), 0, 3},
        {INTEGER(TwoChDelayChannel(3)), 0, 1},
        {INTEGER(OneChAdaptCondition(4)), 0, 4},
        {INTEGER(TwoChAdaptCondition(4)), 0, 6},
        {INTEGER(OneChAdaptMode(1)), 0, 1},
        {INTEGER(TwoChAdaptMode(1)), 0, 1},
        {INTEGER(OneChOutput(1)), 0, 1},
        {INTEGER(TwoChOutput(1)), 0, 1},
        {INTEGER(CombHarmonics(2)), 0, 2},
        {INTEGER(SifOutputShape(2)), 0, 2},
        {INTEGER(SifMode(2)), 0, 1},
        {INTEGER(SifAveragesExp(2)), 0, 7},
        // curve points 0..459
        {INTEGER(SifLowerLimit(1)), 0, 459},
        {INTEGER(SifUpperLimit(1)), 0, 459},
    };
    // Both 16-bit extremes plus values around small powers of two and common list ends, so each
    // setting is tried just inside and just outside its range.
    const int16_t values[] = {-32768, -32767, -1, 0, 1, 2, 4, 5, 7, 9, 10, 12, 16, 17, 31, 32, 255, 256, 460, 32767};
    for (const Index& index : indexes) {
        for (int16_t value : values) {
            SetUp();
            // A legal stage count for the second clamp. For the DspStageCount entry the next line
            // overwrites it.
            S.DspStageCount = 2;
            index.setting() = value;
            // ClampSetupSettings runs first, so ClampSettings works on setup values that are
            // already legal.
            ClampSetupSettings();
            ClampSettings();
            const int16_t after = index.setting();
            // Both ends are inclusive. A value like -32768 for SifLowerLimit must end at 0 or
            // above, not merely change.
            EXPECT_TRUE(after >= index.low && after <= index.high)
                << index.name << ": " << value << " became " << after;
        }
    }
}

} // namespace
