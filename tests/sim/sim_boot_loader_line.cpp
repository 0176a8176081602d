// The line settings of the simulated boot loader's pty, read through termios2
// (the only view that shows a rate without a Bnnnn constant, such as 14400).
// The kernel header clashes with <termios.h>, so this lives apart.
#include "sim_boot_loader.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

namespace sim {

LineFormat readLineFormat(int fd)
{
    struct termios2 t {};
    LineFormat line;
    if (fd < 0 || ioctl(fd, TCGETS2, &t) != 0)
        return line;
    line.baud = t.c_ospeed;
    line.eightDataBits = (t.c_cflag & CSIZE) == CS8;
    line.parity = (t.c_cflag & PARENB) != 0;
    line.twoStopBits = (t.c_cflag & CSTOPB) != 0;
    return line;
}

} // namespace sim
