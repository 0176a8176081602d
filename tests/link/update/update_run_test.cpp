// The update run against the simulated unit, asserting on the (command,
// value) log the unit kept: what a run sends, in which order, and what it
// leaves out.
#include "update_fixture.h"

#include "link/device_commands.h"
#include "link/device_shadow.h"
#include "link/exchange.h"
#include "link/link_messages.h"
#include "link/update_driver.h"
#include "link/display_windows.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "link/update_driver.h"
#include "settings/type_table.h"
#include "link/link_busy.h"
#include "ui/busy.h"
#include "ui/controls.h"
#include "ui/form.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

Send command(int cmd, int value)
{
    return {false, cmd, value};
}

Send packet(int number)
{
    return {true, number, 0};
}

// The on-board synthesis of a slot: its two parameter packets, then 192.
std::vector<Send> synthesis(int slot, int type)
{
    return {packet(0), packet(1), command(192, (slot - 1) << 12 | type)};
}

std::map<int, int> synthesesPerSlot(const std::vector<sim::Synthesis>& all)
{
    std::map<int, int> count;
    for (const sim::Synthesis& s : all)
        ++count[s.slot];
    return count;
}

TEST_F(UpdateTest, NothingChangedSendsNothing)
{
    settle();
    Panel.SettingsSendCountdown = 5;
    ui::setBusyPointer(true);

    UpdateProcessor(0);

    EXPECT_TRUE(sends().empty()) << describe();
    EXPECT_EQ(Panel.SettingsSendCountdown, 0);
    EXPECT_FALSE(ui::busyPointer());
    EXPECT_EQ(LinkBusy::depth(), 0);
}

TEST_F(UpdateTest, ResetRunSendsEveryCommandOnceInTheUnitsOrder)
{
    settle();
    UpdateProcessor(1);
    ASSERT_TRUE(script.messageBoxes().empty());

    // First appearance of each command, in the order the run walks them.
    const int order[] = {129, 51, 52, 55, 74, 43, 44, 45, 46, 64, 66, 67, 68, 69, 56, 57, 58, 59, 32, 33,
                         34,  35, 40, 41, 42, 5,  6,  7,  17, 18, 9,  10, 11, 12, 13, 14, 15, 16, 4,  8,
                         87,  88, 85, 86, 0,  89, 1,  2,  3,  192, 20, 19, 151, 150, 158, 157};
    size_t previous = 0;
    for (const int cmd : order) {
        const std::vector<size_t> at = positionsOf(cmd);
        ASSERT_FALSE(at.empty()) << cmd << " missing from" << describe();
        EXPECT_GE(at.front(), previous) << cmd << " out of order in" << describe();
        previous = at.front();
        if (cmd != 85 && cmd != 86 && cmd != 192) {
            EXPECT_EQ(at.size(), 1u) << cmd << " in" << describe();
        }
    }

    // The bandwidth sequence runs although the bandwidth is the same: every
    // slot unused, the new rate, every slot re-initialised. The slot-length
    // sequence does not follow in the same pass.
    const std::vector<Send> c = commands();
    const auto first85 = std::find(c.begin(), c.end(), command(85, 0x7FFF));
    ASSERT_LE(first85 + 4, c.end());
    EXPECT_EQ(std::vector<Send>(first85, first85 + 4),
              (std::vector<Send>{command(85, 0x7FFF), command(86, 0x7FFF), command(0, 0x90C0), command(89, 0x00FF)}));
    EXPECT_EQ(countOf(89), 1);
    // Then the real slot modes: adaptive, lowpass, notch, parametric; the
    // equalizer a graphic, slot 10 unused in mono.
    EXPECT_EQ(positionsOf(85, 0x0257).size(), 1u) << describe();
    EXPECT_EQ(positionsOf(86, 0x7FCF).size(), 1u) << describe();
    EXPECT_LT(positionsOf(89).front(), positionsOf(85, 0x0257).front());
    EXPECT_LT(positionsOf(86, 0x7FCF).front(), positionsOf(192).front());

    // Every slot with a synthesis type is synthesized again. The equalizer
    // slots twice: once as their slots changed, once as their equalizers did.
    EXPECT_EQ(synthesesPerSlot(unit.syntheses()), (std::map<int, int>{{2, 1}, {3, 1}, {4, 1}, {9, 2}, {10, 2}}));
    EXPECT_EQ(positionsOf(192, 0x1001).size(), 1u);
    EXPECT_EQ(positionsOf(192, 0x2003).size(), 1u);
    EXPECT_EQ(positionsOf(192, 0x3009).size(), 1u);

    // The first command 74 carries the adapt mode of slot 1; no spectral
    // inverse bit waits, so there is no second one.
    EXPECT_EQ(valueOf(74), 0x0080);
    EXPECT_EQ(Panel.SettingsSendCountdown, 0);
}

TEST_F(UpdateTest, ResetModesDecideWhetherPcComputedTapsAreDownloaded)
{
    // Stage 3 a multiple notch with one notch: its taps are computed on the
    // PC and reach the unit only when the stage is built.
    Settings.StageFilterType(3) = typeCode(FilterType::MultipleNotch);
    Settings.MultiNotchFrequency(3, 1) = 1000;
    Settings.MultiNotchWidth(3, 1) = 5;
    settle();

    struct Case {
        int16_t mode;
        int stores;
    };
    for (const Case c : {Case{1, 0}, Case{2, 4}, Case{1, 0}}) {
        SCOPED_TRACE(c.mode);
        unit.clearLog();
        UpdateProcessor(c.mode);
        EXPECT_EQ(countOf(90), c.stores) << describe();
        if (c.stores == 0)
            continue;
        // 64 packets of 16 taps, then one store per 256-tap block of slot 3.
        const std::vector<size_t> stores = positionsOf(90);
        const std::vector<Send> all = sends();
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(all[stores[static_cast<size_t>(b)]].value, 0x2000 + b);
        int packetsBefore = 0;
        for (size_t i = 0; i < stores.front(); ++i)
            packetsBefore += all[i].data && all[i].command <= 63 ? 1 : 0;
        EXPECT_GE(packetsBefore, 64);
        EXPECT_EQ(Device.StageUsesPcSynthesis(3), 0);
    }
}

TEST_F(UpdateTest, OneChangedSettingSendsOnlyItsOwnCommands)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<Send> expected;
    };
    const auto stage = [](std::function<void()> f) {
        return [f] {
            f();
            MarkAllStagesChanged();
        };
    };
    SettingsModel& s = Settings;
    // Each change stays in place for the rows after it.
    const Case cases[] = {
        {"limiter threshold", [&] { s.LimiterThresholdIndex = 2; }, {command(8, 5193)}},
        {"limiter in", [&] { s.LimiterIn = 1; }, {command(4, 0xBFFF)}},
        {"limiter release", [&] { s.LimiterReleaseIndex = 3; }, {command(4, 0x8FFF)}},
        {"input level 3", [&] { s.InputLevel(3) = 100; }, {command(2, 100)}},
        {"headphone mute", [&] { s.HeadphoneMute = 1; }, {command(0, 0x92C0)}},
        {"input high-pass cutoff", [&] { s.InputHpfCutoff = 300; }, {command(17, 300), command(18, 200)}},
        {"input high-pass out",
         [&] { s.InputHpfIn = 0; },
         {command(42, 0x01CE), command(5, 0x4FFF), command(6, 0x0FFF), command(7, 0x0FFF)}},
        {"path delay 2", [&] { s.PathDelaySamples(2) = 524280; }, {command(11, 7), command(12, 65528)}},
        {"blue trace gain", [&] { s.BlueTraceGain = 40; }, {command(158, 12800)}},
        {"yellow trace gain", [&] { s.YellowTraceGain = 20; }, {command(157, 1280)}},
        {"headphone balance", [&] { s.HeadphoneBalance = 10; }, {command(129, 0x0070)}},
        {"panel level controls", [&] { s.PanelLevelControlsEnabled = 0; }, {command(129, 0x0060)}},
        {"AGC gain 35 dB", [&] { s.AgcMaxGainIndex = 6; }, {command(20, 73), command(19, 0xC049)}},
        {"AGC release", [&] { s.AgcReleaseIndex = 3; }, {command(19, 0xF049)}},
        {"averages", [&] { s.NumAveragesExp = 3; }, {command(151, 0x0303)}},
        {"peak hold", [&] { s.AveragerMode = 4; }, {command(151, 0x4343)}},
        {"averager restart", [&] { s.AveragerClear = 1; }, {command(150, 0x4040)}},
        {"analyzer frozen", [&] { s.AnalyzerRunFlag = 0; }, {command(150, 0x8080)}},
        {"lowpass cutoff", stage([&] { s.LowpassCutoff(2) = 1200; }), synthesis(2, 1)},
        {"equalizer band", [&] { s.GraphicGains(9, 5) = 6; }, synthesis(9, 8)},
        {"adaptation rate", stage([&] { s.OneChAdaptRate(1) = 100; }), {command(56, 100)}},
        {"adaptation threshold", stage([&] { s.OneChThreshold(1) = -20; }), {command(66, 3277)}},
        {"prediction span", stage([&] { s.OneChPredictionSpan(1) = 100; }), {command(43, 100)}},
        {"adapt condition", stage([&] { s.OneChAdaptCondition(1) = 3; }), {command(64, 0x3000)}},
        {"adapt mode fixed", stage([&] { s.OneChAdaptMode(1) = 0; }), {command(74, 0x0000)}},
        {"stage frozen", stage([&] { s.StageFreeze(1) = 0; }), {command(56, 0)}},
        {"stage adapts again", stage([&] { s.StageFreeze(1) = -1; }), {command(56, 100)}},
        {"adaptation disabled",
         [&] { s.AdaptEnabled = 0; },
         {command(56, 0), command(57, 0), command(58, 0), command(59, 0)}},
    };
    settle();
    for (const Case& c : cases) {
        unit.clearLog();
        c.change();
        UpdateProcessor(0);
        EXPECT_EQ(sends(), c.expected) << c.what << ":" << describe();
    }
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(UpdateTest, AveragerModeTheUnitDoesNotKnowIsSentAndStoredAsNone)
{
    settle();
    Settings.AveragerMode = 2;
    UpdateProcessor(0);
    EXPECT_EQ(sends(), std::vector<Send>{command(151, 0x0101)}) << describe();
    EXPECT_EQ(Settings.AveragerMode, 0);
    EXPECT_EQ(DeviceShadow.SentAveragerMode, 0);

    unit.clearLog();
    UpdateProcessor(0);
    EXPECT_TRUE(sends().empty()) << describe();
}

TEST_F(UpdateTest, AdaptiveLengthChangeRestartsItsSlotAndRebuildsEverySlot)
{
    settle();
    Settings.OneChFilterSize(1) = 512;
    MarkAllStagesChanged();
    UpdateProcessor(0);

    // 512 taps in units of 4: length code 127 for slot 1, slot 2 unchanged.
    EXPECT_EQ(valueOf(51), 0x7FFF);
    EXPECT_EQ(countOf(52), 0);
    const std::vector<Send> c = commands();
    const auto first85 = std::find(c.begin(), c.end(), command(85, 0x7FFF));
    ASSERT_LE(first85 + 5, c.end()) << describe();
    EXPECT_EQ(std::vector<Send>(first85, first85 + 5),
              (std::vector<Send>{command(85, 0x7FFF), command(86, 0x7FFF), command(89, 0x0080), command(85, 0x0257),
                                 command(86, 0x7FCF)}))
        << describe();
    EXPECT_LT(positionsOf(51).front(), positionsOf(85).front());
    EXPECT_EQ(countOf(0), 0);
    EXPECT_EQ(synthesesPerSlot(unit.syntheses()), (std::map<int, int>{{2, 1}, {3, 1}, {4, 1}, {9, 1}, {10, 1}}));
    EXPECT_GT(positionsOf(192).front(), positionsOf(86, 0x7FCF).front());
    EXPECT_EQ(Device.SlotLengthChanged, (IntegerTable<1, 4>{}));
}

// A slot-mode command stops and restarts the slots it carries, so every slot
// with a synthesis type among them is synthesized again, after the modes.
TEST_F(UpdateTest, SlotModeChangeResynthesizesTheSlotsItCarries)
{
    struct Case {
        const char* what;
        int16_t configuration;
        int16_t stageCount;
        std::function<void()> change;
        std::vector<Send> slotModes;
        std::vector<int> syntheses;  // values of the 192 commands, in order
    };
    const Case cases[] = {
        // Slot 4 keeps its tri-parametric type while it is unused.
        {"mono, stage 4 dropped",
         0,
         4,
         [] {
             Settings.DspStageCount = 3;
             MarkAllStagesChanged();
         },
         {command(85, 0x027F)},
         {0x1001, 0x2003, 0x3009}},
        // Slot 10 goes once as the graphic its type still says, then as
        // the parametric equalizer it now is.
        {"stereo, right equalizer made parametric",
         2,
         2,
         [] {
             Settings.EqualizerType(2) = typeCode(EqualizerType::DualParametric);
             Synthesis.EqualizerChanged(2) = -1;
         },
         {command(86, 0x7FCA)},
         {0x1003, 0x2001, 0x3009, 0x8008, 0x9008, 0x9009}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings.ChannelConfiguration = c.configuration;
        Settings.DspStageCount = c.stageCount;
        settle();
        c.change();
        UpdateProcessor(0);

        std::vector<Send> slotModes;
        std::vector<int> syntheses;
        for (const Send& s : commands()) {
            if (s.command == 85 || s.command == 86)
                slotModes.push_back(s);
            if (s.command == 192)
                syntheses.push_back(s.value);
        }
        EXPECT_EQ(slotModes, c.slotModes) << describe();
        EXPECT_EQ(syntheses, c.syntheses) << describe();
        if (!slotModes.empty() && !syntheses.empty()) {
            EXPECT_LT(positionsOf(slotModes.front().command).front(), positionsOf(192).front());
        }
    }
}

// A new sample rate re-initialises every slot: all are rebuilt, and the
// analyzer, restarted by the unit, gets its run state again.
TEST_F(UpdateTest, BandwidthChangeRebuildsEverySlotAndResendsTheAnalyzerState)
{
    settle();
    Settings.BandwidthIndex = 3;
    UpdateProcessor(0);

    const std::vector<Send> c = commands();
    const auto first85 = std::find(c.begin(), c.end(), command(85, 0x7FFF));
    ASSERT_LE(first85 + 6, c.end()) << describe();
    EXPECT_EQ(std::vector<Send>(first85, first85 + 6),
              (std::vector<Send>{command(85, 0x7FFF), command(86, 0x7FFF), command(0, 0xD0C0), command(89, 0x00FF),
                                 command(85, 0x0257), command(86, 0x7FCF)}))
        << describe();
    EXPECT_EQ(synthesesPerSlot(unit.syntheses()), (std::map<int, int>{{2, 1}, {3, 1}, {4, 1}, {9, 1}, {10, 1}}));
    const std::vector<size_t> analyzer = positionsOf(150);
    ASSERT_EQ(analyzer.size(), 1u) << describe();
    EXPECT_EQ(sends()[analyzer.front()].value, 0x0000);
    EXPECT_GT(analyzer.front(), positionsOf(89).front());
    EXPECT_EQ(DeviceShadow.SentAnalyzerRunFlag, Settings.AnalyzerRunFlag);
}

TEST_F(UpdateTest, ClearRequestRestartsOnlyThatSlot)
{
    settle();
    Settings.StageClearRequest(3) = -1;
    UpdateProcessor(0);
    EXPECT_EQ(positionsOf(89).size(), 1u) << describe();
    EXPECT_EQ(valueOf(89), 0x0020);
    EXPECT_EQ(Settings.StageClearRequest(3), 0);
}

TEST_F(UpdateTest, BypassedProcessorSendsOnlyTheControlBits)
{
    settle();
    Settings.ProcessorIn = 0;
    UpdateProcessor(0);

    // Mono: both channel outputs come straight from input node 0.
    EXPECT_EQ(valueOf(42), 0x0000);
    EXPECT_EQ(valueOf(5), 0x0FFF);
    EXPECT_EQ(countOf(6), 0);
    EXPECT_EQ(countOf(7), 0);
    // The AGC is in, but not while the processor is bypassed.
    const int agc = valueOf(19);
    EXPECT_EQ(agc & 0x8000, 0);
    EXPECT_EQ(agc, 0x48FF);
    EXPECT_LT(positionsOf(42).front(), positionsOf(5).front());
    EXPECT_LT(positionsOf(5).front(), positionsOf(19).front());

    unit.clearLog();
    Settings.ProcessorIn = 1;
    UpdateProcessor(0);
    EXPECT_EQ(valueOf(42), 0x01CE);
    EXPECT_EQ(valueOf(5), 0xCFFF);
    EXPECT_EQ(valueOf(6), 0x0FFF);
    EXPECT_EQ(valueOf(7), 0x0FFF);
    EXPECT_EQ(valueOf(19), 0xC8FF);
}

TEST_F(UpdateTest, ChannelConfigurationAndBandwidthShapeTheResetRun)
{
    struct Case {
        const char* what;
        int16_t configuration;
        int16_t bandwidth;
        bool flag200;
        EqualizerType equalizer2Type;
        int rateCode;
        int linkedBit;
        int slot10Mode;
    };
    const Case cases[] = {
        {"mono", 0, 0, false, EqualizerType::DualParametric, 9, 0, 7},
        {"mono at 11 kHz", 0, 4, false, EqualizerType::TwentyBandGraphic, 14, 0, 7},
        {"mono at 11 kHz, flag 0x200", 0, 4, true, EqualizerType::TwentyBandGraphic, 5, 0, 7},
        {"stereo linked at 8 kHz", 1, 3, false, EqualizerType::TwentyBandGraphic, 13, 0x8000, 1},
        {"stereo independent at 16 kHz", 2, 5, true, EqualizerType::DualParametric, 15, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings.ChannelConfiguration = c.configuration;
        Settings.DspStageCount = c.configuration == 0 ? 4 : 2;
        Settings.BandwidthIndex = c.bandwidth;
        Settings.EqualizerType(2) = typeCode(c.equalizer2Type);
        DspSetup.UnitFlag200Latched = c.flag200;
        unit.clearLog();
        UpdateProcessor(1);
        EXPECT_EQ(valueOf(0) >> 12, c.rateCode);
        EXPECT_EQ(valueOf(42) & 0x8000, c.linkedBit);
        const std::vector<size_t> modes = positionsOf(86);
        ASSERT_EQ(modes.size(), 2u) << describe();
        EXPECT_EQ(sends()[modes.back()].value & 0x7, c.slot10Mode);
        EXPECT_EQ(Device.DevSlotMode(10), c.slot10Mode);
    }
}

TEST_F(UpdateTest, SpectralInverseBitRisesOnlyAfterItsTapsAreLoaded)
{
    settle();
    // Stage 4 becomes a spectral inverse filter and is built, as the
    // spectral inverse window's Build does.
    Settings.StageFilterType(4) = typeCode(FilterType::SpectralInverse);
    Synthesis.StageBuilt(4) = -1;
    MarkAllStagesChanged();
    UpdateProcessor(0);

    const std::vector<size_t> flags = positionsOf(74);
    ASSERT_EQ(flags.size(), 2u) << describe();
    const std::vector<Send> all = sends();
    EXPECT_EQ(all[flags[0]].value, 0x0080);
    EXPECT_EQ(all[flags[1]].value, 0x1080);
    const std::vector<size_t> stores = positionsOf(90);
    ASSERT_EQ(stores.size(), 4u) << describe();
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(all[stores[static_cast<size_t>(b)]].value, 0x3000 + b);
    EXPECT_LT(flags[0], stores.front());
    EXPECT_GT(flags[1], stores.back());
    EXPECT_EQ(DeviceShadow.SentStageSIF(4), 1);

    // Switched away: the bit falls in the first command 74, and no second
    // one follows.
    unit.clearLog();
    Settings.StageFilterType(4) = typeCode(FilterType::TriParametric);
    MarkAllStagesChanged();
    UpdateProcessor(0);
    EXPECT_EQ(valueOf(74), 0x0080);
    EXPECT_EQ(countOf(90), 0);
}

TEST_F(UpdateTest, LoadedSpectralInverseBitStaysSetWhenOnlyAnAdaptModeChanges)
{
    // Stage 4 a spectral inverse filter, its taps built and loaded and its
    // bit raised.
    Settings.StageFilterType(4) = typeCode(FilterType::SpectralInverse);
    settle();
    UpdateProcessor(2);
    ASSERT_EQ(DeviceShadow.SentStageSIF(4), 1);
    unit.clearLog();

    Settings.OneChAdaptMode(1) = 0;
    MarkAllStagesChanged();
    UpdateProcessor(0);

    // The bit is not rising, so the first command 74 keeps it set: no second
    // 74, and no taps to load.
    EXPECT_EQ(sends(), std::vector<Send>{command(74, 0x1000)}) << describe();
    EXPECT_EQ(DeviceShadow.SentStageSIF(4), 1);
}

TEST_F(UpdateTest, AfterAResetTheSpectralInverseBitGoesOutInTheFirstStageFlags)
{
    Settings.StageFilterType(4) = typeCode(FilterType::SpectralInverse);
    settle();
    UpdateProcessor(2);
    // The copies are 9999: the bit is not rising from 0, and the built taps
    // follow in the same run.
    EXPECT_EQ(valueOf(74), 0x1080);
    EXPECT_EQ(countOf(90), 4);
    EXPECT_LT(positionsOf(74).front(), positionsOf(90).front());
}

TEST_F(UpdateTest, SpectralGraphicEqualizerIsDownloadedAfterItsSlotIsRebuilt)
{
    settle();
    // Equalizer 1 was a 20-band graphic; its slot still has that synthesis
    // type when it becomes a spectral graphic.
    Settings.EqualizerType(1) = typeCode(EqualizerType::SpectralGraphic);
    UpdateProcessor(1);

    const std::vector<size_t> graphic = positionsOf(192, 0x8008);
    const std::vector<size_t> stores = positionsOf(90);
    ASSERT_EQ(graphic.size(), 1u) << describe();
    ASSERT_EQ(stores.size(), 1u) << describe();
    EXPECT_EQ(sends()[stores.front()].value, 0x8000);
    EXPECT_LT(graphic.front(), stores.front());
    // 256 taps: packets 0..15 right before the store.
    const std::vector<Send> all = sends();
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(all[stores.front() - 16 + static_cast<size_t>(n)], packet(n));
}

TEST_F(UpdateTest, LinkFailingInTheMiddleEndsTheTrafficWithOneBox)
{
    settle();
    // The limiter command, halfway through a reset run, is never answered.
    unit.queueAnswers(4, {silence(), silence(), silence(), silence(), silence()});
    Settings.BlueTraceGain = 20;
    Panel.SettingsSendCountdown = 5;
    UpdateProcessor(1);

    EXPECT_EQ(Link.PortOpen, 0);
    const std::vector<Send> c = commands();
    ASSERT_GE(c.size(), 5u);
    EXPECT_EQ(std::vector<Send>(c.end() - 5, c.end()), std::vector<Send>(5, command(4, 0x3FFF))) << describe();
    EXPECT_EQ(positionsOf(4).front(), sends().size() - 5);
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    const ui::MessageBoxRequest expected = linkmessages::commandFailed(exchange::programTitle(), "COM2", 4);
    EXPECT_EQ(boxTitle(0), expected.title);
    EXPECT_EQ(boxText(0), expected.text);
    // The run went on without the unit and recorded everything as sent.
    EXPECT_EQ(DeviceShadow.SentBlueTraceGain, 20);
    EXPECT_EQ(DeviceShadow.SentBandwidthIndex, 0);
    EXPECT_EQ(Synthesis.EqualizerChanged, (PerEqualizer{}));
    EXPECT_EQ(Panel.SettingsSendCountdown, 0);
    EXPECT_EQ(LinkBusy::depth(), 0);
}

TEST_F(UpdateTest, WithoutALinkTheRunRecordsWhatItWouldSend)
{
    settle();
    DisconnectVELQ();
    Settings.LimiterThresholdIndex = 3;
    UpdateProcessor(0);
    EXPECT_TRUE(sends().empty());
    EXPECT_TRUE(script.messageBoxes().empty());
    EXPECT_EQ(DeviceShadow.SentLimiterThresholdIndex, 3);

    // Reconnected, the change reaches the unit with the connect's reset run.
    openLink();
    UpdateProcessor(0);
    EXPECT_TRUE(sends().empty()) << describe();
    UpdateProcessor(1);
    EXPECT_EQ(valueOf(8), 3677);
}

TEST_F(UpdateTest, RunTimeErrorEndsTheRunWithTheStandardBox)
{
    settle();
    for (const ui::MessageAnswer answer : {ui::MessageAnswer::No, ui::MessageAnswer::Yes}) {
        unit.clearLog();
        script.clear();
        script.answer(answer);
        // A trace gain whose factor does not fit a long, after the yellow
        // gain changed too.
        Settings.BlueTraceGain = static_cast<int16_t>(Settings.BlueTraceGain == 400 ? 401 : 400);
        Settings.YellowTraceGain = static_cast<int16_t>(Settings.YellowTraceGain + 1);
        Panel.SettingsSendCountdown = 5;
        ui::setBusyPointer(true);

        UpdateProcessor(0);

        ASSERT_EQ(script.messageBoxes().size(), 1u);
        EXPECT_EQ(boxTitle(0), "UpdateProcessor_Err");
        EXPECT_EQ(script.endRequests(), answer == ui::MessageAnswer::Yes ? 1 : 0);
        EXPECT_TRUE(sends().empty()) << describe();
        EXPECT_EQ(Panel.SettingsSendCountdown, 0);
        EXPECT_FALSE(ui::busyPointer());
        EXPECT_EQ(LinkBusy::depth(), 0);
    }
}

// What the run needs of the coefficient display.
class RecordingCoefDisplay : public ui::Form, public CoefDisplayLabelling {
public:
    static constexpr const char* kFormName = kCoefDisplayWindow;
    RecordingCoefDisplay() : ui::Form(kFormName) {}
    void pressDisplayInit() override { ++presses; }
    ui::OptionGroup& FilterSelectControl() override { return options_; }
    void repaintDisplay() override {}
    static inline int presses = 0;

private:
    ui::OptionGroup options_;
};

TEST_F(UpdateTest, FilterSizeChangeReinitialisesTheCoefficientDisplayFirst)
{
    // In place of the real display, which the fresh start registers.
    ui::Windows::registerWindow(kCoefDisplayWindow, [] { return new RecordingCoefDisplay; });
    RecordingCoefDisplay::presses = 0;
    settle();
    EXPECT_FALSE(ui::Windows::isLoaded(kCoefDisplayWindow));

    UpdateRun.CoefDisplayResetPending = 1;
    UpdateProcessor(0);
    EXPECT_EQ(RecordingCoefDisplay::presses, 1);
    EXPECT_EQ(UpdateRun.CoefDisplayResetPending, 0);
    ASSERT_TRUE(ui::Windows::isLoaded(kCoefDisplayWindow));
    EXPECT_FALSE(ui::Windows::find(kCoefDisplayWindow)->isVisible());

    UpdateProcessor(0);
    EXPECT_EQ(RecordingCoefDisplay::presses, 1);
}

TEST_F(UpdateTest, DspSetupReachesTheRunThroughItsHooks)
{
    settle();
    Settings.LimiterThresholdIndex = 1;
    runUpdateProcessor(0);
    EXPECT_EQ(sends(), std::vector<Send>{command(8, 7336)});
    EXPECT_EQ(sentBandwidthIndex(), 0);
    Settings.BandwidthIndex = 2;
    runUpdateProcessor(0);
    EXPECT_EQ(sentBandwidthIndex(), 2);
}

} // namespace
