// The command exchange with the unit and the link's small routines.
//
// Every exchange blocks the calling (user-interface) thread until the unit has
// answered or the tries are used up, and runs no events meanwhile. While no
// link is open (Link.PortOpen is not -1) every send returns at once, sends
// nothing and shows nothing, so the panel works on without a unit.
#ifndef PANEL_LINK_EXCHANGE_H
#define PANEL_LINK_EXCHANGE_H

#include "link/data_packets.h"
#include "link/packets.h"
#include "ui/error_trap.h"
#include "ui/message_box.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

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

// The steps that every exchange with the unit shares: the command exchange
// above, the version query, the status read, the data packets of the
// coefficient download and the on-board synthesis, and the polls.
namespace exchange {

// A reply buffer: a text of 1100 characters, handed fresh to every read.
QString replyBuffer();

// A reply as read from the port.
struct Reply {
    QByteArray bytes;  // the reply buffer: the bytes read, then NUL filler
    int16_t read = 0;  // what ReadComm returned
    std::string_view text() const { return {bytes.constData(), static_cast<size_t>(bytes.size())}; }
    std::span<const uint8_t> data() const { return protocol::bytesOf(text()); }
};

// Reads up to `count` bytes into a fresh reply buffer (ReadCommString); the
// queues are left as they are.
Reply readReply(int16_t count);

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

// How one kind of exchange waits for its reply, and what a try costs besides.
struct TryRules {
    int16_t replyLength; // the wait ends once this many bytes are queued; the read takes as many
    int32_t silence;     // ... or once this many hundredths pass without a new byte
    int16_t errorPause;  // hundredths waited before the read when the port flagged errors meanwhile
    int16_t retryPause;  // hundredths waited after a retry request while tries remain
};

// A command packet's rules: a 3-byte acknowledge, timeout x 100 + 45
// hundredths of silence (2.45 s for timeout 2), 10 hundredths after a port
// error, 245 after a retry request. Throws core::OverflowError for a time-out
// above 327 s, which the wait cannot measure.
TryRules commandRules(int16_t timeout);
// A data packet's: those of a command with time-out 2, but a pause of 235
// hundredths after a retry request.
inline constexpr TryRules kDataPacketRules{3, 2 * 100 + 45, 10, 235};

// One try: writes the packet, waits by the rules, pauses when the port flagged
// errors meanwhile, reads up to replyLength bytes, then clears the receive
// queue and the transmit queue.
Reply tryPacket(std::span<const uint8_t> packet, const TryRules& rules);

enum class Outcome { Accepted, GaveUp, NoLink };

// The acknowledge that accepts a command or data packet: a reply that begins
// with "!OK".
bool acknowledged(const Reply& reply);

// Up to five tries of one packet. Before each try `beforeTry` runs (when
// given), then the link is looked at: when it is closed the exchange ends at
// once, NoLink, with nothing more sent and nothing shown. A try whose reply
// `accept` takes (it may keep what it needs of it) ends the exchange,
// Accepted. Every other try counts as failed, whatever its cause; while tries
// remain, one whose reply asks for a retry costs rules.retryPause and both
// queues cleared. After the fifth failed try: GaveUp, with the link still as
// it was, so that the caller gives it up, or goes on, with its own box.
Outcome sendWithTries(std::span<const uint8_t> packet, const TryRules& rules,
                      const std::function<bool(const Reply&)>& accept,
                      const std::function<void()>& beforeTry = nullptr);

// A data packet, accepted by "!OK", with its five tries.
Outcome exchangeDataPacket(const protocol::DataPacket& packet);

// Gives the link up after the unit failed an exchange: DisconnectVELQ, the box
// that `box` builds once the link is closed, then the status code "2". Each
// step runs under the caller's trap, so that an error in one still lets the
// next run.
void giveUpLink(ui::ErrorTrap& trap, const std::function<ui::MessageBoxRequest()>& box);

// The caption of the port's menu item and the program title, for the failure
// boxes.
QString portName();
QString programTitle();

} // namespace exchange

#endif
