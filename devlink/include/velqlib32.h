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
// writes byte by byte: 16-bit fields on even offsets, 28 bytes in all. The
// natural layout is exactly that (checked below), so no packing is needed and
// the 16-bit fields stay properly aligned.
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

// FIR design by frequency sampling. On entry column 0 elements 0..N/2 of the
// caller's buffer (two columns of 4096 floats, element i of column c at
// c * 4096 + i) hold the wanted linear magnitude at k * fs / N, where N is n
// rounded up to a power of two; on return column 0 elements 0..n-1 hold the n
// taps. Window 0 Hamming, 1 Hann, 2 Blackman (any other code leaves the taps
// unwindowed in the transform's result column). Returns m = log2 N; -1, with the
// buffer untouched, for an n outside 2..4096, which the buffer cannot hold.
VELQ_API int16_t CalculateIFFT(int16_t n, int16_t window, float* buffer);

// Trace capture. Spectrum frame: 1024 level bytes; coefficient block: a header
// byte (block number in bits 0..4) and 256 24-bit big-endian samples.
//
// Reads up to 1024 bytes into the blue frame when which is not 0, else into the
// yellow frame; bytes the read does not deliver keep their values. Returns 0.
VELQ_API int16_t GrabSpectrum(int16_t id, int16_t which, uint8_t* blueFrame, uint8_t* yellowFrame);
// Reads one coefficient block and decodes it into elements 256*n..256*n+255 of
// the 8193-element coefficient array; element 8192 then repeats element 8191.
// Raw bytes a read does not deliver keep the previous block's values. Returns 0.
VELQ_API int16_t GrabCoefs(int16_t id, int32_t* coefficients);

// Trace drawing. The coordinate arrays belong to the caller and record what is on
// the screen: x arrays are read only, y arrays are rewritten in place. All hold
// 16-bit values read as unsigned. Each call erases the old trace segment by
// segment with a black pen while it draws the new one, so nothing is cleared.
//
// Trace selection 1 draws the yellow trace, 2 both, any other value the blue one.
// The y arrays and the x array hold at least 920 elements, the frames 1024.
VELQ_API int16_t DrawSpectrum(uint32_t deviceContext, int16_t traceSelection, double scale, int16_t* blueY,
                              int16_t* yellowY, const int16_t* spectrumX, const uint8_t* blueFrame,
                              const uint8_t* yellowFrame);
// Draws the 513-point coefficient trace from coefficients[start] on, step
// coefficients per point (above 1: the largest magnitude of each step's span).
// coefficientY and coefficientX hold at least 513 elements. Positions past
// element 8192 (or before 0) read the last (or first) element instead.
VELQ_API int16_t DrawCoefs(uint32_t deviceContext, double scale, double gain, double step, uint16_t start,
                           const int32_t* coefficients, int16_t* coefficientY, const int16_t* coefficientX);

// Line-drawing stand-in: a device context is a handle naming a surface that the
// caller registered (a pointer does not fit the 32-bit handle). The drawing
// functions create, select and delete their pens through it per call.
//
// Pens are solid and one pixel wide. createPen returns a non-zero pen handle;
// selectPen returns the pen that was selected before (the surface's own default
// pen at first). lineTo draws with the selected pen from the current position to
// (x, y), leaving out the end pixel (the erase depends on it: the next segment
// starts on that pixel), and makes (x, y) the current position; moveTo only
// moves the current position.
typedef struct VelqSurface {
    void* context; // passed back to every call
    uint32_t (*createPen)(void* context, uint8_t red, uint8_t green, uint8_t blue);
    uint32_t (*selectPen)(void* context, uint32_t pen);
    void (*deletePen)(void* context, uint32_t pen);
    void (*moveTo)(void* context, int32_t x, int32_t y);
    void (*lineTo)(void* context, int32_t x, int32_t y);
} VelqSurface;

// Registers a surface (the record is copied) and returns its device context, or
// 0 when a call is missing or every handle is taken. Drawing on a released or
// unknown handle draws nothing, though the y arrays are still updated.
VELQ_API uint32_t VelqRegisterSurface(const VelqSurface* surface);
// Releases a device context: 0, or -1 for a handle that is not registered.
VELQ_API int16_t VelqReleaseSurface(uint32_t deviceContext);

#ifdef __cplusplus
} // extern "C"

static_assert(sizeof(DCB16) == 28, "DCB16 is 28 bytes");
static_assert(offsetof(DCB16, Id) == 0);
static_assert(offsetof(DCB16, Pad1) == 1);
static_assert(offsetof(DCB16, Pad2) == 7);
static_assert(offsetof(DCB16, Pad3) == 25);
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
static_assert(offsetof(COMSTAT16, Pad) == 1);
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
