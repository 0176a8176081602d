#include "menus_fixture.h"

#include "main/file_menus.h"
#include "main/report_writer.h"
#include "panel_state.h"
#include "link/display_windows.h"
#include "settings/setup_file.h"
#include "link/update_driver.h"
#include "ui/busy.h"
#include "ui/help.h"

std::vector<std::string>& standInLog()
{
    static std::vector<std::string> log;
    return log;
}

namespace {
std::vector<std::string> standIns;

void note(const std::string& line)
{
    standInLog().push_back(line);
}
} // namespace

StandInAnalyzer::StandInAnalyzer() : ui::Form(kAnalyzerWindow) {}

void StandInAnalyzer::setAveragerModeCaption(const QString& caption)
{
    note("AveragerModeButton " + caption.toStdString());
}

void StandInAnalyzer::setAveragesControlsVisible(bool visible)
{
    note(visible ? "averages controls shown" : "averages controls hidden");
}

void StandInAnalyzer::selectYellowSignal(int16_t index)
{
    note("yellow " + std::to_string(index));
}

void StandInAnalyzer::selectBlueSignal(int16_t index)
{
    note("blue " + std::to_string(index));
}

void resetPanelForTest()
{
    resetPanelState();
    prepareMenusPanel();
}

void prepareMenusPanel()
{
    standInLog().clear();
    useLaidOutMainWindow();
}

void cleanUpWindows()
{
    // Windows are forgotten before their names are unregistered, and the hooks are then emptied
    // and the pointer made normal.
    forgetWindows();
    for (const std::string& name : standIns)
        ui::Windows::unregisterWindow(name);
    standIns.clear();
    updateRunStandInForTests() = {};
    registerSetupReportWriter(nullptr);
    ui::setBusyPointer(false);
}

void MenusTest::SetUp()
{
    ASSERT_TRUE(folders_.ready());
    resetPanelForTest();
    // The program names its help document at start-up.
    ui::setHelpFile(helpFilePath());
}

void MenusTest::TearDown()
{
    cleanUpWindows();
}

void MenusTest::registerDisplays()
{
    // The analyzer has its own factory so that analyzer() can cast it; a null result means it is
    // not loaded.
    ui::Windows::registerWindow(kAnalyzerWindow, [] { return new StandInAnalyzer; });
    registerStandIn(kCoefDisplayWindow);
    standIns.emplace_back(kAnalyzerWindow);
}

void MenusTest::registerStandIn(const char* name)
{
    ui::Windows::registerWindow(name, [name] { return new StandInWindow(name, standInLog()); });
    standIns.emplace_back(name);
}

StandInAnalyzer* MenusTest::analyzer()
{
    return dynamic_cast<StandInAnalyzer*>(ui::Windows::find(kAnalyzerWindow));
}

ui::Form* MenusTest::coefDisplay()
{
    return ui::Windows::find(kCoefDisplayWindow);
}
