/*
 * Carries packets to the unit and its replies back over the serial port, using the velq library's
 * comm calls and the shared Link state. A send goes through sendWithTries, which runs tryPacket up
 * to five times. Each try writes the packet, lets waitForReply watch the receive count until the
 * reply length arrives or the line falls silent, copies the queue into a fresh buffer through
 * readReply, and empties both queues with clearQueues. Every step takes Link.PortOpen equal to -1
 * as an open link, and DisconnectVELQ sets it to 0.
 */
#include "link/exchange.h"

#include "core/numbers.h"
#include "core/text.h"
#include "link/device_commands.h"
#include "core/library.h"
#include "link/link_indicators.h"
#include "link/link_messages.h"
#include "core/program_info.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "link/link_busy.h"
#include "ui/error_trap.h"
#include "ui/stand_by.h"

#include <chrono>
#include <thread>
#include <vector>

namespace exchange {

QString replyBuffer()
{
    // The length of this text caps what ReadCommString can read, whatever count asks for, and sets
    // the size of its zero-filled area.
    return QString(1100, QChar(u' '));
}

Reply readReply(int16_t count)
{
    QString buffer = replyBuffer();
    Reply reply;
    reply.read = ReadCommString(Link.PortId, buffer, count);
    // bytes holds the whole rewritten buffer, the reply followed by NUL filler, so its length is
    // the buffer's less one, not the reply's.
    reply.bytes = core::textToBytes(buffer);
    return reply;
}

namespace {

int32_t clockReading()
{
    return velq::lib().WaitHundredths(0);
}

// Between two looks at the receive count. A command and its acknowledge take
// under 3 ms on the wire at 38400 baud, so the wait must see a reply within a
// fraction of a millisecond; it sleeps rather than spins to leave the core free.
void pauseBetweenLooks()
{
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

} // namespace

int16_t waitForReply(int wanted, int32_t silence)
{
    const velq::Functions& f = velq::lib();
    int32_t t0 = clockReading();
    // last starts at 0, so a queue that already holds bytes counts as a change on the first look
    // and restarts the silence clock.
    uint16_t last = 0;
    int16_t errors = 0;
    for (;;) {
        // Error flags are OR-ed over every look, so a flag raised at any point of the wait reaches
        // the return even when later looks are clean.
        errors = static_cast<int16_t>(errors | f.GetCommError(Link.PortId, &Link.CommStatus));
        if (Link.CommStatus.ReceiveCount != last) {
            last = Link.CommStatus.ReceiveCount;
            // Each new byte restarts the silence clock: with silence 245, bytes trickling in one a
            // second keep the wait going until wanted bytes are queued.
            t0 = clockReading();
        }
        // last is the whole queue count, so bytes already queued before the send count toward
        // wanted.
        if (velq::elapsedHundredths(t0, clockReading()) >= silence || last >= wanted)
            return errors;
        // A window shown for the wait (the splash at start-up) keeps its picture.
        ui::keepStandByPainted();
        pauseBetweenLooks();
    }
}

void clearQueues()
{
    const velq::Functions& f = velq::lib();
    f.FlushComm(Link.PortId, 1);
    f.FlushComm(Link.PortId, 0);
}

void discardPendingPollReply()
{
    // Only an open link (PortOpen -1) with a poll reply outstanding has anything to discard.
    if (Link.PortOpen != -1 || Link.PollReplyPending == 0)
        return;
    waitForReply(Link.PollReplyLength, 45);
    clearQueues();
    Link.PollReplyPending = 0;
    Link.PollReplyLength = 0;
    Link.PollMissCount = 0;
}

TryRules commandRules(int16_t timeout)
{
    // Example: timeout 2 gives {3, 245, 10, 245}, and timeout 60 gives silence 6045; toInt16
    // guards the 16-bit field, since the product is computed in int.
    return {3, core::toInt16(timeout * 100 + 45), 10, 245};
}

Reply tryPacket(std::span<const uint8_t> packet, const TryRules& rules)
{
    const velq::Functions& f = velq::lib();
    f.WriteComm(Link.PortId, packet.data(), static_cast<int16_t>(packet.size()));
    // The pause runs only when some error flag was raised during the wait, and it gives the port
    // time before the read.
    if (waitForReply(rules.replyLength, rules.silence) != 0)
        f.WaitHundredths(rules.errorPause);
    // Whatever is queued is read even when the wait ended on silence, so a short or empty reply
    // reaches accept, which turns it down.
    Reply reply = readReply(rules.replyLength);
    // Clearing after the read drops bytes beyond replyLength and anything still arriving, so the
    // next try starts from empty queues.
    clearQueues();
    return reply;
}

Outcome sendWithTries(std::span<const uint8_t> packet, const TryRules& rules,
                      const std::function<bool(const Reply&)>& accept, const std::function<void()>& beforeTry)
{
    // tries drops only after a rejected reply, so only five rejected replies lead to GaveUp;
    // NoLink and Accepted leave at once.
    for (int tries = 5; tries > 0;) {
        // beforeTry runs ahead of the link check, so a beforeTry that closes the link ends the
        // exchange NoLink without this packet being sent.
        if (beforeTry)
            beforeTry();
        if (Link.PortOpen != -1)
            return Outcome::NoLink;
        const Reply reply = tryPacket(packet, rules);
        if (accept(reply))
            return Outcome::Accepted;
        --tries;
        // A retry request costs a try like any other failure; the unit gets a
        // pause to recover before the next one.
        if (tries > 0 && protocol::asksForRetry(reply.text())) {
            velq::lib().WaitHundredths(rules.retryPause);
            clearQueues();
        }
    }
    return Outcome::GaveUp;
}

bool acknowledged(const Reply& reply)
{
    return protocol::isAcknowledge(reply.text());
}

Outcome exchangeDataPacket(const protocol::DataPacket& packet)
{
    return sendWithTries(packet, kDataPacketRules, acknowledged);
}

void giveUpLink(ui::ErrorTrap& trap, const std::function<ui::MessageBoxRequest()>& box)
{
    // The disconnect comes first, so the box appears with the port already closed, and box() reads
    // the port caption and title only then.
    trap.run([] { DisconnectVELQ(); });
    trap.run([&] { ui::showMessageBox(box()); });
    trap.run([] { setConnectionStatus(kStatusPortClosed); });
}

QString portName()
{
    return ComSelectCaption(Settings.LocalPortIndex);
}

QString programTitle()
{
    return program::title();
}

} // namespace exchange

int16_t ReadCommString(int16_t port, QString& buffer, int16_t count)
{
    // The area is as long as the buffer and zero-filled, so positions ReadComm does not fill come
    // back as NUL characters.
    std::vector<uint8_t> area(static_cast<size_t>(buffer.size()), 0);
    // Example: count 3 with an 1100-character buffer reads at most 3 bytes; a negative count is
    // raised to 0 below.
    const auto limit = static_cast<int16_t>(std::min<qsizetype>(count, buffer.size()));
    const int16_t result = velq::lib().ReadComm(port, area.data(), std::max<int16_t>(limit, 0));
    BytesToString(buffer, area);
    return result;
}

void BytesToString(QString& text, std::span<const uint8_t> bytes)
{
    // An empty span gives an empty text rather than an underflowing size - 1.
    text = core::bytesToText(bytes.first(bytes.empty() ? 0 : bytes.size() - 1));
}

int16_t SetComPortState(int16_t& dtrOn)
{
    const uint16_t baud = protocol::baudRateForIndex(Settings.LocalBaudIndex);
    if (baud == 38400)
        Settings.LocalBaudIndex = 3;
    const DCB16 dcb = protocol::buildPortSettings(Link.PortId, Settings.LocalBaudIndex, dtrOn == -1);
    // A result of 0 from SetCommState16 is taken as success and mapped to the -1 used for true.
    return velq::lib().SetCommState16(&dcb) == 0 ? -1 : 0;
}

void DisconnectVELQ()
{
    ui::ErrorTrap trap(QStringLiteral("DisconnectVELQ"));
    if (Link.PortOpen == -1) {
        trap.run([] {
            // 0 is not -1, so buildPortSettings is asked to drop DTR before the port is closed.
            int16_t dtrOff = 0;
            SetComPortState(dtrOff);
        });
        trap.run([] { velq::lib().CloseComm(Link.PortId); });
        trap.run([] { setConnectionStatus(kStatusPortClosed); });
    }
    trap.run([] {
        // This runs under its own trap step whether or not a link was up, so it is reached even
        // when a step above throws.
        Link.PortOpen = 0;
        setConnectMenuChecks(false);
    });
}

void TransmitVELQCommand(int16_t& cmd, int32_t& value, int16_t& timeout)
{
    // A failure box runs a nested event loop: no poll tick may talk to the
    // unit meanwhile.
    LinkBusy busy;
    ui::ErrorTrap trap(QStringLiteral("TransmitVELQCommand"));
    trap.run([] { exchange::discardPendingPollReply(); });
    cmd = static_cast<int16_t>(cmd & 0xFF);
    value = value & 0xFFFF;
    // outcome starts as NoLink, so an exception inside the send runs neither the give-up path nor
    // the status change.
    exchange::Outcome outcome = exchange::Outcome::NoLink;
    trap.run([&] {
        const protocol::CommandPacket packet =
            protocol::buildCommandPacket(static_cast<uint8_t>(cmd), static_cast<uint16_t>(value));
        outcome = exchange::sendWithTries(packet, exchange::commandRules(timeout), exchange::acknowledged);
    });
    // Only GaveUp closes the link here; NoLink means it was already closed, and nothing is shown.
    if (outcome == exchange::Outcome::GaveUp)
        exchange::giveUpLink(trap, [&] {
            // cmd is already masked, so the box names the command byte as sent.
            return linkmessages::commandFailed(exchange::programTitle(), exchange::portName(), cmd);
        });
    if (outcome == exchange::Outcome::Accepted && cmd == CmdPresence)
        trap.run([] { setConnectionStatus(kStatusLinkUp); });
}
