/*
 * Fills a TtySpeed from one TCGETS2 ioctl on the descriptor. It also exposes kernel flag constants
 * as functions, so test files can check bits without including the kernel termios headers
 * themselves.
 */
#include "pty_speed.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

TtySpeed readTtySpeed(int fd)
{
    struct termios2 t {};
    TtySpeed s;
    // On failure ok is false and the other fields keep the zeros t was initialised with.
    s.ok = ioctl(fd, TCGETS2, &t) == 0;
    s.input = t.c_ispeed;
    s.output = t.c_ospeed;
    s.cflag = t.c_cflag;
    s.iflag = t.c_iflag;
    for (std::size_t i = 0; i < s.cc.size(); ++i)
        s.cc[i] = t.c_cc[i];
    return s;
}

uint32_t ttyFlagCS8() { return CS8; }
uint32_t ttyFlagCSIZE() { return CSIZE; }
uint32_t ttyFlagPARENB() { return PARENB; }
uint32_t ttyFlagPARODD() { return PARODD; }
uint32_t ttyFlagCSTOPB() { return CSTOPB; }
uint32_t ttyFlagIXON() { return IXON; }
