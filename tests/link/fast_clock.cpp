#include "fast_clock.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "core/library.h"

namespace fastclock {
namespace {

using Clock = std::chrono::steady_clock;

std::mutex mutex;
int speed = 1;
std::function<bool()> quietTest;
Clock::time_point lastReal;
bool racing = false;
int64_t virtualMicroseconds = 0; // since install
std::vector<int16_t> recorded;
constexpr int32_t kStart = velq::kHundredthsPerDay - 1000;

// A waiting panel reads the clock every fraction of a millisecond; a longer
// gap between two readings is the machine holding the test back, not time the
// panel waited, and counts as this much only. A busy machine then stretches
// the panel's waits instead of turning a prompt answer into a time-out.
constexpr int64_t kLongestGapMicroseconds = 2000;

// Called with the mutex held. The rate since the last reading is the one the
// quiet test gave then: readings come every fraction of a millisecond while
// the panel waits, so the rate follows the unit closely.
int32_t reading()
{
    const auto real = Clock::now();
    const auto elapsed = std::min<int64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(real - lastReal).count(), kLongestGapMicroseconds);
    virtualMicroseconds += elapsed * (racing ? speed : 1);
    lastReal = real;
    racing = !quietTest || quietTest();
    return static_cast<int32_t>((kStart + virtualMicroseconds / 10000) % velq::kHundredthsPerDay);
}

int32_t fakeWaitHundredths(int16_t n)
{
    std::unique_lock lock(mutex);
    const int32_t start = reading();
    if (n <= 0)
        return start;
    recorded.push_back(n);
    for (;;) {
        const int32_t now = reading();
        if (velq::elapsedHundredths(start, now) >= n)
            return now;
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        lock.lock();
    }
}

} // namespace

void install(int factor, std::function<bool()> quiet)
{
    {
        std::lock_guard lock(mutex);
        speed = factor;
        quietTest = std::move(quiet);
        lastReal = Clock::now();
        racing = false;
        virtualMicroseconds = 0;
        recorded.clear();
    }
    velq::libraryForTests().WaitHundredths = fakeWaitHundredths;
}

void uninstall()
{
    velq::restoreLibraryForTests();
    std::lock_guard lock(mutex);
    quietTest = nullptr;
}

std::vector<int16_t> pauses()
{
    std::lock_guard lock(mutex);
    return recorded;
}

void clearPauses()
{
    std::lock_guard lock(mutex);
    recorded.clear();
}

int32_t now()
{
    std::lock_guard lock(mutex);
    return reading();
}

std::chrono::microseconds realTimeFor(int32_t hundredths)
{
    std::lock_guard lock(mutex);
    return std::chrono::microseconds(static_cast<int64_t>(hundredths) * 10000 / speed);
}

} // namespace fastclock
