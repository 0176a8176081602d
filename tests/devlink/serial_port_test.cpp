// The library's serial port over a real pseudo-terminal, with the simulated unit
// at the far end.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "port_hooks.h"
#include "pty_speed.h"
#include "sim_unit.h"
#include "velqlib32.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kPort = "COM5";

DCB16 settingsFor(int16_t id, uint16_t baud, uint16_t flags = DCB16_BINARY)
{
    DCB16 dcb{};
    dcb.Id = static_cast<uint8_t>(id);
    dcb.BaudRate = baud;
    dcb.ByteSize = 8;
    dcb.Parity = 0;
    dcb.StopBits = 0;
    dcb.Flags = flags;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    return dcb;
}

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override { setenv(kPort, sim.devicePath().c_str(), 1); }

    void TearDown() override
    {
        if (id >= 0)
            CloseComm(id);
        unsetenv(kPort);
        unsetenv("COM6");
    }

    void open()
    {
        id = OpenComm(kPort, 4096, 4096);
        ASSERT_GE(id, 0);
        ASSERT_LE(id, 255);
    }

    // Waits until the receive queue holds at least count bytes; returns the count seen.
    uint16_t waitForReceived(uint16_t count)
    {
        COMSTAT16 status{};
        // A generous bound: a busy machine may be slow to move the bytes.
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < until) {
            GetCommError(id, &status);
            if (status.ReceiveCount >= count)
                break;
            std::this_thread::sleep_for(1ms);
        }
        return status.ReceiveCount;
    }

    sim::SimUnit sim;
    int16_t id = -1;
};

// Every function with the open port's id, a stale id after CloseComm, a wrong
// id, and with no port open at all.
struct FunctionCase {
    const char* name;
    std::function<int16_t(int16_t)> call;
    int16_t resultWithValidId;
    int16_t resultWithBadId;
};

std::vector<FunctionCase> functionCases()
{
    return {
        {"ReadComm", [](int16_t i) { uint8_t b[8]; return ReadComm(i, b, 8); }, 0, -1},
        {"WriteComm", [](int16_t i) { return WriteComm(i, nullptr, 0); }, 0, -1},
        {"FlushComm transmit", [](int16_t i) { return FlushComm(i, 0); }, 0, 1024},
        {"FlushComm receive", [](int16_t i) { return FlushComm(i, 1); }, 0, 1024},
        {"GetCommError",
         [](int16_t i) {
             // A refused query leaves the record as it was.
             COMSTAT16 s;
             std::memset(&s, 0xA5, sizeof s);
             const int16_t r = GetCommError(i, &s);
             const bool untouched = s.Status == 0xA5 && s.Pad == 0xA5 && s.ReceiveCount == 0xA5A5 && s.TransmitCount == 0xA5A5;
             if (r == 1024 && !untouched)
                 return int16_t{-999};
             if (r == 0 && s.Pad != 0xA5)
                 return int16_t{-998};
             return r;
         },
         0, 1024},
        {"SetCommState16", [](int16_t i) { DCB16 d = settingsFor(i, 9600); return SetCommState16(&d); }, 0, -1},
        {"CloseComm", [](int16_t i) { return CloseComm(i); }, 0, -1},
    };
}

TEST_F(SerialPortTest, ResultCodesWithValidStaleWrongAndNoPort)
{
    const auto cases = functionCases();
    for (const auto& c : cases)
        EXPECT_EQ(c.call(7), c.resultWithBadId) << c.name << " with no port open";

    open();
    const auto wrong = static_cast<int16_t>((id + 1) & 0xFF);
    for (const auto& c : cases)
        EXPECT_EQ(c.call(wrong), c.resultWithBadId) << c.name << " with a wrong id";
    for (const auto& c : cases)
        EXPECT_EQ(c.call(id), c.resultWithValidId) << c.name << " with the open port's id";

    // CloseComm ran last: the id is stale now.
    const int16_t stale = id;
    id = -1;
    for (const auto& c : cases)
        EXPECT_EQ(c.call(stale), c.resultWithBadId) << c.name << " with a stale id";
}

TEST_F(SerialPortTest, OpenFailures)
{
    setenv("COM6", "/nonexistent/tty", 1);
    for (const char* name : {"COM6", "COM0", "COM10", "LPT1", "COM", ""})
        EXPECT_EQ(OpenComm(name, 4096, 4096), -10) << name;
    EXPECT_EQ(OpenComm(nullptr, 4096, 4096), -10);

    // Refused queue sizes leave no port open: a proper open works afterwards.
    EXPECT_EQ(OpenComm(kPort, 0, 4096), -5);
    EXPECT_EQ(OpenComm(kPort, 4096, -1), -5);
    open();
    // The library holds one port.
    EXPECT_EQ(OpenComm(kPort, 4096, 4096), -10);
}

TEST_F(SerialPortTest, PortNamesAreCaseInsensitiveAndMapThroughTheEnvironment)
{
    id = OpenComm("com5", 4096, 4096);
    EXPECT_GE(id, 0);
}

TEST_F(SerialPortTest, SecondOpenerOfTheSameDeviceIsRefused)
{
    open();
    // The shared library keeps its own port state apart from the core linked
    // into this test: it stands for another program opening the same device.
    void* other = dlopen(VELQLIB32_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(other, nullptr) << dlerror();
    using OpenFn = int16_t (*)(const char*, int16_t, int16_t);
    auto otherOpen = reinterpret_cast<OpenFn>(dlsym(other, "OpenComm"));
    ASSERT_NE(otherOpen, nullptr);
    EXPECT_EQ(otherOpen(kPort, 4096, 4096), -10);
    // Once we let go, the other one gets it.
    EXPECT_EQ(CloseComm(id), 0);
    id = -1;
    const int16_t otherId = otherOpen(kPort, 4096, 4096);
    EXPECT_GE(otherId, 0);
    using CloseFn = int16_t (*)(int16_t);
    EXPECT_EQ(reinterpret_cast<CloseFn>(dlsym(other, "CloseComm"))(otherId), 0);
    dlclose(other);
}

TEST_F(SerialPortTest, WriteGivesUpWhenTheLineDoesNotDrain)
{
    // A far end that never reads: the pty fills up, and a write returns what
    // went out within its time-out instead of waiting for ever.
    int master = -1;
    int slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::close(slave);
    setenv("COM6", name, 1);
    const int16_t port = OpenComm("COM6", 4096, 4096);
    ASSERT_GE(port, 0);
    std::vector<uint8_t> block(64, 0x55);
    int16_t written = 64;
    for (int i = 0; i < 10000 && written == 64; ++i)
        written = WriteComm(port, block.data(), 64);
    EXPECT_GE(written, 0);
    EXPECT_LT(written, 64);
    EXPECT_EQ(CloseComm(port), 0);
    ::close(master);
}

TEST_F(SerialPortTest, EmptyReadReturnsAtOnce)
{
    open();
    uint8_t buffer[64];
    // A read that waited would hang here until the suite's time-out.
    EXPECT_EQ(ReadComm(id, buffer, sizeof buffer), 0);
}

TEST_F(SerialPortTest, CommandRoundTripThroughTheSimulatedUnit)
{
    open();
    const sim::Bytes packet = sim::commandPacket(91, 300);
    ASSERT_EQ(packet, (sim::Bytes{0x3F, 0x4D, 0x50, 0x5B, 0x2C, 0x01, 0x78}));
    EXPECT_EQ(WriteComm(id, packet.data(), 7), 7);
    ASSERT_TRUE(sim.waitForPackets(1, 2s));
    ASSERT_EQ(sim.packets().size(), 1u);
    EXPECT_EQ(sim.packets()[0].bytes, packet);
    EXPECT_TRUE(sim.packets()[0].checksumOk);

    ASSERT_EQ(waitForReceived(3), 3);
    uint8_t reply[16] = {};
    EXPECT_EQ(ReadComm(id, reply, sizeof reply), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reply), 3), "!OK");

    // The unit asks for a retry when told to, and when the checksum is wrong.
    sim.answerRetryFor(91, 1);
    EXPECT_EQ(WriteComm(id, packet.data(), 7), 7);
    sim::Bytes corrupt = packet;
    corrupt[6] ^= 0x01;
    EXPECT_EQ(WriteComm(id, corrupt.data(), 7), 7);
    ASSERT_EQ(waitForReceived(6), 6);
    EXPECT_EQ(ReadComm(id, reply, sizeof reply), 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reply), 6), "!RT!RT");
    EXPECT_FALSE(sim.packets().back().checksumOk);
}

TEST_F(SerialPortTest, ReadTakesAtMostCountAndLeavesTheRest)
{
    open();
    sim.send({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'});
    ASSERT_EQ(waitForReceived(10), 10);
    uint8_t buffer[16] = {};
    EXPECT_EQ(ReadComm(id, buffer, 4), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "0123");
    COMSTAT16 status{};
    EXPECT_EQ(GetCommError(id, &status), 0);
    EXPECT_EQ(status.ReceiveCount, 6);
    EXPECT_EQ(status.Status, 0);
    EXPECT_EQ(ReadComm(id, buffer, 16), 6);
    EXPECT_EQ(ReadComm(id, buffer, -1), -1);
}

TEST_F(SerialPortTest, FlushClearsOneQueue)
{
    open();
    sim.send({'a', 'b', 'c', 'd', 'e'});
    ASSERT_EQ(waitForReceived(5), 5);

    // Queue 2 is no queue: nothing is cleared.
    EXPECT_EQ(FlushComm(id, 2), 1024);
    EXPECT_EQ(FlushComm(id, -1), 1024);
    COMSTAT16 status{};
    GetCommError(id, &status);
    EXPECT_EQ(status.ReceiveCount, 5);

    // Clearing the transmit queue leaves received bytes alone.
    EXPECT_EQ(FlushComm(id, 0), 0);
    GetCommError(id, &status);
    EXPECT_EQ(status.ReceiveCount, 5);

    EXPECT_EQ(FlushComm(id, 1), 0);
    GetCommError(id, &status);
    EXPECT_EQ(status.ReceiveCount, 0);
    uint8_t buffer[8];
    EXPECT_EQ(ReadComm(id, buffer, 8), 0);
}

struct BaudCase {
    uint16_t baud;
};

class BaudRateTest : public SerialPortTest, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(BaudRateTest, SetsTheSpeedAnd8N1)
{
    open();
    const DCB16 dcb = settingsFor(id, GetParam());
    EXPECT_EQ(SetCommState16(&dcb), 0);
    const TtySpeed speed = readTtySpeed(sim.masterFd());
    ASSERT_TRUE(speed.ok);
    EXPECT_EQ(speed.output, GetParam());
    EXPECT_EQ(speed.input, GetParam());
    EXPECT_EQ(speed.cflag & ttyFlagCSTOPB(), 0u);
}

// 38400 does not fit a signed 16-bit field; 14400 has no POSIX speed constant.
INSTANTIATE_TEST_SUITE_P(PanelRates, BaudRateTest, ::testing::Values(9600, 14400, 19200, 38400));

TEST_F(SerialPortTest, RefusedSettingsChangeNothing)
{
    open();
    const DCB16 good = settingsFor(id, 38400);
    ASSERT_EQ(SetCommState16(&good), 0);

    struct Case {
        const char* what;
        DCB16 dcb;
    };
    const TtySpeed applied = readTtySpeed(sim.masterFd());
    DCB16 wrongId = settingsFor(static_cast<int16_t>((id + 1) & 0xFF), 19200,
                                DCB16_BINARY | DCB16_XON_XOFF_OUTPUT | DCB16_CTS_OUTPUT_FLOW);
    wrongId.StopBits = 2;
    wrongId.Parity = 1;
    wrongId.XonChar = 0x41;
    DCB16 dsrFlow = settingsFor(id, 19200, DCB16_BINARY | DCB16_DSR_OUTPUT_FLOW);
    DCB16 dtrHandshake = settingsFor(id, 19200, DCB16_BINARY | DCB16_DTR_HANDSHAKE);
    DCB16 nineBits = settingsFor(id, 19200);
    nineBits.ByteSize = 9;
    DCB16 badParity = settingsFor(id, 19200);
    badParity.Parity = 5;
    DCB16 oneAndHalfWith8 = settingsFor(id, 19200);
    oneAndHalfWith8.StopBits = 1;
    DCB16 zeroBaud = settingsFor(id, 0);
    for (const Case& c : {Case{"wrong id", wrongId}, Case{"DSR flow", dsrFlow}, Case{"DTR handshake", dtrHandshake},
                          Case{"9 data bits", nineBits}, Case{"parity code 5", badParity},
                          Case{"1.5 stop bits with 8 data bits", oneAndHalfWith8}, Case{"0 baud", zeroBaud}}) {
        EXPECT_EQ(SetCommState16(&c.dcb), -1) << c.what;
        EXPECT_EQ(readTtySpeed(sim.masterFd()), applied) << c.what;
    }
    EXPECT_EQ(SetCommState16(nullptr), -1);
}

TEST_F(SerialPortTest, ParityStopBitsAndXonXoff)
{
    open();
    DCB16 dcb = settingsFor(id, 9600, DCB16_BINARY | DCB16_XON_XOFF_OUTPUT | DCB16_DTR_DISABLE);
    dcb.Parity = 1;
    dcb.StopBits = 2;
    dcb.ByteSize = 7;
    ASSERT_EQ(SetCommState16(&dcb), 0);
    const TtySpeed s = readTtySpeed(sim.masterFd());
    // A pty always keeps 8 bits without parity, whatever it is told; odd parity
    // and the stop bits do show.
    EXPECT_EQ(s.cflag & ttyFlagPARODD(), ttyFlagPARODD());
    EXPECT_EQ(s.cflag & ttyFlagCSTOPB(), ttyFlagCSTOPB());
    EXPECT_EQ(s.iflag & ttyFlagIXON(), ttyFlagIXON());
}

TEST_F(SerialPortTest, NullStripDropsReceivedNulBytes)
{
    open();
    const DCB16 dcb = settingsFor(id, 9600, DCB16_BINARY | DCB16_NULL_STRIP);
    ASSERT_EQ(SetCommState16(&dcb), 0);
    sim.send({'A', 0, 'B', 0});
    ASSERT_EQ(waitForReceived(4), 4);
    uint8_t buffer[8] = {};
    EXPECT_EQ(ReadComm(id, buffer, 8), 2);
    EXPECT_EQ(buffer[0], 'A');
    EXPECT_EQ(buffer[1], 'B');
}

TEST_F(SerialPortTest, ErrorFlagsAreReportedOnceAndCleared)
{
    open();
    COMSTAT16 status{};
    EXPECT_EQ(GetCommError(id, &status), 0);
    devlink::injectCommErrors(COMM_OVERRUN | COMM_FRAMING);
    EXPECT_EQ(GetCommError(id, &status), COMM_OVERRUN | COMM_FRAMING);
    EXPECT_EQ(GetCommError(id, &status), 0);
}

TEST_F(SerialPortTest, HangUpReportsCarrierLost)
{
    open();
    sim.hangUp();
    uint8_t buffer[8];
    EXPECT_EQ(ReadComm(id, buffer, 8), -1);
    COMSTAT16 status{};
    EXPECT_EQ(GetCommError(id, &status) & COMM_CARRIER_LOST, COMM_CARRIER_LOST);
    // Writes fail too; the port stays open until it is closed.
    const sim::Bytes packet = sim::commandPacket(1, 0);
    EXPECT_LT(WriteComm(id, packet.data(), 7), 0);
    EXPECT_EQ(CloseComm(id), 0);
    id = -1;
}

} // namespace
