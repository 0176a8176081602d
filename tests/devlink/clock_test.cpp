// The library clock and clamp.
#include <gtest/gtest.h>

#include <ctime>

#include "platform/clock.h"
#include "velqlib32.h"

namespace {

// A time of day that moves only when the wait sleeps, wrapping at midnight as
// the real clock does.
class FakeClock final : public devlink::platform::TimeSource {
public:
    // Time is held in microseconds; a start of 4321 hundredths is 43,210,000 µs.
    explicit FakeClock(int32_t start) : microseconds_(static_cast<int64_t>(start) * 10000) {}
    int32_t hundredthsSinceMidnight() override
    {
        // A broken wait would loop for ever: far past any sane wait, answer a
        // reading that ends every loop and let the assertions fail.
        if (++readings > 100000)
            return 0x3FFFFFFF;
        return static_cast<int32_t>((microseconds_ / 10000) % velq::kHundredthsPerDay);
    }
    // Only sleeping advances the fake time, so a wait that never sleeps could not end.
    void sleepMicroseconds(int32_t us) override
    {
        ++sleeps;
        microseconds_ += us;
    }
    int readings = 0;
    int sleeps = 0;

private:
    int64_t microseconds_;
};

class FakeClockTest : public ::testing::Test {
protected:
    // Clears the fake so it is not used after the test's clock object goes out of scope.
    void TearDown() override { devlink::platform::setTimeSource(nullptr); }
};

// A count of zero or below returns the current reading after exactly one read and no sleep.
TEST_F(FakeClockTest, ZeroOrNegativeOnlyReadsTheClock)
{
    for (int16_t n : {int16_t{0}, int16_t{-1}, int16_t{-32768}}) {
        FakeClock clock(4321);
        devlink::platform::setTimeSource(&clock);
        EXPECT_EQ(WaitHundredths(n), 4321) << n;
        EXPECT_EQ(clock.readings, 1) << n;
        EXPECT_EQ(clock.sleeps, 0) << n;
    }
}

// The end may be one hundredth past the target; fewer than 70 readings for 50 hundredths shows the
// wait sleeps between reads.
TEST_F(FakeClockTest, WaitEndsAfterNHundredthsAndSleepsInsteadOfSpinning)
{
    FakeClock clock(100000);
    devlink::platform::setTimeSource(&clock);
    const int32_t end = WaitHundredths(50);
    EXPECT_GE(end, 100050);
    EXPECT_LE(end, 100051);
    // About one reading per hundredth, not millions.
    EXPECT_LT(clock.readings, 70);
}

// The wait starts 50 hundredths before midnight, so 200 hundredths ends at 8640150 or 8640151. The
// result stays above a day's count instead of wrapping to 150, and elapsedHundredths still gives
// the plain difference.
TEST_F(FakeClockTest, WaitAcrossMidnightReturnsAboveADay)
{
    FakeClock clock(8639950); // 23:59:59.50
    devlink::platform::setTimeSource(&clock);
    const int32_t end = WaitHundredths(200);
    EXPECT_GT(end, 8639999);
    EXPECT_GE(end, 8640150);
    EXPECT_LE(end, 8640151);
    EXPECT_EQ(velq::elapsedHundredths(8639950, end), end - 8639950);
}

TEST(SystemClock, ReadsTheUtcTimeOfDay)
{
    const std::time_t before = std::time(nullptr);
    const int32_t reading = WaitHundredths(0);
    const std::time_t after = std::time(nullptr);
    // Seconds into the UTC day, in hundredths; time_t counts UTC seconds, so no time zone enters.
    const auto dayStart = [](std::time_t t) { return static_cast<int32_t>(t % 86400) * 100; };
    EXPECT_GE(velq::elapsedHundredths(dayStart(before), reading), 0);
    // The 100-hundredth slack covers time() truncating to whole seconds.
    EXPECT_LE(velq::elapsedHundredths(dayStart(before), reading), velq::elapsedHundredths(dayStart(before), dayStart(after)) + 100);
}

TEST(SystemClock, RealWaitTakesAtLeastItsTime)
{
    const int32_t start = WaitHundredths(0);
    const int32_t end = WaitHundredths(3);
    EXPECT_GE(velq::elapsedHundredths(start, end), 3);
}

// Differences are taken modulo a day. 8639900 to 100 crosses midnight and is 200. 8640150 is
// already past midnight, so going to 300 is 150. A b one full day plus nothing past a gives 0.
TEST(ElapsedHundredths, IsTakenModuloADay)
{
    struct Case {
        int32_t a, b, elapsed;
    };
    for (const Case& c : {Case{100, 200, 100}, Case{0, 0, 0}, Case{8639900, 100, 200}, Case{8639950, 8640150, 200},
                          Case{8640150, 300, 150}, Case{5, 8639999 + 6, 0}}) {
        EXPECT_EQ(velq::elapsedHundredths(c.a, c.b), c.elapsed) << c.a << " -> " << c.b;
    }
}

// The low bound is tested first: a value below low gives low even when low exceeds high (5 in
// 10..3 is 10). Only otherwise is a value above high cut to it (12 in 10..3 is 3).
TEST(MinMax, ClampsWithTheLowBoundFirst)
{
    struct Case {
        int16_t value, low, high, result;
    };
    for (const Case& c : {Case{5, 10, 3, 10}, Case{7, 1, 3, 3}, Case{-32768, -32768, 32767, -32768},
                          Case{2, 1, 3, 2}, Case{0, 1, 3, 1}, Case{32767, -32768, 32767, 32767},
                          Case{12, 10, 3, 3}, Case{1, 1, 1, 1}}) {
        EXPECT_EQ(MinMax(c.value, c.low, c.high), c.result) << c.value << " in " << c.low << ".." << c.high;
    }
}

} // namespace
