// The 50 ms poll step: the settings countdown, the dispatch of the live-data
// requests by display mode, the equalizer alternation, the spectral inverse
// segments, the oversize label and the timer around the step.
#include "main_link_fixture.h"

#include "link/device_commands.h"
#include "link/link_indicators.h"
#include "link/polls.h"
#include "link/unit_status.h"
#include "main/level_meters.h"
#include "main/main_state.h"
#include "main/poll_step.h"
#include "../../panel_support/interface_stand_ins.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "link/update_driver.h"
#include "link/link_busy.h"

#include <QLabel>
#include <QTimer>

#include <stdexcept>
#include <string>

namespace {

using ::testing::ElementsAre;

// Marks the meter box, so that a redraw shows.
const QColor kUntouched(255, 0, 255);

void markMeter(MeterBox& box)
{
    box.image().fill(kUntouched);
}

bool meterRedrawn(const MeterBox& box)
{
    return box.image().pixelColor(box.width() / 2, 1) != kUntouched;
}

} // namespace

class PollStepTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        main->BargraphTimer->start();
    }

    // Ticks against a unit that answers at once: before each tick the reply
    // to an outstanding request has all arrived. Whether each tick redrew the
    // meters.
    std::vector<bool> answeredTicks(int count)
    {
        std::vector<bool> redrawn;
        for (int i = 0; i < count; ++i) {
            if (Link.PollReplyPending != 0)
                awaitPollReply();
            markMeter(*main->Bargraph1);
            tick();
            redrawn.push_back(meterRedrawn(*main->Bargraph1));
        }
        return redrawn;
    }
};

// What each tick did: U the update run, P a live-data request put on the
// line, - neither.
struct CountdownCase {
    const char* name;
    int16_t start;
    bool changeEveryTick;  // the countdown is set to `start` again before every tick
    const char* ticks;
};

class CountdownSequence : public PollStepTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(CountdownSequence, ServesTheCountdownBeforeAnyLiveData)
{
    const CountdownCase& c = GetParam();
    openLink();
    int updates = 0;
    // The update run leaves the countdown at 0.
    updateRunStandInForTests().UpdateProcessor = [&updates](int16_t mode) {
        EXPECT_EQ(mode, 0);
        ++updates;
        Panel.SettingsSendCountdown = 0;
    };
    Panel.SettingsSendCountdown = c.start;
    std::string trace;
    for (const char* expected = c.ticks; *expected != '\0'; ++expected) {
        if (c.changeEveryTick)
            Panel.SettingsSendCountdown = c.start;
        const int updatesBefore = updates;
        const int writesBefore = writeCalls();
        tick();
        trace += updates > updatesBefore ? 'U' : writeCalls() > writesBefore ? 'P' : '-';
        EXPECT_TRUE(main->BargraphTimer->isActive());
    }
    EXPECT_EQ(trace, c.ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountdownSequence,
    ::testing::Values(CountdownCase{"Idle", 0, false, "P"}, CountdownCase{"SliderMovedOnce", 5, false, "UP"},
                      CountdownCase{"FilterSizeChanged", 7, false, "--UP"}, CountdownCase{"Six", 6, false, "-UP"},
                      CountdownCase{"One", 1, false, "-P"},
                      CountdownCase{"ChangeOnEveryTickAtFive", 5, true, "UUUU"},
                      CountdownCase{"FilterSizeChangeOnEveryTick", 7, true, "----"}),
    [](const ::testing::TestParamInfo<CountdownCase>& info) { return std::string(info.param.name); });

TEST_F(PollStepTest, ChangedSettingReachesTheUnitOnTheTickThatFindsFive)
{
    connectToUnit();
    // The first run after a connect rebuilds the equalizer slots once more;
    // that run is let through first.
    Panel.SettingsSendCountdown = 5;
    tick(6);
    settle();
    unit.clearLog();
    Settings.LimiterThresholdIndex = static_cast<int16_t>(Settings.LimiterThresholdIndex == 2 ? 1 : 2);
    Panel.SettingsSendCountdown = 5;

    tick();
    EXPECT_THAT(commands(), ElementsAre(CmdSetLimiterThreshold));
    EXPECT_EQ(Panel.SettingsSendCountdown, 0);
    // The next tick asks for live data again.
    tick();
    EXPECT_THAT(commands(), ElementsAre(CmdSetLimiterThreshold, 232));
}

TEST_F(PollStepTest, MeterModeAlternatesSendAndCollectAndRedrawsEveryTick)
{
    openLink();
    sim::StatusFields fields;
    fields.meters = {20675, 20675, 20675, 20675, 20675, 20675};
    unit.setStatusFields(fields);

    EXPECT_THAT(answeredTicks(4), ElementsAre(true, true, true, true));
    EXPECT_THAT(commands(), ElementsAre(232, 232));
    EXPECT_EQ(Unit.MeterLevels(1), 20675);
}

TEST_F(PollStepTest, EqualizerWindowTakesEveryOtherExchangeWithoutMeterRedraw)
{
    openLink();
    EqualizerViewActive = -1;
    unit.setEqualizerLevels(1234, 4321);

    // 232 sent, collected; 234 sent, collected; 232 sent.
    EXPECT_THAT(answeredTicks(5), ElementsAre(true, true, false, false, true));
    EXPECT_THAT(commands(), ElementsAre(232, 234, 232));
    EXPECT_EQ(Unit.LevelArray(9), 1234);
    EXPECT_EQ(Unit.LevelArray(10), 4321);
}

TEST_F(PollStepTest, CoefficientDisplayReadsTheChosenStageFromItsSlot)
{
    openLink();
    Panel.DisplayMode = 1;
    Settings.ChannelConfiguration = 1;
    Device.StageFilterLength(3) = 1023;
    Panel.CoefFilterSelect = 2;
    Settings.SIFDisplayCountdown = 3;
    markMeter(*main->Bargraph1);

    tick();
    // Stage 3 in stereo is slot 2; its first request is for block 1.
    ASSERT_EQ(sentPackets().size(), 1u);
    EXPECT_EQ(sentPackets()[0], (sim::Bytes{0x3F, 0x4D, 0x50, 0x5B, 0x01, 0x10, 0x94}));
    EXPECT_EQ(Panel.PollSegment, 1);
    EXPECT_EQ(Settings.SIFDisplayCountdown, 2);
    EXPECT_TRUE(meterRedrawn(*main->Bargraph1));
}

TEST_F(PollStepTest, SpectrumAnalyzerAlternatesWithTheEqualizerLevels)
{
    openLink();
    Panel.DisplayMode = 2;
    Settings.TraceSelect = 2;
    EqualizerViewActive = -1;
    answeredTicks(5);
    // Both traces shown: blue first; the equalizer levels in between.
    EXPECT_THAT(commands(), ElementsAre(160, 234, 159));
}

TEST_F(PollStepTest, SpectralInverseWindowGetsOneSegmentPerTickInItsOrder)
{
    SifWindowStandIn sif;
    Panel.DisplayMode = 3;
    Settings.SIFDisplayCountdown = 0;
    std::vector<std::string> calls;
    std::vector<int> segments;
    sif->onGrid = [&calls] { calls.push_back("grid"); };
    sif->onLabels = [&calls] { calls.push_back("labels"); };
    sif->onLine = [&](int16_t x1, int16_t, int16_t, int16_t, const QColor&) {
        if (calls.back() == "labels") {
            calls.push_back("lines");
            // The first line of a segment starts at its first point.
            for (int s = 0; s < 8; ++s)
                if (x1 == Settings.SIFPointX(64 * s))
                    segments.push_back(s);
        }
    };
    for (int i = 0; i < 9; ++i)
        tick();
    EXPECT_THAT(segments, ElementsAre(5, 2, 7, 4, 1, 6, 3, 0, 5));
    ASSERT_EQ(calls.size(), 27u);
    EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 3), ElementsAre("grid", "labels", "lines"));
}

TEST_F(PollStepTest, SpectralInverseTracesAppearOnceTheCountdownHasRunDown)
{
    SifWindowStandIn sif;
    openLink();
    Panel.DisplayMode = 3;
    Settings.SIFDisplayCountdown = 16;
    int firstColouredTick = 0;
    int tickNumber = 0;
    sif->onLine = [&](int16_t, int16_t, int16_t, int16_t, const QColor& colour) {
        if (colour != QColor(0, 0, 0) && firstColouredTick == 0)
            firstColouredTick = tickNumber;
    };
    for (tickNumber = 1; tickNumber <= 20; ++tickNumber) {
        if (Link.PollReplyPending != 0)
            awaitPollReply();
        tick();
    }
    EXPECT_EQ(firstColouredTick, 16);
    EXPECT_EQ(Settings.SIFDisplayCountdown, 0);
    // The window's own request: the yellow trace, sent and collected in turn.
    ASSERT_FALSE(commands().empty());
    EXPECT_EQ(commands().front(), 159);
}

TEST_F(PollStepTest, OversizeLabelFollowsTheSlotsEvenWhileTheCountdownRuns)
{
    Panel.SettingsSendCountdown = 7;
    Device.StageOversize(3) = 1;
    tick();
    EXPECT_FALSE(main->OversizeIndicator->isHidden());
    Device.StageOversize(3) = 0;
    tick();
    EXPECT_TRUE(main->OversizeIndicator->isHidden());
}

TEST_F(PollStepTest, PollsWaitForAsManyCallsAsTheTimersIntervalAllows)
{
    openLink();
    main->BargraphTimer->setInterval(100);
    tick();
    EXPECT_EQ(Link.PollReplyPending, 10);
}

TEST_F(PollStepTest, ErrorInTheStepIsTrappedAndTheTimerRunsOn)
{
    SifWindowStandIn sif;
    Panel.DisplayMode = 3;
    sif->onGrid = [] { throw std::runtime_error("grid"); };
    script.answer(ui::MessageAnswer::No);
    tick();
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(boxTitle(0), QStringLiteral("PollDeviceData_Err"));
    EXPECT_EQ(boxText(0), QStringLiteral("Error, do you wish to stop?"));
    EXPECT_TRUE(main->BargraphTimer->isActive());
}

TEST_F(PollStepTest, TickDoesNothingWhileTheLinkIsBusyOrTheTimerIsOff)
{
    Panel.SettingsSendCountdown = 3;
    {
        LinkBusy busy;
        tick();
    }
    EXPECT_EQ(Panel.SettingsSendCountdown, 3);
    EXPECT_TRUE(main->BargraphTimer->isActive());

    main->BargraphTimer->stop();
    tick();
    EXPECT_EQ(Panel.SettingsSendCountdown, 3);
    EXPECT_FALSE(main->BargraphTimer->isActive());
}

TEST_F(PollStepTest, UnitHangingUpLosesTheConnectionOnceAndThePanelRunsOn)
{
    openLink();
    tick();
    awaitPollReply();
    tick();
    unit.hangUp();

    bool timerOffDuringBox = false;
    script.onBox = [&](const ui::MessageBoxRequest&) { timerOffDuringBox = !main->BargraphTimer->isActive(); };
    tick(3);
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(boxTitle(0), QStringLiteral("XEB III Connection Lost"));
    EXPECT_EQ(boxText(0), QStringLiteral("XEB III Connection Lost.  Please check all connections before attempting reconnect."));
    EXPECT_TRUE(timerOffDuringBox);
    EXPECT_EQ(Link.PortOpen, 0);
    EXPECT_EQ(LinkIndicators.IconTimerTag, kStatusPortClosed);
    EXPECT_TRUE(main->BargraphTimer->isActive());

    const int writesAfterLoss = writeCalls();
    markMeter(*main->Bargraph1);
    tick(5);
    EXPECT_EQ(writeCalls(), writesAfterLoss);
    EXPECT_EQ(script.messageBoxes().size(), 1u);
    // The meters drop to their floor with the link closed.
    EXPECT_EQ(segmentColour(*main->Bargraph1, 30), kMeterDarkGrey);
}
