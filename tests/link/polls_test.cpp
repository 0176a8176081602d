// The live-data polls against the simulated unit: what each call sends, when
// it collects, and what it makes of the reply.
#include "../panel_support/interface_stand_ins.h"
#include "link_fixture.h"

#include "link/exchange.h"
#include "core/library.h"
#include "link/link_indicators.h"
#include "link/polls.h"
#include "link/unit_status.h"
#include "settings/panel_state.h"
#include "settings/scales.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"

#include <functional>

namespace {

using Bytes = sim::Bytes;

class PollTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        // Turns on the unit's answers to live-data requests; tests that want no answer set it
        // silent instead.
        unit.setLiveDataReplies(true);
        mainWindow = std::make_unique<MainWindowStandIn>();
    }

    void TearDown() override
    {
        // Released before the base teardown, the reverse of the order SetUp built things.
        mainWindow.reset();
        LinkTest::TearDown();
    }

    std::unique_ptr<MainWindowStandIn> mainWindow;

    // A send, then - once the whole reply is queued - the call that collects it.
    void sendAndCollect(const std::function<void()>& poll, uint16_t replyLength)
    {
        // The first call sends and sets a nonzero countdown. panelSees then waits until
        // replyLength bytes are queued, so that the second call finds the whole reply and clears
        // the countdown.
        poll();
        ASSERT_NE(Link.PollReplyPending, 0) << "the first call sends";
        ASSERT_TRUE(panelSees(replyLength));
        poll();
        // A failed ASSERT returns from this helper only; the test that called it carries on.
        ASSERT_EQ(Link.PollReplyPending, 0) << "the second call collects";
    }

    // Lists the commands in the order the simulated unit received them, one entry per packet.
    std::vector<int> commands() const
    {
        std::vector<int> sent;
        for (const sim::CommandPacket& p : unit.packets())
            sent.push_back(p.command);
        return sent;
    }

    // Lists the value words of the same packets, in the same order.
    std::vector<uint16_t> values() const
    {
        std::vector<uint16_t> sent;
        for (const sim::CommandPacket& p : unit.packets())
            sent.push_back(p.value);
        return sent;
    }

    uint16_t queued()
    {
        COMSTAT16 status{};
        // ReceiveCount is the number of bytes waiting to be read on the panel's port.
        velq::lib().GetCommError(Link.PortId, &status);
        return status.ReceiveCount;
    }

    // These values show each decoding rule. Meter 0x8123 loses its top bit and reads 0x0123, and
    // 0xFFFF reads 32767. Slot level 0xFC78 reads 64632, and slot overload 0x1A keeps its low
    // nibble, 0x0A. Status word 0x0001 leaves the flag tested below clear.
    static sim::StatusFields someStatus()
    {
        sim::StatusFields f;
        f.meters = {100, 200, 0x8123, 400, 500, 0xFFFF};
        f.statusWord = 0x0001;
        f.overloadWord = 0x4000;
        f.slotLevels = {1, 2, 3, 0xFC78};
        f.slotOverload = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0x1A};
        return f;
    }
};

// The caption and the text that every connection-lost box must match exactly.
const QString kLost = "XEB III Connection Lost";
const QString kLostText = "XEB III Connection Lost.  Please check all connections before attempting reconnect.";

// Callers queue the Ok answer with script.answer before the call that loses the link.
void expectConnectionLostBox(const ui::UiScript& script)
{
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0],
              (ui::MessageBoxRequest{kLost, kLostText, ui::MessageButtons::Ok, ui::MessageIcon::Warning, 0}));
    EXPECT_EQ(Link.PortOpen, 0);
    EXPECT_EQ(LinkIndicators.IconTimerTag, "2");
}

TEST_F(PollTest, EachMemberSendsItsRequest)
{
    Device.StageFilterLength(1) = 1023;
    struct Case {
        const char* name;
        std::function<void()> poll;
        Bytes packet;
        int16_t pending;
        int16_t length;
    };
    int16_t stage = 1;
    int16_t block = 0;
    // Each request packet follows the checksum rule: 0x5B + 0x01 + 0x00 + 0xA4 = 0x100. The short
    // replies wait 20 calls, while the coefficient and spectral inverse replies wait 200, ten
    // times as long.
    const Case cases[] = {
        {"levels", RequestBargraphData, {0x3F, 0x4D, 0x50, 0xE8, 0x00, 0x00, 0x18}, 20, 46},
        {"equalizer levels", RequestEQData, {0x3F, 0x4D, 0x50, 0xEA, 0x00, 0x00, 0x16}, 20, 8},
        {"coefficients", [&] { RequestCoefData(stage, block); }, {0x3F, 0x4D, 0x50, 0x5B, 0x01, 0x00, 0xA4}, 200,
         815},
        {"spectral inverse", RequestSIFData, {0x3F, 0x4D, 0x50, 0x9F, 0x00, 0x00, 0x61}, 200, 1070},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase();
        // The unit is silent, so no reply arrives and the second call below can only count down.
        unit.setSilent(true);
        c.poll();
        ASSERT_TRUE(unit.waitForPackets(1, std::chrono::seconds(5)));
        EXPECT_EQ(packetBytes(), std::vector<Bytes>{c.packet});
        EXPECT_EQ(Link.PollReplyPending, c.pending);
        EXPECT_EQ(Link.PollReplyLength, c.length);
        // While the reply is outstanding a call only counts down.
        c.poll();
        EXPECT_EQ(Link.PollReplyPending, c.pending - 1);
        EXPECT_EQ(unit.packets().size(), 1u);
        // Cleared so that the next case's first call sends again instead of counting down.
        Link.PollReplyPending = 0;
    }
    // The calls waited are the timer's interval into 1 or 10 seconds.
    (*mainWindow)->pollInterval = 100;
    // With an interval of 100, 1000 / 100 gives 10 calls for the levels reply.
    startCase();
    RequestBargraphData();
    EXPECT_EQ(Link.PollReplyPending, 10);
}

TEST_F(PollTest, LevelsAreCollectedOnALaterCallThenRequestedAgain)
{
    unit.setStatusFields(someStatus());
    // The first request is answered with silence, so the reply is pushed by hand below once the
    // countdown has started.
    unit.queueAnswers(232, {silence()});
    RequestBargraphData();
    ASSERT_TRUE(unit.waitForPackets(1, std::chrono::seconds(5)));
    RequestBargraphData(); // nothing queued yet
    // One call of the twenty is used. The meters keep their zero until a reply is decoded.
    EXPECT_EQ(Link.PollReplyPending, 19);
    EXPECT_EQ(Unit.MeterLevels(1), 0);

    unit.send(sim::statusBlock(someStatus()));
    ASSERT_TRUE(panelSees(46));
    // The expected values follow from someStatus by the rules in parseStatusHead.
    RequestBargraphData();
    EXPECT_EQ(Link.PollReplyPending, 0);
    EXPECT_EQ(Link.PollReplyLength, 0);
    EXPECT_EQ(Unit.MeterLevels(3), 0x0123);
    EXPECT_EQ(Unit.MeterLevels(6), 32767);
    EXPECT_EQ(Unit.OverloadStatus, 0x4000);
    EXPECT_EQ(Unit.LevelArray(4), 64632);
    EXPECT_EQ(Unit.SlotOverloadBits(10), 0x0A);
    EXPECT_EQ(queued(), 0) << "the final byte is purged";

    // After a collect, the next call sends a fresh request rather than counting down.
    RequestBargraphData();
    ASSERT_TRUE(unit.waitForPackets(2, std::chrono::seconds(5)));
    EXPECT_EQ(commands(), (std::vector<int>{232, 232}));
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(PollTest, EqualizerLevelsAreUnsignedWords)
{
    // 0xFEDC lands in LevelArray 10 as 65244, not as a negative word.
    unit.setEqualizerLevels(0x1234, 0xFEDC);
    sendAndCollect(RequestEQData, 8);
    EXPECT_EQ(Unit.LevelArray(9), 0x1234);
    EXPECT_EQ(Unit.LevelArray(10), 0xFEDC);
    // A collected reply leaves the miss count at zero.
    EXPECT_EQ(Link.PollMissCount, 0);
}

TEST_F(PollTest, ReplyLeftOverFromAnotherModeTimesOutOrIsDropped)
{
    // A levels reply outstanding when the spectrum analyzer takes over: the
    // spectrum poll waits for 1070 bytes that never come, for the 20 calls the
    // levels request set, counts one miss, then asks for its own data.
    RequestBargraphData();
    ASSERT_TRUE(panelSees(46));
    // The twentieth call ends the countdown the levels request set. It counts the miss and purges
    // the 46 queued bytes without sending anything.
    for (int call = 1; call <= 20; ++call)
        RequestSpectrumData();
    EXPECT_EQ(Link.PollReplyPending, 0);
    EXPECT_EQ(Link.PollMissCount, 1);
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(commands(), std::vector<int>{232});
    // Only now does the spectrum poll send. With NextSpectrumTrace at 0, it asks for the blue
    // trace, command 160.
    RequestSpectrumData();
    ASSERT_TRUE(unit.waitForPackets(2, std::chrono::seconds(5)));
    EXPECT_EQ(commands(), (std::vector<int>{232, 160}));
    ASSERT_TRUE(panelSees(1070));
    // Drops the 1070 bytes so that they do not reach the next case.
    exchange::clearQueues();

    // A yellow spectrum reply outstanding when the level meters take over: the
    // levels poll finds enough bytes, reads the head, sees "!SY" and drops the
    // reply - not a miss: the count goes back to 0.
    startCase();
    Link.PollReplyPending = 0;
    // TraceSelect 1 makes the spectrum poll ask for the yellow trace, command 159.
    Settings.TraceSelect = 1;
    unit.setStatusFields(someStatus());
    RequestSpectrumData();
    ASSERT_TRUE(panelSees(1070));
    Link.PollMissCount = 7;
    // The 1070 queued bytes cover the 46 that the levels poll waits for.
    RequestBargraphData();
    EXPECT_EQ(Link.PollReplyPending, 0);
    EXPECT_EQ(Link.PollMissCount, 0);
    EXPECT_EQ(Unit.MeterLevels(1), 0) << "a dropped reply is not decoded";
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(commands(), std::vector<int>{159});
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(PollTest, SilentUnitIsLostOnTheMissAfterTwoHundred)
{
    unit.setSilent(true);
    // One send, then twenty calls that run the countdown down to a miss.
    const auto missOnce = [] {
        RequestBargraphData();
        for (int call = 0; call < 20; ++call)
            RequestBargraphData();
    };
    for (int miss = 1; miss <= 200; ++miss)
        missOnce();
    EXPECT_EQ(Link.PollMissCount, 200);
    // PortOpen -1 is the open link, so two hundred misses are still tolerated.
    EXPECT_EQ(Link.PortOpen, -1);
    EXPECT_TRUE(script.messageBoxes().empty());

    // Queued before the box appears, so the connection-lost box is answered Ok.
    script.answer(ui::MessageAnswer::Ok);
    missOnce();
    expectConnectionLostBox(script);
    EXPECT_EQ(Link.PollMissCount, 0) << "a loss through misses starts the count again";

    // Every poll returns at once now, whatever the state says.
    Link.PollReplyPending = 3;
    // With the port closed, the polls neither count down nor send.
    RequestBargraphData();
    RequestSpectrumData();
    EXPECT_EQ(Link.PollReplyPending, 3);
}

TEST_F(PollTest, PortErrorIsAMissAndTheCarrierLossEndsTheLink)
{
    struct Case {
        const char* name;
        int16_t errors;
        int16_t missesBefore;
        bool lost;
        int16_t missesAfter;
    };
    // An error word on the line counts as a miss at once. A carrier loss ends the link on that
    // miss, while a framing error does so only when it is the miss after two hundred.
    const Case cases[] = {
        {"a framing error is one miss", COMM_FRAMING, 0, false, 1},
        {"the miss after two hundred", COMM_FRAMING, 200, true, 201},
        {"carrier lost, first miss", COMM_CARRIER_LOST, 0, true, 1},
        {"carrier lost among other flags", COMM_CARRIER_LOST | COMM_OVERRUN, 12, true, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase();
        Link.PollReplyPending = 0;
        if (c.lost)
            script.answer(ui::MessageAnswer::Ok);
        RequestBargraphData();
        ASSERT_TRUE(panelSees(46));
        Link.PollMissCount = c.missesBefore;
        // The error is injected after the whole reply is queued, so the second call judges the
        // error word instead of reading the complete reply.
        sim::injectLineErrors(c.errors);
        RequestBargraphData();
        EXPECT_EQ(Link.PollReplyPending, 0);
        EXPECT_EQ(Link.PollReplyLength, 0);
        // After a loss through an error word the count keeps its value.
        EXPECT_EQ(Link.PollMissCount, c.missesAfter);
        if (c.lost) {
            expectConnectionLostBox(script);
        } else {
            EXPECT_EQ(Link.PortOpen, -1);
            EXPECT_TRUE(script.messageBoxes().empty());
            EXPECT_EQ(queued(), 0) << "both queues purged";
        }
    }
}

TEST_F(PollTest, UnitHangingUpLosesTheConnectionAtOnce)
{
    RequestSpectrumData();
    ASSERT_TRUE(unit.waitForPackets(1, std::chrono::seconds(5)));
    // Hanging up while the spectrum reply is outstanding loses the link on the next call, without
    // waiting out the countdown.
    unit.hangUp();
    script.answer(ui::MessageAnswer::Ok);
    RequestSpectrumData();
    expectConnectionLostBox(script);
    EXPECT_EQ(Link.PollMissCount, 1);
}

TEST_F(PollTest, CoefficientBlocksCycleWithinTheFilterOnTheStagesSlot)
{
    struct Case {
        int16_t configuration;
        int16_t stage;
        int16_t lastTap;
        std::vector<uint16_t> values;
    };
    // The value holds the slot less one in its top four bits and the block in its low bits. Blocks
    // cycle one per 256 taps, so 1023 gives blocks 1, 2, 3, 0 and 255 leaves only block 0. The
    // first request asks for the block after the one passed in.
    const Case cases[] = {
        {0, 1, 1023, {0x0001, 0x0002, 0x0003, 0x0000, 0x0001}},
        {0, 4, 1023, {0x3001, 0x3002}},
        {0, 2, 255, {0x1000, 0x1000, 0x1000}},
        {0, 1, 511, {0x0001, 0x0000, 0x0001}},
        // Stereo: left stages 1 and 2 on slots 1 and 3, right 3 and 4 on 2 and 4.
        {1, 1, 1023, {0x0001}},
        {1, 2, 1023, {0x2001}},
        {1, 3, 1023, {0x1001, 0x1002, 0x1003, 0x1000}},
        {2, 4, 767, {0x3001, 0x3002, 0x3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "configuration " << c.configuration << " stage " << c.stage);
        startCase();
        Settings.ChannelConfiguration = c.configuration;
        Device.StageFilterLength(c.stage) = c.lastTap;
        int16_t stage = c.stage;
        int16_t block = 0;
        for (uint16_t value : c.values) {
            sendAndCollect([&] { RequestCoefData(stage, block); }, 815);
            EXPECT_EQ(block, value & 0x1F) << "the block asked for is written back";
        }
        EXPECT_EQ(stage, c.stage);
        EXPECT_EQ(values(), c.values);
    }
    // The example of a right-hand stage, byte by byte.
    startCase();
    Settings.ChannelConfiguration = 2;
    Device.StageFilterLength(3) = 1023;
    int16_t stage = 3;
    int16_t block = 0;
    sendAndCollect([&] { RequestCoefData(stage, block); }, 815);
    // Stage 3 in configuration 2 sits on slot 2, so the value is 0x1001, sent 0x01 then 0x10. The
    // checksum holds: 0x5B + 0x01 + 0x10 + 0x94 = 0x100.
    EXPECT_EQ(packetBytes(), std::vector<Bytes>{Bytes({0x3F, 0x4D, 0x50, 0x5B, 0x01, 0x10, 0x94})});
}

TEST_F(PollTest, SpectrumRequestsAlternateAndTheArrivingTraceChoosesTheBuffer)
{
    // The two frames have distinct byte patterns, so a frame put in the wrong buffer fails the
    // comparison.
    Bytes blue(1024), yellow(1024);
    for (size_t i = 0; i < 1024; ++i) {
        blue[i] = static_cast<uint8_t>(i * 7);
        yellow[i] = static_cast<uint8_t>(255 - i % 200);
    }
    unit.setSpectrumFrames(blue, yellow);
    unit.setStatusFields(someStatus());

    struct Case {
        int16_t traceSelect;
        std::vector<int> commands;
    };
    // Starting from NextSpectrumTrace 0, both traces begin with the blue one.
    const Case cases[] = {{2, {160, 159, 160, 159}}, {1, {159, 159}}, {0, {160, 160}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.traceSelect);
        startCase();
        Link.NextSpectrumTrace = 0;
        Settings.TraceSelect = c.traceSelect;
        for (size_t i = 0; i < c.commands.size(); ++i)
            sendAndCollect(RequestSpectrumData, 1070);
        EXPECT_EQ(commands(), c.commands);
    }
    // Buffer A holds the blue frame and buffer B the yellow one, left from the cases above.
    EXPECT_EQ(Bytes(LiveData.SpectrumBufferA.begin(), LiveData.SpectrumBufferA.begin() + 1024), blue);
    EXPECT_EQ(Bytes(LiveData.SpectrumBufferB.begin(), LiveData.SpectrumBufferB.begin() + 1024), yellow);
    EXPECT_EQ(Unit.MeterLevels(2), 200) << "the status head comes with every frame";

    // The unit answers the blue request with a yellow frame: it goes to the
    // yellow buffer.
    startCase();
    Settings.TraceSelect = 0;
    const Bytes other(1024, 0x42);
    // The frame's own tag, not the request, picks the buffer.
    unit.queueAnswers(160, {{sim::spectrumReply("!SY", someStatus(), other)}});
    sendAndCollect(RequestSpectrumData, 1070);
    EXPECT_EQ(Bytes(LiveData.SpectrumBufferB.begin(), LiveData.SpectrumBufferB.begin() + 1024), other);
    EXPECT_EQ(Bytes(LiveData.SpectrumBufferA.begin(), LiveData.SpectrumBufferA.begin() + 1024), blue);
}

TEST_F(PollTest, SpectralInverseWindowGetsLabelsAndCurvesFromTheYellowTrace)
{
    int hookCalls = 0;
    SifWindowStandIn sif;
    // Counts the label updates, one for each frame collected.
    sif->onLabelsChanged = [&] { ++hookCalls; };
    Bytes frame(1024);
    for (size_t i = 0; i < 1024; ++i)
        frame[i] = static_cast<uint8_t>((i * 37) % 256);
    // The shape points are copied across as the shape trace.
    for (int i = 0; i <= 512; ++i)
        Settings.SIFShapeY(i) = static_cast<int16_t>(100 + 3 * i);
    sim::StatusFields overloaded = someStatus();
    // 0x8000 is the yellow trace's overload bit, which turns the caption to "OVL" and both marker
    // labels red.
    overloaded.overloadWord = 0x8000;
    unit.setStatusFields(overloaded);
    unit.setSpectrumFrames(Bytes(1024, 0), frame);

    sendAndCollect(RequestSIFData, 1070);
    EXPECT_EQ(commands(), std::vector<int>{159});
    EXPECT_EQ(SifLabels.YellowTraceOVLDisplayCaption, "OVL");
    EXPECT_EQ(SifLabels.YellowMarkerLabelColor, QColor(255, 0, 0));
    EXPECT_EQ(SifLabels.BlueMarkerLabelColor, QColor(255, 0, 0));
    EXPECT_EQ(hookCalls, 1);
    // Each spectrum point i from 1 to 511 takes the louder of bytes 2i and 2i + 1, passed through
    // LevelToGraphY. Point 0 repeats point 1.
    for (int i = 1; i <= 511; ++i) {
        const int16_t louder = std::max(frame[static_cast<size_t>(2 * i)], frame[static_cast<size_t>(2 * i + 1)]);
        ASSERT_EQ(Settings.SIFSpectrumY(i), LevelToGraphY(louder)) << i;
        ASSERT_EQ(Settings.SIFShapeTraceY(i), 100 + 3 * i) << i;
    }
    EXPECT_EQ(Settings.SIFSpectrumY(0), Settings.SIFSpectrumY(1));
    EXPECT_EQ(Settings.SIFShapeTraceY(0), Settings.SIFShapeTraceY(1));
    EXPECT_EQ(Settings.SIFSpectrumY(512), LevelToGraphY(0)) << "point 512 is not written";
    EXPECT_EQ(Settings.SIFShapeTraceY(512), LevelToGraphY(0));

    // A blue frame, never asked for by this poll, updates the status and the
    // labels but not the curves.
    startCase();
    // A copy of the curve, to show that the blue frame leaves it unchanged.
    const auto spectrumBefore = Settings.SIFSpectrumY;
    sim::StatusFields calm = someStatus();
    calm.overloadWord = 0x4000; // the blue trace's bit does not count
    unit.queueAnswers(159, {{sim::spectrumReply("!SB", calm, Bytes(1024, 0xFF))}});
    sendAndCollect(RequestSIFData, 1070);
    // Without the yellow overload bit, the caption reads "Gain" and the labels are yellow and
    // cyan.
    EXPECT_EQ(SifLabels.YellowTraceOVLDisplayCaption, "Gain");
    EXPECT_EQ(SifLabels.YellowMarkerLabelColor, QColor(255, 255, 0));
    EXPECT_EQ(SifLabels.BlueMarkerLabelColor, QColor(0, 255, 255));
    EXPECT_EQ(Unit.OverloadStatus, 0x4000);
    EXPECT_EQ(hookCalls, 2);
    EXPECT_TRUE(Settings.SIFSpectrumY == spectrumBefore);
}

TEST_F(PollTest, SetupReappliedByTheStatusHead)
{
    // At 11 kHz a change of the unit's status flag re-applies the DSP setup,
    // which talks to the unit at once.
    Link.LinkInitialised = -1;
    Settings.BandwidthIndex = 4;
    std::vector<int16_t> pendingSeen;
    (*mainWindow)->onSampleRateModeChange = [&] {
        pendingSeen.push_back(Link.PollReplyPending);
        int16_t cmd = 129;
        int32_t value = 0;
        int16_t timeout = 2;
        TransmitVELQCommand(cmd, value, timeout);
    };
    sim::StatusFields flagged = someStatus();
    // 0x0200 sets the status flag, while someStatus's 0x0001 leaves it clear.
    flagged.statusWord = 0x0200;

    // The spectral inverse poll forgets its reply before it decodes the head:
    // the setup's exchanges find nothing outstanding.
    unit.setStatusFields(flagged);
    sendAndCollect(RequestSIFData, 1070);
    EXPECT_EQ(pendingSeen, std::vector<int16_t>{0});
    EXPECT_EQ(commands(), (std::vector<int>{159, 129}));

    // The coefficient poll decodes first: the setup's first exchange discards
    // the rest of the reply, so the block is not read and the buffer keeps
    // what an earlier block put there.
    startCase();
    Unit = UnitStatusState{};
    Device.StageFilterLength(1) = 1023;
    std::vector<int32_t> taps(8192);
    for (size_t i = 0; i < taps.size(); ++i)
        taps[i] = static_cast<int32_t>(i) * 1000 - 4000000;
    unit.setStoredTaps(1, taps);
    unit.setStatusFields(someStatus()); // flag clear: no re-application
    int16_t stage = 1;
    int16_t block = 0;
    sendAndCollect([&] { RequestCoefData(stage, block); }, 815);
    const LiveDataBuffers before = LiveData;
    // Block 1 lands at its own tap positions: index 256 holds tap 256.
    EXPECT_EQ(before.CoefBuffer[256], taps[256]);

    pendingSeen.clear();
    // New taps, so any block read from now on would change the buffer.
    unit.setStoredTaps(1, std::vector<int32_t>(8192, 77));
    unit.setStatusFields(flagged);
    sendAndCollect([&] { RequestCoefData(stage, block); }, 815);
    // The coefficient poll's 200-call countdown was still set when the hook ran.
    EXPECT_EQ(pendingSeen, std::vector<int16_t>{200});
    // The trailing 0x0000 is the value of the hook's command 129, not a coefficient block.
    EXPECT_EQ(values(), (std::vector<uint16_t>{0x0001, 0x0002, 0x0000}));
    EXPECT_EQ(commands().back(), 129);
    EXPECT_TRUE(LiveData.CoefBuffer == before.CoefBuffer);
    EXPECT_EQ(Link.PollReplyPending, 0);
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(PollTest, NothingHappensWithoutALink)
{
    // PortOpen 0 is a closed link: every poll returns before touching its state or the port.
    Link.PortOpen = 0;
    Link.PollReplyPending = 5;
    Link.PollReplyLength = 46;
    int16_t stage = 1;
    int16_t block = 3;
    for (const auto& poll : std::vector<std::function<void()>>{RequestBargraphData, RequestEQData,
                                                               [&] { RequestCoefData(stage, block); },
                                                               RequestSpectrumData, RequestSIFData})
        poll();
    Link.PollReplyPending = 0;
    RequestBargraphData();
    RequestSpectrumData();
    // Even with no reply pending, nothing is sent. The length, the block and the next trace all
    // stay as set.
    EXPECT_EQ(Link.PollReplyLength, 46);
    EXPECT_EQ(block, 3);
    EXPECT_EQ(Link.NextSpectrumTrace, 0);
    EXPECT_TRUE(unitReceivedNothing());
}

} // namespace
