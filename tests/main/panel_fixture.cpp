#include "panel_fixture.h"

#include "core/library.h"
#include "link/unit_status.h"
#include "main/connection.h"
#include "main/splash.h"
#include "panel_state.h"
#include "main/apply_dsp_setup.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "link/update_driver.h"
#include "ui/busy.h"

#include <QRadioButton>

std::vector<std::string>& eventLog()
{
    static std::vector<std::string> log;
    return log;
}

namespace {
// Stand-ins registered by the running test, forgotten when it ends.
std::vector<std::string> standIns;
} // namespace

StandInCoefDisplay::StandInCoefDisplay() : ui::Form(kCoefDisplayWindow)
{
    // Eight options numbered 0 to 7, parented to the form.
    for (int i = 0; i <= 7; ++i)
        options.add(i, new QRadioButton(QStringLiteral("option %1").arg(i), this));
    options.onClick = [](int i) { eventLog().push_back("CoefDisp option " + std::to_string(i)); };
}

void StandInCoefDisplay::pressDisplayInit()
{
    eventLog().push_back("CoefDisp DisplayInit");
    // DisplayInit is logged before option 0 is selected, so anything the selection adds to the log
    // comes after it.
    options.select(0);
}

void StandInCoefDisplay::repaintDisplay()
{
    eventLog().push_back("CoefDisp repaint");
}

void StandInAnalyzer::pressMarkerInitButton()
{
    eventLog().push_back("SpecDisp MarkerInit");
}

void PanelTest::SetUp()
{
    ASSERT_TRUE(folders_.ready());
    resetPanelState();
    eventLog().clear();
    // Cleared so that a connect hook set by an earlier test is not installed by this test's main
    // window.
    connectStandIn = nullptr;
    useLaidOutMainWindow();
    registerPanelWindows();
}

void PanelTest::TearDown()
{
    forgetWindows();
    for (const std::string& name : standIns)
        ui::Windows::unregisterWindow(name);
    standIns.clear();
    updateRunStandInForTests() = {};
    // The connect hook gets a do-nothing callable rather than an empty one.
    connectStandInForTests() = [] {};
    connectStandIn = nullptr;
    ui::setBusyPointer(false);
    velq::restoreLibraryForTests();
}

std::function<void()> PanelTest::connectStandIn;

void PanelTest::useRealMainWindow()
{
    ui::Windows::registerWindow(RavazaControl::kFormName, [] {
        auto* window = new RavazaControl;
        // The hook is copied when the window is built, so a test must set connectStandIn before
        // the main window is first loaded.
        connectStandInForTests() = connectStandIn;
        return window;
    });
}

void PanelTest::registerStandIns(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        // A control window or dialog notes the stage and equalizer it was
        // loaded for.
        ui::Windows::registerWindow(name, [name] {
            // The suffix lambda reads Panel's current stage and equalizer when it is called.
            // Entries therefore show values such as " stage 1 eq 0" from that moment.
            return new StandInWindow(name, eventLog(), [] {
                return " stage " + std::to_string(Panel.CurrentStage) + " eq " +
                       std::to_string(Panel.CurrentEqualizer);
            });
        });
        // Remembered so that TearDown unregisters it.
        standIns.emplace_back(name);
    }
}

void PanelTest::registerDisplays()
{
    ui::Windows::registerWindow(kCoefDisplayWindow, [] { return new StandInCoefDisplay; });
    ui::Windows::registerWindow(kAnalyzerWindow, [] { return new StandInAnalyzer; });
    standIns.emplace_back(kCoefDisplayWindow);
    standIns.emplace_back(kAnalyzerWindow);
}

StandInCoefDisplay* PanelTest::coefDisplay()
{
    // dynamic_cast yields null when the window found is not a StandInCoefDisplay.
    return dynamic_cast<StandInCoefDisplay*>(ui::Windows::find(kCoefDisplayWindow));
}
