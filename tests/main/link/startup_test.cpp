// The whole main window against the simulated unit, in the test process: the
// real start-up (factory defaults, working settings, connect), the poll timer
// running in the event loop, a setting change reaching the unit, and the
// exit.
#include "main_link_fixture.h"

#include "link/device_commands.h"
#include "link/device_shadow.h"
#include "link/link_indicators.h"
#include "link/update_driver.h"
#include "main/connection.h"
#include "main/connection.h"
#include "main/level_meters.h"
#include "main/main_state.h"
#include "main/ravaza_control.h"
#include "main/splash.h"
#include "core/program_info.h"
#include "adaptive/adaptive_window.h"
#include "reports/setup_report.h"
#include "settings/setup_file.h"
#include "settings/type_table.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "link/update_driver.h"
#include "ui/form.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

using ::testing::ElementsAre;

// Runs the event loop until `done` holds or the real time runs out.
bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

size_t countOf(const std::vector<sim::CommandPacket>& packets, int command)
{
    return static_cast<size_t>(std::count_if(packets.begin(), packets.end(),
                                             [command](const sim::CommandPacket& p) { return p.command == command; }));
}

} // namespace

class StartUpTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        prepareLinkAndUnit();
        // The working settings are read from and written to the current folder.
        ASSERT_TRUE(folder.isValid());
        previousFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // The factory settings use the first port.
        setenv("COM1", unit.devicePath().c_str(), 1);
        ui::Windows::registerWindow(RavazaControl::kFormName, [] { return new RavazaControl; });
        connectStandInForTests() = nullptr;
    }

    void TearDown() override
    {
        connectStandInForTests() = [] {};
        MainWindowTest::TearDown();
        QDir::setCurrent(previousFolder);
        unsetenv("COM1");
    }

    QTemporaryDir folder;
    QString previousFolder;
};

// Counts the paint events a window receives.
class PaintCount : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// What the start shows of its splash, from the program's start through the
// main window's load, which runs without an event loop.
class SplashTest : public StartUpTest {
protected:
    struct Seen {
        bool connected = false;
        QImage screenAtConnect;   // the splash as the screen showed it
        QImage splashAtConnect;   // the splash as it paints itself
        int paintsBeforeConnect = 0;
        int paintsAtConnect = 0;  // with the one the grab of the splash made
        int paintsAtFirstBox = -1;
    };

    // Starts the program as its entry point does, the splash first.
    void start()
    {
        ui::Windows::registerWindow(VELQStart::kFormName, [this] {
            auto* window = new VELQStart;
            splash = window;
            window->installEventFilter(&count);
            return window;
        });
        connectStandInForTests() = [this] {
            seen.connected = true;
            seen.paintsBeforeConnect = count.paints;
            if (!splash.isNull()) {
                // Offscreen, the screen's picture of a window is its backing store.
                seen.screenAtConnect = splash->screen()->grabWindow(splash->winId()).toImage();
                seen.splashAtConnect = splash->grab().toImage();
            }
            seen.paintsAtConnect = count.paints;
            InitComPort(*ui::Windows::loadAs<RavazaControl>());
        };
        script.onBox = [this](const ui::MessageBoxRequest&) {
            if (seen.paintsAtFirstBox < 0)
                seen.paintsAtFirstBox = count.paints;
        };
        ui::Windows::load(VELQStart::kFormName);
    }

    void expectWholeOnScreen() const
    {
        ASSERT_TRUE(seen.connected);
        ASSERT_FALSE(seen.screenAtConnect.isNull());
        EXPECT_GT(seen.paintsBeforeConnect, 0);
        EXPECT_EQ(seen.screenAtConnect.size(), seen.splashAtConnect.size());
        EXPECT_TRUE(seen.screenAtConnect.convertToFormat(QImage::Format_RGB32) ==
                    seen.splashAtConnect.convertToFormat(QImage::Format_RGB32))
            << "the screen does not show the splash as it paints itself";
    }

    Seen seen;
    QPointer<VELQStart> splash;
    PaintCount count;
};

TEST_F(SplashTest, IsOnTheScreenWithItsTextsBeforeTheMainWindowsLoadConnects)
{
    start();
    expectWholeOnScreen();
    EXPECT_TRUE(script.messageBoxes().empty());
    EXPECT_EQ(Link.PortOpen, -1);
    // The main window's load closed it.
    EXPECT_FALSE(ui::Windows::isLoaded(VELQStart::kFormName));
}

// Showing the splash lets the window system's events run, but no timer tick:
// one already due waits until the main window's load has ended.
TEST_F(SplashTest, NoTimerTicksBeforeTheMainWindowsLoadHasEnded)
{
    int ticks = 0;
    int16_t loadingAtFirstTick = 1;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (ticks++ == 0)
            loadingAtFirstTick = Settings.SettingsLoading;
    });
    timer.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    start();
    expectWholeOnScreen();
    EXPECT_EQ(ticks, 0);
    ASSERT_TRUE(runUntil([&] { return ticks > 0; }));
    EXPECT_EQ(loadingAtFirstTick, 0);
}

// A unit that never answers the version query keeps the load waiting five
// tries long, then the box says so: the splash shows throughout, painted again
// from the waits (which run no event).
TEST_F(SplashTest, StaysPaintedWhileTheLoadWaitsOnASilentUnit)
{
    unit.queueAnswers(CmdGetVersion, std::vector<sim::Answer>(5));
    start();
    expectWholeOnScreen();
    ASSERT_FALSE(script.messageBoxes().empty());
    EXPECT_EQ(script.messageBoxes().front().title, program::title() + " Firmware Unreliable");
    EXPECT_GT(seen.paintsAtFirstBox, seen.paintsAtConnect);
}

TEST_F(StartUpTest, StartUpConnectsMetersFollowTheUnitChangesAreSentAndExitClosesThePort)
{
    sim::StatusFields fields;
    fields.meters = {20675, 20675, 20675, 20675, 20675, 20675};
    unit.setStatusFields(fields);

    RavazaControl& main = ui::Windows::get<RavazaControl>();

    // Greeted, checked, read, then the whole setup.
    const std::vector<int> first = commands();
    ASSERT_GT(first.size(), 3u);
    EXPECT_THAT(std::vector<int>(first.begin(), first.begin() + 3), ElementsAre(128, 130, 232));
    EXPECT_TRUE(script.messageBoxes().empty());
    EXPECT_EQ(Link.PortOpen, -1);
    EXPECT_TRUE(main.BargraphTimer->isActive());
    EXPECT_EQ(Settings.SettingsLoading, 0);

    // The timer polls the levels and the meters follow them.
    const size_t statusReads = countOf(unit.packets(), 232);
    ASSERT_TRUE(runUntil([&] { return countOf(unit.packets(), 232) >= statusReads + 3; }));
    ASSERT_TRUE(runUntil([&] { return segmentColour(*main.Bargraph1, 7) != kMeterDarkGrey; }));
    EXPECT_EQ(segmentColour(*main.Bargraph1, 6), kMeterDarkGrey);
    EXPECT_EQ(segmentColour(*main.Bargraph1, 7), bargraphSegmentColor(7));
    fields.meters = {650, 20675, 20675, 20675, 20675, 20675};  // about -30 dB on the left input
    unit.setStatusFields(fields);
    ASSERT_TRUE(runUntil([&] { return segmentColour(*main.Bargraph1, 20) == kMeterDarkGrey; }));
    EXPECT_EQ(segmentColour(*main.Bargraph2, 20), bargraphSegmentColor(20));

    // A change in the tables goes out within the countdown, and only it. (The
    // first run after a connect rebuilds the equalizer slots once more; that
    // run is let through first.)
    Panel.SettingsSendCountdown = 5;
    ASSERT_TRUE(runUntil([&] { return Panel.SettingsSendCountdown == 0; }));
    settle();
    unit.clearLog();
    Settings.LimiterThresholdIndex = static_cast<int16_t>(Settings.LimiterThresholdIndex == 2 ? 1 : 2);
    Panel.SettingsSendCountdown = 5;
    ASSERT_TRUE(runUntil([&] { return countOf(unit.packets(), CmdSetLimiterThreshold) == 1; }));
    for (const sim::CommandPacket& p : unit.packets())
        EXPECT_TRUE(p.command == CmdSetLimiterThreshold || p.command == 232) << int(p.command);

    // Exit: polling stops, DTR drops, the port closes, the settings are kept.
    main.ExitCom_Click();
    EXPECT_EQ(closesSinceStart(), 1);
    ASSERT_FALSE(recordsSinceStart().empty());
    EXPECT_EQ(recordsSinceStart().back().Flags, 129);
    EXPECT_EQ(Link.PortOpen, 0);
    EXPECT_FALSE(main.BargraphTimer->isActive());
    EXPECT_TRUE(QFile::exists(QStringLiteral("KYVODATA.SET")));
}

// Stored values that the controls' final ranges do not hold, in the working
// settings: an adapt rate of 0 (the file clamp allows 0..2047) and an input
// level of 255, the top of the level slider. The start-up's hidden load of the
// adaptive window narrows its rate slider to 1, which is stored and sent; the
// level's label and the report read the level.
TEST_F(StartUpTest, StoredValuesAtTheEndsOfTheirSlidersAreShownStoredAndSentAsTheSlidersHoldThem)
{
    InitSettings();
    Settings.DspStageCount = 1;
    Settings.StageFilterType(1) = typeCode(FilterType::OneChannelAdaptive);
    Settings.OneChAdaptRate(1) = 0;
    Settings.StageFreeze(1) = 1;  // adapting: the rate goes out in the word
    Settings.AdaptEnabled = 1;
    Settings.InputLevel(2) = 255;
    ASSERT_TRUE(WriteSetupFile(QStringLiteral("KYVODATA.SET"), 0));
    InitSettings();

    RavazaControl& main = ui::Windows::get<RavazaControl>();
    ASSERT_EQ(Link.PortOpen, -1);
    ASSERT_TRUE(runUntil([&] { return Panel.SettingsSendCountdown == 0; }));
    settle();

    EXPECT_EQ(Settings.OneChAdaptRate(1), 1);
    std::vector<uint16_t> rates;
    for (const sim::CommandPacket& p : unit.packets())
        if (p.command == CmdSetAdaptRate1)
            rates.push_back(static_cast<uint16_t>(p.value & 0x7FF));
    ASSERT_FALSE(rates.empty());
    EXPECT_EQ(rates.back(), 1);
    Panel.CurrentStage = 1;
    EXPECT_EQ(ui::Windows::get<Ctl1CH>().AdaptRate->text(), " 1");
    ui::Windows::unload(Ctl1CH::kFormName);

    EXPECT_EQ(Settings.InputLevel(2), 255);
    EXPECT_EQ(main.GainLabel(1)->text(), "+31.5dB");
    QString report;
    ASSERT_TRUE(reports::BuildSetupReport(report));
    EXPECT_TRUE(report.contains(QStringLiteral("Ref: +31.5dB"))) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("+99dB")));
    main.ExitCom_Click();
}
