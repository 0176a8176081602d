#include "controls_fixture.h"

#include "filters/stage_window.h"
#include "link/device_shadow.h"
#include "main/ravaza_control.h"
#include "main/type_choosers.h"
#include "main/apply_dsp_setup.h"
#include "settings/dsp_setup.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "link/update_driver.h"
#include "settings/type_table.h"

#include <QRadioButton>

namespace {
// Names registered by SetUp and registerControlWindows. TearDown unregisters every one of them and
// then clears the list.
std::vector<std::string> registered;
} // namespace

// Eight radio buttons with indexes 0..7, the same option range the labelling tests read from the
// coefficient display.
ControlsCoefDisplay::ControlsCoefDisplay() : ui::Form(kCoefDisplayWindow)
{
    for (int i = 0; i <= 7; ++i)
        options.add(i, new QRadioButton(QStringLiteral("option %1").arg(i), this));
}

// Logs first and then selects option 0, the way the display's own initialisation starts over at
// the first option.
void ControlsCoefDisplay::pressDisplayInit()
{
    eventLog().push_back("CoefDisp DisplayInit");
    options.select(0);
}

void ControlsCoefDisplay::setCloseAndPrintEnabled(bool enabled)
{
    closeAndPrintEnabled = enabled;
}

void ControlsAnalyzer::setCloseAndPrintEnabled(bool enabled)
{
    closeAndPrintEnabled = enabled;
}

ControlWindowStandIn::ControlWindowStandIn(const char* name) : ui::Form(name)
{
    setWindowTitle(QStringLiteral("Caption of ") + QLatin1String(name));
}

void ControlWindowStandIn::Form_Load()
{
    eventLog().push_back(std::string("load ") + formName());
}

// Cancel is never set, so an unload always goes through. restoreAfterControlWindow then gives the
// main window and the display buttons back, which the beside-a-display tests rely on.
void ControlWindowStandIn::Form_Unload(bool& cancel)
{
    (void)cancel;
    eventLog().push_back(std::string("unload ") + formName());
    restoreAfterControlWindow();
}

void ControlsTest::SetUp()
{
    PanelTest::SetUp();
    // Recorded before registration, so TearDown unregisters both display windows with the control
    // windows.
    for (const char* name : {kCoefDisplayWindow, kAnalyzerWindow})
        registered.emplace_back(name);
    ui::Windows::registerWindow(kCoefDisplayWindow, [] { return new ControlsCoefDisplay; });
    ui::Windows::registerWindow(kAnalyzerWindow, [] { return new ControlsAnalyzer; });
    // The main window's own controls are under test here: the rebuild loads
    // no stage window, whose load would mark changes of its own (the stage
    // windows' tests cover that).
    for (const StageWindowRow& row : stageWindowRows())
        ui::Windows::unregisterWindow(row.formName);

    // Replaces the real modal loop with a log entry that also records the main window's visibility
    // at that moment. The operatorDoes action is moved out and cleared before it runs, so it acts
    // once even if it opens another modal window.
    ui::setModalRunner([this](ui::Form& window) {
        const bool mainShown = mainWindow().isVisible();
        eventLog().push_back(std::string("modal ") + window.formName() + ", main window " +
                             (mainShown ? "shown" : "hidden"));
        if (operatorDoes) {
            auto act = std::move(operatorDoes);
            operatorDoes = nullptr;
            act(window);
        }
    });
    // Set to 3 further down, the same value as Settings.BandwidthIndex, after the setup values are
    // in place.
    sentBandwidth = 0;
    updateRunStandInForTests().UpdateProcessor = [](int16_t mode) {
        eventLog().push_back("UpdateProcessor " + std::to_string(mode));
    };
    updateRunStandInForTests().SentBandwidthIndex = [] { return sentBandwidth; };

    // Mono, 8 kHz, three lowpass stages: a setup every handler can change.
    Settings.BandwidthIndex = 3;
    Settings.DspStageCount = 3;
    // All four stage types are set although only three stages are active, so stage 4 has a lowpass
    // type as well.
    for (int s = 1; s <= 4; ++s)
        Settings.StageFilterType(s) = typeCode(FilterType::Lowpass);
    sentBandwidth = 3;
    mainWindow().show();
    const int16_t fit = 1;
    ApplyDSPSetup(fit);
    // Discards the events the setup itself logged, so each test sees only its own.
    takeEvents();
}

void ControlsTest::TearDown()
{
    // The runner captures this fixture, so it is removed before the base teardown.
    ui::setModalRunner(nullptr);
    PanelTest::TearDown();
    // The device shadow and the stage computation are reset, so no test inherits them from the one
    // before.
    DeviceShadow = DeviceShadowModel{};
    resetStageComputation();
    for (const std::string& name : registered)
        ui::Windows::unregisterWindow(name);
    registered.clear();
}

void ControlsTest::registerControlWindows(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        ui::Windows::registerWindow(name, [name] { return new ControlWindowStandIn(name); });
        registered.emplace_back(name);
    }
}

std::vector<std::string> ControlsTest::takeEvents()
{
    std::vector<std::string> events;
    // Swapping hands back the logged events and leaves the log empty for the next check.
    events.swap(eventLog());
    return events;
}

ControlsCoefDisplay& ControlsTest::coefDisplayWindow()
{
    return *dynamic_cast<ControlsCoefDisplay*>(ui::Windows::load(kCoefDisplayWindow));
}

ControlsAnalyzer& ControlsTest::analyzerWindow()
{
    return *dynamic_cast<ControlsAnalyzer*>(ui::Windows::load(kAnalyzerWindow));
}
