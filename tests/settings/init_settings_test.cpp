/*
 * Checks that InitSettings writes the factory defaults, leaves settings without a default as they
 * were, rebuilds the curves and point positions, and that the modem text setters and
 * resetToProgramStart behave as expected. The fixture zeroes the process state before each test.
 * After each test it requires an empty UI script log and returns every global to program start, so
 * no test sees another's leftovers. The default test reads each setting through a lambda only
 * after InitSettings has run, so one table can compare integer and float settings alike.
 */
#include "core/process_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/type_table.h"
#include "ui/ui_script.h"

#include "../core/qstring_print.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class InitSettingsTest : public ::testing::Test {
protected:
    // Each test starts from the same zeroed process state, whichever test ran before it.
    void SetUp() override { core::resetProcessState(); }
    // Runs after every test, including those that never call InitSettings.
    void TearDown() override
    {
        // Nothing in the factory defaults fails, so no error box appears.
        EXPECT_TRUE(script_.log().empty());
        // Zeroes Settings, Panel and Link again, so later tests and other test files start from
        // program start.
        resetToProgramStart();
    }

    // Records what the UI would show; an empty log means no error box was raised.
    ui::UiScript script_;
};

// One row of the defaults table: a label for the failure message, a getter for the live setting,
// and the value InitSettings should leave in it.
struct Expected {
    const char* name;
    // A lambda rather than a value, so the setting is read when the row is checked, after
    // InitSettings, and not when the table is built.
    std::function<double()> value;
    double expected;
};

double v(double x)
{
    return x;
}

TEST_F(InitSettingsTest, GivesTheFactoryDefaultsWithLaterStepsWinning)
{
    // Runs on the state SetUp zeroed, so any nonzero value below must come from InitSettings
    // itself.
    InitSettings();
    // A const reference, so no row's lambda can write to the settings it checks.
    const SettingsModel& S = Settings;
    const Expected table[] = {
        {"SampleFrequency", [&] { return v(S.SampleFrequency); }, 36000},
        {"LocalPortIndex", [&] { return v(S.LocalPortIndex); }, 1},
        {"LocalBaudIndex", [&] { return v(S.LocalBaudIndex); }, 3},
        {"ModemPortIndex", [&] { return v(S.ModemPortIndex); }, 2},
        {"ModemBaudIndex", [&] { return v(S.ModemBaudIndex); }, 3},
        {"RemoteMode", [&] { return v(S.RemoteMode); }, 0},
        // the DSP setup is left illegal until the setup clamp and the DSP setup run
        {"DspStageCount", [&] { return v(S.DspStageCount); }, 0},
        {"ChannelConfiguration", [&] { return v(S.ChannelConfiguration); }, 0},
        {"BandwidthIndex", [&] { return v(S.BandwidthIndex); }, 0},
        {"AveragerClear", [&] { return v(S.AveragerClear); }, 1},
        {"AnalyzerRunFlag", [&] { return v(S.AnalyzerRunFlag); }, 1},
        {"NumAveragesExp", [&] { return v(S.NumAveragesExp); }, 1},
        {"AveragerMode", [&] { return v(S.AveragerMode); }, 0},
        {"YellowSignalSelect", [&] { return v(S.YellowSignalSelect); }, 0},
        {"BlueSignalSelect", [&] { return v(S.BlueSignalSelect); }, 2},
        {"ProcessorIn", [&] { return v(S.ProcessorIn); }, 1},
        {"AdaptEnabled", [&] { return v(S.AdaptEnabled); }, 1},
        {"InputHpfIn", [&] { return v(S.InputHpfIn); }, 1},
        {"OutputHpfIn", [&] { return v(S.OutputHpfIn); }, 1},
        // step 6 writes -1, step 13 writes 1
        {"PanelHeadphoneEnabled", [&] { return v(S.PanelHeadphoneEnabled); }, 1},
        {"PanelLevelControlsEnabled", [&] { return v(S.PanelLevelControlsEnabled); }, 1},
        {"PanelHeadphoneEnabled2", [&] { return v(S.PanelHeadphoneEnabled2); }, 1},
        {"EqualizerIn(1)", [&] { return v(S.EqualizerIn(1)); }, 1},
        {"EqualizerIn(2)", [&] { return v(S.EqualizerIn(2)); }, 1},
        {"StageResultNode(4)", [&] { return v(S.StageResultNode(4)); }, 1},
        {"StageFilterIn(1)", [&] { return v(S.StageFilterIn(1)); }, 1},
        {"StageFreeze(3)", [&] { return v(S.StageFreeze(3)); }, 1},
        {"OneChAdaptCondition(2)", [&] { return v(S.OneChAdaptCondition(2)); }, 0},
        {"OneChAdaptRate(4)", [&] { return v(S.OneChAdaptRate(4)); }, 4},
        {"TwoChAdaptRate(1)", [&] { return v(S.TwoChAdaptRate(1)); }, 4},
        {"OneChThreshold(1)", [&] { return v(S.OneChThreshold(1)); }, -10},
        {"TwoChThreshold(4)", [&] { return v(S.TwoChThreshold(4)); }, -10},
        {"TwoChReference(2)", [&] { return v(S.TwoChReference(2)); }, 0},
        {"TriParInputAtten(3)", [&] { return v(S.TriParInputAtten(3)); }, 192},
        // tri-parametric: substages 0..2 centre 0.25, width 1.5; substage 3 width 1.0; all in
        {"TriParCenter(1,0)", [&] { return v(S.TriParCenter(1, 0)); }, 0.25},
        {"TriParWidth(1,0)", [&] { return v(S.TriParWidth(1, 0)); }, 1.5},
        {"TriParWidth(4,2)", [&] { return v(S.TriParWidth(4, 2)); }, 1.5},
        {"TriParWidth(2,3)", [&] { return v(S.TriParWidth(2, 3)); }, 1.0},
        {"TriParCenter(2,3)", [&] { return v(S.TriParCenter(2, 3)); }, 0.25},
        {"TriParBoost(3,1)", [&] { return v(S.TriParBoost(3, 1)); }, 0},
        {"TriParSubstageIn(1,0)", [&] { return v(S.TriParSubstageIn(1, 0)); }, -1},
        {"TriParSubstageIn(4,3)", [&] { return v(S.TriParSubstageIn(4, 3)); }, -1},
        // dual parametric: 0 and 1 centre 0.25, width 1.5, in; 2 the same but out; 3 all zero
        {"DualParCenter(9,0)", [&] { return v(S.DualParCenter(9, 0)); }, 0.25},
        {"DualParWidth(9,0)", [&] { return v(S.DualParWidth(9, 0)); }, 1.5},
        {"DualParWidth(10,1)", [&] { return v(S.DualParWidth(10, 1)); }, 1.5},
        {"DualParSubstageIn(10,1)", [&] { return v(S.DualParSubstageIn(10, 1)); }, -1},
        {"DualParCenter(9,2)", [&] { return v(S.DualParCenter(9, 2)); }, 0.25},
        {"DualParWidth(10,2)", [&] { return v(S.DualParWidth(10, 2)); }, 1.5},
        {"DualParSubstageIn(9,2)", [&] { return v(S.DualParSubstageIn(9, 2)); }, 0},
        {"DualParCenter(9,3)", [&] { return v(S.DualParCenter(9, 3)); }, 0},
        {"DualParWidth(10,3)", [&] { return v(S.DualParWidth(10, 3)); }, 0},
        {"DualParSubstageIn(10,3)", [&] { return v(S.DualParSubstageIn(10, 3)); }, 0},
        {"DualParInputAtten(9)", [&] { return v(S.DualParInputAtten(9)); }, 192},
        // slots 1..8 are the stage computation's, not the defaults'
        {"DualParWidth(1,0)", [&] { return v(S.DualParWidth(1, 0)); }, 0},
        {"DualParInputAtten(8)", [&] { return v(S.DualParInputAtten(8)); }, 0},
        {"LceEqAttack(8)", [&] { return v(S.LceEqAttack(8)); }, 0},
        {"InputLevel(4)", [&] { return v(S.InputLevel(4)); }, 192},
        {"InputHpfCutoff", [&] { return v(S.InputHpfCutoff); }, 200},
        {"OutputHpfCutoff", [&] { return v(S.OutputHpfCutoff); }, 200},
        {"PathDelayMs(2)", [&] { return v(S.PathDelayMs(2)); }, 0},
        {"HeadphoneLeftSource", [&] { return v(S.HeadphoneLeftSource); }, 0},
        {"HeadphoneRightSource", [&] { return v(S.HeadphoneRightSource); }, 1},
        {"HeadphoneVolume", [&] { return v(S.HeadphoneVolume); }, 192},
        {"HeadphoneBalance", [&] { return v(S.HeadphoneBalance); }, 0},
        {"HeadphoneListenTo", [&] { return v(S.HeadphoneListenTo); }, 0},
        {"TwentyBandGain(4,19)", [&] { return v(S.TwentyBandGain(4, 19)); }, 0},
        {"SIFDisplayCountdown", [&] { return v(S.SIFDisplayCountdown); }, 16},
        {"LceCompThreshold(1)", [&] { return v(S.LceCompThreshold(1)); }, 0},
        {"LceCompRatio(2)", [&] { return v(S.LceCompRatio(2)); }, 1.0},
        {"LceExpRatio(3)", [&] { return v(S.LceExpRatio(3)); }, 1.0},
        {"LceAttack(4)", [&] { return v(S.LceAttack(4)); }, 50},
        {"LceRelease(1)", [&] { return v(S.LceRelease(1)); }, 200},
        {"LceEqCompRatio(9)", [&] { return v(S.LceEqCompRatio(9)); }, 1.0},
        {"LceEqExpRatio(10)", [&] { return v(S.LceEqExpRatio(10)); }, 1.0},
        {"LceEqAttack(10)", [&] { return v(S.LceEqAttack(10)); }, 50},
        {"LceEqRelease(9)", [&] { return v(S.LceEqRelease(9)); }, 200},
        // settings without a factory default stay as the program started them
        {"StageFilterType(1)", [&] { return v(S.StageFilterType(1)); }, 0},
        {"EqualizerType(2)", [&] { return v(S.EqualizerType(2)); }, 0},
        {"LowpassCutoff(1)", [&] { return v(S.LowpassCutoff(1)); }, 0},
        {"TraceSelect", [&] { return v(S.TraceSelect); }, 0},
        {"MaxFrequency", [&] { return v(S.MaxFrequency); }, 0},
        {"GraphicGains(9,0)", [&] { return v(S.GraphicGains(9, 0)); }, 0},
        {"LimiterIn", [&] { return v(S.LimiterIn); }, 0},
    };
    // Each getter runs here; the name tells which row failed, since the rows are otherwise alike.
    for (const Expected& e : table)
        EXPECT_EQ(e.value(), e.expected) << e.name;
    // The modem strings are checked apart from the table, because the table holds only numbers.
    EXPECT_EQ(S.ModemPhoneNumber, "5555555");
    EXPECT_EQ(S.ModemInit, "ATZ0E0~");
    // The description has no factory default, so it keeps the empty text it had at program start.
    EXPECT_TRUE(S.SetupDescriptionText.isEmpty());
}

TEST_F(InitSettingsTest, FillsTheCurvesAndThePointPositions)
{
    // Nonzero values placed in each curve beforehand show that InitSettings clears the curves,
    // rather than finding them zero already.
    Settings.HiResCurve(2, 300) = 9999;
    Settings.SifShape(4, 512) = -20;
    Settings.SpectralGraphicCurve(2, 128) = -3;
    InitSettings();
    const SettingsModel& S = Settings;
    // Stages 1 to 4 and points 0 to 512: 513 points per stage in each curve.
    for (int s = 1; s <= 4; ++s) {
        for (int p = 0; p <= 512; ++p) {
            // ASSERT stops at the first bad point, instead of reporting thousands of failures.
            ASSERT_EQ(S.SifShape(s, p), 0.0f);
            ASSERT_EQ(S.HiResCurve(s, p), 0.0f);
        }
    }
    // Walks every element of the spectral graphic curve, whatever its shape.
    for (float point : S.SpectralGraphicCurve)
        ASSERT_EQ(point, 0.0f);

    // Reads each position once, when the array is built, as a 16-bit value.
    const struct {
        const char* name;
        int16_t actual;
        int16_t expected;
    } positions[] = {
        // point 0 of the spectral inverse curve sits on point 1, not at 500
        {"SIFPointX(0)", S.SIFPointX(0), 514},
        {"SIFPointX(1)", S.SIFPointX(1), 514},
        {"SIFPointX(2)", S.SIFPointX(2), 528},
        {"SIFPointX(230)", S.SIFPointX(230), 3700},
        {"SIFPointX(459)", S.SIFPointX(459), 6886},
        {"SIFPointX(460)", S.SIFPointX(460), 6900},
        {"SIFPointX(512)", S.SIFPointX(512), 7623},
        {"EdgePointX(0)", S.EdgePointX(0), 500},
        {"EdgePointX(1)", S.EdgePointX(1), 556},
        {"EdgePointX(57)", S.EdgePointX(57), 3700},
        {"EdgePointX(114)", S.EdgePointX(114), 6900},
        {"HiResPointX(0)", S.HiResPointX(0), 500},
        {"HiResPointX(1)", S.HiResPointX(1), 514},
        {"HiResPointX(458)", S.HiResPointX(458), 6886},
        {"HiResPointX(459)", S.HiResPointX(459), 6900},
    };
    // The positions match round(i × 6400 / n) + 500 with n of 460, 114 and 459. SIFPointX(2) = 2 ×
    // 6400 / 460 = 27.8, which rounds to 28, giving 528. SIFPointX(512) = 7123.5 → 7623 overall.
    // EdgePointX(1) = 6400 / 114 = 56.1, giving 556. HiResPointX(1) = 6400 / 459 = 13.9, giving
    // 514.
    for (const auto& p : positions)
        EXPECT_EQ(p.actual, p.expected) << p.name;

    // Every position follows round(i x 6400 / n) + 500 and rises with i.
    for (int i = 2; i <= 512; ++i)
        ASSERT_GT(S.SIFPointX(i), S.SIFPointX(i - 1)) << i;
    // A strictly rising position means no two points share a column.
    for (int i = 1; i <= 459; ++i)
        ASSERT_GT(S.HiResPointX(i), S.HiResPointX(i - 1)) << i;

    // The spectral inverse window starts with its traces on the bottom line
    // and the shape on the 0 dB line.
    for (int p = 0; p <= 512; ++p) {
        // 2865 and 100 are the y values DbToGraphY gives for -70 dB and 0 dB.
        ASSERT_EQ(S.SIFSpectrumY(p), 2865);
        ASSERT_EQ(S.SIFShapeTraceY(p), 2865);
        ASSERT_EQ(S.SIFShapeY(p), 100);
    }
}

// Settings without a default should keep whatever they held; DspStageCount and TwentyBandGain have
// defaults and act as controls.
TEST_F(InitSettingsTest, LeavesSettingsWithoutADefaultAlone)
{
    Settings.LowpassCutoff(2) = 1234;
    // typeCode turns the enum into the number stored in the setting.
    Settings.StageFilterType(3) = typeCode(FilterType::HiResGraphic);
    Settings.TraceSelect = 2;
    Settings.GraphicGains(10, 5) = 17;
    Settings.SetupDescriptionText = "kept";
    Settings.DspStageCount = 3;
    Settings.TwentyBandGain(1, 0) = 30;
    InitSettings();
    EXPECT_EQ(Settings.LowpassCutoff(2), 1234);
    EXPECT_EQ(Settings.StageFilterType(3), typeCode(FilterType::HiResGraphic));
    EXPECT_EQ(Settings.TraceSelect, 2);
    EXPECT_EQ(Settings.GraphicGains(10, 5), 17);
    EXPECT_EQ(Settings.SetupDescriptionText, "kept");
    // ... but those with one are reset.
    EXPECT_EQ(Settings.DspStageCount, 0);
    EXPECT_EQ(Settings.TwentyBandGain(1, 0), 0);
}

// Both setters trim the blanks around the text but keep inner spaces and tabs. Then the phone
// number is cut to 50 characters and the init string to 200. For example, 210 A's padded with
// blanks become 50 A's for the phone and 200 for the init; 60 nines fit the init whole.
TEST_F(InitSettingsTest, ModemTextsAreTrimmedAndCut)
{
    const struct {
        QString given;
        QString phone;
        QString init;
    } cases[] = {
        {"  5551234  ", "5551234", "5551234"},
        {QString(60, u'9'), QString(50, u'9'), QString(60, u'9')},
        {"   " + QString(210, u'A') + " ", QString(50, u'A'), QString(200, u'A')},
        {"AT &F\tX4 ", "AT &F\tX4", "AT &F\tX4"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // Labels any failure with the input that caused it.
        SCOPED_TRACE(c.given.toStdString());
        // The same input goes to both setters, so one row shows both limits.
        setModemPhoneNumber(c.given);
        setModemInit(c.given);
        EXPECT_EQ(Settings.ModemPhoneNumber, c.phone);
        EXPECT_EQ(Settings.ModemInit, c.init);
    }
}

TEST_F(InitSettingsTest, ProgramStartIsAllZero)
{
    InitSettings();
    // Panel and Link are given nonzero values, to show the reset covers them as well as Settings.
    Panel.CurrentStage = 2;
    Link.PortOpen = -1;
    Link.PollReplyPending = 20;
    // Undoes InitSettings too: the factory values go back to zero and the texts to empty.
    resetToProgramStart();
    EXPECT_EQ(Settings.SampleFrequency, 0.0f);
    EXPECT_EQ(Settings.InputLevel(1), 0);
    EXPECT_TRUE(Settings.ModemInit.isEmpty());
    EXPECT_EQ(Panel.CurrentStage, 0);
    EXPECT_EQ(Link.PortOpen, 0);
    EXPECT_EQ(Link.PollReplyPending, 0);
}

} // namespace
