// The coefficient download against the simulated unit: the packets and store
// commands it puts on the line, retries and failure, and taps that come back
// through the coefficient poll as they went out.
#include "link_fixture.h"
#include "traffic_log.h"

#include "fast_clock.h"
#include "link/data_packets.h"
#include "link/download.h"
#include "link/link_indicators.h"
#include "link/polls.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"

#include <cmath>
#include <string>

namespace {

using Bytes = sim::Bytes;

class DownloadTest : public LinkTest {
protected:
    // Fills slots 1 to 10, taps 0 to 1023, with 1.2·sin(0.37·i + slot), so each slot differs and
    // peaks near ±1.2; the encoder must then limit some taps to full scale, which the round-trip
    // test below checks.
    void SetUp() override
    {
        LinkTest::SetUp();
        // A different, recognisable tap everywhere, some beyond full scale.
        for (int slot = 1; slot <= 10; ++slot)
            for (int i = 0; i <= 1023; ++i)
                Synthesis.CoefficientTable(slot, i) = static_cast<float>(1.2 * std::sin(0.37 * i + slot));
    }

    // Names of data packets 0 to count−1 as the traffic log writes them; dataPacketNames takes a
    // first and a one-past-last number, so packets(16) covers a 256-tap download at sixteen taps
    // per packet.
    static std::vector<std::string> packets(int count) { return dataPacketNames(0, count); }

    // Appends more to a copy of log, so a case's expected traffic can be written as data packets
    // followed by store commands.
    static std::vector<std::string> then(std::vector<std::string> log, const std::vector<std::string>& more)
    {
        log.insert(log.end(), more.begin(), more.end());
        return log;
    }

    // Runs DonwloadCoeff on copies and checks that both by-reference arguments come back as they
    // went in.
    static void download(int16_t slot, int16_t taps)
    {
        int16_t s = slot;
        int16_t n = taps;
        DonwloadCoeff(s, n);
        EXPECT_EQ(s, slot);
        EXPECT_EQ(n, taps);
    }
};

// Ending of every link-failure message, appended to the failure text.
const QString kCheckAndReconnect = ".  Please check all settings and connections, then attempt reconnect.";

// From the cases, the store command's value has slot − 1 in its top hex digit and the 256-tap
// block in its low digits, so slot 3 with 1024 taps gives 90:2000 to 90:2003. In configuration 1,
// slot 1 also stores into slot 2, slot 2 sends nothing, and equalizer slot 9 also stores into slot
// 10. Configuration 2 stores only the slot named.
TEST_F(DownloadTest, PacketsThenOneStoreCommandPerBlockAndTheLinkedTwin)
{
    struct Case {
        const char* name;
        int16_t configuration;
        int16_t slot;
        int16_t taps;
        std::vector<std::string> traffic;
    };
    const Case cases[] = {
        {"mono slot 3", 0, 3, 1024, then(packets(64), {"90:2000", "90:2001", "90:2002", "90:2003"})},
        {"linked slot 1 stores into slot 2 too", 1, 1, 1024,
         then(packets(64), {"90:0000", "90:0001", "90:0002", "90:0003", "90:1000", "90:1001", "90:1002", "90:1003"})},
        {"linked slot 2 is left to slot 1", 1, 2, 1024, {}},
        {"linked equalizer 1", 1, 9, 256, then(packets(16), {"90:8000", "90:9000"})},
        {"independent equalizer 2", 2, 10, 256, then(packets(16), {"90:9000"})},
        {"independent slot 4", 2, 4, 1024, then(packets(64), {"90:3000", "90:3001", "90:3002", "90:3003"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh, so its log, boxes and pauses are its own.
        startCase();
        Settings.ChannelConfiguration = c.configuration;
        download(c.slot, c.taps);
        EXPECT_EQ(trafficLog(unit), c.traffic);
        EXPECT_TRUE(script.messageBoxes().empty());
        // A download the unit acknowledges throughout costs no retry pause.
        EXPECT_TRUE(fastclock::pauses().empty());
    }
}

// Packet n carries taps 16n to 16n+15 of the slot, so the sixteen packets of a 256-tap download
// are compared byte for byte with what the packet builder makes of the same taps.
TEST_F(DownloadTest, EachPacketCarriesSixteenTapsInOrder)
{
    download(5, 256);
    const std::vector<sim::DataPacket> sent = unit.dataPackets();
    ASSERT_EQ(sent.size(), 16u);
    for (int n = 0; n < 16; ++n) {
        std::array<float, 16> taps{};
        for (int i = 0; i < 16; ++i)
            taps[static_cast<size_t>(i)] = Synthesis.CoefficientTable(5, 16 * n + i);
        const protocol::DataPacket expected = protocol::buildDataPacket(static_cast<uint8_t>(n),
                                                                        protocol::coefficientPayload(taps));
        EXPECT_EQ(sent[static_cast<size_t>(n)].bytes, Bytes(expected.begin(), expected.end())) << "packet " << n;
    }
}

// The unit asks twice for packet 7 again, then acknowledges. Packet 7 goes out three times, then 8
// to 63 and the four store commands follow, and the link stays up.
TEST_F(DownloadTest, RetryRequestsOnAPacketPauseAndGoOn)
{
    unit.queueDataAnswers(7, {say("!RT"), say("!RT")});
    download(1, 1024);
    std::vector<std::string> expected = packets(8);
    expected.insert(expected.end(), {"LP7", "LP7"});
    const std::vector<std::string> rest = dataPacketNames(8, 64);
    expected.insert(expected.end(), rest.begin(), rest.end());
    expected.insert(expected.end(), {"90:0000", "90:0001", "90:0002", "90:0003"});
    EXPECT_EQ(trafficLog(unit), expected);
    // A data packet waits 2.35 s after a retry request (a command 2.45 s).
    EXPECT_EQ(fastclock::pauses(), (std::vector<int16_t>{235, 235}));
    EXPECT_TRUE(script.messageBoxes().empty());
    EXPECT_EQ(Link.PortOpen, -1);
}

// Packet 12 meets silence, a wrong reply, a retry request, silence and "RT", so all five tries
// fail and only the third answer earns a pause. The failure is reported and the port closed once,
// and no store command goes out.
TEST_F(DownloadTest, FifthFailureOfAPacketEndsTheLinkAndSendsNothingMore)
{
    unit.queueDataAnswers(12, {silence(), say("!NO"), say("!RT"), silence(), say("RT")});
    script.answer(ui::MessageAnswer::Ok);
    download(3, 1024);
    std::vector<std::string> expected = packets(12);
    expected.insert(expected.end(), 5, "LP12");
    EXPECT_EQ(trafficLog(unit), expected);
    EXPECT_EQ(fastclock::pauses(), std::vector<int16_t>{235}) << "the last retry request costs no pause";
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0],
              (ui::MessageBoxRequest{"XEB III Communications Failure",
                                     "Communications have failed with XEB III on port COM2 while downloading "
                                     "coefficient packet # 12" + kCheckAndReconnect,
                                     ui::MessageButtons::Ok, ui::MessageIcon::Warning, 0}));
    EXPECT_EQ(Link.PortOpen, 0);
    EXPECT_EQ(LinkIndicators.IconTimerTag, "2");
    EXPECT_EQ(closeCalls(), 1);
}

// Each downloaded slot is read back through four coefficient polls. In each pair of calls the
// first sends the request; the second collects the 815-byte reply once it is in, leaving no reply
// pending.
TEST_F(DownloadTest, TapsComeBackThroughTheCoefficientPoll)
{
    struct Case {
        const char* name;
        int16_t configuration;
        int16_t slot;  // downloaded
        int16_t stage; // read back
    };
    const Case cases[] = {
        {"mono stage 2", 0, 2, 2},
        // In Stereo, Linked the right channel's stage 3 (slot 2) reads the
        // taps downloaded to the left one's slot 1.
        {"linked twin", 1, 1, 3},
    };
    unit.setLiveDataReplies(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase();
        // Cleared so that the read-back cannot pass on values left by the earlier case.
        LiveData = LiveDataBuffers{};
        Settings.ChannelConfiguration = c.configuration;
        download(c.slot, 1024);
        ASSERT_EQ(Link.PortOpen, -1);

        Device.StageFilterLength(c.stage) = 1023;
        int16_t stage = c.stage;
        int16_t block = 0;
        for (int exchange = 0; exchange < 4; ++exchange) {
            RequestCoefData(stage, block);
            ASSERT_TRUE(panelSees(815));
            RequestCoefData(stage, block);
            ASSERT_EQ(Link.PollReplyPending, 0);
        }
        // Expected value: the tap limited to ±1, times 8388607. The 1.0 tolerance allows for
        // rounding to whole device steps, so a 1.2 tap must come back as 8388607.
        for (int i = 0; i <= 1023; ++i) {
            const double tap = Synthesis.CoefficientTable(c.slot, i);
            const double sent = std::clamp(tap, -1.0, 1.0) * 8388607.0;
            ASSERT_LE(std::abs(LiveData.CoefBuffer[static_cast<size_t>(i)] - sent), 1.0) << "tap " << i;
        }
        // The buffer keeps one element past index 8191 equal to it, the same rule
        // requireLinkStateInRange enforces.
        EXPECT_EQ(LiveData.CoefBuffer[8192], LiveData.CoefBuffer[8191]);
    }
}

// With PortOpen 0, neither a slot download nor an equalizer download writes anything, and no
// failure box appears.
TEST_F(DownloadTest, NothingWithoutALink)
{
    Link.PortOpen = 0;
    Settings.ChannelConfiguration = 1;
    download(1, 1024);
    download(9, 256);
    EXPECT_TRUE(unitReceivedNothing());
    EXPECT_TRUE(script.messageBoxes().empty());
}

// Slot 11 lies outside the table, so the download's error trap shows its box before any traffic.
// Answering Yes counts one end request.
TEST_F(DownloadTest, SlotOutsideTheTableGoesToTheErrorTrap)
{
    script.answer(ui::MessageAnswer::Yes);
    download(11, 256);
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0].title, "DonwloadCoeff_Err");
    EXPECT_EQ(script.endRequests(), 1);
    EXPECT_TRUE(unitReceivedNothing());
}

} // namespace
