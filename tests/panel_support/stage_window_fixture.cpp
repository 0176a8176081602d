#include "stage_window_fixture.h"

#include "core/library.h"
#include "link/exchange.h"
#include "link/update_driver.h"
#include "main/apply_dsp_setup.h"
#include "main/poll_step.h"
#include "main/ravaza_control.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/busy.h"

#include <QCoreApplication>
#include <QRadioButton>

#include <cstdlib>
#include <string>

WindowTestCoefDisplay::WindowTestCoefDisplay() : ui::Form(kCoefDisplayWindow)
{
    // Eight options, 0 to 7; each click is logged as "option i".
    for (int i = 0; i <= 7; ++i)
        options.add(i, new QRadioButton(QStringLiteral("option %1").arg(i), this));
    options.onClick = [this](int i) { log.push_back("option " + std::to_string(i)); };
}

void WindowTestCoefDisplay::pressDisplayInit()
{
    options.select(0);
}

void WindowTestCoefDisplay::repaintDisplay()
{
    log.push_back("repaint");
}

void StageWindowTest::SetUp()
{
    resetPanelState();
    useLaidOutMainWindow();
    ui::Windows::registerWindow(kCoefDisplayWindow, [] { return new WindowTestCoefDisplay; });
    ui::Windows::registerWindow(kAnalyzerWindow, [] { return new WindowTestAnalyzer; });
    // The action is moved out and cleared before it runs, so a modal opened from inside it finds
    // no action and cannot run it twice.
    ui::setModalRunner([this](ui::Form& window) {
        openedModal_ = true;
        mainShownWhileModal_ = mainWindow().isVisible();
        if (operatorDoes_) {
            auto act = std::move(operatorDoes_);
            operatorDoes_ = nullptr;
            act(window);
        }
    });
    // The main window is shown first, so mainShownWhileModal_ can tell whether it is still visible
    // when a modal opens.
    mainWindow().show();
}

void StageWindowTest::TearDown()
{
    forgetWindows();
    ui::Windows::unregisterWindow(kCoefDisplayWindow);
    ui::Windows::unregisterWindow(kAnalyzerWindow);
    updateRunStandInForTests() = {};
    ui::setBusyPointer(false);
    if (unit_) {
        Link.PortOpen = -1; // close the port whatever the test left
        DisconnectVELQ();
        // COM2 is removed only here, as only connectUnit sets it.
        unsetenv("COM2");
        unit_.reset();
    }
    velq::restoreLibraryForTests();
}

void StageWindowTest::useSetup(int16_t configuration, int16_t bandwidthIndex, std::initializer_list<FilterType> stages,
                               std::initializer_list<EqualizerType> equalizers)
{
    Settings.ChannelConfiguration = configuration;
    Settings.BandwidthIndex = bandwidthIndex;
    Settings.DspStageCount = static_cast<int16_t>(stages.size());
    int16_t stage = 1;
    for (const FilterType type : stages)
        Settings.StageFilterType(stage++) = typeCode(type);
    int16_t eq = 1;
    for (const EqualizerType type : equalizers)
        Settings.EqualizerType(eq++) = typeCode(type);
    const int16_t fit = 1;
    ApplyDSPSetup(fit);
    // Zeroing the countdown and the recorded runs leaves only what the test itself causes.
    Panel.SettingsSendCountdown = 0;
    updateRuns.clear();
}

RavazaControl& StageWindowTest::mainWindow()
{
    return ui::Windows::get<RavazaControl>();
}

WindowTestCoefDisplay& StageWindowTest::coefDisplay()
{
    return *dynamic_cast<WindowTestCoefDisplay*>(ui::Windows::load(kCoefDisplayWindow));
}

WindowTestAnalyzer& StageWindowTest::analyzer()
{
    return *dynamic_cast<WindowTestAnalyzer*>(ui::Windows::load(kAnalyzerWindow));
}

bool StageWindowTest::displayButtonsEnabled()
{
    // True only when both display windows report close and print enabled.
    return coefDisplay().closeAndPrintEnabled && analyzer().closeAndPrintEnabled;
}

void StageWindowTest::open(std::function<void()> press, std::function<void(ui::Form&)> operatorDoes)
{
    // Both flags start false on each open, so they tell about this press only.
    openedModal_ = false;
    mainShownWhileModal_ = false;
    std::string shownModal;
    // shownModal is captured by reference; operatorDoes_ is cleared right after the press, before
    // shownModal goes out of scope.
    operatorDoes_ = [&shownModal, act = std::move(operatorDoes)](ui::Form& window) {
        shownModal = window.formName();
        if (act)
            act(window);
    };
    press();
    operatorDoes_ = nullptr;
    // The modal wait ended with the window still loaded: the operator closed it.
    if (!shownModal.empty())
        ui::Windows::unload(shownModal);
    // Deferred deletes are flushed so that the unloaded window is destroyed before the test goes
    // on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void StageWindowTest::openFilterWindow(int16_t stage, std::function<void(ui::Form&)> operatorDoes)
{
    open([stage] { mainWindow().StageControlButton_Click(stage); }, std::move(operatorDoes));
}

void StageWindowTest::openEqualizerWindow(int16_t eq, std::function<void(ui::Form&)> operatorDoes)
{
    open([eq] { mainWindow().EqualizerControlButton_Click(eq); }, std::move(operatorDoes));
}

void StageWindowTest::recordUpdateRuns()
{
    // Each run is recorded with its mode and zeroes the countdown, so serveCountdown stops after
    // it.
    updateRunStandInForTests().UpdateProcessor = [this](int16_t mode) {
        updateRuns.push_back(mode);
        Panel.SettingsSendCountdown = 0;
    };
}

void StageWindowTest::serveCountdown()
{
    // A step that serves the countdown never polls; the countdown reaches 0
    // within five steps.
    for (int step = 0; step < 10 && Panel.SettingsSendCountdown != 0; ++step)
        PollDeviceData(mainWindow());
    // Fails the test when ten steps did not bring the countdown to 0.
    ASSERT_EQ(Panel.SettingsSendCountdown, 0);
}

void StageWindowTest::connectUnit()
{
    // The unit exists first, so its device path is there to put into COM2.
    unit_ = std::make_unique<sim::SimUnit>();
    updateRunStandInForTests() = {};
    velq::restoreLibraryForTests();
    setenv("COM2", unit_->devicePath().c_str(), 1);
    Settings.LocalPortIndex = 2;
    // The port opens with 4096-byte queues; a negative id fails the test and returns.
    Link.PortId = velq::lib().OpenComm("COM2", 4096, 4096);
    ASSERT_GE(Link.PortId, 0);
    exchange::clearQueues();
    int16_t dtrOn = -1;
    // Raising DTR must report -1.
    ASSERT_EQ(SetComPortState(dtrOn), -1);
    Link.PortOpen = -1;
}

void StageWindowTest::settleUnit()
{
    UpdateProcessor(1);
    // The equalizer slots take their synthesis type in the first run's last
    // steps, so one more run synthesizes them once more; from then on nothing
    // differs.
    UpdateProcessor(0);
    // The link must still be open and no message box shown; the cleared log leaves only the
    // traffic the test causes.
    ASSERT_EQ(Link.PortOpen, -1);
    ASSERT_TRUE(script.messageBoxes().empty());
    unit_->clearLog();
}

std::optional<sim::Synthesis> StageWindowTest::lastSynthesis(int slot) const
{
    // Keeps the last synthesis of the slot, empty when the slot was never synthesized.
    std::optional<sim::Synthesis> last;
    for (const sim::Synthesis& s : unit_->syntheses())
        if (s.slot == slot)
            last = s;
    return last;
}

std::vector<sim::Bytes> StageWindowTest::receivedPackets() const
{
    std::vector<sim::Bytes> packets;
    // The raw bytes of each packet, data or command, in the order received.
    for (const sim::Received& r : unit_->traffic())
        packets.push_back(r.isData ? r.data.bytes : r.command.bytes);
    return packets;
}
