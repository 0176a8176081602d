#include "menus_fixture.h"

#include "link/device_shadow.h"
#include "link/link_indicators.h"
#include "link/unit_status.h"
#include "main/aux_memory.h"
#include "main/connect_hook.h"
#include "main/main_state.h"
#include "main/program_identity.h"
#include "main/report_hooks.h"
#include "settings/channel_labels.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/setup_file.h"
#include "settings/stage_parameters.h"
#include "settings/update_hook.h"
#include "ui/busy.h"

#include <QCoreApplication>
#include <QDir>

std::vector<std::string>& standInLog()
{
    static std::vector<std::string> log;
    return log;
}

namespace {
// Window names this fixture registered, which cleanUpWindows unregisters and then forgets.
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

void StandInWindow::Form_Load()
{
    note(std::string("load ") + formName());
}

void StandInWindow::Form_Unload(bool& cancel)
{
    (void)cancel;
    note(std::string("unload ") + formName());
}

void resetPanelForTest()
{
    ui::Windows::resetForTests();
    ui::setModalRunner(nullptr);
    standInLog().clear();
    resetToProgramStart();
    Device = DeviceValuesModel{};
    DspSetup = DspSetupState{};
    Unit = UnitStatusState{};
    DeviceShadow = DeviceShadowModel{};
    LinkIndicators = LinkIndicatorState{};
    EqualizerViewActive = 0;
    // Settings are filled only after resetToProgramStart has cleared the state, so each test
    // starts from InitSettings' values.
    InitSettings();
    UpdateDriver = UpdateDriverHooks{};
    InitComPortHook = nullptr;
    ApplyDSPSetupHook = nullptr;
    Reports = ReportHooks{};
    StandAlone = StandAloneState{};
    ui::setBusyPointer(false);
    // Registered after the registry reset above, so the main window is built as a
    // LaidOutMainWindow.
    ui::Windows::registerWindow(RavazaControl::kFormName, [] { return new LaidOutMainWindow; });
}

void cleanUpWindows()
{
    ui::setModalRunner(nullptr);
    // Deferred deletes run before the registry is reset, so windows queued with deleteLater are
    // gone before their names are unregistered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::Windows::resetForTests();
    for (const std::string& name : standIns)
        ui::Windows::unregisterWindow(name);
    standIns.clear();
    setMainCaptionHook(nullptr);
    UpdateDriver = UpdateDriverHooks{};
    Reports = ReportHooks{};
    ui::setBusyPointer(false);
}

void MenusTest::SetUp()
{
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(QDir().mkpath(programFolder()));
    ASSERT_TRUE(QDir().mkpath(workFolder()));
    // Saved before the change of folder, for TearDown to restore.
    previousCurrent_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(workFolder()));
    program::setExecutablePathForTests(programFolder() + QStringLiteral("/XEB-III"));
    resetPanelForTest();
}

void MenusTest::TearDown()
{
    cleanUpWindows();
    program::setExecutablePathForTests(QString());
    QDir::setCurrent(previousCurrent_);
}

void MenusTest::registerDisplays()
{
    ui::Windows::registerWindow(kAnalyzerWindow, [] { return new StandInAnalyzer; });
    registerStandIn(kCoefDisplayWindow);
    // The analyzer has its own factory rather than going through registerStandIn, so its name is
    // added to standIns here.
    standIns.emplace_back(kAnalyzerWindow);
}

void MenusTest::registerStandIn(const char* name)
{
    // The lambda keeps only the pointer, so name must stay valid for as long as the window is
    // registered.
    ui::Windows::registerWindow(name, [name] { return new StandInWindow(name); });
    standIns.emplace_back(name);
}

StandInAnalyzer* MenusTest::analyzer()
{
    // Null when no analyzer is loaded or the loaded window is not a StandInAnalyzer.
    return dynamic_cast<StandInAnalyzer*>(ui::Windows::find(kAnalyzerWindow));
}

ui::Form* MenusTest::coefDisplay()
{
    return ui::Windows::find(kCoefDisplayWindow);
}
