// Line settings through termios2, the only interface that sets an arbitrary baud
// rate (14400 has no Bnnnn constant). The kernel header used here conflicts with
// the C library's <termios.h>, so nothing else lives in this file.
#include <asm/ioctls.h>
#include <asm/termbits.h>

#include <cerrno>

#include "serial.h"

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

namespace devlink::platform {
namespace {

bool readTermios(int fd, struct termios2& t)
{
    return ioctl(fd, TCGETS2, &t) == 0;
}

void makeRaw(struct termios2& t)
{
    t.c_iflag &= ~static_cast<tcflag_t>(BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXANY | IUCLC | IMAXBEL);
    // A line break is reported through the error flags only, never as a NUL
    // byte in the data.
    t.c_iflag |= IGNBRK;
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

} // namespace

bool termiosMakeRaw(int fd)
{
    struct termios2 t {};
    if (!readTermios(fd, t))
        return false;
    makeRaw(t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8;
    t.c_iflag &= ~static_cast<tcflag_t>(INPCK | IXON | IXOFF);
    // TCSETSF2 also empties the input: whatever arrived while the port still
    // had an earlier user's settings (cooked, echoing) is not for us.
    return ioctl(fd, TCSETSF2, &t) == 0;
}

Outcome termiosApply(int fd, const LineSettings& s)
{
    // Everything is validated before anything is applied, so a refused record
    // leaves the port exactly as it was.
    tcflag_t size = 0;
    switch (s.dataBits) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: return Outcome::CallerError;
    }
    tcflag_t parity = 0;
    switch (s.parity) {
    case Parity::None: break;
    case Parity::Odd: parity = PARENB | PARODD; break;
    case Parity::Even: parity = PARENB; break;
    case Parity::Mark: parity = PARENB | CMSPAR | PARODD; break;
    case Parity::Space: parity = PARENB | CMSPAR; break;
    default: return Outcome::CallerError;
    }
    tcflag_t stop = 0;
    switch (s.stopBits) {
    case StopBits::One: break;
    case StopBits::Two: stop = CSTOPB; break;
    // A UART sends one and a half stop bits only with 5-bit characters.
    case StopBits::OneAndHalf:
        if (s.dataBits != 5)
            return Outcome::NotSupported;
        stop = CSTOPB;
        break;
    default: return Outcome::CallerError;
    }
    if (s.baud == 0)
        return Outcome::CallerError;
    // No termios equivalent: DSR output flow, a replacement character for bytes
    // with parity errors, DTR as input handshake.
    if (s.dsrOutputFlow || s.parityReplace || s.dtr == DtrMode::Handshake)
        return Outcome::NotSupported;

    struct termios2 t {};
    if (!readTermios(fd, t))
        return Outcome::SystemRefused;
    makeRaw(t);
    t.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT) | CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT) | size | parity | stop;
    if (s.ctsOutputFlow)
        t.c_cflag |= CRTSCTS;
    t.c_ispeed = s.baud;
    t.c_ospeed = s.baud;
    t.c_iflag &= ~static_cast<tcflag_t>(INPCK | IGNPAR | IXON | IXOFF);
    if (s.parityCheck)
        t.c_iflag |= INPCK;
    if (s.xonXoffOutput)
        t.c_iflag |= IXON;
    if (s.xonXoffInput)
        t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = s.xonChar;
    t.c_cc[VSTOP] = s.xoffChar;
    struct termios2 before {};
    if (!readTermios(fd, before))
        return Outcome::SystemRefused;
    if (ioctl(fd, TCSETS2, &t) != 0)
        return Outcome::SystemRefused;
    // A UART driver quietly keeps an older rate (or takes the nearest it can
    // make) and still reports success: read the rate back and refuse a rate
    // more than 3 % off, restoring the settings the port had.
    struct termios2 after {};
    if (!readTermios(fd, after))
        return Outcome::SystemRefused;
    const auto off = [&](uint32_t actual) {
        const double ratio = static_cast<double>(actual) / static_cast<double>(s.baud);
        return ratio < 0.97 || ratio > 1.03;
    };
    if (off(after.c_ospeed) || off(after.c_ispeed)) {
        ioctl(fd, TCSETS2, &before);
        return Outcome::NotSupported;
    }
    return Outcome::Ok;
}

bool termiosReadSpeed(int fd, uint32_t& inputBaud, uint32_t& outputBaud)
{
    struct termios2 t {};
    if (!readTermios(fd, t))
        return false;
    inputBaud = t.c_ispeed;
    outputBaud = t.c_ospeed;
    return true;
}

} // namespace devlink::platform
