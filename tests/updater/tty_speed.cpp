#include "tty_speed.h"

// The kernel's own terminal definitions; they clash with <termios.h>, so this
// file includes nothing else that pulls that in.
#include <asm/ioctls.h>
#include <asm/termbits.h>

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

namespace testing_support {

TtyLine readTtyLine(int fd)
{
    struct termios2 t {};
    TtyLine line;
    line.ok = ioctl(fd, TCGETS2, &t) == 0;
    line.outputSpeed = t.c_ospeed;
    line.inputSpeed = t.c_ispeed;
    line.eightDataBits = (t.c_cflag & CSIZE) == CS8;
    line.parity = (t.c_cflag & PARENB) != 0;
    line.twoStopBits = (t.c_cflag & CSTOPB) != 0;
    return line;
}

} // namespace testing_support
