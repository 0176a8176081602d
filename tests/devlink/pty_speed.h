// Reads a tty's speeds through termios2 (the only view that shows 14400).
#ifndef TESTS_DEVLINK_PTY_SPEED_H
#define TESTS_DEVLINK_PTY_SPEED_H

#include <array>
#include <cstddef>
#include <cstdint>

struct TtySpeed {
    bool ok = false;
    uint32_t input = 0;
    uint32_t output = 0;
    uint32_t cflag = 0;
    uint32_t iflag = 0;
    std::array<uint8_t, 19> cc{};
    bool operator==(const TtySpeed&) const = default;
};
TtySpeed readTtySpeed(int fd);

// Flag values from the same kernel header, for assertions.
uint32_t ttyFlagCS8();
uint32_t ttyFlagCSIZE();
uint32_t ttyFlagPARENB();
uint32_t ttyFlagPARODD();
uint32_t ttyFlagCSTOPB();
uint32_t ttyFlagIXON();

#endif
