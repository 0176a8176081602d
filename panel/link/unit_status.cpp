#include "link/unit_status.h"

#include "core/numbers.h"
#include "core/text.h"
#include "link/exchange.h"
#include "link/library.h"
#include "link/link_indicators.h"
#include "link/link_messages.h"
#include "link/packets.h"
#include "link/program_info.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/busy.h"
#include "ui/error_trap.h"

namespace {

int16_t flagOf(int32_t statusWord)
{
    return (statusWord & protocol::kUnitFlag200) != 0 ? -1 : 0;
}

struct Reply {
    QByteArray bytes; // the reply buffer: the bytes read, then NUL filler
    int16_t read = 0; // what ReadComm returned
};

Reply readReply(int16_t count)
{
    QString buffer = exchange::replyBuffer();
    Reply reply;
    reply.read = ReadCommString(Link.PortId, buffer, count);
    exchange::clearQueues();
    reply.bytes = core::textToBytes(buffer);
    return reply;
}

std::string_view viewOf(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

enum class Outcome { Read, GaveUp, NoLink };

} // namespace

void DecodeStatusHead(std::span<const uint8_t> reply)
{
    const protocol::StatusHead head = protocol::parseStatusHead(reply);
    for (int k = 1; k <= 6; ++k)
        Unit.MeterLevels(k) = head.meterLevels[static_cast<size_t>(k - 1)];
    Unit.UnitStatusWord = head.unitStatusWord;
    Unit.UnitFlag200 = flagOf(Unit.UnitStatusWord);
    // The unit switches its sample-rate mode at the 11 kHz bandwidth by itself;
    // the settings that depend on it must follow at once.
    if (Link.LinkInitialised != 0 && Unit.UnitFlag200 != Unit.UnitFlag200Prev && Settings.BandwidthIndex == 4 &&
        ApplyDSPSetupHook)
        ApplyDSPSetupHook(0);
    Unit.UnitFlag200Prev = Unit.UnitFlag200;
    Unit.OverloadStatus = head.overloadStatus;
    for (int i = 1; i <= 4; ++i)
        Unit.LevelArray(i) = head.slotLevels[static_cast<size_t>(i - 1)];
    for (int i = 1; i <= 10; ++i)
        Unit.SlotOverloadBits(i) = head.slotOverloadBits[static_cast<size_t>(i - 1)];
}

namespace {

Outcome readStatusWithTries(int16_t timeout)
{
    const velq::Functions& f = velq::lib();
    const protocol::CommandPacket packet = protocol::buildCommandPacket(232, 0);
    const int16_t silence = core::toInt16(timeout * 100 + 100);
    for (int tries = 5; tries > 0;) {
        if (Link.PortOpen != -1)
            return Outcome::NoLink;
        f.WriteComm(Link.PortId, packet.data(), protocol::kCommandPacketLength);
        if (exchange::waitForReply(static_cast<int>(protocol::kStatusBlockLength), silence) != 0)
            f.WaitHundredths(100);
        const Reply reply = readReply(static_cast<int16_t>(protocol::kStatusBlockLength));
        // A reply cut short is a failed try like any other wrong reply.
        if (reply.bytes.startsWith("!MG") && reply.read >= static_cast<int16_t>(protocol::kStatusBlockLength)) {
            const protocol::StatusHead head = protocol::parseStatusHead(protocol::bytesOf(viewOf(reply.bytes)));
            Unit.UnitStatusWord = head.unitStatusWord;
            Unit.UnitFlag200 = flagOf(Unit.UnitStatusWord);
            Unit.UnitFlag200Prev = Unit.UnitFlag200;
            Unit.OverloadStatus = head.overloadStatus;
            return Outcome::Read;
        }
        --tries;
        if (tries > 0 && protocol::asksForRetry(viewOf(reply.bytes))) {
            f.WaitHundredths(245);
            exchange::clearQueues();
        }
    }
    return Outcome::GaveUp;
}

} // namespace

void GrabInitialVELQStatus(int16_t& timeout)
{
    ui::LinkBusy busy;
    ui::ErrorTrap trap(QStringLiteral("GrabInitialVELQStatus"));
    Unit.UnitStatusWord = 0;
    Unit.UnitFlag200 = 0;
    Unit.UnitFlag200Prev = Unit.UnitFlag200;
    Unit.OverloadStatus = 0;
    trap.run([] { exchange::discardPendingPollReply(); });
    Outcome outcome = Outcome::NoLink;
    trap.run([&] { outcome = readStatusWithTries(timeout); });
    if (outcome == Outcome::GaveUp) {
        trap.run([] { DisconnectVELQ(); });
        trap.run([] {
            ui::showMessageBox(linkmessages::commandFailed(exchange::programTitle(), exchange::portName(), 232));
        });
        trap.run([] { setConnectionStatus(kStatusPortClosed); });
    }
}

namespace {

bool queryVersionWithTries()
{
    const velq::Functions& f = velq::lib();
    const protocol::CommandPacket packet = protocol::buildCommandPacket(130, 0);
    for (int tries = 5; tries > 0;) {
        if (Link.PortOpen != -1)
            return false;
        f.WriteComm(Link.PortId, packet.data(), protocol::kCommandPacketLength);
        if (exchange::waitForReply(static_cast<int>(protocol::kVersionReplyLength), 2 * 100 + 45) != 0)
            f.WaitHundredths(10);
        const Reply reply = readReply(static_cast<int16_t>(protocol::kVersionReplyLength));
        // A short reply, or one with anything but digits where the digits
        // belong, is a failed try: the versions are only taken whole.
        if (const auto versions = protocol::parseVersionReply(viewOf(reply.bytes))) {
            Unit.BootRomVersion = QString::fromStdString(versions->bootRom);
            Unit.FirmwareVersion = QString::fromStdString(versions->firmware);
            return true;
        }
        --tries;
        if (tries == 0) {
            ui::showMessageBox(linkmessages::firmwareUnreliable(exchange::programTitle(), exchange::portName(),
                                                                program::supportPhone()));
            f.WaitHundredths(245);
            exchange::clearQueues();
        } else if (protocol::asksForRetry(viewOf(reply.bytes))) {
            f.WaitHundredths(245);
            exchange::clearQueues();
        }
    }
    return false;
}

} // namespace

void GetVELQVersion()
{
    ui::LinkBusy busy;
    ui::ErrorTrap trap(QStringLiteral("GetVELQVersion"));
    Unit.FirmwareVersion = QStringLiteral("Unknown");
    Unit.BootRomVersion = QStringLiteral("Unknown");
    trap.run([] { exchange::discardPendingPollReply(); });
    trap.run([] { queryVersionWithTries(); });
    trap.run([] {
        if (Unit.FirmwareVersion != QLatin1String("Unknown") &&
            protocol::firmwareBelowMinimum(Unit.FirmwareVersion.toStdString()))
            ui::showMessageBox(linkmessages::firmwareRequiresUpgrade(exchange::programTitle()));
    });
}
