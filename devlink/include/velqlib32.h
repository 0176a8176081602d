// velqlib32: the device-link library of the control panel.
//
// One serial port per process, a clock in hundredths of a second, a 16-bit clamp,
// FIR design and live-trace capture and drawing. The control panel binds these
// functions by exported name at run time; every integer is 16-bit unless its type
// says otherwise, and the library never shows a message: failures are negative
// (or flag-word) result codes.
#ifndef VELQLIB32_H
#define VELQLIB32_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define VELQ_API __attribute__((visibility("default")))
#else
#define VELQ_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Serial settings record, laid out as the 16-bit device-control block the panel
// writes byte by byte: 16-bit fields on even offsets, 28 bytes in all.
#pragma pack(push, 1)
typedef struct DCB16 {
    uint8_t Id;          // port id, compared with the open port's id
    uint8_t Pad1;
    uint16_t BaudRate;   // unsigned: 38400 does not fit a signed 16-bit field
    uint8_t ByteSize;    // data bits
    uint8_t Parity;      // 0 none, 1 odd, 2 even, 3 mark, 4 space
    uint8_t StopBits;    // 0 one, 1 one and a half, 2 two
    uint8_t Pad2;
    uint16_t RlsTimeout; // not used
    uint16_t CtsTimeout; // not used
    uint16_t DsrTimeout; // not used
    uint16_t Flags;      // see DCB16_* bits below
    uint8_t XonChar;
    uint8_t XoffChar;
    uint16_t XonLim;
    uint16_t XoffLim;
    uint8_t PeChar;
    uint8_t EofChar;
    uint8_t EvtChar;
    uint8_t Pad3;
    uint16_t TxDelay;    // not used
} DCB16;

// Communications status record filled by GetCommError, 6 bytes.
typedef struct COMSTAT16 {
    uint8_t Status;        // 1 while transmission waits for CTS
    uint8_t Pad;           // left unchanged
    uint16_t ReceiveCount; // bytes waiting in the receive queue
    uint16_t TransmitCount;// bytes waiting in the transmit queue
} COMSTAT16;
#pragma pack(pop)

// DCB16.Flags bits.
enum {
    DCB16_BINARY = 1u << 0,
    DCB16_RTS_DISABLE = 1u << 1,
    DCB16_PARITY_CHECK = 1u << 2,
    DCB16_CTS_OUTPUT_FLOW = 1u << 3,
    DCB16_DSR_OUTPUT_FLOW = 1u << 4,
    DCB16_DTR_DISABLE = 1u << 7,
    DCB16_XON_XOFF_OUTPUT = 1u << 8,
    DCB16_XON_XOFF_INPUT = 1u << 9,
    DCB16_PARITY_REPLACE = 1u << 10,
    DCB16_NULL_STRIP = 1u << 11,
    DCB16_EVENT_CHAR = 1u << 12,
    DCB16_DTR_HANDSHAKE = 1u << 13,
    DCB16_RTS_FLOW = 1u << 14
};

// Communication-error flags returned by GetCommError (any non-zero value means an
// error was seen).
enum {
    COMM_RX_OVERFLOW = 0x0001,
    COMM_OVERRUN = 0x0002,
    COMM_PARITY = 0x0004,
    COMM_FRAMING = 0x0008,
    COMM_BREAK = 0x0010,
    COMM_CARRIER_LOST = 0x0080, // the device hung up
    COMM_TX_FULL = 0x0100
};

// Result codes.
enum {
    VELQ_OPEN_FAILED = -10,      // OpenComm: device missing, in use or badly named
    VELQ_QUEUE_REFUSED = -5,     // OpenComm: queue sizes refused
    VELQ_FAILED = -1,            // wrong id, or failed read, write, close or settings
    VELQ_FLUSH_TX_FAILED = 256,  // FlushComm
    VELQ_FLUSH_RX_FAILED = 1,    // FlushComm
    VELQ_BAD_ID_OR_QUERY = 1024  // FlushComm, GetCommError
};

// Serial port (one per process).
VELQ_API int16_t OpenComm(const char* name, int16_t receiveQueue, int16_t transmitQueue);
VELQ_API int16_t ReadComm(int16_t id, uint8_t* buffer, int16_t count);
VELQ_API int16_t WriteComm(int16_t id, const uint8_t* buffer, int16_t count);
VELQ_API int16_t CloseComm(int16_t id);
VELQ_API int16_t FlushComm(int16_t id, int16_t queue);
VELQ_API int16_t GetCommError(int16_t id, COMSTAT16* status);
VELQ_API int16_t SetCommState16(const DCB16* dcb);

// Clock: waits n hundredths of a second and returns the time of day in hundredths
// since midnight (UTC) read at the end of the wait. Above 8,639,999 after a wait
// that crossed midnight.
VELQ_API int32_t WaitHundredths(int16_t n);

// 16-bit clamp; the low bound is tested first.
VELQ_API int16_t MinMax(int16_t value, int16_t low, int16_t high);

#ifdef __cplusplus
} // extern "C"

static_assert(sizeof(DCB16) == 28, "DCB16 is 28 bytes");
static_assert(offsetof(DCB16, Id) == 0);
static_assert(offsetof(DCB16, BaudRate) == 2);
static_assert(offsetof(DCB16, ByteSize) == 4);
static_assert(offsetof(DCB16, Parity) == 5);
static_assert(offsetof(DCB16, StopBits) == 6);
static_assert(offsetof(DCB16, RlsTimeout) == 8);
static_assert(offsetof(DCB16, CtsTimeout) == 10);
static_assert(offsetof(DCB16, DsrTimeout) == 12);
static_assert(offsetof(DCB16, Flags) == 14);
static_assert(offsetof(DCB16, XonChar) == 16);
static_assert(offsetof(DCB16, XoffChar) == 17);
static_assert(offsetof(DCB16, XonLim) == 18);
static_assert(offsetof(DCB16, XoffLim) == 20);
static_assert(offsetof(DCB16, PeChar) == 22);
static_assert(offsetof(DCB16, EofChar) == 23);
static_assert(offsetof(DCB16, EvtChar) == 24);
static_assert(offsetof(DCB16, TxDelay) == 26);
static_assert(sizeof(COMSTAT16) == 6, "COMSTAT16 is 6 bytes");
static_assert(offsetof(COMSTAT16, Status) == 0);
static_assert(offsetof(COMSTAT16, ReceiveCount) == 2);
static_assert(offsetof(COMSTAT16, TransmitCount) == 4);

namespace velq {
// One day in hundredths of a second.
inline constexpr int32_t kHundredthsPerDay = 8640000;

// Time from reading a to a later reading b, both from WaitHundredths, in
// 0..8,639,999: each reading is first reduced modulo a day, so a wait that spans
// midnight (or a reading above a day returned by a wait that crossed it) still ends.
inline int32_t elapsedHundredths(int32_t a, int32_t b)
{
    const auto day = [](int32_t t) { return ((t % kHundredthsPerDay) + kHundredthsPerDay) % kHundredthsPerDay; };
    return day(day(b) - day(a));
}
} // namespace velq
#endif

#endif
