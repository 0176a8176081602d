#include "link/unit_status.h"

#include "core/numbers.h"
#include "link/device_commands.h"
#include "link/exchange.h"
#include "core/library.h"
#include "link/link_messages.h"
#include "link/main_window_link.h"
#include "link/packets.h"
#include "core/program_info.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "link/link_busy.h"
#include "ui/error_trap.h"

namespace {

int16_t flagOf(int32_t statusWord)
{
    return (statusWord & protocol::kUnitFlag200) != 0 ? -1 : 0;
}

// The status read is the command exchange with the 46-byte "!MG" block for
// its reply: it allows (timeout x 100 + 100) hundredths of silence, and a port
// error costs a whole second.
exchange::TryRules statusRules(int16_t timeout)
{
    return {static_cast<int16_t>(protocol::kStatusBlockLength), core::toInt16(timeout * 100 + 100), 100, 245};
}

// The version query waits for its 10-byte reply as a command with time-out 2
// waits for its acknowledge.
constexpr exchange::TryRules kVersionRules{static_cast<int16_t>(protocol::kVersionReplyLength), 2 * 100 + 45, 10,
                                           245};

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
    if (Link.LinkInitialised != 0 && Unit.UnitFlag200 != Unit.UnitFlag200Prev && Settings.BandwidthIndex == 4) {
        if (MainWindowLink* main = mainWindowForLink())
            main->unitSampleRateModeChanged();
    }
    Unit.UnitFlag200Prev = Unit.UnitFlag200;
    Unit.OverloadStatus = head.overloadStatus;
    for (int i = 1; i <= 4; ++i)
        Unit.LevelArray(i) = head.slotLevels[static_cast<size_t>(i - 1)];
    for (int i = 1; i <= 10; ++i)
        Unit.SlotOverloadBits(i) = head.slotOverloadBits[static_cast<size_t>(i - 1)];
}

void GrabInitialVELQStatus(int16_t& timeout)
{
    LinkBusy busy;
    ui::ErrorTrap trap(QStringLiteral("GrabInitialVELQStatus"));
    Unit.UnitStatusWord = 0;
    Unit.UnitFlag200 = 0;
    Unit.UnitFlag200Prev = Unit.UnitFlag200;
    Unit.OverloadStatus = 0;
    trap.run([] { exchange::discardPendingPollReply(); });
    exchange::Outcome outcome = exchange::Outcome::NoLink;
    trap.run([&] {
        const protocol::CommandPacket packet = protocol::buildCommandPacket(CmdReadStatus, 0);
        outcome = exchange::sendWithTries(packet, statusRules(timeout), [](const exchange::Reply& reply) {
            // A reply cut short is a failed try like any other wrong reply.
            if (!reply.bytes.startsWith("!MG") || reply.read < static_cast<int16_t>(protocol::kStatusBlockLength))
                return false;
            // Only the status and overload words: meters, slot levels and
            // overload nibbles wait for the first poll.
            const protocol::StatusHead head = protocol::parseStatusHead(reply.data());
            Unit.UnitStatusWord = head.unitStatusWord;
            Unit.UnitFlag200 = flagOf(Unit.UnitStatusWord);
            Unit.UnitFlag200Prev = Unit.UnitFlag200;
            Unit.OverloadStatus = head.overloadStatus;
            return true;
        });
    });
    if (outcome == exchange::Outcome::GaveUp)
        exchange::giveUpLink(trap, [] {
            return linkmessages::commandFailed(exchange::programTitle(), exchange::portName(), CmdReadStatus);
        });
}

void GetVELQVersion()
{
    LinkBusy busy;
    ui::ErrorTrap trap(QStringLiteral("GetVELQVersion"));
    Unit.FirmwareVersion = QStringLiteral("Unknown");
    Unit.BootRomVersion = QStringLiteral("Unknown");
    trap.run([] { exchange::discardPendingPollReply(); });
    exchange::Outcome outcome = exchange::Outcome::NoLink;
    trap.run([&] {
        const protocol::CommandPacket packet = protocol::buildCommandPacket(CmdGetVersion, 0);
        outcome = exchange::sendWithTries(packet, kVersionRules, [](const exchange::Reply& reply) {
            // A short reply, or one with anything but digits where the digits
            // belong, is a failed try: the versions are only taken whole.
            const auto versions = protocol::parseVersionReply(reply.text());
            if (!versions)
                return false;
            Unit.BootRomVersion = QString::fromStdString(versions->bootRom);
            Unit.FirmwareVersion = QString::fromStdString(versions->firmware);
            return true;
        });
    });
    // A unit that never answers is reported, but the link stays up; the pause
    // lets whatever it may still send arrive before it is thrown away.
    if (outcome == exchange::Outcome::GaveUp) {
        trap.run([] {
            ui::showMessageBox(linkmessages::firmwareUnreliable(exchange::programTitle(), exchange::portName(),
                                                                program::supportPhone()));
        });
        trap.run([] {
            velq::lib().WaitHundredths(245);
            exchange::clearQueues();
        });
    }
    trap.run([] {
        if (Unit.FirmwareVersion != QLatin1String("Unknown") &&
            protocol::firmwareBelowMinimum(Unit.FirmwareVersion.toStdString()))
            ui::showMessageBox(linkmessages::firmwareRequiresUpgrade(exchange::programTitle()));
    });
}
