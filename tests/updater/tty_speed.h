// Reads a terminal's line settings through termios2, the view that shows any
// speed (14400 included) as a number.
#ifndef TESTS_UPDATER_TTY_SPEED_H
#define TESTS_UPDATER_TTY_SPEED_H

#include <cstdint>

namespace testing_support {

struct TtyLine {
    bool ok = false;
    uint32_t outputSpeed = 0;
    uint32_t inputSpeed = 0;
    bool eightDataBits = false;
    bool parity = false;
    bool twoStopBits = false;
};

// On a pty master this reports the slave's settings.
TtyLine readTtyLine(int fd);

} // namespace testing_support

#endif
