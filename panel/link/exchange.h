// The command exchange with the unit and the link's small routines.
//
// Every exchange blocks the calling (user-interface) thread until the unit has
// answered or the tries are used up, and runs no events meanwhile. While no
// link is open (Link.PortOpen is not -1) every send returns at once, sends
// nothing and shows nothing, so the panel works on without a unit.
#ifndef PANEL_LINK_EXCHANGE_H
#define PANEL_LINK_EXCHANGE_H

#include <QString>

#include <cstdint>
#include <span>

// Sends one command packet and waits for "!OK", with up to five tries. cmd is
// written back as its low byte and value as its low 16 bits (-1 becomes 65535).
// timeout is in seconds (callers pass 2, or 60 for the stand-alone memory
// command). On final failure the link is closed, the operator told and the
// status code set to "2"; a caller that needs to know tests Link.PortOpen. An
// acknowledged hello (command 128) sets the status code to "1".
void TransmitVELQCommand(int16_t& cmd, int32_t& value, int16_t& timeout);

// Reads what the receive queue holds, at most count bytes and never more than
// the buffer's length, and rewrites the buffer from a zero-filled area as long
// as the buffer: it comes back one character shorter, the bytes read followed
// by NUL characters, one character per byte. Returns ReadComm's result.
int16_t ReadCommString(int16_t port, QString& buffer, int16_t count);

// Sets text to the characters of all bytes but the last.
void BytesToString(QString& text, std::span<const uint8_t> bytes);

// Configures the open port: 8N1 at the rate of Settings.LocalBaudIndex (an
// index outside 0..2 gives 38400 and is stored back as 3), DTR on only when
// dtrOn is -1. Returns -1 when the library accepted the settings, else 0.
int16_t SetComPortState(int16_t& dtrOn);

// Ends the link (DTR off, port closed, status code "2") when one is up; always
// leaves Link.PortOpen 0 and the menu showing the link down.
void DisconnectVELQ();

// The steps that every exchange with the unit shares; the version query, the
// status read, the data packets and the on-board synthesis build on them.
namespace exchange {

// A reply buffer: a text of 1100 characters, handed fresh to every read.
QString replyBuffer();

// Before a sender puts its packet on the line, an outstanding poll reply is
// waited for (until it has all arrived, or 45 hundredths pass without a new
// byte), thrown away, and the poll bookkeeping cleared; otherwise the sender
// would take the poll's bytes for its own reply. Nothing while no link is open
// or no reply is outstanding.
void discardPendingPollReply();

// Polls the port until `wanted` bytes are queued or `silence` hundredths pass
// without a change of the receive count (measured from the send while nothing
// arrives: every byte restarts the wait). Returns the error flags the port
// reported meanwhile, OR-ed together.
int16_t waitForReply(int wanted, int32_t silence);

// Clears the receive queue, then the transmit queue.
void clearQueues();

// The caption of the port's menu item and the program title, for the failure
// boxes.
QString portName();
QString programTitle();

} // namespace exchange

#endif
