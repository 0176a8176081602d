// Command exchanges against the simulated unit on a pty, asserting on the
// exact bytes the unit received; the drain of a poll reply before every kind
// of exchange.
#include "../panel_support/interface_stand_ins.h"
#include "link_fixture.h"
#include "traffic_log.h"

#include "fast_clock.h"
#include "link/download.h"
#include "link/exchange.h"
#include "core/library.h"
#include "link/link_indicators.h"
#include "link/onboard_synthesis.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"

#include <functional>
#include <string>

namespace {

using Bytes = sim::Bytes;

// Ending of every link-failure message, appended to the failure text.
const QString kCheckAndReconnect = ".  Please check all settings and connections, then attempt reconnect.";

// Sends one command with a timeout of 2 and drops the written-back command and value.
void transmit(int16_t cmd, int32_t value)
{
    int16_t timeout = 2;
    TransmitVELQCommand(cmd, value, timeout);
}

// From the cases, three fixed bytes come first, then the command's low byte, the value's low then
// high byte, and a checksum that makes those four bytes add up to zero mod 256:
// 0x81+0x40+0x00+0x3F = 0x100. The command keeps its low byte (384 becomes 128) and the value its
// low 16 bits (-1 becomes 65535, 0x12345 becomes 0x2345), and both come back rewritten.
TEST_F(LinkTest, PacketsGoOutAsBuiltAndCommandAndValueAreWrittenBack)
{
    struct Case {
        int16_t cmd;
        int32_t value;
        Bytes sent;
        int16_t cmdAfter;
        int32_t valueAfter;
    };
    const Case cases[] = {
        {130, 0, {0x3F, 0x4D, 0x50, 0x82, 0x00, 0x00, 0x7E}, 130, 0},
        {129, 64, {0x3F, 0x4D, 0x50, 0x81, 0x40, 0x00, 0x3F}, 129, 64},
        {17, -1, {0x3F, 0x4D, 0x50, 0x11, 0xFF, 0xFF, 0xF1}, 17, 65535},
        {384, 0, {0x3F, 0x4D, 0x50, 0x80, 0x00, 0x00, 0x80}, 128, 0},
        {90, 0x12345, {0x3F, 0x4D, 0x50, 0x5A, 0x45, 0x23, 0x3E}, 90, 0x2345},
    };
    // The unit answers 130 (the version query) with its version; here it is
    // sent as a plain command.
    unit.queueAnswers(130, {say("!OK")});
    for (const Case& c : cases) {
        // Cleared for each case, so packetBytes holds only this command's packet.
        unit.clearLog();
        int16_t cmd = c.cmd;
        int32_t value = c.value;
        int16_t timeout = 2;
        TransmitVELQCommand(cmd, value, timeout);
        EXPECT_EQ(packetBytes(), std::vector<Bytes>{c.sent}) << "command " << c.cmd;
        EXPECT_EQ(cmd, c.cmdAfter);
        EXPECT_EQ(value, c.valueAfter);
        // The timeout is passed by reference too, but comes back unchanged.
        EXPECT_EQ(timeout, 2);
        EXPECT_EQ(Link.PortOpen, -1);
    }
    // Every case was acknowledged on its first try.
    EXPECT_TRUE(script.messageBoxes().empty());
    EXPECT_TRUE(fastclock::pauses().empty());
}

// How one command fares against a unit that answers as scripted (and "!OK"
// once the script is used up).
struct ReplyCase {
    const char* name;
    // Answers queued for command 91, in order, one per try.
    std::vector<sim::Answer> answers;
    // Packets the unit must receive: one per try, five at most.
    size_t packets;
    // Retry pauses in hundredths, one per retry request that is followed by another try.
    std::vector<int16_t> pauses;
    // Whether the link survives; if it does not, the failure box, the DTR drop and the close are
    // checked.
    bool linkUp;
};

// A try without an acknowledge is repeated, up to five tries. A retry request adds a 245-hundredth
// pause before the next try, while silence or a wrong reply goes straight on. The fifth failure
// gives up the link, so five retry requests cost only four pauses.
TEST_F(LinkTest, TriesRetryRequestsAndFailure)
{
    const sim::Answer rt = say("!RT");
    const ReplyCase cases[] = {
        {"acknowledged at once", {}, 1, {}, true},
        {"acknowledged on the third try", {silence(), silence()}, 3, {}, true},
        {"R and T in bytes 2 and 3 ask for a retry", {say("xRT")}, 2, {245}, true},
        {"a lone !T asks for a retry", {say("!T")}, 2, {245}, true},
        {"OK alone fails without the pause", {say("OK")}, 2, {}, true},
        {"a partial acknowledge fails", {say("!O")}, 2, {}, true},
        {"a trickle restarts the wait with every byte", {trickle("!OK", 150)}, 1, {}, true},
        {"five retry requests: four pauses, then failure", {rt, rt, rt, rt, rt}, 5, {245, 245, 245, 245}, false},
        {"five silences", {silence(), silence(), silence(), silence(), silence()}, 5, {}, false},
        {"retry requests and wrong replies mixed", {rt, say("!NO"), rt, silence(), say("RT!")}, 5, {245, 245},
         false},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        startCase();
        unit.queueAnswers(91, c.answers);
        // Failure shows a box, which the script must answer.
        if (!c.linkUp)
            script.answer(ui::MessageAnswer::Ok);
        transmit(91, 64);
        // Every try resends the same packet.
        EXPECT_EQ(packetBytes(), std::vector<Bytes>(c.packets, sim::commandPacket(91, 64)));
        EXPECT_EQ(fastclock::pauses(), c.pauses);
        EXPECT_EQ(Link.PortOpen, c.linkUp ? -1 : 0);
        if (c.linkUp) {
            EXPECT_TRUE(script.messageBoxes().empty());
            // Tag "1" marks a working link; the failure path below sets "2".
            EXPECT_EQ(LinkIndicators.IconTimerTag, "1");
            continue;
        }
        ASSERT_EQ(script.messageBoxes().size(), 1u);
        EXPECT_EQ(script.messageBoxes()[0],
                  (ui::MessageBoxRequest{"XEB III Communications Failure",
                                         "Communications have failed with XEB III on port COM2 while issuing "
                                         "Command # 91" + kCheckAndReconnect,
                                         ui::MessageButtons::Ok, ui::MessageIcon::Warning, 0}));
        EXPECT_EQ(LinkIndicators.IconTimerTag, "2");
        EXPECT_FALSE(LinkIndicators.ConnectComChecked);
        EXPECT_TRUE(LinkIndicators.DisconnectComChecked);
        // The link is really given up: DTR dropped, then the port closed.
        ASSERT_EQ(settingsRecords().size(), 1u);
        EXPECT_EQ(settingsRecords()[0].Flags, 129);
        EXPECT_EQ(closeCalls(), 1);
    }
}

// Once a failure has closed the port, the next command writes nothing and shows no second box.
TEST_F(LinkTest, LaterSendsReturnAtOnceAfterAFailure)
{
    unit.setSilent(true);
    script.answer(ui::MessageAnswer::Ok);
    transmit(91, 0);
    EXPECT_EQ(unit.packets().size(), 5u);
    unit.clearLog();
    transmit(92, 0);
    EXPECT_TRUE(unitReceivedNothing());
    EXPECT_EQ(script.messageBoxes().size(), 1u);
}

// An acknowledged hello (128) sets the tag to "1"; any other acknowledged command leaves it as it
// was.
TEST_F(LinkTest, HelloSetsTheStatusCodeOrReportsTheUnitMissing)
{
    LinkIndicators.IconTimerTag = "2";
    transmit(128, 0);
    EXPECT_EQ(LinkIndicators.IconTimerTag, "1");

    // Any other acknowledged command leaves the code alone.
    LinkIndicators.IconTimerTag = "2";
    transmit(129, 0);
    EXPECT_EQ(LinkIndicators.IconTimerTag, "2");

    unit.setSilent(true);
    script.answer(ui::MessageAnswer::Ok);
    transmit(384, 0); // command 128 after masking
    // The two earlier commands, plus five unanswered tries of the masked hello.
    EXPECT_EQ(unit.packets().size(), 2u + 5u);
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    // A failed hello is reported as the unit not being present, not as a communications failure.
    EXPECT_EQ(script.messageBoxes()[0],
              (ui::MessageBoxRequest{"XEB III Not Present", "XEB III not present on port COM2" + kCheckAndReconnect,
                                     ui::MessageButtons::Ok, ui::MessageIcon::Warning, 0}));
    EXPECT_EQ(LinkIndicators.IconTimerTag, "2");
    EXPECT_EQ(Link.PortOpen, 0);
}

// Silence adds no pause, so five tries take five waits of 245 hundredths each, with less than 200
// on top.
TEST_F(LinkTest, SilentTriesWaitTwoPointFourFiveSecondsEach)
{
    unit.setSilent(true);
    script.answer(ui::MessageAnswer::Ok);
    const int32_t start = fastclock::now();
    transmit(91, 0);
    const int32_t spent = velq::elapsedHundredths(start, fastclock::now());
    EXPECT_GE(spent, 5 * 245);
    EXPECT_LT(spent, 5 * 245 + 200);
}

TEST_F(LinkTest, PortErrorsAddAShortPauseButDoNotFailTheTry)
{
    // A framing error from the port costs the try a 10-hundredth pause. The acknowledge still
    // counts, so one packet is enough.
    sim::injectLineErrors(COMM_FRAMING);
    transmit(129, 1);
    EXPECT_EQ(unit.packets().size(), 1u);
    EXPECT_EQ(fastclock::pauses(), std::vector<int16_t>{10});
    EXPECT_EQ(Link.PortOpen, -1);
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(LinkTest, UnitHangingUpEndsTheLinkAfterFiveTries)
{
    sim::Answer hangUp;
    hangUp.hangUp = true;
    unit.queueAnswers(91, {hangUp});
    script.answer(ui::MessageAnswer::Ok);
    transmit(91, 7);
    EXPECT_EQ(unit.packets().size(), 1u); // nothing reaches a unit that is gone
    EXPECT_EQ(Link.PortOpen, 0);
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0].title, "XEB III Communications Failure");
    // The hang-up shows as a port error on every try.
    EXPECT_EQ(fastclock::pauses(), std::vector<int16_t>(5, 10));
    // No message box appeared beyond the one the script answered.
    EXPECT_EQ(script.unscripted(), 0);
}

TEST_F(LinkTest, OutstandingPollReplyIsDrainedBeforeTheCommand)
{
    // A bargraph poll is outstanding; its bytes begin like an acknowledge,
    // which the command must not take for its own. With 20 of its 46 bytes in,
    // the drain waits until 45 hundredths pass without a new byte; with all 46
    // in, it does not wait. Either way the bytes are thrown away: the command
    // sees the unit's own answer, here a retry request.
    struct Case {
        size_t arrived;
        bool waits;
    };
    // 20 bytes in leaves the reply incomplete; 46 is all of it.
    for (const Case& c : {Case{20, true}, Case{46, false}}) {
        SCOPED_TRACE(c.arrived);
        startCase();
        pollReplyPartlyIn("!OK", c.arrived, 46);

        unit.queueAnswers(129, {say("!RT")});
        const int32_t start = fastclock::now();
        transmit(129, 64);
        const int32_t spent = velq::elapsedHundredths(start, fastclock::now());

        // Partly in: a quiet 45 hundredths, then the retry pause. All in: less than that total.
        if (c.waits)
            EXPECT_GE(spent, 45 + 245);
        else
            EXPECT_LT(spent, 45 + 245);
        EXPECT_EQ(fastclock::pauses(), std::vector<int16_t>{245});
        // Two identical packets: the first met the retry request, the second the unit's default
        // acknowledge.
        EXPECT_EQ(packetBytes(), std::vector<Bytes>(2, (Bytes{0x3F, 0x4D, 0x50, 0x81, 0x40, 0x00, 0x3F})));
        // The drain clears all the poll bookkeeping, not just the bytes.
        EXPECT_EQ(Link.PollReplyPending, 0);
        EXPECT_EQ(Link.PollReplyLength, 0);
        EXPECT_EQ(Link.PollMissCount, 0);
        EXPECT_TRUE(script.messageBoxes().empty());
    }
}

TEST_F(LinkTest, DownloadAndSynthesisDrainAnOutstandingPollReplyFirst)
{
    // 20 of a status block's 46 bytes are in, and they begin as a retry
    // request: the first data packet must not take them for its answer, which
    // would cost it a pause and a second try.
    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> traffic;
    };
    // Sixteen data packets and one store command for slot 10's 256 taps, as in the download tests.
    std::vector<std::string> download = dataPacketNames(0, 16);
    download.push_back("90:9000");
    const Case cases[] = {
        {"coefficient download",
         [] {
             int16_t slot = 10;
             int16_t taps = 256;
             DonwloadCoeff(slot, taps);
         },
         download},
        {"on-board synthesis",
         [] {
             int16_t slot = 2;
             SynthesizeOnboard(slot);
         },
         {"LP0", "LP1", "192:1007"}},
    };
    // Configuration 0, so slot 10 stores alone; slot 2 gets type 7 for the synthesis case.
    Settings.ChannelConfiguration = 0;
    Device.DevSlotType(2) = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase();
        pollReplyPartlyIn("!RT", 20, 46);
        c.run();
        EXPECT_EQ(trafficLog(unit), c.traffic);
        EXPECT_TRUE(fastclock::pauses().empty()) << "no retry pause";
        EXPECT_EQ(Link.PollReplyPending, 0);
        EXPECT_EQ(Link.PollReplyLength, 0);
        EXPECT_EQ(Link.PollMissCount, 0);
        EXPECT_TRUE(script.messageBoxes().empty());
    }
}

// Without a link, the command and value are still masked and written back, but nothing is sent and
// the outstanding poll is left pending.
TEST_F(LinkTest, NoLinkSendsNothingButStillMasks)
{
    Link.PortOpen = 0;
    Link.PollReplyPending = 20;
    Link.PollReplyLength = 46;
    int16_t cmd = 384;
    int32_t value = -1;
    int16_t timeout = 2;
    TransmitVELQCommand(cmd, value, timeout);
    EXPECT_EQ(cmd, 128);
    EXPECT_EQ(value, 65535);
    EXPECT_TRUE(unitReceivedNothing());
    EXPECT_TRUE(script.messageBoxes().empty());
    EXPECT_TRUE(fastclock::pauses().empty());
    EXPECT_EQ(Link.PollReplyPending, 20); // the poll bookkeeping is left alone
}

// A timeout of 328 cannot be measured, so the command goes to the error trap. Answering No
// requests no end, and the link stays up.
TEST_F(LinkTest, TimeoutThatCannotBeMeasuredGoesToTheErrorTrap)
{
    script.answer(ui::MessageAnswer::No);
    int16_t cmd = 127;
    int32_t value = 0;
    int16_t timeout = 328;
    TransmitVELQCommand(cmd, value, timeout);
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0].title, "TransmitVELQCommand_Err");
    EXPECT_EQ(Link.PortOpen, -1);
    EXPECT_EQ(script.endRequests(), 0);
}

// Baud index 0 to 3 selects 9600, 14400, 19200 or 38400; any other index is stored back as 3.
// Success returns -1, and the record carries the port id, flags 1 with DTR on, and a CTS timeout
// of 2000.
TEST_F(LinkTest, PortStateByBaudIndex)
{
    struct Case {
        int16_t index;
        uint32_t baud;
        int16_t indexAfter;
    };
    const Case cases[] = {{0, 9600, 0}, {1, 14400, 1}, {2, 19200, 2}, {3, 38400, 3}, {7, 38400, 3}, {-2, 38400, 3}};
    for (const Case& c : cases) {
        Settings.LocalBaudIndex = c.index;
        int16_t dtrOn = -1;
        EXPECT_EQ(SetComPortState(dtrOn), -1);
        EXPECT_EQ(Settings.LocalBaudIndex, c.indexAfter);
        EXPECT_EQ(unit.lineBaud(), c.baud) << "index " << c.index;
        ASSERT_FALSE(settingsRecords().empty());
        const DCB16 dcb = settingsRecords().back();
        EXPECT_EQ(dcb.BaudRate, c.baud);
        EXPECT_EQ(dcb.Id, Link.PortId);
        EXPECT_EQ(dcb.Flags, 1);
        EXPECT_EQ(dcb.CtsTimeout, 2000);
    }
    // Only -1 turns DTR on.
    for (int16_t dtrOn : {0, 1}) {
        // Flags 129 is the DTR-off record that also appears when a link is given up.
        EXPECT_EQ(SetComPortState(dtrOn), -1);
        EXPECT_EQ(settingsRecords().back().Flags, 129) << dtrOn;
    }
}

TEST_F(LinkTest, PortStateRefusedIsReported)
{
    // A port that refuses the settings makes SetComPortState return 0 instead of -1.
    velq::libraryForTests().SetCommState16 = [](const DCB16*) -> int16_t { return -1; };
    int16_t dtrOn = -1;
    EXPECT_EQ(SetComPortState(dtrOn), 0);
}

// With a link: DTR dropped (flags 129), the port closed once, tag "2", and the connect and
// disconnect checks flipped.
TEST_F(LinkTest, DisconnectClosesAnOpenLinkAndIsSafeWithoutOne)
{
    setConnectMenuChecks(true);
    DisconnectVELQ();
    EXPECT_EQ(Link.PortOpen, 0);
    EXPECT_EQ(closeCalls(), 1);
    ASSERT_EQ(settingsRecords().size(), 1u);
    EXPECT_EQ(settingsRecords()[0].Flags, 129);
    EXPECT_EQ(LinkIndicators.IconTimerTag, "2");
    EXPECT_FALSE(LinkIndicators.ConnectComChecked);
    EXPECT_TRUE(LinkIndicators.DisconnectComChecked);

    // Again, with no link: only the flag and the check marks change.
    LinkIndicators.IconTimerTag = "1";
    // Without a link: no close and no new record, and the tag stays at "1", yet the checks still
    // flip and the main window is told once.
    setConnectMenuChecks(true);
    int notified = 0;
    {
        MainWindowStandIn mainWindow;
        mainWindow->onLinkIndicators = [&] { ++notified; };
        DisconnectVELQ();
    }
    EXPECT_EQ(closeCalls(), 1);
    EXPECT_EQ(settingsRecords().size(), 1u);
    EXPECT_EQ(LinkIndicators.IconTimerTag, "1");
    EXPECT_FALSE(LinkIndicators.ConnectComChecked);
    EXPECT_TRUE(LinkIndicators.DisconnectComChecked);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(script.messageBoxes().empty());
}

// With no port, ReadComm fails, yet the 8-character buffer comes back as 7 NULs, one shorter.
// BytesToString keeps an inner NUL as a character and turns five bytes into four characters,
// dropping the last; an empty span empties the text.
TEST(ReadCommString, BufferComesBackOneShorterWithNulFiller)
{
    // No port: ReadComm fails, and the buffer still comes back rewritten.
    QString buffer(8, QChar(u'x'));
    EXPECT_LT(ReadCommString(-1, buffer, 3), 0);
    EXPECT_EQ(buffer, QString(7, QChar(u'\0')));

    QString text;
    const uint8_t bytes[] = {'!', 0xE9, 0x00, 'K', 0xFF};
    BytesToString(text, bytes);
    EXPECT_EQ(text.size(), 4);
    EXPECT_EQ(text, QString::fromLatin1("!\xE9\0K", 4));
    BytesToString(text, std::span<const uint8_t>());
    EXPECT_TRUE(text.isEmpty());
}

// A 20-character buffer with count 3 reads ABC and comes back 19 long, padded with NULs. A
// 4-character buffer with count 10 reads four bytes, D to G, but keeps only three.
TEST_F(LinkTest, ReadCommStringReadsAtMostCountAndTheBufferLength)
{
    unit.send(sim::bytesOf("ABCDEFGHIJ"));
    ASSERT_TRUE(panelSees(10));
    QString buffer(20, QChar(u' '));
    EXPECT_EQ(ReadCommString(Link.PortId, buffer, 3), 3);
    EXPECT_EQ(buffer, "ABC" + QString(16, QChar(u'\0')));
    // A buffer shorter than count limits the read; its last byte is lost.
    QString small(4, QChar(u' '));
    EXPECT_EQ(ReadCommString(Link.PortId, small, 10), 4);
    EXPECT_EQ(small, "DEF");
}

} // namespace
