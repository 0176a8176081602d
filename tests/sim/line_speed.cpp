// The speed the panel side set on the line, read through termios2 (the only
// view that shows a rate without a Bnnnn constant, such as 14400). The kernel
// header clashes with <termios.h>, so this lives apart from the unit.
#include "sim_unit.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

namespace sim {

uint32_t SimUnit::lineBaud() const
{
    struct termios2 t {};
    std::lock_guard lock(mutex_);
    if (master_ < 0 || ioctl(master_, TCGETS2, &t) != 0)
        return 0;
    return t.c_ospeed;
}

} // namespace sim
