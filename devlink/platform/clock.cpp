/*
 * Gives the library's waits a time source: the system real-time clock read as hundredths since UTC
 * midnight plus a nanosleep-based sleep, unless a test installed its own source, which timeSource
 * then returns.
 */
#include "clock.h"

#include <ctime>

namespace devlink::platform {
namespace {

class SystemTimeSource final : public TimeSource {
public:
    int32_t hundredthsSinceMidnight() override
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        // Epoch seconds carry no leap seconds, so the remainder is the UTC time of day.
        const auto secondOfDay = static_cast<int32_t>(now.tv_sec % 86400);
        const auto milliseconds = static_cast<int32_t>(now.tv_nsec / 1000000);
        // At 00:00:05.678 UTC, 5 seconds and 678 ms give 5 * 100 + 67 = 567 hundredths.
        return secondOfDay * 100 + milliseconds / 10;
    }

    void sleepMicroseconds(int32_t microseconds) override
    {
        if (microseconds <= 0)
            return;
        timespec request{microseconds / 1000000, static_cast<long>(microseconds % 1000000) * 1000};
        // An interrupted nanosleep stores the time left in request, so the loop sleeps only the
        // remainder.
        while (nanosleep(&request, &request) != 0) {
        }
    }
};

SystemTimeSource systemSource;
TimeSource* installed = nullptr;

} // namespace

TimeSource& timeSource()
{
    return installed ? *installed : systemSource;
}

void setTimeSource(TimeSource* source)
{
    installed = source;
}

} // namespace devlink::platform
