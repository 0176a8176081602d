// Connecting to the unit, the Settings menu's port and speed choices, and the
// status picture.
#include "main_link_fixture.h"

#include "core/library.h"
#include "link/link_indicators.h"
#include "link/unit_status.h"
#include "main/connection.h"
#include "link/display_windows.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/form.h"

#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <chrono>
#include <cstdlib>

namespace {

using ::testing::ElementsAre;

int16_t refuseSettings(const DCB16*)
{
    return -1;
}

} // namespace

using ConnectionTest = MainWindowTest;

// A healthy simulated unit, with DisplayMode and meter words 3 and 5 preset so the test can see
// what the connect resets: DisplayMode returns to 0, word 5 is zeroed and word 3 keeps its 777.
TEST_F(ConnectionTest, HealthyUnitIsGreetedCheckedReadAndSentTheWholeSetup)
{
    Panel.DisplayMode = 2;
    Unit.MeterLevels(3) = 777;
    Unit.MeterLevels(5) = 777;
    InitComPort(*main);

    // The first three packets are compared byte for byte in the order the unit received them; more
    // than three are required because the whole setup must follow them.
    const std::vector<sim::Bytes> sent = sentPackets();
    ASSERT_GT(sent.size(), 3u);
    EXPECT_EQ(sent[0], (sim::Bytes{0x3F, 0x4D, 0x50, 0x80, 0x00, 0x00, 0x80}));
    EXPECT_EQ(sent[1], (sim::Bytes{0x3F, 0x4D, 0x50, 0x82, 0x00, 0x00, 0x7E}));
    EXPECT_EQ(sent[2], (sim::Bytes{0x3F, 0x4D, 0x50, 0xE8, 0x00, 0x00, 0x18}));
    // Then the whole setup: no second hello, version query or status read.
    const std::vector<int> all = commands();
    // Counting over every command shows that each of the three opening commands went out exactly
    // once, even though the setup that follows is long.
    EXPECT_EQ(std::count(all.begin(), all.end(), 128), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), 130), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), 232), 1);

    EXPECT_TRUE(script.messageBoxes().empty());
    // The link flags hold -1 when set and 0 when clear, as the failing-connect tests below show.
    EXPECT_EQ(Link.PortOpen, -1);
    EXPECT_EQ(Link.LinkInitialised, -1);
    EXPECT_EQ(LinkIndicators.IconTimerTag, kStatusLinkUp);
    EXPECT_TRUE(main->ConnectCom->isChecked());
    EXPECT_FALSE(main->DisconnectCom->isChecked());
    EXPECT_TRUE(main->BargraphTimer->isActive());
    EXPECT_EQ(Panel.DisplayMode, 0);
    EXPECT_EQ(Unit.FirmwareVersion, QStringLiteral("3.31"));
    // The connect clears the first two input words and the output words only.
    EXPECT_EQ(Unit.MeterLevels(3), 777);
    EXPECT_EQ(Unit.MeterLevels(5), 0);
    // DTR on, at the chosen speed.
    ASSERT_FALSE(recordsSinceStart().empty());
    EXPECT_EQ(recordsSinceStart().front().Flags, 1);
    EXPECT_EQ(recordsSinceStart().front().BaudRate, 38400);
}

// A unit that never answers gets five hellos and nothing more, then a single "Not Present" box.
// PortOpen ends at 0 while LinkInitialised stays -1, the status shows a closed port, the bargraph
// timer keeps running and the firmware version stays "Unknown".
TEST_F(ConnectionTest, SilentUnitIsReportedNotPresentAndNothingElseIsSent)
{
    unit.setSilent(true);
    InitComPort(*main);

    EXPECT_THAT(commands(), ElementsAre(128, 128, 128, 128, 128));
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(boxTitle(0), QStringLiteral("XEB III Not Present"));
    EXPECT_EQ(Link.PortOpen, 0);
    // The port was opened, so the connect counts as made.
    EXPECT_EQ(Link.LinkInitialised, -1);
    EXPECT_EQ(LinkIndicators.IconTimerTag, kStatusPortClosed);
    EXPECT_TRUE(main->BargraphTimer->isActive());
    EXPECT_EQ(Unit.FirmwareVersion, QStringLiteral("Unknown"));
}

TEST_F(ConnectionTest, PortThatCannotBeOpenedIsReportedAndThePanelWorksOn)
{
    // COM3 is pointed at a path that does not exist, and port index 3 selects it; the variable is
    // removed right after the connect so that later tests never see it.
    setenv("COM3", "/nonexistent/serial-device", 1);
    Settings.LocalPortIndex = 3;
    Panel.DisplayMode = 1;
    InitComPort(*main);
    unsetenv("COM3");

    ASSERT_EQ(script.messageBoxes().size(), 1u);
    const ui::MessageBoxRequest box = script.messageBoxes()[0];
    EXPECT_EQ(box.title, QStringLiteral("Invalid/Unavailable for Local XEB III Connection"));
    EXPECT_EQ(box.text, QStringLiteral("COM3 is either invalid or unavailable. Please select another port for the XEB III"));
    EXPECT_EQ(box.icon, ui::MessageIcon::Warning);
    EXPECT_EQ(box.buttons, ui::MessageButtons::Ok);
    EXPECT_EQ(LinkIndicators.IconTimerTag, kStatusPortClosed);
    EXPECT_EQ(Link.PortOpen, 0);
    EXPECT_EQ(Link.LinkInitialised, 0);
    EXPECT_TRUE(main->BargraphTimer->isActive());
    EXPECT_EQ(Panel.DisplayMode, 0);
    EXPECT_EQ(writeCalls(), 0);

    // Usable without a unit: a change is taken by the update run and the
    // ticks after it poll nothing.
    Settings.LimiterThresholdIndex = 2;
    // After three ticks the pending countdown of 5 has been taken to 0 by the update run, yet
    // writeCalls stays 0 and no further box appears, because no port is open.
    Panel.SettingsSendCountdown = 5;
    tick(3);
    EXPECT_EQ(Panel.SettingsSendCountdown, 0);
    EXPECT_EQ(writeCalls(), 0);
    EXPECT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_TRUE(main->BargraphTimer->isActive());
}

// Opening succeeds but configuring fails, so the port is closed exactly once and nothing is
// written. The box names COM2, the port in use when the test chooses none.
TEST_F(ConnectionTest, RefusedPortSettingsCloseThePortAndAreReported)
{
    velq::libraryForTests().SetCommState16 = refuseSettings;
    InitComPort(*main);

    ASSERT_EQ(script.messageBoxes().size(), 1u);
    const ui::MessageBoxRequest box = script.messageBoxes()[0];
    EXPECT_EQ(box.title, QStringLiteral("Unable to Configure COM Port"));
    EXPECT_EQ(box.text, QStringLiteral("Unable to configure COM2.  Please select another port."));
    EXPECT_EQ(box.icon, ui::MessageIcon::Warning);
    EXPECT_EQ(closesSinceStart(), 1);
    EXPECT_EQ(Link.PortOpen, 0);
    EXPECT_EQ(Link.LinkInitialised, 0);
    EXPECT_EQ(LinkIndicators.IconTimerTag, kStatusPortClosed);
    EXPECT_TRUE(main->BargraphTimer->isActive());
    EXPECT_EQ(writeCalls(), 0);
}

// Port index 10 opens the device named COM1, which is pointed at the simulated unit, so a
// successful open and a hello as the first command show that only the "1" of "10" was used.
TEST_F(ConnectionTest, OnlyTheFirstDigitOfThePortNumberNamesTheDevice)
{
    setenv("COM1", unit.devicePath().c_str(), 1);
    Settings.LocalPortIndex = 10;
    InitComPort(*main);
    unsetenv("COM1");

    EXPECT_EQ(Link.PortOpen, -1);
    ASSERT_FALSE(commands().empty());
    EXPECT_EQ(commands().front(), 128);
}

TEST_F(ConnectionTest, ConnectingAgainClosesTheLinkFirst)
{
    // clearLog after the first connect leaves commands() holding only what the second connect
    // sends.
    connectToUnit();
    unit.clearLog();
    main->ConnectCom->trigger();

    EXPECT_EQ(closesSinceStart(), 1);
    EXPECT_EQ(Link.PortOpen, -1);
    ASSERT_FALSE(commands().empty());
    EXPECT_EQ(commands().front(), 128);
    EXPECT_TRUE(main->ConnectCom->isChecked());

    // Disconnecting flips both menu checks and shows the closed-port status, the opposite of a
    // successful connect.
    main->DisconnectCom->trigger();
    EXPECT_EQ(Link.PortOpen, 0);
    EXPECT_FALSE(main->ConnectCom->isChecked());
    EXPECT_TRUE(main->DisconnectCom->isChecked());
    EXPECT_EQ(LinkIndicators.IconTimerTag, kStatusPortClosed);
}

namespace {

// The two live displays, as windows the registry can load.
class StandInDisplay : public ui::Form {
public:
    // A bare named Form, so that the registry can build both live displays without their real
    // content.
    explicit StandInDisplay(const char* name) : ui::Form(name) {}
};

} // namespace

// Chooses which failure, if any, the connect meets in the display test.
enum class ConnectOutcome { Connected, SilentUnit, NoPort, RefusedSettings };

struct DisplayCase {
    const char* name;
    ConnectOutcome outcome;
    bool displaysHidden;  // a port opened and configured hides both
};

// Lets gtest print a case by its name rather than by its raw bytes.
void PrintTo(const DisplayCase& c, std::ostream* os)
{
    *os << c.name;
}

// Registers factories for both display windows before each case and removes them after the base
// TearDown, so that no factory outlives its test.
class LiveDisplaysAtConnect : public MainWindowTest, public ::testing::WithParamInterface<DisplayCase> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        for (const char* name : {kAnalyzerWindow, kCoefDisplayWindow})
            ui::Windows::registerWindow(name, [name] { return new StandInDisplay(name); });
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        for (const char* name : {kAnalyzerWindow, kCoefDisplayWindow})
            ui::Windows::unregisterWindow(name);
    }
};

// Both displays are loaded and shown, the chosen outcome is arranged, and then the connect runs.
// Each display must stay loaded; it is hidden only when a port was opened and configured, which
// includes the silent unit.
TEST_P(LiveDisplaysAtConnect, OnlyAnOpenedPortHidesThem)
{
    const DisplayCase& c = GetParam();
    // Both displays on screen.
    std::vector<ui::Form*> displays;
    for (const char* name : {kAnalyzerWindow, kCoefDisplayWindow}) {
        ui::Form* display = ui::Windows::load(name);
        ASSERT_NE(display, nullptr);
        display->show();
        displays.push_back(display);
    }

    switch (c.outcome) {
    case ConnectOutcome::Connected:
        break;
    case ConnectOutcome::SilentUnit:
        unit.setSilent(true);
        break;
    case ConnectOutcome::NoPort:
        setenv("COM3", "/nonexistent/serial-device", 1);
        Settings.LocalPortIndex = 3;
        break;
    case ConnectOutcome::RefusedSettings:
        velq::libraryForTests().SetCommState16 = refuseSettings;
        break;
    }
    InitComPort(*main);
    // Unset in every case, including those that never set COM3, so that the variable cannot leak
    // into later tests.
    unsetenv("COM3");

    for (ui::Form* display : displays) {
        EXPECT_EQ(ui::Windows::find(display->formName()), display) << display->formName() << " stays loaded";
        EXPECT_EQ(display->isVisible(), !c.displaysHidden) << display->formName();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LiveDisplaysAtConnect,
    ::testing::Values(DisplayCase{"Connected", ConnectOutcome::Connected, true},
                      DisplayCase{"SilentUnit", ConnectOutcome::SilentUnit, true},
                      DisplayCase{"NoPort", ConnectOutcome::NoPort, false},
                      DisplayCase{"RefusedSettings", ConnectOutcome::RefusedSettings, false}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

// A port or speed choice while the link is up asks first; the menu items are
// chosen as the operator would.
struct MenuChoiceCase {
    const char* name;
    bool port;                  // ComSelect, else BaudSelect
    int item;
    ui::MessageAnswer answer;
    bool linkStaysUp;
};

class MenuChoiceWhileConnected : public MainWindowTest, public ::testing::WithParamInterface<MenuChoiceCase> {};

// With port 2 and speed 3 checked and the link up, one port or speed item is triggered while an
// answer to the confirmation box is scripted. Every case must ask exactly once with OK and Cancel
// buttons.
TEST_P(MenuChoiceWhileConnected, AsksAndOnlyOkClosesTheLinkAndStoresTheChoice)
{
    const MenuChoiceCase& c = GetParam();
    Settings.LocalBaudIndex = 3;
    main->ComSelect(2)->setChecked(true);
    main->BaudSelect(3)->setChecked(true);
    connectToUnit();
    unit.clearLog();
    script.answer(c.answer);

    (c.port ? main->ComSelect(c.item) : main->BaudSelect(c.item))->trigger();

    ASSERT_EQ(script.messageBoxes().size(), 1u);
    const ui::MessageBoxRequest box = script.messageBoxes()[0];
    EXPECT_EQ(box.buttons, ui::MessageButtons::OkCancel);
    if (c.port) {
        EXPECT_EQ(box.title, QStringLiteral("COM Port Change"));
        EXPECT_EQ(box.text, QStringLiteral("Changing the COM Port will disconnect the current session.  To connect using "
                                           "the new COM Port setting use the 'Connect to XEB III' menu option under the "
                                           "'Settings' menu."));
    } else {
        EXPECT_EQ(box.title, QStringLiteral("Baud Rate Change"));
        EXPECT_EQ(box.text, QStringLiteral("Changing the Baud Rate will disconnect the current session.  To connect using "
                                           "the new Baud Rate setting use the 'Connect to XEB III' menu option under the "
                                           "'Settings' menu."));
    }
    // Only an OK moves the setting that was chosen. For example, PortOk with item 5 expects port 5
    // and speed 3, and BaudCancel expects port 2 and speed 3.
    const int port = c.port && !c.linkStaysUp ? c.item : 2;
    const int baud = !c.port && !c.linkStaysUp ? c.item : 3;
    EXPECT_EQ(Settings.LocalPortIndex, port);
    EXPECT_EQ(Settings.LocalBaudIndex, baud);
    // In each menu group exactly one item may be checked, the one matching the stored index.
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(main->ComSelect(i)->isChecked(), i == port) << "COM" << i;
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(main->BaudSelect(i)->isChecked(), i == baud) << "baud item " << i;
    EXPECT_EQ(Link.PortOpen, c.linkStaysUp ? -1 : 0);
    // Only an OK closes the link, and it closes it once; a Cancel leaves the port open and
    // untouched.
    EXPECT_EQ(closesSinceStart(), c.linkStaysUp ? 0 : 1);
    // Nothing reconnects.
    EXPECT_TRUE(commands().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuChoiceWhileConnected,
    ::testing::Values(MenuChoiceCase{"PortCancel", true, 5, ui::MessageAnswer::Cancel, true},
                      MenuChoiceCase{"PortOk", true, 5, ui::MessageAnswer::Ok, false},
                      MenuChoiceCase{"BaudCancel", false, 0, ui::MessageAnswer::Cancel, true},
                      MenuChoiceCase{"BaudOk", false, 1, ui::MessageAnswer::Ok, false}),
    [](const ::testing::TestParamInfo<MenuChoiceCase>& info) { return std::string(info.param.name); });

// With no link the speed choice is stored and checked directly, and no box appears.
TEST_F(ConnectionTest, ChoicesWithoutALinkAskNothing)
{
    main->BaudSelect(3)->setChecked(true);
    main->BaudSelect(1)->trigger();
    EXPECT_TRUE(script.messageBoxes().empty());
    EXPECT_EQ(Settings.LocalBaudIndex, 1);
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(main->BaudSelect(i)->isChecked(), i == 1);

    // A port index beyond the menu is taken as its last item.
    main->ComSelect_Click(12);
    EXPECT_EQ(Settings.LocalPortIndex, 9);
    EXPECT_TRUE(main->ComSelect(9)->isChecked());
    EXPECT_TRUE(script.messageBoxes().empty());
}

// With the link up, each tick steps the picture through frames 1 to 5 and wraps back to 1. The
// label is rewritten only on frame 1, so across six ticks it changes on the first and sixth. Once
// the port is closed, frame 6 shows and the label is written on the first tick only.
TEST_F(ConnectionTest, StatusPictureCyclesWhileUpAndStandsStillWhileClosed)
{
    Settings.LocalPortIndex = 4;
    setConnectionStatus(kStatusLinkUp);
    std::vector<QString> frames;
    std::vector<QString> labels;
    for (int i = 0; i < 6; ++i) {
        // Resetting the label before each tick shows which ticks rewrite it.
        main->InfoLabel->setText(QStringLiteral("untouched"));
        main->IconTimer_Timer();
        frames.push_back(infoPictureTag(*main));
        labels.push_back(main->InfoLabel->text());
    }
    EXPECT_THAT(frames, ElementsAre("1", "2", "3", "4", "5", "1"));
    EXPECT_THAT(labels, ElementsAre("COM 4 is Open", "untouched", "untouched", "untouched", "untouched", "COM 4 is Open"));
    EXPECT_EQ(main->InfoPicture->toolTip(), QStringLiteral("COM 4 is Open"));
    setConnectionStatus(kStatusPortClosed);
    main->IconTimer_Timer();
    EXPECT_EQ(infoPictureTag(*main), QStringLiteral("6"));
    EXPECT_EQ(main->InfoLabel->text(), QStringLiteral("COM 4 is Closed"));
    main->InfoLabel->setText(QStringLiteral("untouched"));
    main->IconTimer_Timer();
    EXPECT_EQ(infoPictureTag(*main), QStringLiteral("6"));
    EXPECT_EQ(main->InfoLabel->text(), QStringLiteral("untouched"));
}

// The label starts as "COM 1 is Closed"; after switching to port 2 and setting a 1 ms interval,
// only the real IconTimer can rewrite it, so the loop waits up to 30 seconds for the new text.
TEST_F(ConnectionTest, StatusTimerDrivesThePicture)
{
    EXPECT_EQ(main->InfoLabel->text(), QStringLiteral("COM 1 is Closed"));
    setConnectionStatus(kStatusPortClosed);
    Settings.LocalPortIndex = 2;
    main->IconTimer->setInterval(1);
    // The timer's tick comes when the machine lets it: wait for the change
    // (generously), not for a fixed time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (main->InfoLabel->text() != QStringLiteral("COM 2 is Closed") && std::chrono::steady_clock::now() < until) {
        // Each pass runs a nested event loop for 10 ms so that pending timers, IconTimer among
        // them, are dispatched before the label and the deadline are checked again.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_EQ(infoPictureTag(*main), QStringLiteral("6"));
    EXPECT_EQ(main->InfoLabel->text(), QStringLiteral("COM 2 is Closed"));
}
