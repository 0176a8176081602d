// The switches against the simulated unit: what a press puts on the line, and
// when.
#include "link_fixture.h"
#include "panel_fixture.h"

#include "link/device_shadow.h"
#include "link/update_driver.h"
#include "main/main_state.h"
#include "main/poll_step.h"
#include "main/ravaza_control.h"
#include "main/apply_dsp_setup.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "link/update_driver.h"
#include "ui/busy.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>


namespace {

struct Sent {
    int command;
    int value;
    bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Sent& s)
{
    return out << s.command << "=0x" << std::hex << s.value << std::dec;
}

class SwitchTrafficTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        updateRunStandInForTests() = {};
        ui::Windows::registerWindow(RavazaControl::kFormName, [] { return new LaidOutMainWindow; });
        main = &ui::Windows::get<RavazaControl>();
    }

    void TearDown() override
    {
        updateRunStandInForTests() = {};
        ui::setBusyPointer(false);
        ui::Windows::resetForTests();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LinkTest::TearDown();
        DeviceShadow = DeviceShadowModel{};
        resetStageComputation();
    }

    // The setup applied and sent as a connect sends it, then the unit's log
    // emptied.
    void startWith(int16_t configuration, int16_t stages, std::initializer_list<int16_t> types)
    {
        Settings.BandwidthIndex = 3;
        Settings.ChannelConfiguration = configuration;
        Settings.DspStageCount = stages;
        int stage = 1;
        for (int16_t type : types)
            Settings.StageFilterType(stage++) = type;
        const int16_t fit = 1;
        ApplyDSPSetup(fit);
        // The equalizer slots take their type in the first run's last steps:
        // one more run and nothing differs any more.
        UpdateProcessor(0);
        ASSERT_EQ(Link.PortOpen, -1);
        ASSERT_TRUE(script.messageBoxes().empty());
        initial = commands();
        unit.clearLog();
    }

    std::vector<Sent> commands() const
    {
        std::vector<Sent> all;
        for (const sim::Received& r : unit.traffic()) {
            if (!r.isData)
                all.push_back({r.command.command, r.command.value});
        }
        return all;
    }

    // The value the setup run sent with a command.
    int initialValue(int command) const
    {
        for (const Sent& s : initial)
            if (s.command == command)
                return s.value;
        ADD_FAILURE() << "command " << command << " not sent by the setup run";
        return -1;
    }

    // Poll ticks until the countdown is served; returns how many it took.
    int ticksUntilSent()
    {
        int ticks = 0;
        while (Panel.SettingsSendCountdown != 0 && ticks < 10) {
            PollDeviceData(*main);
            ++ticks;
        }
        return ticks;
    }

    RavazaControl* main = nullptr;
    std::vector<Sent> initial;
};

TEST_F(SwitchTrafficTest, StageSwitchedOutAndInReachesTheUnitWithinTheCountdown)
{
    // Mono, three stages: lowpass, notch, lowpass.
    startWith(0, 3, {2, 7, 2});
    QPushButton& stage2 = *main->FilterOutButton(2);
    ASSERT_EQ(stage2.text(), "Filter In");
    // Slot 3's routing word carries its input node in bits 10..14: node 7,
    // the output of slot 2.
    const int throughStage2 = initialValue(34);
    ASSERT_EQ(throughStage2, 7 << 10);

    stage2.click();
    EXPECT_EQ(stage2.text(), "Filter Out");
    EXPECT_EQ(Settings.StageFilterIn(2), 0);
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    // Nothing goes out before the poll step serves the countdown, and its
    // first tick does.
    EXPECT_TRUE(unitReceivedNothing());
    EXPECT_EQ(ticksUntilSent(), 1);
    // Stage 3 now takes its input from stage 1's result (node 6, the output
    // of slot 1) instead of stage 2's: only the routing word of slot 3 changes.
    EXPECT_EQ(commands(), (std::vector<Sent>{{34, 6 << 10}}));

    unit.clearLog();
    stage2.click();
    EXPECT_EQ(stage2.text(), "Filter In");
    EXPECT_EQ(Settings.StageFilterIn(2), -1);
    EXPECT_EQ(ticksUntilSent(), 1);
    EXPECT_EQ(commands(), (std::vector<Sent>{{34, throughStage2}}));
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(SwitchTrafficTest, LinkedToIndependentIsSentWithoutWaitingForThePollStep)
{
    startWith(1, 2, {2, 7, 2, 7});
    main->ConfigButton.button(2)->click();
    EXPECT_EQ(Settings.ChannelConfiguration, 2);
    // At once: the output routing and the processor's switches, whose
    // last-sent copy the configuration button invalidated, go out again; so
    // do the averaging word and an averager restart, which the analyzer's
    // marker init asks for after every change of the DSP setup.
    std::vector<int> sent;
    for (const Sent& s : commands())
        sent.push_back(s.command);
    EXPECT_EQ(sent, (std::vector<int>{42, 5, 6, 7, 19, 151, 150}));
    EXPECT_EQ(Panel.SettingsSendCountdown, 0);
    EXPECT_TRUE(script.messageBoxes().empty());
}

} // namespace
