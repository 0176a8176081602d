// The library's one serial port: id checks, result codes and the mapping of the
// settings record onto the platform's line settings.
#include "velqlib32.h"

#include "platform/port_names.h"
#include "platform/serial.h"
#include "port_hooks.h"

namespace {

using devlink::platform::LineCounters;
using devlink::platform::Outcome;

struct Port {
    bool open = false;
    int fd = -1;
    int16_t id = 0;
    bool ctsOutputFlow = false;
    bool nullStrip = false;
    bool hungUp = false;
    uint16_t pendingErrors = 0;
    LineCounters counters;
};

Port port; // the one port of the process

bool isOurs(int16_t id)
{
    return port.open && id == port.id;
}

// Result of a transfer: the count on success, else minus the bytes moved before
// the failure, or -1 when none were.
int16_t transferResult(Outcome outcome, size_t transferred)
{
    if (outcome == Outcome::Ok)
        return static_cast<int16_t>(transferred);
    return transferred == 0 ? int16_t{VELQ_FAILED} : static_cast<int16_t>(-static_cast<int>(transferred));
}

uint16_t newLineErrors()
{
    // The driver's counters run from its start, not from our open: only their
    // movement is an error. No reading (hung up, or a pty) is no news.
    LineCounters now;
    if (!devlink::platform::serialLineCounters(port.fd, now))
        return 0;
    const LineCounters& was = port.counters;
    uint16_t flags = 0;
    if (now.bufferOverrun != was.bufferOverrun)
        flags |= COMM_RX_OVERFLOW;
    if (now.overrun != was.overrun)
        flags |= COMM_OVERRUN;
    if (now.parity != was.parity)
        flags |= COMM_PARITY;
    if (now.framing != was.framing)
        flags |= COMM_FRAMING;
    if (now.breaks != was.breaks)
        flags |= COMM_BREAK;
    port.counters = now;
    return flags;
}

} // namespace

namespace devlink {
void injectCommErrors(uint16_t flags)
{
    port.pendingErrors |= flags;
}
} // namespace devlink

int16_t OpenComm(const char* name, int16_t receiveQueue, int16_t transmitQueue)
{
    // The library holds one port; the panel always closes the old one first.
    if (port.open)
        return VELQ_OPEN_FAILED;
    const std::string path = devlink::platform::resolvePortName(name);
    if (path.empty())
        return VELQ_OPEN_FAILED;
    const int fd = devlink::platform::serialOpen(path);
    if (fd < 0)
        return VELQ_OPEN_FAILED;
    // The kernel sizes its own queues; what it cannot honour is a size of nothing.
    if (receiveQueue <= 0 || transmitQueue <= 0) {
        devlink::platform::serialClose(fd);
        return VELQ_QUEUE_REFUSED;
    }
    port = Port{};
    port.open = true;
    port.fd = fd;
    port.id = static_cast<int16_t>(fd & 0xFF);
    devlink::platform::serialLineCounters(fd, port.counters);
    return port.id;
}

int16_t ReadComm(int16_t id, uint8_t* buffer, int16_t count)
{
    if (!isOurs(id) || count < 0 || (buffer == nullptr && count > 0))
        return VELQ_FAILED;
    size_t transferred = 0;
    bool hungUp = false;
    const Outcome outcome
        = devlink::platform::serialRead(port.fd, buffer, static_cast<size_t>(count), transferred, hungUp);
    port.hungUp = port.hungUp || hungUp;
    if (port.nullStrip) {
        size_t kept = 0;
        for (size_t i = 0; i < transferred; ++i)
            if (buffer[i] != 0)
                buffer[kept++] = buffer[i];
        transferred = kept;
    }
    return transferResult(outcome, transferred);
}

int16_t WriteComm(int16_t id, const uint8_t* buffer, int16_t count)
{
    if (!isOurs(id) || count < 0 || (buffer == nullptr && count > 0))
        return VELQ_FAILED;
    size_t transferred = 0;
    bool hungUp = false;
    const Outcome outcome
        = devlink::platform::serialWrite(port.fd, buffer, static_cast<size_t>(count), transferred, hungUp);
    port.hungUp = port.hungUp || hungUp;
    return transferResult(outcome, transferred);
}

int16_t CloseComm(int16_t id)
{
    if (!isOurs(id))
        return VELQ_FAILED;
    const bool closed = devlink::platform::serialClose(port.fd);
    // The descriptor is gone either way; the id must not reach it again.
    port = Port{};
    return closed ? int16_t{0} : int16_t{VELQ_FAILED};
}

int16_t FlushComm(int16_t id, int16_t queue)
{
    if (!isOurs(id))
        return VELQ_BAD_ID_OR_QUERY;
    switch (queue) {
    case 0:
        return devlink::platform::serialFlush(port.fd, devlink::platform::Queue::Transmit)
            ? int16_t{0}
            : int16_t{VELQ_FLUSH_TX_FAILED};
    case 1:
        return devlink::platform::serialFlush(port.fd, devlink::platform::Queue::Receive)
            ? int16_t{0}
            : int16_t{VELQ_FLUSH_RX_FAILED};
    default:
        return VELQ_BAD_ID_OR_QUERY;
    }
}

int16_t GetCommError(int16_t id, COMSTAT16* status)
{
    if (!isOurs(id) || status == nullptr)
        return VELQ_BAD_ID_OR_QUERY;
    devlink::platform::QueueStatus queues;
    if (!devlink::platform::serialQueueStatus(port.fd, port.ctsOutputFlow, queues))
        return VELQ_BAD_ID_OR_QUERY;
    uint16_t flags = port.pendingErrors | newLineErrors();
    if (port.hungUp || queues.hungUp || devlink::platform::serialHungUp(port.fd))
        flags |= COMM_CARRIER_LOST;
    // Reported once, like any error flag; a device that stays hung up reports it again.
    port.pendingErrors = 0;
    port.hungUp = false;
    status->Status = queues.ctsHold ? 1 : 0;
    status->ReceiveCount = static_cast<uint16_t>(queues.receiveCount & 0xFFFF);
    status->TransmitCount = static_cast<uint16_t>(queues.transmitCount & 0xFFFF);
    return static_cast<int16_t>(flags);
}

int16_t SetCommState16(const DCB16* dcb)
{
    if (dcb == nullptr || !port.open || dcb->Id != static_cast<uint8_t>(port.id))
        return VELQ_FAILED;
    using namespace devlink::platform;
    const uint16_t flags = dcb->Flags;
    LineSettings s;
    s.baud = dcb->BaudRate;
    s.dataBits = dcb->ByteSize;
    s.parity = static_cast<Parity>(dcb->Parity);
    s.stopBits = static_cast<StopBits>(dcb->StopBits);
    s.parityCheck = (flags & DCB16_PARITY_CHECK) != 0;
    s.ctsOutputFlow = (flags & DCB16_CTS_OUTPUT_FLOW) != 0;
    s.dsrOutputFlow = (flags & DCB16_DSR_OUTPUT_FLOW) != 0;
    s.dtr = (flags & DCB16_DTR_DISABLE) ? DtrMode::Off
        : (flags & DCB16_DTR_HANDSHAKE) ? DtrMode::Handshake
                                        : DtrMode::On;
    s.xonXoffOutput = (flags & DCB16_XON_XOFF_OUTPUT) != 0;
    s.xonXoffInput = (flags & DCB16_XON_XOFF_INPUT) != 0;
    s.parityReplace = (flags & DCB16_PARITY_REPLACE) != 0;
    s.xonChar = dcb->XonChar;
    s.xoffChar = dcb->XoffChar;
    // XON/XOFF limits, end and event characters have no meaning for a binary
    // Linux tty (the kernel keeps its own limits); RTS stays asserted while open.
    if (termiosApply(port.fd, s) != Outcome::Ok)
        return VELQ_FAILED;
    if (!serialSetDtr(port.fd, s.dtr == DtrMode::On) || !serialRaiseRts(port.fd))
        return VELQ_FAILED;
    port.ctsOutputFlow = s.ctsOutputFlow;
    port.nullStrip = (flags & DCB16_NULL_STRIP) != 0;
    return 0;
}
