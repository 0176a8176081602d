// The exchanges of packets that the unit acknowledges, as the coefficient
// download and the on-board synthesis run them: one try of a packet, the data
// packet exchange with its five tries, and giving up the link.
//
// Like every exchange these block the calling thread until the unit answers
// or the wait runs out, and do nothing while no link is open.
#ifndef PANEL_LINK_TRANSFER_H
#define PANEL_LINK_TRANSFER_H

#include "link/data_packets.h"
#include "ui/message_box.h"

#include <QByteArray>

#include <cstdint>
#include <span>

namespace transfer {

enum class Outcome { Accepted, GaveUp, NoLink };

// One try: writes the packet, waits until 3 bytes are queued or 245
// hundredths pass without a new byte, pauses 10 hundredths when the port
// flagged errors meanwhile, reads up to 3 bytes and clears the receive queue,
// then the transmit queue. Returns the reply buffer's bytes (what was read,
// then NUL filler).
QByteArray sendOnce(std::span<const uint8_t> packet);

// Up to five tries of one data packet; after a retry request, while tries
// remain, a pause of 235 hundredths (a command waits 245) and both queues
// cleared. NoLink when the link is found closed before a try; GaveUp after
// the fifth failed try, with the link still as it was: the caller gives it up
// with its own box.
Outcome exchangeDataPacket(const protocol::DataPacket& packet);

// Ends the link after a failed transfer: DisconnectVELQ, the box, then the
// status code "2".
void giveUpLink(const ui::MessageBoxRequest& box);

} // namespace transfer

#endif
