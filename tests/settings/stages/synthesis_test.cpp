/*
 * Tests the stage synthesis of the settings model against the StageTest fixture's shared Settings,
 * Synthesis, Device and Panel objects. FillResponseTarget turns a stage's notch, slot,
 * spectral-inverse or hi-res settings into a target in column 0 of SynthesisBuffer.
 * ComputeStageParameters designs 1024 taps from that target into CoefficientTable, but only when
 * StageBuilt for the stage was set to -1 first. SynthesizeChangedStages is the update pass: it
 * recomputes due stages, copies linked stereo stages and equalizers, resends adaptation commands,
 * and sets chain, channel-output and analyzer nodes, which the later tests check.
 */
#include "stage_fixture.h"

#include "settings/panel_state.h"
#include "settings/scales.h"
#include "settings/type_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Reads column 0 of SynthesisBuffer, the column where FillResponseTarget writes the target.
float entry(int e)
{
    return Synthesis.SynthesisBuffer(0, e);
}

// --------------------------------------------------------- response targets

// Column 0 after a fill, as a list of the entries that differ from the
// background value.
void expectTargetMarked(float background, float marked, int first, int last)
{
    // All 4096 entries are checked, so a stray write anywhere fails. When first > last no entry
    // matches, which leaves the whole column at the background value.
    for (int e = 0; e <= 4095; ++e) {
        const float expected = (e >= first && e <= last) ? marked : background;
        ASSERT_EQ(entry(e), expected) << "entry " << e;
    }
}

// A notch's entry is round(frequency * 1024 / 7200 + 0.5), and width w covers centre - w/2
// (integer division) through that plus w - 1. Width 4001 at entry 2276 gives 276..4276, cut to
// 4095; width 9 at entry 2 gives -2..6, cut to 0..6.
TEST_F(StageTest, MultipleNotchTargetMarksTheEntriesItsWidthCovers)
{
    struct Case {
        int16_t frequency;
        int16_t width;
        int first; // covered entries; first > last: none
        int last;
    };
    // at 7200 Hz, 1000 Hz is entry round(142.22 + 0.5) = 143
    const Case cases[] = {
        {1000, 0, 1, 0},
        {1000, 1, 143, 143},
        {1000, 2, 142, 143},
        {1000, 3, 142, 144},
        {225, 1, 32, 32},     // 32 + 0.5 rounds to the even 32
        {10, 9, 0, 6},        // entry 2, reaching below entry 0: cut there
        {16000, 4001, 276, 4095}, // entry 2276, cut at the end of the target
    };
    Settings.StageFilterType(1) = typeCode(FilterType::MultipleNotch);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frequency) + " Hz, width " + std::to_string(c.width));
        // The 5.0 pre-fill shows up any entry the fill leaves unwritten.
        Synthesis.SynthesisBuffer.fill(5.0f);
        for (int i = 1; i <= 16; ++i) {
            // Frequency 0 marks a notch entry as unused.
            Settings.MultiNotchFrequency(1, i) = 0;
            Settings.MultiNotchWidth(1, i) = 7; // an unused entry's width counts for nothing
        }
        Settings.MultiNotchFrequency(1, 9) = c.frequency;
        Settings.MultiNotchWidth(1, 9) = c.width;
        // True means the PC designs this type; the target is background 0 with -1 on the covered
        // entries.
        ASSERT_TRUE(FillResponseTarget(1));
        expectTargetMarked(0.0f, -1.0f, c.first, c.last);
        // Column 1 must also come out all zero, not left at the 5.0 pre-fill.
        for (int e = 0; e <= 4095; ++e)
            ASSERT_EQ(Synthesis.SynthesisBuffer(1, e), 0.0f) << "work column entry " << e;
    }
}

TEST_F(StageTest, MultipleSlotTargetOpensTheSlotsOrEverythingWhenNoneIsInUse)
{
    // Every slot starts at frequency 0 with width 5, so none is in use and the widths must be
    // ignored.
    Settings.StageFilterType(2) = typeCode(FilterType::MultipleSlot);
    for (int i = 1; i <= 16; ++i)
        Settings.MultiSlotWidth(2, i) = 5;

    // no slot in use: the whole slot length passes
    ASSERT_TRUE(FillResponseTarget(2));
    // With no slot in use, entries 0..1023 pass (0) and 1024..4095 stay blocked (-1).
    expectTargetMarked(-1.0f, 0.0f, 0, 1023);

    // Once slot 16 is in use, the default pass-all is dropped, and only its 3 entries around entry
    // 143 pass.
    Settings.MultiSlotFrequency(2, 16) = 1000;
    Settings.MultiSlotWidth(2, 16) = 3;
    ASSERT_TRUE(FillResponseTarget(2));
    expectTargetMarked(-1.0f, 0.0f, 142, 144);
}

// Target entry i + 1 is (10^((shape_i + gain)/20) - 1) / 256 for points 0..459. Point 0 at 0 dB
// plus 10 gives (sqrt(10) - 1)/256, and point 459 at -30 plus 10 gives (0.1 - 1)/256.
TEST_F(StageTest, SpectralInverseTargetIsTheShapePlusGainAt1Over256)
{
    auto& S = Settings;
    S.StageFilterType(3) = typeCode(FilterType::SpectralInverse);
    S.SifGain(3) = 10;
    for (int i = 0; i <= 512; ++i)
        S.SifShape(3, i) = -static_cast<float>(i % 31);
    S.SifShape(3, 0) = 0.0f;
    S.SifShape(3, 5) = -10.0f;
    S.SifShape(3, 459) = -30.0f;
    S.SifShape(3, 460) = 9999.0f; // beyond the used points: never read

    ASSERT_TRUE(FillResponseTarget(3));
    // point i sits at entry i + 1; entry 0 repeats entry 1
    EXPECT_FLOAT_EQ(entry(1), (std::sqrt(10.0f) - 1.0f) / 256.0f);
    EXPECT_EQ(entry(0), entry(1));
    EXPECT_EQ(entry(6), 0.0f); // -10 dB + 10 dB is unity gain
    EXPECT_FLOAT_EQ(entry(460), (0.1f - 1.0f) / 256.0f);
    // Entries after the last point carry zero gain, i.e. -1/256.
    for (int e = 461; e <= 4095; ++e)
        ASSERT_EQ(entry(e), -1.0f / 256.0f) << "entry " << e;
    for (int i = 1; i <= 459; ++i) {
        // The reference is computed in double, so 1e-8 allows only float rounding.
        const double gain = std::pow(10.0, (S.SifShape(3, i) + 10.0) / 20.0);
        ASSERT_NEAR(entry(i + 1), (gain - 1.0) / 256.0, 1e-8) << "point " << i;
    }
    // the build redraws the shape on the window's graph
    for (int i : {0, 5, 100, 459})
        EXPECT_EQ(S.SIFShapeY(i), DbToGraphY(S.SifShape(3, i))) << "point " << i;
    EXPECT_EQ(S.SIFShapeY(460), 100); // left as the factory defaults drew it
}

// Hi-res entry i is 10^(dB/20) - 1 with no offset and no 1/256 scale. -6 dB gives 10^-0.3 - 1 and
// -60 dB gives 0.001 - 1. Points at 9999 or above 0 dB count as 0 dB, i.e. 0.
TEST_F(StageTest, HiResTargetTakesAPointNotYetDrawnAsZeroDb)
{
    auto& S = Settings;
    S.StageFilterType(4) = typeCode(FilterType::HiResGraphic);
    S.HiResCurve(4, 0) = -6.0f;
    S.HiResCurve(4, 100) = 9999.0f; // the editor's "not drawn" marker
    S.HiResCurve(4, 200) = 0.5f;    // above 0 dB: the editor counts it as not drawn too
    S.HiResCurve(4, 459) = -60.0f;

    ASSERT_TRUE(FillResponseTarget(4));
    EXPECT_FLOAT_EQ(entry(0), static_cast<float>(std::pow(10.0, -0.3) - 1.0));
    EXPECT_EQ(entry(1), 0.0f);
    EXPECT_EQ(entry(100), 0.0f);
    EXPECT_EQ(entry(200), 0.0f);
    EXPECT_FLOAT_EQ(entry(459), 0.001f - 1.0f);
    // Entries past point 459 are fully blocked at -1.
    for (int e = 460; e <= 4095; ++e)
        ASSERT_EQ(entry(e), -1.0f) << "entry " << e;
}

TEST_F(StageTest, NoTargetForATypeThePcDoesNotDesign)
{
    // For each of these types FillResponseTarget returns false and leaves the 5.0 pre-fill in
    // column 0 untouched.
    for (FilterType type : {FilterType::TwoChannelAdaptive, FilterType::OneChannelAdaptive, FilterType::Lowpass,
                            FilterType::Notch, FilterType::Slot, FilterType::TwentyBandGraphic,
                            FilterType::CompressorExpander}) {
        Settings.StageFilterType(1) = typeCode(type);
        Synthesis.SynthesisBuffer.fill(5.0f);
        EXPECT_FALSE(FillResponseTarget(1)) << "type " << typeCode(type);
        EXPECT_EQ(entry(0), 5.0f);
        EXPECT_EQ(entry(4095), 5.0f);
    }
}

// ------------------------------------------------------------- designed taps

// Taps of a 1024-tap linear-phase filter designed from the target entries
// 0..512, computed directly: the inverse transform of the mirrored spectrum,
// its centre at tap 511, the last tap zero, and a Hann window over 1023 tap
// spacings.
std::vector<double> referenceTaps(const std::array<double, 513>& half)
{
    constexpr int N = 1024;
    const double pi = std::acos(-1.0);
    std::vector<double> impulse(N / 2);
    for (int t = 0; t < N / 2; ++t) {
        // Bins 0 and 512 appear once in the mirrored spectrum. cos(pi * t) is +1 for even t and -1
        // for odd t, hence the sign on half[512].
        double sum = half[0] + ((t % 2 == 0) ? half[512] : -half[512]);
        // Bins 1..511 each appear twice (k and N - k), giving the factor 2 on the cosine.
        for (int k = 1; k < 512; ++k)
            sum += 2.0 * half[static_cast<std::size_t>(k)] * std::cos(2.0 * pi * k * t / N);
        impulse[static_cast<std::size_t>(t)] = sum / N;
    }
    std::vector<double> taps(N, 0.0);
    // Only taps 0..1022 get a value, so tap 1023 stays 0.
    for (int i = 0; i < N - 1; ++i) {
        const double window = 0.5 - 0.5 * std::cos(i * 6.283185526 / (N - 1));
        // abs(i - 511) mirrors the half impulse about tap 511. Tap 0 and tap 1022 both take
        // impulse[511].
        taps[static_cast<std::size_t>(i)] = window * impulse[static_cast<std::size_t>(std::abs(i - 511))];
    }
    return taps;
}

void expectSlotTaps(int16_t slot, const std::vector<double>& reference)
{
    double largest = 0;
    for (int tap = 0; tap < 1024; ++tap) {
        // The 2e-6 tolerance compares float taps against the double reference.
        ASSERT_NEAR(Synthesis.CoefficientTable(slot, tap), reference[static_cast<std::size_t>(tap)], 2e-6)
            << "tap " << tap;
        largest = std::max(largest, std::abs(reference[static_cast<std::size_t>(tap)]));
    }
    // Without this, a design that wrote all zeros would pass against an all-zero reference.
    ASSERT_GT(largest, 0.005); // the comparison is not between two empty filters
}

TEST_F(StageTest, HiResFlatCurveDesignsTheTapsOfItsTarget)
{
    Settings.StageFilterType(1) = typeCode(FilterType::HiResGraphic);
    // The -1 is the build request; ComputeStageParameters only designs taps when it is set.
    Synthesis.StageBuilt(1) = -1;
    ComputeStageParameters(1, 1, typeCode(FilterType::HiResGraphic), 0);

    // a flat curve passes everything up to point 459; above it nothing
    std::array<double, 513> half{};
    // A flat hi-res target is 0 for entries 0..459 and -1 above.
    for (int k = 460; k <= 512; ++k)
        half[static_cast<std::size_t>(k)] = -1.0;
    expectSlotTaps(1, referenceTaps(half));
    // A build marks the slot as using PC taps and clears the request back to 0.
    EXPECT_EQ(Device.StageUsesPcSynthesis(1), -1);
    EXPECT_EQ(Synthesis.StageBuilt(1), 0);
}

TEST_F(StageTest, OneNotchDesignsTheTapsOfItsTarget)
{
    auto& S = Settings;
    S.StageFilterType(2) = typeCode(FilterType::MultipleNotch);
    S.MultiNotchFrequency(2, 1) = 1000;
    S.MultiNotchWidth(2, 1) = 5;
    Synthesis.StageBuilt(2) = -1;
    ComputeStageParameters(2, 2, typeCode(FilterType::MultipleNotch), 0);

    // 1000 Hz at 7200 Hz is entry 143; width 5 covers 141..145
    std::array<double, 513> half{};
    // Width 5 around entry 143 covers 143 - 2 through 145.
    for (int k = 141; k <= 145; ++k)
        half[static_cast<std::size_t>(k)] = -1.0;
    expectSlotTaps(2, referenceTaps(half));
    EXPECT_EQ(Device.StageUsesPcSynthesis(2), -1);
}

TEST_F(StageTest, AHiResCurveOfUndrawnPointsDesignsTheFlatFilterNotHugeGains)
{
    Settings.StageFilterType(1) = typeCode(FilterType::HiResGraphic);
    Synthesis.StageBuilt(1) = -1;
    ComputeStageParameters(1, 1, typeCode(FilterType::HiResGraphic), 0);
    // Snapshot of the taps designed from the fixture's default curve, taken before any point is
    // set to 9999.
    const auto flat = Synthesis.CoefficientTable;

    for (int i = 0; i <= 512; ++i)
        Settings.HiResCurve(1, i) = 9999.0f;
    Synthesis.StageBuilt(1) = -1;
    ComputeStageParameters(1, 1, typeCode(FilterType::HiResGraphic), 0);
    // Whole-table equality: 9999 points must give exactly the default design, not gains of
    // 10^(9999/20).
    EXPECT_TRUE(Synthesis.CoefficientTable == flat);
}

TEST_F(StageTest, WithoutABuildRequestThePreviousTapsStay)
{
    Synthesis.CoefficientTable.fill(0.25f);
    Settings.StageFilterType(1) = typeCode(FilterType::MultipleNotch);
    // StageBuilt is not set to -1, so there is no build request.
    ComputeStageParameters(1, 1, typeCode(FilterType::MultipleNotch), 0);
    // Without a request, StageUsesPcSynthesis is 0 and the old 0.25 taps stay.
    EXPECT_EQ(Device.StageUsesPcSynthesis(1), 0);
    EXPECT_EQ(Synthesis.CoefficientTable(1, 0), 0.25f);
    EXPECT_EQ(Synthesis.CoefficientTable(1, 1023), 0.25f);
}

TEST_F(StageTest, ABuildRequestOnATypeThePcDoesNotDesignIsDropped)
{
    Synthesis.CoefficientTable.fill(0.25f);
    Synthesis.SynthesisBuffer.fill(5.0f);
    Settings.StageFilterType(1) = typeCode(FilterType::Lowpass);
    Synthesis.StageBuilt(1) = -1;
    // A request on a non-PC type is cleared, while the taps and the buffer keep their pre-fills.
    ComputeStageParameters(1, 1, typeCode(FilterType::Lowpass), 0);
    EXPECT_EQ(Synthesis.StageBuilt(1), 0);
    EXPECT_EQ(Device.StageUsesPcSynthesis(1), 0);
    EXPECT_EQ(Synthesis.CoefficientTable(1, 511), 0.25f);
    EXPECT_EQ(entry(0), 5.0f);
}

// -------------------------------------------------------------- bookkeeping

TEST_F(StageTest, MarkingChangesTouchesOnlyTheChangedFlags)
{
    // The countdown, StageBuilt and EqualizerChanged are seeded with odd values to prove
    // MarkAllStagesChanged leaves them alone and only sets StageChanged 1..4 to -1.
    Panel.SettingsSendCountdown = 3;
    Synthesis.StageBuilt(2) = -1;
    Synthesis.EqualizerChanged(1) = 0;
    MarkAllStagesChanged();
    for (int stage = 1; stage <= 4; ++stage)
        EXPECT_EQ(Synthesis.StageChanged(stage), -1);
    EXPECT_EQ(Panel.SettingsSendCountdown, 3);
    EXPECT_EQ(Synthesis.StageBuilt(2), -1);
    EXPECT_EQ(Synthesis.EqualizerChanged(1), 0);
}

TEST_F(StageTest, AStageIsDueWhenChangedClearedOrOfAnotherType)
{
    auto& S = Settings;
    auto& B = Synthesis;
    // The first pass records the synthesized type and clears StageChanged, so the loop starts with
    // nothing due.
    S.StageFilterType(1) = typeCode(FilterType::Lowpass);
    MarkAllStagesChanged();
    SynthesizeChangedStages();
    EXPECT_EQ(Device.DevSlotMode(1), 1);
    EXPECT_EQ(B.SynthesizedFilterType(1), typeCode(FilterType::Lowpass));
    EXPECT_EQ(B.StageChanged(1), 0);

    enum class Cause { None, Changed, ClearRequest, TypeOnly };
    for (Cause cause : {Cause::None, Cause::Changed, Cause::ClearRequest, Cause::TypeOnly}) {
        SCOPED_TRACE("cause " + std::to_string(static_cast<int>(cause)));
        // 99 is a sentinel: if it survives the pass, stage 1 was not recomputed.
        Device.DevSlotMode(1) = 99;
        if (cause == Cause::Changed)
            B.StageChanged(1) = -1;
        if (cause == Cause::ClearRequest)
            S.StageClearRequest(1) = -1;
        // Toggling between two types guarantees the setting differs from the recorded synthesized
        // type.
        if (cause == Cause::TypeOnly)
            S.StageFilterType(1) = S.StageFilterType(1) == typeCode(FilterType::Lowpass)
                                        ? typeCode(FilterType::TriParametric)
                                        : typeCode(FilterType::Lowpass);
        SynthesizeChangedStages();
        // The stage is recomputed exactly when one of the three causes is present. Every case
        // leaves the flags cleared and the synthesized type caught up.
        EXPECT_EQ(Device.DevSlotMode(1) != 99, cause != Cause::None);
        EXPECT_EQ(B.StageChanged(1), 0);
        EXPECT_EQ(S.StageClearRequest(1), 0);
        EXPECT_EQ(B.SynthesizedFilterType(1), S.StageFilterType(1));
    }
}

TEST_F(StageTest, StagesBeyondTheStageCountAreComputedIntoUnusedSlots)
{
    struct Case {
        const char* name;
        int16_t configuration;
        int16_t stageCount;
        std::array<int16_t, 5> slotModes; // slots 1..4, index 0 unused
    };
    // Mono uses one slot per stage and stereo uses two. So 3 mono stages fill slots 1..3 and 1
    // independent stage fills slots 1..2, the rest getting mode 7; 2 linked stages use all four
    // slots.
    const Case cases[] = {
        {"mono, 3 stages", 0, 3, {0, 1, 1, 1, 7}},
        {"stereo independent, 1 stage", 2, 1, {0, 1, 1, 7, 7}},
        {"stereo linked, 2 stages", 1, 2, {0, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings.ChannelConfiguration = c.configuration;
        Settings.DspStageCount = c.stageCount;
        for (int stage = 1; stage <= 4; ++stage)
            Settings.StageFilterType(stage) = typeCode(FilterType::Highpass);
        // Cleared so that the check on DevSlotType 2 proves every slot, used or not, was computed.
        Device.DevSlotType.fill(0);
        MarkAllStagesChanged();
        SynthesizeChangedStages();
        for (int slot = 1; slot <= 4; ++slot) {
            EXPECT_EQ(Device.DevSlotMode(slot), c.slotModes[static_cast<std::size_t>(slot)]) << "slot " << slot;
            EXPECT_EQ(Device.DevSlotType(slot), 2) << "slot " << slot << " computed";
        }
    }
}

// The one-value-per-stage integer settings that the linked copy carries
// (the flags StageChanged, StageClearRequest are checked on their own).
const std::vector<PerStage SettingsModel::*>& copiedIntegerSettings()
{
    using M = SettingsModel;
    // Built on the first call and shared by fillStage and the copy test.
    static const std::vector<PerStage M::*> tables{
        &M::OneChAdaptRate,      &M::TwoChAdaptRate,      &M::OneChAdaptMode,      &M::TwoChAdaptMode,
        &M::OneChPredictionSpan, &M::TwoChDelay,          &M::OneChFilterSize,     &M::TwoChFilterSize,
        &M::OneChOutput,         &M::TwoChOutput,         &M::TwoChDelayChannel,   &M::OneChAdaptCondition,
        &M::OneChThreshold,      &M::TwoChAdaptCondition, &M::TwoChThreshold,      &M::LowpassCutoff,
        &M::LowpassSlope,        &M::LowpassAttenuation,  &M::HighpassCutoff,      &M::HighpassSlope,
        &M::HighpassAttenuation, &M::BandpassUpperCutoff, &M::BandpassLowerCutoff, &M::BandpassSlope,
        &M::BandpassAttenuation, &M::BandstopUpperCutoff, &M::BandstopLowerCutoff, &M::BandstopSlope,
        &M::BandstopAttenuation, &M::CombDelay,           &M::CombLimit,           &M::CombDepth,
        &M::CombHarmonics,       &M::NotchFrequency,      &M::NotchWidth,          &M::NotchDepth,
        &M::SlotFrequency,       &M::SlotWidth,           &M::SlotAttenuation,     &M::SifLowerLimit,
        &M::SifUpperLimit,       &M::SifRange,            &M::SifGain,             &M::SifOutputShape,
        &M::SifMode,             &M::TriParInputAtten,    &M::StageFilterIn,       &M::StageFreeze,
        &M::LceCompThreshold,    &M::LceLimitThreshold,   &M::LceAttack,           &M::LceRelease,
    };
    return tables;
}

// Gives every setting that the linked copy carries a value of its own.
void fillStage(int16_t stage)
{
    auto& S = Settings;
    // Consecutive distinct values, so a copy that swapped two tables would be caught.
    int16_t v = 100;
    for (auto table : copiedIntegerSettings())
        (S.*table)(stage) = v++;
    S.LceCompRatio(stage) = 7.5f;
    S.LceExpRatio(stage) = 3.5f;
    for (int i = 1; i <= 16; ++i) {
        S.MultiNotchFrequency(stage, i) = static_cast<int16_t>(1000 + i);
        S.MultiNotchWidth(stage, i) = static_cast<int16_t>(2 * i + 1);
        S.MultiSlotFrequency(stage, i) = static_cast<int16_t>(2000 + i);
        S.MultiSlotWidth(stage, i) = static_cast<int16_t>(2 * i + 3);
    }
    for (int i = 0; i <= 512; ++i) {
        S.SifShape(stage, i) = -0.1f * static_cast<float>(i);
        S.HiResCurve(stage, i) = -0.05f * static_cast<float>(i);
    }
    for (int b = 0; b <= 19; ++b)
        S.TwentyBandGain(stage, b) = static_cast<int16_t>(b + 1);
    for (int q = 0; q <= 3; ++q) {
        S.TriParCenter(stage, q) = 0.1f * static_cast<float>(q);
        S.TriParWidth(stage, q) = 0.5f + static_cast<float>(q);
        S.TriParBoost(stage, q) = static_cast<int16_t>(q - 5);
        S.TriParSubstageIn(stage, q) = q % 2 == 0 ? -1 : 0;
    }
}

template <class Table>
void expectSameRow(const Table& table, int a, int b, int first, int last, const char* name)
{
    // Compares entries first..last of rows a and b of a two-index table.
    for (int i = first; i <= last; ++i)
        ASSERT_EQ(table(a, i), table(b, i)) << name << " entry " << i;
}

TEST_F(StageTest, LinkedCopyCarriesEverySettingButTypeBuildAndAnalyzerState)
{
    auto& S = Settings;
    fillStage(1);
    S.StageFilterType(1) = typeCode(FilterType::Bandstop);
    S.StageFilterType(3) = typeCode(FilterType::Lowpass);
    // Analyzer settings and the build flag are seeded on stage 1 to prove they are not copied.
    S.SifAveragesExp(1) = 3;
    S.SifYellowTraceGain(1) = 20;
    S.TwoChReference(1) = 0;
    Synthesis.StageBuilt(1) = -1;
    Synthesis.StageChanged(1) = -1;
    S.StageClearRequest(1) = -1;

    CopyStageSettings(1, 3);

    for (auto table : copiedIntegerSettings())
        EXPECT_EQ((S.*table)(3), (S.*table)(1));
    EXPECT_EQ(S.LceCompRatio(3), 7.5f);
    EXPECT_EQ(S.LceExpRatio(3), 3.5f);
    expectSameRow(S.MultiNotchFrequency, 1, 3, 1, 16, "MultiNotchFrequency");
    expectSameRow(S.MultiNotchWidth, 1, 3, 1, 16, "MultiNotchWidth");
    expectSameRow(S.MultiSlotFrequency, 1, 3, 1, 16, "MultiSlotFrequency");
    expectSameRow(S.MultiSlotWidth, 1, 3, 1, 16, "MultiSlotWidth");
    expectSameRow(S.SifShape, 1, 3, 0, 512, "SifShape");
    expectSameRow(S.HiResCurve, 1, 3, 0, 512, "HiResCurve");
    expectSameRow(S.TwentyBandGain, 1, 3, 0, 19, "TwentyBandGain");
    expectSameRow(S.TriParCenter, 1, 3, 0, 3, "TriParCenter");
    expectSameRow(S.TriParWidth, 1, 3, 0, 3, "TriParWidth");
    expectSameRow(S.TriParBoost, 1, 3, 0, 3, "TriParBoost");
    expectSameRow(S.TriParSubstageIn, 1, 3, 0, 3, "TriParSubstageIn");
    // The change and clear flags travel with the copy, so the target stage is due as well.
    EXPECT_EQ(S.StageClearRequest(3), -1);
    EXPECT_EQ(Synthesis.StageChanged(3), -1);
    // TwoChReference is not copied but set by the target stage: 1 for stage 3, 0 for stage 1.
    EXPECT_EQ(S.TwoChReference(3), 1); // a right-channel stage
    // not copied
    EXPECT_EQ(S.StageFilterType(3), typeCode(FilterType::Lowpass));
    // StageBuilt is not copied, so a copy alone never requests a build on the twin.
    EXPECT_EQ(Synthesis.StageBuilt(3), 0);
    EXPECT_EQ(S.SifAveragesExp(3), 0);
    EXPECT_EQ(S.SifYellowTraceGain(3), 0);

    CopyStageSettings(3, 1);
    EXPECT_EQ(S.TwoChReference(1), 0); // a left-channel stage
}

TEST_F(StageTest, LinkedEditOfStage1RecomputesStage3FromACopyInTheSamePass)
{
    auto& S = Settings;
    // Configuration 1 with 2 stages links stage 1 to stage 3.
    S.ChannelConfiguration = 1;
    S.DspStageCount = 2;
    S.StageFilterType(1) = typeCode(FilterType::Lowpass);
    S.LowpassCutoff(1) = 1000;
    S.LowpassSlope(1) = 21;
    S.LowpassAttenuation(1) = 60;
    for (int i = 1; i <= 16; ++i)
        S.MultiNotchFrequency(1, i) = static_cast<int16_t>(100 * i);
    MarkAllStagesChanged();
    SynthesizeChangedStages();

    // the window edits stage 1 only
    S.LowpassCutoff(1) = 1800;
    MarkAllStagesChanged();
    SynthesizeChangedStages();

    EXPECT_EQ(S.StageFilterType(3), typeCode(FilterType::Lowpass));
    EXPECT_EQ(S.LowpassCutoff(3), 1800);
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ(S.MultiNotchFrequency(3, i), 100 * i);
    EXPECT_EQ(S.TwoChReference(3), 1);
    // stage 1 on slot 1, its twin stage 3 on slot 2
    EXPECT_EQ(Device.DevSlotParam1(1), 1800);
    EXPECT_EQ(Device.DevSlotParam1(2), 1800);
    EXPECT_EQ(Device.DevSlotParam4(2), 33);
    EXPECT_EQ(Device.DevStageInputNode(2), 1);
    for (int stage = 1; stage <= 4; ++stage) {
        EXPECT_EQ(Synthesis.StageChanged(stage), 0);
        EXPECT_EQ(S.StageClearRequest(stage), 0);
    }

    // a clear request on stage 1 alone reaches its twin through the copy
    Device.SlotLengthChanged.fill(0);
    S.StageClearRequest(1) = -1;
    // No MarkAllStagesChanged: the clear request on stage 1 alone makes the stage due, and the
    // copy takes it to stage 3.
    SynthesizeChangedStages();
    EXPECT_EQ(Device.SlotLengthChanged(1), 1);
    EXPECT_EQ(Device.SlotLengthChanged(2), 1);
}

TEST_F(StageTest, LinkedBuildGivesTheRightChannelTheSameTapsAsTheLeft)
{
    auto& S = Settings;
    S.ChannelConfiguration = 1;
    S.DspStageCount = 1;
    S.StageFilterType(1) = typeCode(FilterType::MultipleNotch);
    S.MultiNotchFrequency(1, 1) = 1000;
    S.MultiNotchWidth(1, 1) = 5;
    S.MultiNotchFrequency(1, 2) = 2500;
    S.MultiNotchWidth(1, 2) = 21;
    // The 0.25 fill shows which slots get newly designed taps.
    Synthesis.CoefficientTable.fill(0.25f);

    // what the window's Build does before the update run
    Synthesis.StageBuilt(1) = -1;
    MarkAllStagesChanged();
    SynthesizeChangedStages();

    EXPECT_EQ(Device.StageUsesPcSynthesis(1), -1);
    EXPECT_EQ(Device.StageUsesPcSynthesis(2), -1);
    // Both build requests are cleared. Stage 3 never had its own, so its 0 shows StageBuilt is not
    // copied to the twin.
    EXPECT_EQ(Synthesis.StageBuilt(1), 0);
    EXPECT_EQ(Synthesis.StageBuilt(3), 0);
    EXPECT_NE(Synthesis.CoefficientTable(1, 511), 0.25f);
    // Slot 2's taps must match slot 1's exactly, not merely approximately.
    for (int tap = 0; tap < 1024; ++tap)
        ASSERT_EQ(Synthesis.CoefficientTable(2, tap), Synthesis.CoefficientTable(1, tap)) << "tap " << tap;
    EXPECT_EQ(Device.DevStageDelay(2), 510);

    // the next pass without a build leaves both slots' taps alone
    Synthesis.CoefficientTable.fill(0.25f);
    MarkAllStagesChanged();
    SynthesizeChangedStages();
    EXPECT_EQ(Device.StageUsesPcSynthesis(1), 0);
    EXPECT_EQ(Device.StageUsesPcSynthesis(2), 0);
    EXPECT_EQ(Synthesis.CoefficientTable(2, 511), 0.25f);
}

TEST_F(StageTest, LinkedEqualizerCopyTakesEverythingButTheDynamics)
{
    auto& S = Settings;
    // Equalizer 1 uses index 9 of the GraphicGains and DualPar tables, equalizer 2 index 10, and
    // its own index 1 of EqualizerType, EqualizerIn and SpectralGraphicCurve.
    S.EqualizerType(1) = typeCode(EqualizerType::DualParametric);
    S.EqualizerIn(1) = 0;
    for (int b = 0; b <= 19; ++b)
        S.GraphicGains(9, b) = static_cast<int16_t>(b);
    for (int i = 0; i <= 128; ++i)
        S.SpectralGraphicCurve(1, i) = -0.25f * static_cast<float>(i);
    S.DualParCenter(9, 1) = 0.4f;
    S.DualParWidth(9, 0) = 3.0f;
    S.DualParBoost(9, 1) = -12;
    S.DualParSubstageIn(9, 0) = 0;
    // Substage 2 and LceEqAttack are set on equalizer 1 to show they never reach equalizer 2.
    S.DualParBoost(9, 2) = 7; // substage 2 is not the window's
    S.DualParInputAtten(9) = 100;
    S.LceEqAttack(9) = 7;
    S.DspStageCount = 2;

    // Independent (2) runs first, so nothing copied by the linked run (1) can make the independent
    // checks pass.
    for (int16_t configuration : {2, 1}) {
        S.ChannelConfiguration = configuration;
        Synthesis.EqualizerChanged(1) = -1;
        Synthesis.EqualizerChanged(2) = 0;
        SynthesizeChangedStages();
        const bool linked = configuration == 1;
        SCOPED_TRACE(linked ? "linked" : "independent");
        EXPECT_EQ(S.EqualizerType(2) == typeCode(EqualizerType::DualParametric), linked);
        EXPECT_EQ(S.EqualizerIn(2) == 0, linked);
        EXPECT_EQ(S.GraphicGains(10, 19) == 19, linked);
        // -0.25 * 128 = -32, the last curve point.
        EXPECT_EQ(S.SpectralGraphicCurve(2, 128) == -32.0f, linked);
        EXPECT_EQ(S.DualParCenter(10, 1) == 0.4f, linked);
        EXPECT_EQ(S.DualParWidth(10, 0) == 3.0f, linked);
        EXPECT_EQ(S.DualParBoost(10, 1) == -12, linked);
        EXPECT_EQ(S.DualParSubstageIn(10, 0) == 0, linked);
        EXPECT_EQ(S.DualParInputAtten(10) == 100, linked);
        EXPECT_EQ(Synthesis.EqualizerChanged(2) == -1, linked);
        EXPECT_EQ(S.DualParBoost(10, 2), 0);
        // Equalizer 2's substage-2 boost stays 0 and its attack stays 50 in both configurations.
        EXPECT_EQ(S.LceEqAttack(10), 50);
    }
}

TEST_F(StageTest, AdaptationCommandsAreResentWhenAdaptationOrAFreezeChanges)
{
    // The slots whose adaptation command is due again, taken as the update
    // run takes them.
    const auto takeResent = [] {
        // Reads and clears AdaptationResendDue for slots 1..4, so each check sees only the resends
        // from the latest pass.
        std::vector<int> resent;
        for (int16_t slot = 1; slot <= 4; ++slot) {
            if (Synthesis.AdaptationResendDue(slot) != 0)
                resent.push_back(slot);
            Synthesis.AdaptationResendDue(slot) = 0;
        }
        return resent;
    };
    auto& S = Settings;
    for (int stage = 1; stage <= 4; ++stage) {
        S.StageFilterType(stage) = typeCode(FilterType::OneChannelAdaptive);
        S.OneChFilterSize(stage) = 120;
    }
    // first pass: adaptation on (was 0), and every slot's freeze seen anew
    MarkAllStagesChanged();
    SynthesizeChangedStages();
    // (adaptation and freeze both ask for every slot: one resend each)
    EXPECT_EQ(takeResent(), (std::vector<int>{1, 2, 3, 4}));

    MarkAllStagesChanged();
    SynthesizeChangedStages();
    // With nothing changed, the second pass asks for no resend.
    EXPECT_TRUE(takeResent().empty());

    // StageFreeze(3) is 0, which differs from the value the first pass recorded in
    // PrevStageFreeze, so only slot 3 is resent.
    S.StageFreeze(3) = 0;
    MarkAllStagesChanged();
    SynthesizeChangedStages();
    EXPECT_EQ(takeResent(), (std::vector<int>{3}));
    EXPECT_EQ(Synthesis.PrevStageFreeze(3), 0);

    // Turning adaptation off resends every slot even without marking stages changed, and records
    // the new value in PrevAdaptEnabled.
    S.AdaptEnabled = 0;
    SynthesizeChangedStages();
    EXPECT_EQ(takeResent(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Synthesis.PrevAdaptEnabled, 0);
}

TEST_F(StageTest, ChainAndChannelOutputsFollowConfigurationEqualizersAndBypass)
{
    struct Case {
        const char* name;
        int16_t configuration;
        int16_t stageCount;
        int16_t equalizer1In;
        int16_t equalizer2In;
        int16_t processorIn;
        std::array<int16_t, 4> nodes; // chain 1, chain 2, channel 1, channel 2
    };
    // Chains end at the last stage's result node, e.g. stage 2 (7) in mono, and stages 2 and 4 (7,
    // 9) when linked. Channel outputs take the equalizer node (14 or 15) when that channel's
    // equalizer is in. In mono only equalizer 1 counts, and bypass gives 0 and 1 (0 for both in
    // mono).
    const Case cases[] = {
        {"mono, equalizer in", 0, 2, 1, 0, 1, {7, 7, 14, 14}},
        {"mono, equalizer out", 0, 2, 0, 1, 1, {7, 7, 7, 7}},
        {"mono, bypassed", 0, 2, 1, 1, 0, {7, 7, 0, 0}},
        {"linked, left equalizer in", 1, 2, 1, 0, 1, {7, 9, 14, 15}},
        {"linked, left equalizer out", 1, 2, 0, 1, 1, {7, 9, 7, 9}},
        {"linked, bypassed", 1, 2, 1, 1, 0, {7, 9, 0, 1}},
        {"independent, left in", 2, 1, 1, 0, 1, {6, 8, 14, 8}},
        {"independent, right in", 2, 1, 0, 1, 1, {6, 8, 6, 15}},
        {"independent, bypassed", 2, 1, 0, 0, 0, {6, 8, 0, 1}},
    };
    // no stage is due: the result nodes stay as set here
    for (int16_t stage = 1; stage <= 4; ++stage)
        Settings.StageResultNode(stage) = static_cast<int16_t>(stage + 5);
    // The cases run in sequence on the same Settings, and each one sets every input it depends on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& S = Settings;
        S.ChannelConfiguration = c.configuration;
        S.DspStageCount = c.stageCount;
        S.EqualizerIn(1) = c.equalizer1In;
        S.EqualizerIn(2) = c.equalizer2In;
        S.ProcessorIn = c.processorIn;
        SynthesizeChangedStages();
        EXPECT_EQ(Device.ChainOutputNode(1), c.nodes[0]);
        EXPECT_EQ(Device.ChainOutputNode(2), c.nodes[1]);
        EXPECT_EQ(Device.ChannelOutputNode(1), c.nodes[2]);
        EXPECT_EQ(Device.ChannelOutputNode(2), c.nodes[3]);
    }
}

TEST_F(StageTest, AnalyzerTracesTapTheSignalChosenInTheList)
{
    struct Case {
        int16_t select;
        int16_t monoTap;
        int16_t stereoTap;
    };
    // Both traces map a select the same way in each configuration, and selects outside 0..9 give
    // 30. Select 6 gives 8 in mono but 6 in independent stereo.
    const Case cases[] = {
        {0, 0, 0},   {1, 1, 1},   {2, 14, 14}, {3, 30, 15}, {4, 6, 30},  {5, 7, 31},   {6, 8, 6},
        {7, 9, 8},   {8, 30, 7},  {9, 30, 9},  {10, 30, 30}, {12, 30, 30}, {-1, 30, 30},
    };
    // The result nodes are fixed at stage + 5 (6..9) so the taps can be traced to a stage.
    for (int16_t stage = 1; stage <= 4; ++stage)
        Settings.StageResultNode(stage) = static_cast<int16_t>(stage + 5);
    Settings.DspStageCount = 2;
    // Both equalizers are in, so selects 2 and 3 reach the equalizer nodes 14 and 15.
    Settings.EqualizerIn(1) = 1;
    Settings.EqualizerIn(2) = 1;
    for (const Case& c : cases) {
        for (int16_t configuration : {0, 2}) {
            SCOPED_TRACE("select " + std::to_string(c.select) + ", configuration " + std::to_string(configuration));
            Settings.ChannelConfiguration = configuration;
            Settings.YellowSignalSelect = c.select;
            Settings.BlueSignalSelect = c.select;
            SynthesizeChangedStages();
            const int16_t expected = configuration == 0 ? c.monoTap : c.stereoTap;
            EXPECT_EQ(Settings.YellowSignalTap, expected);
            EXPECT_EQ(Settings.BlueSignalTap, expected);
        }
    }
}

} // namespace
