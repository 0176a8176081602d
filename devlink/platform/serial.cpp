#include "serial.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace devlink::platform {
namespace {

int pollOnce(int fd, short events, int timeoutMs, short& revents)
{
    pollfd p{fd, events, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    revents = p.revents;
    return r;
}

} // namespace

int serialOpen(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // Exclusive: flock keeps out every other opener that asks (another copy of
    // this library, as root too); TIOCEXCL keeps out any unprivileged opener.
    if (!::isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0
        || !termiosMakeRaw(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool serialClose(int fd)
{
    ::ioctl(fd, TIOCNXCL);
    ::flock(fd, LOCK_UN);
    return ::close(fd) == 0;
}

Outcome serialRead(int fd, uint8_t* buffer, size_t count, size_t& transferred, bool& hungUp)
{
    transferred = 0;
    hungUp = false;
    while (transferred < count) {
        const ssize_t n = ::read(fd, buffer + transferred, count - transferred);
        if (n > 0) {
            transferred += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Outcome::Ok;
        if (n == 0) {
            // A raw tty with nothing queued returns 0 (no minimum, no wait);
            // so does one whose far end has hung up, which poll tells apart.
            hungUp = serialHungUp(fd);
            return hungUp ? Outcome::SystemRefused : Outcome::Ok;
        }
        hungUp = (errno == EIO);
        return Outcome::SystemRefused;
    }
    return Outcome::Ok;
}

Outcome serialWrite(int fd, const uint8_t* buffer, size_t count, size_t& transferred, bool& hungUp)
{
    using Clock = std::chrono::steady_clock;
    transferred = 0;
    hungUp = false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(10 * static_cast<long long>(count) + 10);
    while (transferred < count) {
        const ssize_t n = ::write(fd, buffer + transferred, count - transferred);
        if (n > 0) {
            transferred += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            hungUp = (errno == EIO);
            return Outcome::SystemRefused;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return Outcome::Ok; // timed out: report what went out
        short revents = 0;
        if (pollOnce(fd, POLLOUT, static_cast<int>(left), revents) < 0)
            return Outcome::SystemRefused;
        if (revents & (POLLHUP | POLLERR)) {
            hungUp = true;
            return Outcome::SystemRefused;
        }
    }
    return Outcome::Ok;
}

bool serialFlush(int fd, Queue queue)
{
    return ::tcflush(fd, queue == Queue::Transmit ? TCOFLUSH : TCIFLUSH) == 0;
}

bool serialQueueStatus(int fd, bool ctsOutputFlow, QueueStatus& status)
{
    int rx = 0;
    int tx = 0;
    status.hungUp = false;
    if (::ioctl(fd, FIONREAD, &rx) != 0 || ::ioctl(fd, TIOCOUTQ, &tx) != 0) {
        // A device that has hung up answers every query with EIO: it holds
        // nothing, and the hang-up is what the caller needs to hear about.
        if (errno != EIO)
            return false;
        status = QueueStatus{};
        status.hungUp = true;
        return true;
    }
    status.receiveCount = static_cast<uint32_t>(rx);
    status.transmitCount = static_cast<uint32_t>(tx);
    status.ctsHold = false;
    int lines = 0;
    // Transmission waits for CTS only while CTS flow control is on and CTS is low;
    // devices without modem lines never hold.
    if (ctsOutputFlow && ::ioctl(fd, TIOCMGET, &lines) == 0)
        status.ctsHold = !(lines & TIOCM_CTS);
    return true;
}

bool serialLineCounters(int fd, LineCounters& c)
{
    serial_icounter_struct icount{};
    if (::ioctl(fd, TIOCGICOUNT, &icount) != 0)
        return false;
    c.overrun = static_cast<uint32_t>(icount.overrun);
    c.bufferOverrun = static_cast<uint32_t>(icount.buf_overrun);
    c.parity = static_cast<uint32_t>(icount.parity);
    c.framing = static_cast<uint32_t>(icount.frame);
    c.breaks = static_cast<uint32_t>(icount.brk);
    return true;
}

bool serialHungUp(int fd)
{
    short revents = 0;
    return pollOnce(fd, POLLIN, 0, revents) >= 0 && (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

namespace {
bool setModemLine(int fd, int line, bool on)
{
    if (::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0)
        return true;
    return errno == ENOTTY || errno == EINVAL;
}
} // namespace

bool serialSetDtr(int fd, bool on)
{
    return setModemLine(fd, TIOCM_DTR, on);
}

bool serialRaiseRts(int fd)
{
    return setModemLine(fd, TIOCM_RTS, true);
}

} // namespace devlink::platform
