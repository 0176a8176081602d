// The library's clock and clamp.
#include "velqlib32.h"

#include "platform/clock.h"

namespace {
// Sleep slices: short enough that a wait ends within a hundredth of its end.
constexpr int32_t kSliceMicroseconds = 10000;
constexpr int32_t kLastSliceMicroseconds = 1000;
} // namespace

int32_t WaitHundredths(int16_t n)
{
    auto& clock = devlink::platform::timeSource();
    const int32_t start = clock.hundredthsSinceMidnight();
    const int32_t end = start + n;
    if (start >= end)
        return start;
    // The wait sleeps between readings instead of spinning: the caller is blocked
    // either way, but a core stays free.
    int32_t now = start;
    for (;;) {
        now = clock.hundredthsSinceMidnight();
        if (now < start)
            now += velq::kHundredthsPerDay; // midnight has passed
        if (now >= end)
            return now;
        clock.sleepMicroseconds(end - now > 1 ? kSliceMicroseconds : kLastSliceMicroseconds);
    }
}

int16_t MinMax(int16_t value, int16_t low, int16_t high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}
