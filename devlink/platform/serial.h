// Serial stand-in: the few services of a serial device that the library's port
// functions are written against, on Linux ttys (real ports, USB adapters, ptys).
//
// Contract:
//  - open is exclusive: a device that another opener holds (flock, or TIOCEXCL
//    for unprivileged callers) cannot be opened a second time;
//  - reads never wait: they return what is queued, possibly nothing;
//  - writes wait at most 10 ms per byte plus 10 ms and report what went out;
//  - line settings are raw 8-bit binary with any integer baud rate (termios2);
//  - errors are the flag word of the port: line errors from the driver's
//    counters, and COMM_CARRIER_LOST once the device has hung up.
#ifndef DEVLINK_PLATFORM_SERIAL_H
#define DEVLINK_PLATFORM_SERIAL_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace devlink::platform {

// Who is at fault when a call does not succeed; the port functions map these to
// their result codes in one table.
enum class Outcome {
    Ok,
    CallerError,   // arguments the library cannot act on
    SystemRefused, // the operating system said no
    NotSupported   // asked for something this platform cannot do
};

enum class Parity : uint8_t { None = 0, Odd = 1, Even = 2, Mark = 3, Space = 4 };
enum class StopBits : uint8_t { One = 0, OneAndHalf = 1, Two = 2 };
enum class DtrMode { On, Off, Handshake };

struct LineSettings {
    uint32_t baud = 9600;
    uint8_t dataBits = 8;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    bool parityCheck = false;
    bool ctsOutputFlow = false;
    bool dsrOutputFlow = false;
    bool xonXoffOutput = false;
    bool xonXoffInput = false;
    bool parityReplace = false;
    DtrMode dtr = DtrMode::On;
    uint8_t xonChar = 0x11;
    uint8_t xoffChar = 0x13;
};

// Opens a device for exclusive binary use; returns the descriptor or -1.
int serialOpen(const std::string& path);
// Releases the exclusive hold and closes; false when close failed.
bool serialClose(int fd);

// Reads up to count queued bytes without waiting.
Outcome serialRead(int fd, uint8_t* buffer, size_t count, size_t& transferred, bool& hungUp);
// Writes count bytes, giving up after 10 ms per byte plus 10 ms.
Outcome serialWrite(int fd, const uint8_t* buffer, size_t count, size_t& transferred, bool& hungUp);

enum class Queue { Transmit, Receive };
bool serialFlush(int fd, Queue queue);

struct QueueStatus {
    uint32_t receiveCount = 0;
    uint32_t transmitCount = 0;
    bool ctsHold = false;
    bool hungUp = false;
};
bool serialQueueStatus(int fd, bool ctsOutputFlow, QueueStatus& status);

// Line-error counters as the driver keeps them (zero on devices without any, such as ptys).
struct LineCounters {
    uint32_t overrun = 0;
    uint32_t bufferOverrun = 0;
    uint32_t parity = 0;
    uint32_t framing = 0;
    uint32_t breaks = 0;
};
// False when the device keeps none (ptys) or cannot be asked (hung up).
bool serialLineCounters(int fd, LineCounters& counters);
// Raises or drops DTR; devices without modem lines (ptys) accept it as done.
bool serialSetDtr(int fd, bool on);
// Asserts RTS, which stays on while the port is open.
bool serialRaiseRts(int fd);
// True once the far end has hung up (pty master closed, USB adapter unplugged).
bool serialHungUp(int fd);

// termios2 work, kept in its own translation unit because the kernel's termios2
// header cannot share one with the C library's <termios.h>.
bool termiosMakeRaw(int fd);
Outcome termiosApply(int fd, const LineSettings& settings);
bool termiosReadSpeed(int fd, uint32_t& inputBaud, uint32_t& outputBaud);

} // namespace devlink::platform

#endif
