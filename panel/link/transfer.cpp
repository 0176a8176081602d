/*
 * Sends acknowledged packets one try at a time and retries data packets until the unit accepts
 * them, tries run out or the link closes. Each try leaves both queues cleared, so no later try
 * reads a stale reply.
 */
#include "link/transfer.h"

#include "core/text.h"
#include "link/exchange.h"
#include "link/library.h"
#include "link/link_indicators.h"
#include "link/packets.h"
#include "settings/panel_state.h"

#include <string_view>

namespace transfer {
namespace {

std::string_view viewOf(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

} // namespace

QByteArray sendOnce(std::span<const uint8_t> packet)
{
    const velq::Functions& f = velq::lib();
    f.WriteComm(Link.PortId, packet.data(), static_cast<int16_t>(packet.size()));
    // The wait limit is 2 x 100 + 45 = 245 hundredths.
    if (exchange::waitForReply(3, 2 * 100 + 45) != 0)
        f.WaitHundredths(10);
    QString reply = exchange::replyBuffer();
    ReadCommString(Link.PortId, reply, 3);
    exchange::clearQueues();
    return core::textToBytes(reply);
}

Outcome exchangeDataPacket(const protocol::DataPacket& packet)
{
    // A try is used up only by a failed reply, and the link is checked again before every send.
    for (int tries = 5; tries > 0;) {
        if (Link.PortOpen != -1)
            return Outcome::NoLink;
        const QByteArray reply = sendOnce(packet);
        if (protocol::isAcknowledge(viewOf(reply)))
            return Outcome::Accepted;
        --tries;
        // Only a retry request earns the pause. Any other failed reply is sent again at once, and
        // after the fifth failure the loop ends without pausing.
        if (tries > 0 && protocol::asksForRetry(viewOf(reply))) {
            velq::lib().WaitHundredths(235);
            exchange::clearQueues();
        }
    }
    return Outcome::GaveUp;
}

// The link is closed first, then the box is shown, and the status changes only after the box
// returns.
void giveUpLink(const ui::MessageBoxRequest& box)
{
    DisconnectVELQ();
    ui::showMessageBox(box);
    setConnectionStatus(kStatusPortClosed);
}

} // namespace transfer
