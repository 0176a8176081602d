// The one-second time base on a fast tick: waits counted in ticks, the single
// armed time-out, and the fatal second arming.
#include "firmware.h"
#include "page_texts.h"
#include "pages.h"
#include "support.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;
using romwright::Firmware;
using testing_support::pumpEvents;
using testing_support::ScriptedDialogs;

namespace {

// One time-base second lasts this long in these tests, so a three-second wait takes about 60 ms.
constexpr auto kTick = 20ms;

class TimeBaseTest : public ::testing::Test {
protected:
    ScriptedDialogs dialogs;
    // Declared after dialogs, which it is given by reference, so dialogs is built first and
    // destroyed last; StartsRunningFromZero shows the timer interval is this second argument.
    Firmware firmware{dialogs, kTick};
    int fatalExits = 0;

    void SetUp() override
    {
        // Counts fatal exits instead of ending, so the double-arming row can check the count and
        // still read the state afterwards.
        firmware.setFatalExit([this] { ++fatalExits; });
        firmware.Main();
    }
    romwright::frmMain& welcome() { return firmware.welcome(); }
};

// One row: the counter to start from, the calls to make, and the time base's state afterwards,
// including whether the timer was left running and how many fatal messages appeared.
struct TimeBaseCase {
    const char* name;
    int16_t startCounter;
    std::function<void(Firmware&)> act;
    int16_t counter;  // nCounter afterwards
    int16_t timeout;  // nTimeout afterwards
    bool timerRunning;
    int fatal;        // fatal messages shown
};

void PrintTo(const TimeBaseCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimeBaseCases : public TimeBaseTest, public ::testing::WithParamInterface<TimeBaseCase> {};

TEST_P(TimeBaseCases, EndsInTheStatedState)
{
    const TimeBaseCase& c = GetParam();
    // A wait that miscounts would never end; the watchdog ends it instead and
    // the counter then shows the fault.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [this] { firmware.End(); });
    watchdog.start(std::chrono::seconds(30)); // generous: a busy machine stretches the ticks
    // Stops the free-running timer so the counter moves only while the calls under test drive it;
    // timerRunning then tells whether those calls left it going.
    welcome().disableTimer1();
    welcome().nCounter = c.startCounter;
    c.act(firmware);
    // Fails before the other checks if the watchdog had to end a wait that never finished by
    // itself.
    ASSERT_FALSE(firmware.ended()) << "the wait did not end by itself";
    EXPECT_EQ(welcome().nCounter, c.counter);
    EXPECT_EQ(welcome().nTimeout, c.timeout);
    EXPECT_EQ(welcome().Timer1.isActive(), c.timerRunning);
    EXPECT_EQ(fatalExits, c.fatal);
    // Only a second arming shows a message, and these rows expect at most one.
    ASSERT_EQ(dialogs.messages.size(), static_cast<size_t>(c.fatal));
    if (c.fatal > 0) {
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Error"));
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("SetBeginTimeout re-entered, Fatal Error!"));
        EXPECT_EQ(dialogs.messages[0].icon, romwright::Dialogs::Icon::Critical);
    }
    if (!c.timerRunning) {
        // A stopped time base stays where it is.
        pumpEvents(3 * kTick);
        EXPECT_EQ(welcome().nCounter, c.counter);
        EXPECT_EQ(welcome().nTimeout, c.timeout);
    }
}

// Spins the event loop until the armed time-out has counted down to zero.
void waitUntilExpired(Firmware& f)
{
    while (!f.TimeoutExpired())
        f.DoEvents();
}

// The wrap row starts at 32765 and expects 2 after five ticks: 32766, 32767, 0, 1, 2, so the
// counter steps from 32767 back to 0 rather than going negative.
INSTANTIATE_TEST_SUITE_P(Cases, TimeBaseCases,
    ::testing::Values(
        TimeBaseCase{"WaitZeroReturnsAtOnce", 7, [](Firmware& f) { f.WaitSeconds(0); }, 7, 0, false, 0},
        TimeBaseCase{"WaitNegativeReturnsAtOnce", 7, [](Firmware& f) { f.WaitSeconds(-4); }, 7, 0, false, 0},
        TimeBaseCase{"WaitCountsTicks", 100, [](Firmware& f) { f.WaitSeconds(3); }, 103, 0, false, 0},
        TimeBaseCase{"WaitAcrossTheCounterWrap", 32765, [](Firmware& f) { f.WaitSeconds(5); }, 2, 0, false, 0},
        TimeBaseCase{"WaitInsideArmedTimeoutFreezesIt", 0,
            [](Firmware& f) {
                // The one-second wait runs one tick, which also takes one off the armed ten; the
                // timer is stopped afterwards, so 9 stays.
                f.SetBeginTimeout(10);
                f.WaitSeconds(1);
            },
            1, 9, false, 0},
        TimeBaseCase{"TimeoutRunsOutDuringLongerWait", 0,
            [](Firmware& f) {
                // The two armed seconds run out inside the four-second wait; the counter still
                // advances all four ticks and nTimeout stops at 0.
                f.SetBeginTimeout(2);
                f.WaitSeconds(4);
            },
            4, 0, false, 0},
        TimeBaseCase{"TimeoutRunsOutAfterItsTicks", 0,
            [](Firmware& f) {
                f.SetBeginTimeout(2);
                waitUntilExpired(f);
                f.SetEndTimeout();
            },
            2, 0, false, 0},
        TimeBaseCase{"EndDisarms", 0,
            [](Firmware& f) {
                f.SetBeginTimeout(3);
                f.SetEndTimeout();
            },
            0, 0, false, 0},
        TimeBaseCase{"SecondArmingWhileCountingIsFatal", 0,
            [](Firmware& f) {
                // Arming again while 2 are still counting shows the fatal message once, keeps the
                // first count and leaves the timer running.
                f.SetBeginTimeout(2);
                f.SetBeginTimeout(5);
            },
            0, 2, true, 1},
        TimeBaseCase{"ArmingAgainAfterRunOutIsFine", 0,
            [](Firmware& f) {
                // Once the one-second time-out has run out, a new arming is accepted: the counter
                // shows the 1 tick already spent, and nTimeout holds the fresh 2.
                f.SetBeginTimeout(1);
                waitUntilExpired(f);
                f.SetBeginTimeout(2);
            },
            1, 2, true, 0}),
    [](const ::testing::TestParamInfo<TimeBaseCase>& info) { return std::string(info.param.name); });

TEST_F(TimeBaseTest, StartsRunningFromZero)
{
    EXPECT_TRUE(welcome().Timer1.isActive());
    EXPECT_EQ(welcome().Timer1.interval(), static_cast<int>(kTick.count()));
    EXPECT_EQ(welcome().nCounter, 0);
    EXPECT_EQ(welcome().nTimeout, 0);
}

TEST_F(TimeBaseTest, ExpiredWhenNothingIsArmed)
{
    // Nothing armed counts as expired, so a caller polling TimeoutExpired without arming returns
    // at once.
    EXPECT_TRUE(firmware.TimeoutExpired());
    firmware.SetBeginTimeout(3);
    EXPECT_FALSE(firmware.TimeoutExpired());
    firmware.SetEndTimeout();
    EXPECT_TRUE(firmware.TimeoutExpired());
}

TEST_F(TimeBaseTest, WaitLastsAFullTickEvenRightBeforeTheNextOne)
{
    // The timer is running free; start the wait just before its next tick.
    const int16_t ticked = welcome().nCounter;
    // Waits for the counter to change so the test is aligned with a tick boundary.
    while (welcome().nCounter == ticked)
        firmware.DoEvents();
    // Pumps 18 of the tick's 20 ms, leaving the next tick about 2 ms away.
    pumpEvents(kTick * 9 / 10);
    QElapsedTimer clock;
    clock.start();
    // That nearby tick must not count as the whole second; the wait has to last a full tick.
    firmware.WaitSeconds(1);
    // Only a lower bound: a busy machine makes waits longer, never shorter.
    EXPECT_GE(clock.elapsed(), kTick.count() - 1);
}

TEST_F(TimeBaseTest, WaitEndsAtOnceWhenTheProgramEnds)
{
    // Ends the program 60 ms into a thousand-second wait; the wait must return, stop the timer and
    // disarm.
    QTimer::singleShot(3 * kTick, [this] { firmware.End(); });
    firmware.WaitSeconds(1000);
    EXPECT_TRUE(firmware.ended());
    EXPECT_FALSE(welcome().Timer1.isActive());
    EXPECT_TRUE(firmware.TimeoutExpired());
}

TEST(ProductTitle, NamesTheProduct)
{
    // Only product 1 gives VELQ; every other value shown, including -1 and 2, gives KYVO II.
    EXPECT_EQ(romwright::ProductTitle(-1), QStringLiteral("KYVO II"));
    EXPECT_EQ(romwright::ProductTitle(0), QStringLiteral("KYVO II"));
    EXPECT_EQ(romwright::ProductTitle(1), QStringLiteral("VELQ"));
    EXPECT_EQ(romwright::ProductTitle(2), QStringLiteral("KYVO II"));
}

} // namespace
