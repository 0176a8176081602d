// Start-up and shut-down in a temporary current folder: which settings file
// is read, what the load sets up before and after connecting, and the exit
// that closes the port and then writes the working settings for the next start.
#include "panel_fixture.h"
#include "focus_mark.h"

#include "sim_unit.h"

#include "core/library.h"
#include "core/program_info.h"
#include "main/connection.h"
#include "main/connection.h"
#include "main/program_identity.h"
#include "main/splash.h"
#include "main/channel_labels.h"
#include "main/apply_dsp_setup.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/setup_file.h"
#include "link/update_driver.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace {

const QString kWorkingFile = QStringLiteral("KYVODATA.SET");

class StartupTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        useRealMainWindow();
        QFile program(programFolder() + QStringLiteral("/XEB-III"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        // The shipped factory file, beside the program.
        writeSetupFile(factoryFile(), [] {
            Settings.BandwidthIndex = 3;
            Settings.DspStageCount = 2;
            Settings.InputLevel(1) = 150;
        });
        connectStandIn = [this] {
            ++connects;
            loadingAtConnect = Settings.SettingsLoading;
        };
    }

    QString factoryFile() const { return programFolder() + QStringLiteral("/Factory Defaults.zrd"); }

    // A setup file as the program writes it: the factory defaults with some
    // settings changed. The settings are back at program start afterwards.
    static void writeSetupFile(const QString& path, const std::function<void()>& change)
    {
        resetToProgramStart();
        InitSettings();
        change();
        ASSERT_TRUE(WriteSetupFile(path, 0));
        resetToProgramStart();
    }

    // A new run of the program: nothing loaded, every setting at zero, and
    // the splash window starting it.
    static RavazaControl& start()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::Windows::resetForTests();
        resetToProgramStart();
        ui::Windows::load(VELQStart::kFormName);
        return mainWindow();
    }

    int connects = 0;
    int16_t loadingAtConnect = 0;
};

TEST_F(StartupTest, WithoutWorkingSettingsTheShippedFactoryFileIsRead)
{
    RavazaControl& w = start();
    EXPECT_EQ(Settings.BandwidthIndex, 3);
    EXPECT_EQ(Settings.DspStageCount, 2);
    EXPECT_EQ(Settings.InputLevel(1), 150);
    EXPECT_EQ(w.windowTitle(), program::title() + " Ravaza Control Panel");
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(loadingAtConnect, -1);
    EXPECT_EQ(Settings.SettingsLoading, 0);
    EXPECT_EQ(w.CMDialog1.InitDir, programFolder());
    EXPECT_EQ(w.CMDialog1.FileName, programFolder() + "/SETTINGS.TXT");
}

TEST_F(StartupTest, WorkingSettingsInTheCurrentFolderComeFirst)
{
    writeSetupFile(kWorkingFile, [] {
        Settings.BandwidthIndex = 4;
        Settings.InputLevel(1) = 100;
        Settings.LocalPortIndex = 4;
        Settings.LocalBaudIndex = 2;
        Settings.SetupDescriptionText = QStringLiteral("kept by the reader only when an operator opens a file");
    });
    RavazaControl& w = start();
    EXPECT_EQ(Settings.BandwidthIndex, 4);
    EXPECT_EQ(Settings.InputLevel(1), 100);
    EXPECT_EQ(w.windowTitle(), program::title() + " Ravaza Control Panel");
    // The port and speed of the working settings carry the menu's check marks.
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(w.ComSelect(i)->isChecked(), i == 4) << "COM" << i;
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(w.BaudSelect(i)->isChecked(), i == 2) << "baud " << i;
}

TEST_F(StartupTest, OutOfRangeWorkingSettingsAreMadeLegalBeforeTheMenuShowsThem)
{
    writeSetupFile(kWorkingFile, [] {
        Settings.LocalPortIndex = 12;
        Settings.LocalBaudIndex = 6;
        Settings.BandwidthIndex = 9;
        Settings.DspStageCount = 7;
    });
    RavazaControl& w = start();
    EXPECT_EQ(Settings.LocalPortIndex, 9);
    EXPECT_EQ(Settings.LocalBaudIndex, 2);
    EXPECT_EQ(Settings.BandwidthIndex, 0);
    EXPECT_EQ(Settings.DspStageCount, 1);
    // The legal port and speed carry the check marks; without the clamp no
    // port would be checked at all.
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(w.ComSelect(i)->isChecked(), i == 9) << "COM" << i;
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(w.BaudSelect(i)->isChecked(), i == 2) << "baud " << i;
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(StartupTest, PanelLevelControlsFromTheWorkingSettings)
{
    for (int16_t panelOwnsLevels : {int16_t{1}, int16_t{0}}) {
        SCOPED_TRACE(panelOwnsLevels);
        writeSetupFile(kWorkingFile, [&] { Settings.PanelLevelControlsEnabled = panelOwnsLevels; });
        RavazaControl& w = start();
        EXPECT_EQ(w.PanelEnableCom->isChecked(), panelOwnsLevels != 0);
        for (int i = 0; i <= 1; ++i) {
            EXPECT_EQ(w.LevelSlider(i)->isEnabled(), panelOwnsLevels == 0);
            EXPECT_EQ(w.ZeroLevel(i)->isEnabled(), panelOwnsLevels == 0);
            EXPECT_EQ(w.GainLabel(i)->isHidden(), panelOwnsLevels != 0);
        }
    }
}

TEST_F(StartupTest, PanelHeadphoneControlsCheckFromTheWorkingSettings)
{
    for (int16_t panelOwnsHeadphones : {int16_t{1}, int16_t{0}}) {
        SCOPED_TRACE(panelOwnsHeadphones);
        writeSetupFile(kWorkingFile, [&] { Settings.PanelHeadphoneEnabled = panelOwnsHeadphones; });
        RavazaControl& w = start();
        EXPECT_EQ(w.PanelHeadphoneEnableCom->isChecked(), panelOwnsHeadphones != 0);
    }
}

TEST_F(StartupTest, TheConnectsDspSetupRebuildsTheWindowFromTheSettingsRead)
{
    // As the connect does whether or not a unit answers.
    connectStandIn = [] {
        const int16_t fit = 1;
        ApplyDSPSetup(fit);
    };
    std::vector<int16_t> runs;
    updateRunStandInForTests().UpdateProcessor = [&runs](int16_t mode) { runs.push_back(mode); };
    RavazaControl& w = start();
    EXPECT_EQ(runs, std::vector<int16_t>{2});
    // Two mono stages at 8 kHz from the factory file.
    EXPECT_EQ(w.BWButton.selected(), 3);
    EXPECT_EQ(w.ConfigButton.selected(), 0);
    EXPECT_EQ(w.StageButton.selected(), 1);
    EXPECT_FALSE(w.StageButton.button(3)->isHidden());
    EXPECT_EQ(w.StageFrame(1)->title(), "Filter 1");
    EXPECT_FALSE(w.StageFrame(2)->isHidden());
    EXPECT_TRUE(w.StageFrame(3)->isHidden());
    EXPECT_EQ(w.LeftInLabel->text(), "Pri");
    EXPECT_EQ(w.LevelSlider(0)->Value(), 150);
}

// At start the focus rests on the first tab stop, "Limiter Out", and is seen
// there: Enter or Space would press it.
TEST_F(StartupTest, TheButtonHoldingTheFocusAtStartIsDrawnWithItsMark)
{
    RavazaControl& w = start();
    ASSERT_TRUE(w.isVisible());
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(focused, w.LimiterButton);
    EXPECT_TRUE(drawnWithFocusMark(*focused));
}

// The close box and File > Exit end the program the same way.
class ShutdownTest : public StartupTest, public ::testing::WithParamInterface<const char*> {
protected:
    static void close(RavazaControl& w)
    {
        if (std::string(GetParam()) == "Exit")
            w.ExitCom->trigger();
        else
            w.close();
    }
};

int closeCalls = 0;
bool workingFileAtClose = false;
decltype(&::CloseComm) realCloseComm = nullptr;

int16_t recordingCloseComm(int16_t id)
{
    ++closeCalls;
    workingFileAtClose = QFile::exists(kWorkingFile);
    return realCloseComm(id);
}

TEST_P(ShutdownTest, ClosesThePortThenWritesTheWorkingSettingsForTheNextStart)
{
    sim::SimUnit unit;
    ASSERT_EQ(setenv("COM1", unit.devicePath().c_str(), 1), 0);
    realCloseComm = velq::lib().CloseComm;
    velq::libraryForTests().CloseComm = &recordingCloseComm;
    closeCalls = 0;
    // The connection opens the port.
    connectStandIn = [] {
        const int16_t id = velq::lib().OpenComm("COM1", 1024, 1024);
        ASSERT_GE(id, 0);
        Link.PortId = id;
        Link.PortOpen = -1;
    };

    RavazaControl& w = start();
    w.show();
    w.BargraphTimer->start();
    Settings.InputLevel(1) = 123;  // the operator moved a level slider
    close(w);

    EXPECT_EQ(closeCalls, 1);
    EXPECT_FALSE(workingFileAtClose);
    EXPECT_EQ(Link.PortOpen, 0);
    EXPECT_FALSE(w.BargraphTimer->isActive());
    EXPECT_FALSE(w.IconTimer->isActive());
    EXPECT_TRUE(ui::Windows::shuttingDown());
    EXPECT_FALSE(ui::Windows::isLoaded(RavazaControl::kFormName));
    EXPECT_TRUE(QFile::exists(kWorkingFile));
    EXPECT_TRUE(script.messageBoxes().empty());
    // The port is free again.
    const int16_t again = velq::lib().OpenComm("COM1", 1024, 1024);
    EXPECT_GE(again, 0);
    realCloseComm(again);

    // The next start reads what this one wrote.
    connectStandIn = [] {};
    start();
    EXPECT_EQ(Settings.InputLevel(1), 123);
    unsetenv("COM1");
}

// Between the main window's shut-down and the end of the event loop a timer
// or queued event may still run; whatever reaches for the main window then
// finds none, and no second main window starts up.
TEST_P(ShutdownTest, NothingAfterTheShutDownBringsTheMainWindowBack)
{
    int updateRuns = 0;
    updateRunStandInForTests().UpdateProcessor = [&updateRuns](int16_t) { ++updateRuns; };
    RavazaControl& w = start();
    ASSERT_EQ(connects, 1);
    const int runsAtStart = updateRuns;
    close(w);
    ASSERT_TRUE(ui::Windows::shuttingDown());

    // The connection hook as the program installs it, a DSP setup and a
    // relabelling, as a late event would run them.
    connectStandInForTests() = nullptr;
    connectAtStartUp();
    ApplyDSPSetup(1);
    LabelChannelControls();
    EXPECT_EQ(ui::Windows::loadAs<RavazaControl>(), nullptr);
    EXPECT_THROW(ui::Windows::get<RavazaControl>(), std::runtime_error);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_FALSE(ui::Windows::isLoaded(RavazaControl::kFormName));
    EXPECT_FALSE(ui::Windows::isLoaded(VELQStart::kFormName));
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(updateRuns, runsAtStart);
    EXPECT_EQ(Link.PortOpen, 0);
    EXPECT_TRUE(script.messageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Closers, ShutdownTest, ::testing::Values("Exit", "CloseBox"));

} // namespace
