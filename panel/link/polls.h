// The live-data polls: levels and status, equalizer levels, one block of a
// filter's coefficients, one analyzer trace, and the analyzer trace of the
// spectral inverse filter window.
//
// A poll never waits for the unit. Each call either sends its request (when no
// reply is outstanding) or deals with the reply to a request sent on an earlier
// call, never both, and returns at once; only the poll step calls them, at most
// one per timer tick. The outstanding reply is Link.PollReplyPending (calls
// left before it is given up), Link.PollReplyLength and Link.PollMissCount
// (settings/panel_state.h); every command exchange discards it before it sends.
// Whichever poll collects judges the queued bytes by its own reply length and
// tag, so a reply left over from another poll is dropped or times out.
//
// While no link is open every poll returns at once and changes nothing.
#ifndef PANEL_LINK_POLLS_H
#define PANEL_LINK_POLLS_H

#include "core/process_state.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>

// The data the polls bring in, drawn by the live displays.
struct LiveDataBuffers {
    // Filter coefficients, 24-bit values sign-extended; block n fills elements
    // 256n..256n+255, and element 8192 repeats element 8191 after every grab.
    std::array<int32_t, 8193> CoefBuffer{};
    // Spectrum frames of 1024 level bytes: A the blue trace, B the yellow.
    std::array<uint8_t, 1104> SpectrumBufferA{};
    std::array<uint8_t, 1104> SpectrumBufferB{};
};
inline LiveDataBuffers LiveData;
inline const core::ResetRegistration LiveDataReset{"LiveData", [] { LiveData = LiveDataBuffers{}; }};

// What the spectral inverse filter window (CtlSIF) shows of the overload of
// its yellow trace: the caption of YellowTraceOVLDisplay ("OVL" or "Gain") and
// the text colours of YellowMarkerLabel and BlueMarkerLabel (red while
// overloaded, else yellow and cyan). RequestSIFData writes them here whether
// or not the window exists; the window takes them over, and hears of every
// change through link/sif_window.h.
struct SifLabelState {
    QString YellowTraceOVLDisplayCaption = QStringLiteral("Gain");
    QColor YellowMarkerLabelColor = QColor(255, 255, 0);
    QColor BlueMarkerLabelColor = QColor(0, 255, 255);
};
inline SifLabelState SifLabels;
inline const core::ResetRegistration SifLabelsReset{"SifLabels", [] { SifLabels = SifLabelState{}; }};

// Command 232: the 46-byte "!MG" status block, decoded into the unit status.
void RequestBargraphData();
// Command 234: the 8-byte "!EG" reply, the level words of slots 9 and 10.
void RequestEQData();
// Command 91: the 815-byte "!CV" reply, the status head and one block of the
// stage's coefficients into LiveData.CoefBuffer. stage (1..4) is not changed;
// block is the block requested last, advanced by every send (1, 2, 3, 0, ...
// for a 1024-tap filter) and written back.
void RequestCoefData(int16_t& stage, int16_t& block);
// Command 159 (yellow) or 160 (blue) by Settings.TraceSelect, alternating when
// both traces are shown: the 1070-byte "!SY" or "!SB" reply, the status head
// and the frame into the buffer of the trace that arrived.
void RequestSpectrumData();
// Command 159: the status head and the overload labels of CtlSIF from either
// trace; a yellow frame also becomes the window's spectrum and shape curves
// (Settings.SIFSpectrumY, Settings.SIFShapeTraceY).
void RequestSIFData();

// The rules of the polls as plain functions.
namespace polling {

// Calls a reply is waited for: k / interval, rounded (halves to even); 20 for
// the short replies (k 1000) and 200 for the long ones (k 10000) at 50 ms.
int16_t callsToWait(double k, int32_t intervalMs);

// The coefficient block after `block`: the next one that starts within the
// filter (lastTap is the index of its last tap), else 0.
int16_t nextCoefBlock(int16_t block, int16_t lastTap);

// NextSpectrumTrace after a request: 0 (yellow) or 1 (blue). Yellow only (1)
// and blue only (0) fix it; both (2) alternate, blue first from 0.
int16_t nextSpectrumTrace(int16_t current, int16_t traceSelect);

} // namespace polling

#endif
