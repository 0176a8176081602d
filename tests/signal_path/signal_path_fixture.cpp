/*
 * Sets up each signal-path test on top of LinkTest: SetUp registers the laid-out main window and
 * installs a modal runner that records each dialog's name in modalShown and then calls
 * operatorDoes, and TearDown undoes this before resetting the device shadow and the stage
 * computation. Tests call start() first to apply a DSP setup and clear the unit's log, then read
 * traffic with sendChanges(), which runs an update and returns, then clears, only what was logged
 * since the last call.
 */
#include "signal_path_fixture.h"

#include "laid_out_main_window.h"
#include "link/device_shadow.h"
#include "link/update_driver.h"
#include "main/apply_dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "ui/busy.h"

#include <QCoreApplication>

std::ostream& operator<<(std::ostream& out, const Sent& s)
{
    // Prints the value in hex, so failed comparisons read like the tests' hex words.
    return out << s.command << "=0x" << std::hex << s.value << std::dec;
}

void SignalPathTest::SetUp()
{
    LinkTest::SetUp();
    updateRunStandInForTests() = {};
    ui::Windows::registerWindow(RavazaControl::kFormName, [] { return new LaidOutMainWindow; });
    main = &ui::Windows::get<RavazaControl>();
    ui::setModalRunner([this](ui::Form& window) {
        modalShown.push_back(window.formName());
        if (operatorDoes)
            operatorDoes(window);
    });
}

void SignalPathTest::TearDown()
{
    updateRunStandInForTests() = {};
    ui::setModalRunner({});
    ui::setBusyPointer(false);
    ui::Windows::resetForTests();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LinkTest::TearDown();
    DeviceShadow = DeviceShadowModel{};
    resetStageComputation();
}

void SignalPathTest::start(int16_t bandwidth, int16_t configuration, int16_t stages)
{
    Settings.BandwidthIndex = bandwidth;
    Settings.ChannelConfiguration = configuration;
    Settings.DspStageCount = stages;
    const int16_t fit = 1;
    ApplyDSPSetup(fit);
    // The equalizer slots take their type in the first run's last steps: one
    // more run and nothing differs any more.
    UpdateProcessor(0);
    // The setup must leave the port flag at -1 and raise no message box.
    ASSERT_EQ(Link.PortOpen, -1);
    ASSERT_TRUE(script.messageBoxes().empty());
    unit.clearLog();
}

std::vector<Sent> SignalPathTest::commands() const
{
    std::vector<Sent> all;
    for (const sim::Received& r : unit.traffic()) {
        // Data transfers are left out; only command words are compared.
        if (!r.isData)
            all.push_back({r.command.command, r.command.value});
    }
    return all;
}

std::vector<Sent> SignalPathTest::sendChanges()
{
    UpdateProcessor(0);
    std::vector<Sent> sent = commands();
    unit.clearLog();
    return sent;
}
