// Clock stand-in: the time of day (UTC) in hundredths of a second, and a way to
// pass time without burning a core. Tests install their own source to set the
// time of day (midnight, say) and to run waits without really sleeping.
#ifndef DEVLINK_PLATFORM_CLOCK_H
#define DEVLINK_PLATFORM_CLOCK_H

#include <cstdint>

namespace devlink::platform {

class TimeSource {
public:
    virtual ~TimeSource() = default;
    // ((hours * 60 + minutes) * 60 + seconds) * 100 + milliseconds / 10, UTC.
    virtual int32_t hundredthsSinceMidnight() = 0;
    virtual void sleepMicroseconds(int32_t microseconds) = 0;
};

// The source in use: the system clock unless a test installed another.
TimeSource& timeSource();
// Installs a source (nullptr restores the system clock). Not owned.
void setTimeSource(TimeSource* source);

} // namespace devlink::platform

#endif
