/*
 * Checks the routine that turns one stage's panel settings into the device values of one slot.
 * Each test starts from the StageTest fixture (factory defaults plus the derived DSP setup),
 * writes stage settings, calls ComputeStageParameters(stage, slot, type code, stereo flag) and
 * reads the result back from Settings and Device. The dB-to-word routines are checked on their own
 * first, then slot mode, type and parameters per filter type, the adaptive values, filter lengths
 * and delays, node routing along mono and stereo chains, and what a slot keeps across a change of
 * type. Stages within a chain must be computed in order, because each stage's input is the
 * previous stage's result node.
 */
#include "stage_fixture.h"

#include "core/errors.h"
#include "settings/type_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

// ---------------------------------------------------------------- gain words

enum class Routine { GainWord, SignedWord, SignedWordOffset6 };

// One call of a dB routine. The dB value goes in by reference, so the case holds both the returned
// word and the value the routine leaves in the caller's variable.
struct GainCase {
    Routine routine;
    int16_t dB;
    int16_t word;
    int16_t storedBack; // the caller's variable after the call
};

// Dispatches to the routine under test and passes the caller's variable through, so any limit the
// routine applies reaches the caller. The trailing return is only reached with a value outside the
// enumeration.
int16_t run(Routine routine, int16_t& dB)
{
    switch (routine) {
    case Routine::GainWord:
        return DbToGainWord(dB);
    case Routine::SignedWord:
        return SignedDbToWord(dB);
    case Routine::SignedWordOffset6:
        return SignedDbToWordOffset6(dB);
    }
    return 0;
}

// The table shows the limits: GainWord holds its input to 0..60 dB (75 becomes 60, −5 becomes 0),
// while both signed routines hold it to −60..60. The offset routine gives 0 at both +6 and −6 dB.
TEST(GainWords, ConvertAndLimitTheCallersValueInPlace)
{
    const GainCase cases[] = {
        {Routine::GainWord, 10, 10362, 10},
        {Routine::GainWord, 20, 3277, 20},
        {Routine::GainWord, 60, 33, 60},
        {Routine::GainWord, 75, 33, 60},
        // 0 dB would be 32768, one past the word: the largest word stands in
        {Routine::GainWord, 0, 32767, 0},
        {Routine::GainWord, -5, 32767, 0},
        {Routine::SignedWord, 0, 0, 0},
        {Routine::SignedWord, 10, 22406, 10},
        {Routine::SignedWord, -10, -22406, -10},
        {Routine::SignedWord, 75, 32735, 60},
        {Routine::SignedWord, -75, -32735, -60},
        {Routine::SignedWordOffset6, 6, 0, 6},
        {Routine::SignedWordOffset6, 10, 12093, 10},
        {Routine::SignedWordOffset6, 60, 32703, 60},
        {Routine::SignedWordOffset6, 75, 32703, 60},
        {Routine::SignedWordOffset6, 5, -3998, 5},
        {Routine::SignedWordOffset6, 0, -32613, 0},
        {Routine::SignedWordOffset6, -1, 25503, -1},
        {Routine::SignedWordOffset6, -6, 0, -6},
        {Routine::SignedWordOffset6, -60, -32703, -60},
        {Routine::SignedWordOffset6, -80, -32703, -60},
    };
    for (const GainCase& c : cases) {
        // A fresh copy per case, because the routine may overwrite it.
        int16_t dB = c.dB;
        SCOPED_TRACE("routine " + std::to_string(static_cast<int>(c.routine)) + ", " + std::to_string(c.dB) + " dB");
        EXPECT_EQ(run(c.routine, dB), c.word);
        EXPECT_EQ(dB, c.storedBack);
    }
}

// Both settings lie outside ±60, so this shows the limit written back by the dB routines reaching
// the stored setting itself, not only a local copy.
TEST_F(StageTest, ComputingAStageForcesItsDepthSettingIntoTheRoutinesRange)
{
    Settings.LowpassAttenuation(1) = 75;
    Settings.NotchDepth(2) = -90;
    ComputeStageParameters(1, 1, typeCode(FilterType::Lowpass), 0);
    ComputeStageParameters(2, 2, typeCode(FilterType::Notch), 0);
    EXPECT_EQ(Settings.LowpassAttenuation(1), 60);
    EXPECT_EQ(Settings.NotchDepth(2), -60);
}

// ------------------------------------------------------- device values by type

constexpr std::array<int16_t, 4> kKept{1111, 2222, 3333, 4444};

// Gives every type-specific setting a distinct value, so each expected parameter row below can be
// traced to its source. For example, lowpass 60 dB becomes 33, the GainWord row for 60, and
// highpass 10 dB becomes 10362.
void setStageSettings(int16_t stage)
{
    auto& S = Settings;
    S.LowpassCutoff(stage) = 1000;
    S.LowpassSlope(stage) = 21;
    S.LowpassAttenuation(stage) = 60;
    S.HighpassCutoff(stage) = 2000;
    S.HighpassSlope(stage) = 31;
    S.HighpassAttenuation(stage) = 10;
    S.BandpassLowerCutoff(stage) = 500;
    S.BandpassUpperCutoff(stage) = 1500;
    S.BandpassSlope(stage) = 41;
    S.BandpassAttenuation(stage) = 20;
    S.BandstopLowerCutoff(stage) = 700;
    S.BandstopUpperCutoff(stage) = 900;
    S.BandstopSlope(stage) = 51;
    S.BandstopAttenuation(stage) = 40;
    S.CombDelay(stage) = 401;
    S.CombLimit(stage) = 3000;
    S.CombDepth(stage) = 20;
    S.CombHarmonics(stage) = 1;
    S.NotchFrequency(stage) = 1500;
    S.NotchWidth(stage) = 11;
    S.NotchDepth(stage) = 30;
    S.SlotFrequency(stage) = 2500;
    S.SlotWidth(stage) = 13;
    S.SlotAttenuation(stage) = 50;
    S.OneChFilterSize(stage) = 120;
    S.TwoChFilterSize(stage) = 120;
    S.OneChAdaptCondition(stage) = 4;
    S.TwoChAdaptCondition(stage) = 4;
}

// Expected device values for one type code. A params row of kKept means the type writes none of
// the four slot parameters.
struct TypeCase {
    int16_t type;
    int16_t mode;
    int16_t slotType;
    std::array<int16_t, 4> params;
    int16_t adaptive;
    int16_t sif;
};

// Where a stage's slot lands under one channel configuration. The stereo flag passed to the
// computation is derived from the configuration.
struct Placement {
    const char* name;
    int16_t configuration;
    int16_t stage;
    int16_t slot;
};

TEST_F(StageTest, EachFilterTypeGivesItsSlotModeTypeAndParameters)
{
    // Comb and inverse comb take the delay 401 halved to 200 (harmonics is 1) and a depth word of
    // opposite sign. Codes 17 and −1 lie outside the table and come out like 2CH Adaptive.
    const TypeCase cases[] = {
        {typeCode(FilterType::TwoChannelAdaptive), 0, 0, kKept, 1, 0},
        {typeCode(FilterType::OneChannelAdaptive), 0, 0, kKept, 1, 0},
        {typeCode(FilterType::Lowpass), 1, 1, {1000, 0, 21, 33}, 0, 0},
        {typeCode(FilterType::Highpass), 1, 2, {2000, 0, 31, 10362}, 0, 0},
        {typeCode(FilterType::Bandpass), 1, 5, {500, 1500, 41, 3277}, 0, 0},
        {typeCode(FilterType::Bandstop), 1, 6, {700, 900, 51, 328}, 0, 0},
        {typeCode(FilterType::Comb), 1, 7, {200, 3000, 0, 26230}, 0, 0},
        {typeCode(FilterType::Notch), 1, 3, {1500, 0, 11, 31732}, 0, 0},
        {typeCode(FilterType::MultipleNotch), 0, 0, kKept, 0, 0},
        {typeCode(FilterType::Slot), 1, 4, {2500, 0, 13, 104}, 0, 0},
        {typeCode(FilterType::MultipleSlot), 0, 0, kKept, 0, 0},
        {typeCode(FilterType::SpectralInverse), 0, 0, kKept, 0, 1},
        {typeCode(FilterType::HiResGraphic), 0, 0, kKept, 0, 0},
        {typeCode(FilterType::TwentyBandGraphic), 1, 8, kKept, 0, 0},
        {typeCode(FilterType::TriParametric), 2, 9, kKept, 0, 0},
        {typeCode(FilterType::InverseComb), 1, 10, {200, 3000, 0, -26230}, 0, 0},
        {typeCode(FilterType::CompressorExpander), 3, 11, kKept, 0, 0},
        {17, 0, 0, kKept, 1, 0}, // unknown codes are 2CH Adaptive
        {-1, 0, 0, kKept, 1, 0},
    };
    const Placement placements[] = {
        {"mono stage 2", 0, 2, 2},
        {"stereo stage 2", 2, 2, 3},
        {"stereo stage 3", 1, 3, 2},
    };
    for (const Placement& p : placements) {
        for (const TypeCase& c : cases) {
            SCOPED_TRACE(std::string(p.name) + ", type " + std::to_string(c.type));
            // Rewritten for every case, because a computation may limit and store back a setting,
            // and each case must start from the same inputs.
            setStageSettings(p.stage);
            Settings.ChannelConfiguration = p.configuration;
            auto& D = Device;
            // Seeds the parameters with marker values, so a type that writes none of them leaves
            // kKept behind.
            D.DevSlotParam1(p.slot) = kKept[0];
            D.DevSlotParam2(p.slot) = kKept[1];
            D.DevSlotParam3(p.slot) = kKept[2];
            D.DevSlotParam4(p.slot) = kKept[3];
            // The stage settings hold 4, so an expected 4 shows the condition was copied, and 0
            // shows it was cleared. The seed 5 matches neither.
            D.DevAdaptCondition(p.slot) = 5;

            // Any configuration other than 0 is passed as stereo.
            ComputeStageParameters(p.stage, p.slot, c.type, p.configuration != 0 ? 1 : 0);

            EXPECT_EQ(D.DevSlotMode(p.slot), c.mode);
            EXPECT_EQ(D.DevSlotType(p.slot), c.slotType);
            EXPECT_EQ(D.DevSlotParam1(p.slot), c.params[0]);
            EXPECT_EQ(D.DevSlotParam2(p.slot), c.params[1]);
            EXPECT_EQ(D.DevSlotParam3(p.slot), c.params[2]);
            EXPECT_EQ(D.DevSlotParam4(p.slot), c.params[3]);
            EXPECT_EQ(D.DevStageAdaptive(p.slot), c.adaptive);
            EXPECT_EQ(D.DevStageSIF(p.slot), c.sif);
            // only an adaptive slot keeps a condition
            EXPECT_EQ(D.DevAdaptCondition(p.slot), c.adaptive != 0 ? 4 : 0);
            EXPECT_EQ(D.StageUsesPcSynthesis(p.slot), 0); // nothing was built
        }
    }
}

// Harmonics 1 and 2 give the halved delay 200, while 0 keeps the full 401. The depth word is
// positive only for Comb with 1 harmonic and for InverseComb with 2 or 0. Parameters 2 and 3 are
// the same in all six rows.
TEST_F(StageTest, CombHarmonicsChooseTheDelayAndTheSignOfTheDepthWord)
{
    struct Case {
        FilterType type;
        int16_t harmonics;
        int16_t param1;
        int16_t param4;
    };
    const int16_t w = 26230; // 20 dB, 6 dB offset
    const Case cases[] = {
        {FilterType::Comb, 1, 200, w},         {FilterType::Comb, 2, 200, -w},
        {FilterType::Comb, 0, 401, -w},        {FilterType::InverseComb, 1, 200, -w},
        {FilterType::InverseComb, 2, 200, w},  {FilterType::InverseComb, 0, 401, w},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(typeCode(c.type)) + ", harmonics " + std::to_string(c.harmonics));
        setStageSettings(1);
        Settings.CombHarmonics(1) = c.harmonics;
        ComputeStageParameters(1, 1, typeCode(c.type), 0);
        EXPECT_EQ(Device.DevSlotParam1(1), c.param1);
        EXPECT_EQ(Device.DevSlotParam2(1), 3000);
        EXPECT_EQ(Device.DevSlotParam3(1), 0);
        EXPECT_EQ(Device.DevSlotParam4(1), c.param4);
    }
}

TEST_F(StageTest, GraphicParametricAndDynamicsStagesFillTheirSlotRows)
{
    auto& S = Settings;
    // Distinct gains per band (0, 2, …, 38) so a band copied to the wrong index is caught.
    for (int b = 0; b <= 19; ++b)
        S.TwentyBandGain(2, b) = static_cast<int16_t>(2 * b);
    for (int q = 0; q <= 3; ++q) {
        S.TriParCenter(2, q) = 0.1f * static_cast<float>(q + 1);
        S.TriParWidth(2, q) = 2.0f + static_cast<float>(q);
        S.TriParBoost(2, q) = static_cast<int16_t>(-10 * q);
        // Substage 2 is switched off, so the in/out flags are checked in both states.
        S.TriParSubstageIn(2, q) = q == 2 ? 0 : -1;
    }
    S.TriParInputAtten(2) = 150;
    S.LceCompThreshold(2) = -20;
    S.LceLimitThreshold(2) = -10;
    S.LceCompRatio(2) = 4.5f;
    S.LceExpRatio(2) = 2.5f;
    S.LceAttack(2) = 30;
    S.LceRelease(2) = 900;

    // stereo stage 2 computes into slot 3
    S.ChannelConfiguration = 2;
    // Three types on the same stage and slot. Each writes its own rows, so all three can be
    // checked after the last call.
    ComputeStageParameters(2, 3, typeCode(FilterType::TwentyBandGraphic), 1);
    ComputeStageParameters(2, 3, typeCode(FilterType::TriParametric), 1);
    ComputeStageParameters(2, 3, typeCode(FilterType::CompressorExpander), 1);

    // The values go from the stage's rows (index 2) to the slot's rows (index 3).
    for (int b = 0; b <= 19; ++b)
        EXPECT_EQ(S.GraphicGains(3, b), 2 * b) << "band " << b;
    for (int q = 0; q <= 3; ++q) {
        EXPECT_EQ(S.DualParCenter(3, q), S.TriParCenter(2, q)) << "substage " << q;
        EXPECT_EQ(S.DualParWidth(3, q), S.TriParWidth(2, q));
        EXPECT_EQ(S.DualParBoost(3, q), S.TriParBoost(2, q));
        EXPECT_EQ(S.DualParSubstageIn(3, q), S.TriParSubstageIn(2, q));
    }
    EXPECT_EQ(S.DualParInputAtten(3), 150);
    EXPECT_EQ(S.LceEqCompThreshold(3), -20);
    EXPECT_EQ(S.LceEqLimitThreshold(3), -10);
    EXPECT_EQ(S.LceEqCompRatio(3), 4.5f);
    EXPECT_EQ(S.LceEqExpRatio(3), 2.5f);
    EXPECT_EQ(S.LceEqAttack(3), 30);
    EXPECT_EQ(S.LceEqRelease(3), 900);
    // the equalizers' own rows are not touched
    EXPECT_EQ(S.DualParInputAtten(9), 192);
    EXPECT_EQ(S.LceEqAttack(9), 50);
}

// ------------------------------------------------------------ adaptive values

TEST_F(StageTest, AdaptiveStagesTakeTheirChannelCountsSettings)
{
    // A 1CH stage reads the OneCh settings and a 2CH stage the TwoCh ones. The prediction span and
    // the 2CH delay both end up in the stage delay. The threshold becomes a word on a linear
    // scale: −50 dB gives 104 and −1 dB gives 29204.
    auto& S = Settings;
    S.OneChAdaptRate(1) = 100;
    S.OneChPredictionSpan(1) = 7;
    S.OneChAdaptMode(1) = 1;
    S.OneChAdaptCondition(1) = 3;
    S.OneChThreshold(1) = -50;
    S.OneChFilterSize(1) = 120;
    S.TwoChAdaptRate(1) = 2047;
    S.TwoChDelay(1) = 4095;
    S.TwoChAdaptMode(1) = 0;
    S.TwoChAdaptCondition(1) = 6;
    S.TwoChThreshold(1) = -1;
    S.TwoChFilterSize(1) = 120;
    S.StageFreeze(1) = 0;

    ComputeStageParameters(1, 1, typeCode(FilterType::OneChannelAdaptive), 0);
    auto& D = Device;
    EXPECT_EQ(D.DevAdaptRate(1), 100);
    EXPECT_EQ(D.DevStageDelay(1), 7);
    EXPECT_EQ(D.DevAdaptMode(1), 1);
    EXPECT_EQ(D.DevAdaptCondition(1), 3);
    EXPECT_EQ(D.DevAdaptThreshold(1), 104);
    EXPECT_EQ(D.DevStageFreeze(1), 0);

    // Freeze changes between the two calls, so both 0 and −1 are seen being copied.
    S.StageFreeze(1) = -1;
    ComputeStageParameters(1, 1, typeCode(FilterType::TwoChannelAdaptive), 0);
    EXPECT_EQ(D.DevAdaptRate(1), 2047);
    EXPECT_EQ(D.DevStageDelay(1), 4095);
    EXPECT_EQ(D.DevAdaptMode(1), 0);
    EXPECT_EQ(D.DevAdaptCondition(1), 6);
    EXPECT_EQ(D.DevAdaptThreshold(1), 29204);
    EXPECT_EQ(D.DevStageFreeze(1), -1);
}

TEST_F(StageTest, AdaptationThresholdIsLinearOnTheFullScaleOf32767)
{
    // Linear on 32767: 0 dB gives the full scale, and −20 dB gives a tenth of it, 3277.
    const std::pair<int16_t, int16_t> cases[] = {{-50, 104}, {-30, 1036}, {-20, 3277}, {-1, 29204}, {0, 32767}};
    for (const auto& [dB, word] : cases) {
        Settings.TwoChThreshold(1) = dB;
        ComputeStageParameters(1, 1, typeCode(FilterType::TwoChannelAdaptive), 0);
        EXPECT_EQ(Device.DevAdaptThreshold(1), word) << dB << " dB";
    }
}

// 1 dB would exceed 32767 and so not fit the 16-bit word. The computation throws instead of
// storing a wrapped value.
TEST_F(StageTest, AThresholdAboveFullScaleIsAnOverflowErrorNotAWrappedWord)
{
    Settings.OneChThreshold(1) = 1;
    EXPECT_THROW(ComputeStageParameters(1, 1, typeCode(FilterType::OneChannelAdaptive), 0), core::OverflowError);
}

// -------------------------------------------------------------- filter length

TEST_F(StageTest, FilterLengthAndBlockCodeFollowTheStageSizeAndOversize)
{
    struct Case {
        FilterType type;
        int16_t size; // adaptive size, or StageMaxTaps for the other types
        int16_t oversize;
        int16_t devLength;
        int16_t blockCode;
        int16_t stageLength;
    };
    const int16_t kept = 99;
    // In every row the stage length is size − 1. With oversize 0, the device lengths are size/4 −
    // 1 (1000 gives 249; 1001 rounds up to 250). With oversize 1 and 128 taps or more, they are
    // size/8 − 1 (2048 gives 255). Below that, 127 taps are taken one by one (126, block code 7).
    // Only the adaptive types write the block code.
    const Case cases[] = {
        {FilterType::OneChannelAdaptive, 127, 1, 126, 7, 126},   // short enough to be taken tap by tap
        {FilterType::OneChannelAdaptive, 128, 1, 15, 0, 127},    // in units of 8 taps
        {FilterType::TwoChannelAdaptive, 2048, 1, 255, 0, 2047},
        {FilterType::TwoChannelAdaptive, 120, 0, 119, 3, 119},
        {FilterType::TwoChannelAdaptive, 1000, 0, 249, 0, 999},
        {FilterType::OneChannelAdaptive, 1001, 0, 250, 0, 1000}, // rounded up to whole units
        {FilterType::TwoChannelAdaptive, 4096, 3, 255, 0, 4095},
        {FilterType::Lowpass, 1024, 0, 255, kept, 1023},
        {FilterType::Lowpass, 976, 0, 243, kept, 975},
        {FilterType::HiResGraphic, 1024, 1, 127, kept, 1023},
        {FilterType::MultipleNotch, 1024, 0, 255, kept, 1023},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(typeCode(c.type)) + ", size " + std::to_string(c.size) +
                     ", oversize " + std::to_string(c.oversize));
        // All three size settings get the same value, so whichever one a type reads, it sees the
        // size of the case.
        Settings.OneChFilterSize(2) = c.size;
        Settings.TwoChFilterSize(2) = c.size;
        Settings.StageMaxTaps(2) = c.size;
        Device.StageOversize(2) = c.oversize;
        // Marker for the non-adaptive types, which leave the block code as it was.
        Device.DevAdaptBlockCode(2) = kept;
        ComputeStageParameters(2, 2, typeCode(c.type), 0);
        EXPECT_EQ(Device.DevFilterLength(2), c.devLength);
        EXPECT_EQ(Device.DevAdaptBlockCode(2), c.blockCode);
        EXPECT_EQ(Device.StageFilterLength(2), c.stageLength);
    }
}

TEST_F(StageTest, PcTypesDelayByHalfTheSlotLengthAndOnBoardTypesKeepTheDelay)
{
    // 77 is a marker. The lowpass stage leaves it, while each PC type overwrites it from the
    // fixture's slot length of 1024.
    Device.DevStageDelay(1) = 77;
    ComputeStageParameters(1, 1, typeCode(FilterType::Lowpass), 0);
    EXPECT_EQ(Device.DevStageDelay(1), 77);
    for (FilterType type :
         {FilterType::MultipleNotch, FilterType::MultipleSlot, FilterType::SpectralInverse, FilterType::HiResGraphic}) {
        Device.DevStageDelay(1) = 77;
        ComputeStageParameters(1, 1, typeCode(type), 0);
        EXPECT_EQ(Device.DevStageDelay(1), 510) << "type " << typeCode(type);
    }
}

// -------------------------------------------------------------------- routing

struct Route {
    // One stage's routing: the slot's input, node and reference nodes, and the node the stage
    // passes on as its result.
    int16_t input;
    int16_t node;
    int16_t ref;
    int16_t result;
};

// Gathers the three device nodes of the slot and the result node, which Settings keeps per stage,
// not per slot.
Route routeOf(int16_t stage, int16_t slot)
{
    return {Device.DevStageInputNode(slot), Device.DevStageNode(slot), Device.DevStageRefNode(slot),
            Settings.StageResultNode(stage)};
}

void expectRoute(const Route& actual, const Route& expected, const std::string& what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(actual.input, expected.input);
    EXPECT_EQ(actual.node, expected.node);
    EXPECT_EQ(actual.ref, expected.ref);
    EXPECT_EQ(actual.result, expected.result);
}

// A chain of one stage of each routing family: lowpass (on-board), multiple
// notch (PC), 1CH Adaptive with its second output, 2CH Adaptive delaying
// the input with its normal output.
void setChainTypes()
{
    auto& S = Settings;
    S.StageFilterType(1) = typeCode(FilterType::Lowpass);
    S.StageFilterType(2) = typeCode(FilterType::MultipleNotch);
    S.StageFilterType(3) = typeCode(FilterType::OneChannelAdaptive);
    S.StageFilterType(4) = typeCode(FilterType::TwoChannelAdaptive);
    S.OneChOutput(3) = 1;
    S.TwoChOutput(4) = 0;
    S.TwoChDelayChannel(4) = 0;
    S.TwoChReference(4) = 1;
    for (int stage = 1; stage <= 4; ++stage) {
        S.OneChFilterSize(stage) = 120;
        S.TwoChFilterSize(stage) = 120;
    }
}

// Index 0 is unused, so stages 1 to 4 index directly. Stages go in ascending order because each
// one's input comes from the result of the stage before.
void computeChain(const int16_t (&slotOfStage)[5], int16_t stereo)
{
    for (int16_t stage = 1; stage <= 4; ++stage)
        ComputeStageParameters(stage, slotOfStage[stage], Settings.StageFilterType(stage), stereo);
}

// A marker for routing nodes that a computation does not write.
constexpr int16_t kKeptNode = 31;

void markKeptNodes()
{
    // Pre-marks the node and reference of every slot, so an on-board type that leaves them shows
    // 31.
    for (int slot = 1; slot <= 4; ++slot) {
        Device.DevStageNode(slot) = kKeptNode;
        Device.DevStageRefNode(slot) = kKeptNode;
    }
}

TEST_F(StageTest, MonoChainPassesEachResultToTheNextStage)
{
    setChainTypes();
    markKeptNodes();
    const int16_t slotOfStage[5] = {0, 1, 2, 3, 4};
    computeChain(slotOfStage, 0);
    // The lowpass result 6 becomes the node and reference of the multiple notch, whose result 11
    // feeds the 1CH stage. The 1CH result 12 is the 2CH reference.
    expectRoute(routeOf(1, 1), {0, kKeptNode, kKeptNode, 6}, "lowpass, stage 1");
    expectRoute(routeOf(2, 2), {3, 6, 6, 11}, "multiple notch, stage 2");
    expectRoute(routeOf(3, 3), {11, 4, 11, 12}, "1CH, second output");
    // mono: the reference is node 1 whatever reference is chosen
    expectRoute(routeOf(4, 4), {5, 1, 12, 9}, "2CH delaying the input");

    // the 2CH stage delaying the reference, with its second output
    Settings.TwoChDelayChannel(4) = 1;
    Settings.TwoChOutput(4) = 1;
    ComputeStageParameters(4, 4, typeCode(FilterType::TwoChannelAdaptive), 0);
    expectRoute(routeOf(4, 4), {12, 5, 1, 13}, "2CH delaying the reference");
}

TEST_F(StageTest, MonoStageSwitchedOutPassesItsInputOn)
{
    setChainTypes();
    markKeptNodes();
    const int16_t slotOfStage[5] = {0, 1, 2, 3, 4};

    // A stage switched out gives its input node as its result: the lowpass gives 0, which the
    // multiple notch then takes as node and reference.
    Settings.StageFilterIn(1) = 0;
    computeChain(slotOfStage, 0);
    expectRoute(routeOf(1, 1), {0, kKeptNode, kKeptNode, 0}, "lowpass out");
    expectRoute(routeOf(2, 2), {3, 0, 0, 11}, "multiple notch takes node 0");

    // With the middle stages out, the lowpass result 6 passes through both unchanged and reaches
    // the 2CH stage as its reference.
    Settings.StageFilterIn(1) = -1;
    Settings.StageFilterIn(2) = 0;
    Settings.StageFilterIn(3) = 0;
    computeChain(slotOfStage, 0);
    expectRoute(routeOf(2, 2), {3, 6, 6, 6}, "multiple notch out passes the lowpass output");
    expectRoute(routeOf(3, 3), {6, 4, 6, 6}, "1CH out");
    expectRoute(routeOf(4, 4), {5, 1, 6, 9}, "2CH takes the lowpass output");
}

TEST_F(StageTest, StereoChainsStartTheRightChannelAtTheRightInput)
{
    setChainTypes();
    markKeptNodes();
    Settings.ChannelConfiguration = 2;
    // stages 1, 2 on slotOfStage 1, 3; stages 3, 4 on slotOfStage 2, 4
    const int16_t slotOfStage[5] = {0, 1, 3, 2, 4};
    Settings.StageFilterType(3) = typeCode(FilterType::HiResGraphic); // on the right channel's first stage
    Settings.TwoChReference(4) = 0;
    // The left chain begins at node 0 and the right at node 1. Stereo reference 0 then picks the
    // right chain's result 11.
    computeChain(slotOfStage, 1);
    expectRoute(routeOf(1, 1), {0, kKeptNode, kKeptNode, 6}, "left 1, lowpass");
    expectRoute(routeOf(2, 3), {4, 6, 6, 12}, "left 2, multiple notch on slot 3");
    expectRoute(routeOf(3, 2), {3, 1, 1, 11}, "right 1 takes node 1");
    // stereo reference 0 ("Right") is node 1
    expectRoute(routeOf(4, 4), {5, 1, 11, 9}, "right 2 takes right 1's result");

    // Switching to the left reference moves the reference to node 0, while the right stage
    // switched out passes node 1 as its result.
    Settings.TwoChReference(4) = 1; // "Left"
    Settings.StageFilterIn(3) = 0;
    computeChain(slotOfStage, 1);
    expectRoute(routeOf(3, 2), {3, 1, 1, 1}, "right 1 out");
    expectRoute(routeOf(4, 4), {5, 0, 1, 9}, "right 2, left reference, right input");
}

// ---------------------------------------------------------- what a stage keeps

TEST_F(StageTest, ATypeChangeKeepsWhatTheNewTypeDoesNotWrite)
{
    auto& S = Settings;
    auto& D = Device;
    setStageSettings(1);
    S.OneChAdaptRate(1) = 300;
    S.OneChPredictionSpan(1) = 12;
    S.OneChAdaptMode(1) = 1;
    S.OneChAdaptCondition(1) = 2;
    S.OneChThreshold(1) = -20;
    S.OneChFilterSize(1) = 120;
    markKeptNodes();

    // First a 1CH pass, then a lowpass on the same slot. The lowpass clears only the adaptive
    // condition, so rate, mode, block code, threshold (−20 dB, so 3277) and delay (prediction span
    // 12) stay from the 1CH pass.
    ComputeStageParameters(1, 1, typeCode(FilterType::OneChannelAdaptive), 0);
    ComputeStageParameters(1, 1, typeCode(FilterType::Lowpass), 0);
    // the adaptive values stay, but for the condition; the delay stays
    EXPECT_EQ(D.DevAdaptRate(1), 300);
    EXPECT_EQ(D.DevAdaptMode(1), 1);
    EXPECT_EQ(D.DevAdaptBlockCode(1), 3);
    EXPECT_EQ(D.DevAdaptThreshold(1), 3277);
    EXPECT_EQ(D.DevStageDelay(1), 12);
    EXPECT_EQ(D.DevAdaptCondition(1), 0);
    // an on-board stage writes only the input of the routing word
    EXPECT_EQ(D.DevStageNode(1), 2);
    EXPECT_EQ(D.DevStageRefNode(1), 0);

    // Multiple notch writes no slot parameters, so the lowpass values (cutoff, slope, 60 dB as 33)
    // and the adaptive rate remain.
    ComputeStageParameters(1, 1, typeCode(FilterType::MultipleNotch), 0);
    EXPECT_EQ(D.DevSlotParam1(1), 1000);
    EXPECT_EQ(D.DevSlotParam2(1), 0);
    EXPECT_EQ(D.DevSlotParam3(1), 21);
    EXPECT_EQ(D.DevSlotParam4(1), 33);
    EXPECT_EQ(D.DevAdaptRate(1), 300);
}

TEST_F(StageTest, AClearRequestMarksTheSlotForARestartWhateverTheType)
{
    // Six types from the different families. A pending clear request sets the slot-length-changed
    // flag for each of them.
    for (FilterType type : {FilterType::TwoChannelAdaptive, FilterType::OneChannelAdaptive, FilterType::Lowpass,
                            FilterType::MultipleNotch, FilterType::HiResGraphic, FilterType::CompressorExpander}) {
        Device.SlotLengthChanged(2) = 0;
        Settings.StageClearRequest(2) = -1;
        ComputeStageParameters(2, 2, typeCode(type), 0);
        EXPECT_EQ(Device.SlotLengthChanged(2), 1) << "type " << typeCode(type);
    }
    // With no request, the flag keeps its 0.
    Device.SlotLengthChanged(2) = 0;
    Settings.StageClearRequest(2) = 0;
    ComputeStageParameters(2, 2, typeCode(FilterType::Lowpass), 0);
    EXPECT_EQ(Device.SlotLengthChanged(2), 0);
    // the computation itself does not consume the request
    Settings.StageClearRequest(2) = -1;
    ComputeStageParameters(2, 2, typeCode(FilterType::Lowpass), 0);
    EXPECT_EQ(Settings.StageClearRequest(2), -1);
}

} // namespace
