// The simulated unit itself, where a fault in it would hang or mislead the
// protocol tests: a reply larger than the line holds, and data packets whose
// payload looks like a command packet; the line errors it lets a test inject.
#include "link_fixture.h"

#include "core/library.h"
#include "settings/panel_state.h"

#include <chrono>
#include <future>
#include <thread>

namespace {

using Bytes = sim::Bytes;
using namespace std::chrono_literals;

// Reads from the panel side until `count` bytes have come, or a while passes.
Bytes readAll(size_t count)
{
    Bytes got;
    const auto until = std::chrono::steady_clock::now() + 10s;
    uint8_t buffer[4096];
    while (got.size() < count && std::chrono::steady_clock::now() < until) {
        const int16_t n = velq::lib().ReadComm(Link.PortId, buffer, sizeof buffer);
        if (n > 0)
            got.insert(got.end(), buffer, buffer + n);
        else
            std::this_thread::sleep_for(1ms);
    }
    return got;
}

TEST_F(LinkTest, UnitSendsMoreThanTheLineHoldsWithoutBlocking)
{
    // All 32 blocks of a slot's coefficients, well beyond what a pty takes
    // before the other side reads.
    Bytes big;
    for (int block = 0; block < 32; ++block) {
        const Bytes reply = sim::coefficientReply({}, static_cast<uint8_t>(block), Bytes(768, static_cast<uint8_t>(block)));
        big.insert(big.end(), reply.begin(), reply.end());
    }
    ASSERT_GT(big.size(), 24000u);
    auto sending = std::async(std::launch::async, [&] { unit.send(big); });
    ASSERT_EQ(sending.wait_for(5s), std::future_status::ready) << "send returns before the panel reads";
    EXPECT_TRUE(unit.packets().empty()) << "the log is not held up meanwhile";
    EXPECT_GT(unit.unsentBytes(), 0u);
    EXPECT_EQ(readAll(big.size()), big);
    EXPECT_EQ(unit.unsentBytes(), 0u);
}

TEST_F(LinkTest, DataPacketPayloadIsNeverTakenForCommandPackets)
{
    // A payload that holds a whole command packet and the start of another.
    std::array<uint8_t, 48> payload{};
    const Bytes inner = sim::commandPacket(90, 0x1234);
    std::copy(inner.begin(), inner.end(), payload.begin() + 10);
    payload[40] = '?';
    payload[41] = 'L';
    payload[42] = 'P';
    Bytes line = sim::dataPacket(5, payload);
    const Bytes after = sim::commandPacket(192, 0x2001);
    line.insert(line.end(), after.begin(), after.end());
    velq::lib().WriteComm(Link.PortId, line.data(), static_cast<int16_t>(line.size()));
    ASSERT_TRUE(unit.waitForTraffic(2, 5s));
    const std::vector<sim::Received> traffic = unit.traffic();
    ASSERT_EQ(traffic.size(), 2u);
    EXPECT_TRUE(traffic[0].isData);
    EXPECT_EQ(traffic[0].data.number, 5);
    EXPECT_EQ(traffic[0].data.payload, payload);
    EXPECT_TRUE(traffic[0].data.checksumOk);
    EXPECT_FALSE(traffic[1].isData);
    EXPECT_EQ(traffic[1].command.command, 192);
    EXPECT_EQ(unit.packets().size(), 1u);
    ASSERT_TRUE(panelSees(6)) << "both packets acknowledged";
}

TEST(LineErrors, InjectedFlagsAddUpAndAreReportedOnceBesideThePorts)
{
    static int16_t portFlags = 0;
    const sim::GetCommErrorFunction port = [](int16_t, COMSTAT16* status) -> int16_t {
        status->ReceiveCount = 7;
        return portFlags;
    };
    const sim::GetCommErrorFunction look = sim::errorWordWithLineErrors(port);
    COMSTAT16 status{};
    sim::injectLineErrors(COMM_FRAMING);
    sim::injectLineErrors(COMM_OVERRUN);
    portFlags = COMM_PARITY;
    EXPECT_EQ(look(1, &status), COMM_FRAMING | COMM_OVERRUN | COMM_PARITY);
    EXPECT_EQ(status.ReceiveCount, 7);
    EXPECT_EQ(look(1, &status), COMM_PARITY);
    portFlags = 0;
    EXPECT_EQ(look(1, &status), 0);

    // Taking another port forgets what was still pending.
    sim::injectLineErrors(COMM_CARRIER_LOST);
    EXPECT_EQ(sim::errorWordWithLineErrors(port)(1, &status), 0);
}

} // namespace
