/*
 * Sends a slot's taps from Synthesis.CoefficientTable as numbered data packets, then issues one
 * store command per 256-tap block. Each step runs through the same error trap, and LinkBusy is
 * held for the whole call.
 */
#include "link/download.h"

#include "link/data_packets.h"
#include "link/device_commands.h"
#include "link/exchange.h"
#include "link/link_messages.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "link/link_busy.h"
#include "ui/error_trap.h"

#include <array>

namespace {

constexpr int kTapsPerBlock = 256;

void downloadPacket(ui::ErrorTrap& trap, int16_t slot, int number)
{
    std::array<float, protocol::kTapsPerPacket> taps{};
    for (int i = 0; i < protocol::kTapsPerPacket; ++i)
        taps[static_cast<size_t>(i)] = Synthesis.CoefficientTable(slot, protocol::kTapsPerPacket * number + i);
    const protocol::DataPayload payload = protocol::coefficientPayload(taps);
    const auto packet = protocol::buildDataPacket(static_cast<uint8_t>(number), payload);
    if (exchange::exchangeDataPacket(packet) == exchange::Outcome::GaveUp)
        exchange::giveUpLink(trap, [&] {
            return linkmessages::coefficientPacketFailed(exchange::programTitle(), exchange::portName(), number);
        });
}

void storeBlock(int slotBits, int block)
{
    int16_t command = CmdStoreCoefBlock;
    // The slot index sits from bit 12 upward and the block number below it. Slot 3, block 2
    // arrives as 2 x 4096 + 2 = 8194.
    int32_t value = slotBits * 4096 + block;
    int16_t timeout = 2;
    TransmitVELQCommand(command, value, timeout);
}

} // namespace

void DonwloadCoeff(int16_t& slot, int16_t& tapCount)
{
    LinkBusy busy;
    ui::ErrorTrap trap(QStringLiteral("DonwloadCoeff"));
    const bool linked = Settings.ChannelConfiguration == 1;
    // In Stereo, Linked an even slot is filled by its odd partner's call, so this call has nothing
    // to send.
    if (linked && slot % 2 == 0)
        return;
    // Any poll reply still pending is dropped before the packets go out.
    trap.run([] { exchange::discardPendingPollReply(); });
    // After a failed packet the link is closed: the packets and store
    // commands that follow find it so and send nothing.
    for (int n = 0; protocol::kTapsPerPacket * n < tapCount; ++n)
        trap.run([&] { downloadPacket(trap, slot, n); });
    // Only whole blocks are stored: 1024 taps give four store commands, for blocks 0..3.
    const int blocks = tapCount / kTapsPerBlock;
    for (int b = 0; b < blocks; ++b)
        trap.run([&] { storeBlock(slot - 1, b); });
    // The same taps into the right channel's twin, the slot after this one.
    if (linked)
        for (int b = 0; b < blocks; ++b)
            trap.run([&] { storeBlock(slot, b); });
}
