// The version query, the connect-time status read and the decoding of the
// status head.
#include "../panel_support/interface_stand_ins.h"
#include "link_fixture.h"

#include "fast_clock.h"
#include "link/exchange.h"
#include "link/link_indicators.h"
#include "core/program_info.h"
#include "link/unit_status.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"

namespace {

using Bytes = sim::Bytes;

// ---- Version ---------------------------------------------------------------

struct VersionCase {
    // Label passed to SCOPED_TRACE, so a failing expectation names the case it came from.
    const char* name;
    // Answers the simulated unit gives to the first tries of command 130; each entry is used up by
    // one request, and the unit's normal reply follows once they run out.
    std::vector<sim::Answer> answers; // then the unit's own reply, "!VER100331"
    // Number of identical request packets the unit must receive, one per try.
    size_t packets;
    QString bootRom;
    QString firmware;
    // Pauses the fake clock must record, in hundredths of a second.
    std::vector<int16_t> pauses;
    QString box; // title of the box shown, if any
};

// Each case sets up how the unit answers the version request, then checks the packets sent, the
// versions stored, the pauses taken and any box shown.
TEST_F(LinkTest, VersionQuery)
{
    // Kept in one variable so the tables below can repeat it for every silent try.
    const sim::Answer silent = silence();
    const VersionCase cases[] = {
        {"boot ROM 1.02, firmware 3.31", {say("!VER102331")}, 1, "1.02", "3.31", {}, ""},
        {"firmware 3.30 needs an upgrade", {say("!VER102330")}, 1, "1.02", "3.30", {}, "Firmware Requires Upgrade"},
        {"firmware 4.00", {say("!VER102400")}, 1, "1.02", "4.00", {}, ""},
        {"read on the second try after a silent first", {silent, say("!VER102331")}, 2, "1.02", "3.31", {}, ""},
        {"a retry request costs a try and a pause", {say("!RT")}, 2, "1.00", "3.31", {245}, ""},
        {"a bare tag is a failed try", {say("!VER")}, 2, "1.00", "3.31", {}, ""},
        {"a short reply is a failed try", {say("!VER10233")}, 2, "1.00", "3.31", {}, ""},
        {"non-digits are a failed try", {say("!VER10X331"), say("!VER1.2331")}, 3, "1.00", "3.31", {}, ""},
        {"a trickle restarts the wait", {trickle("!VER123456", 100)}, 1, "1.23", "4.56", {}, ""},
        {"no answer at all",
         {silent, silent, silent, silent, silent},
         5,
         "Unknown",
         "Unknown",
         {245},
         "XEB III Firmware Unreliable"},
        {"wrong replies to the end", {say("!VER"), say("!RT"), silent, say("junk"), say("!RT")}, 5, "Unknown",
         "Unknown", {245, 245}, "XEB III Firmware Unreliable"},
    };
    // Every case reuses the same fixture, so startCase must clear the unit log, clock pauses and
    // scripted boxes between them.
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the per-case state; without it, packets and pauses would pile up across cases and
        // the counts checked below would fail.
        startCase();
        unit.queueAnswers(130, c.answers);
        // A box is answered only when one is expected; the size check below then makes sure no
        // other box appeared.
        if (!c.box.isEmpty())
            script.answer(ui::MessageAnswer::Ok);
        // Set to a value no case expects, so each case shows that the query actually wrote the
        // version.
        Unit.FirmwareVersion = "9.99";
        GetVELQVersion();
        // Each try sends the same seven-byte request, so the expected list is that packet repeated
        // c.packets times.
        EXPECT_EQ(packetBytes(), std::vector<Bytes>(c.packets, (Bytes{0x3F, 0x4D, 0x50, 0x82, 0x00, 0x00, 0x7E})));
        EXPECT_EQ(Unit.BootRomVersion, c.bootRom);
        EXPECT_EQ(Unit.FirmwareVersion, c.firmware);
        // Five silent tries give one pause of 245 because, as VersionBoxTexts times it, the pause
        // comes after the box and not after the waits.
        EXPECT_EQ(fastclock::pauses(), c.pauses);
        ASSERT_EQ(script.messageBoxes().size(), c.box.isEmpty() ? 0u : 1u);
        if (!c.box.isEmpty()) {
            EXPECT_EQ(script.messageBoxes()[0].title, c.box);
        }
        // A failed query never gives up the link.
        EXPECT_EQ(Link.PortOpen, -1);
        // Tag "1" here, against "2" after a failed status read, shows the indicator stays in its
        // connected state.
        EXPECT_EQ(LinkIndicators.IconTimerTag, "1");
    }
}

// Checks the full title, text, buttons and icon of both boxes the version query can show.
TEST_F(LinkTest, VersionBoxTexts)
{
    script.answer(ui::MessageAnswer::Ok);
    unit.queueAnswers(130, {say("!VER102330")});
    GetVELQVersion();
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0],
              (ui::MessageBoxRequest{"Firmware Requires Upgrade",
                                     "XEB III firmware version is less than 3.31.  The Ravaza Control panel will "
                                     "continue to run, but some features may not work correctly.\rUse the Romwright "
                                     "to update the XEB III firware to the latest release.",
                                     ui::MessageButtons::Ok, ui::MessageIcon::Warning, 0}));

    script.clear();
    script.answer(ui::MessageAnswer::Ok);
    // A silent unit makes every try time out, so the query reaches its last try and shows the
    // unreliable-firmware box.
    unit.setSilent(true);
    const int32_t start = fastclock::now();
    GetVELQVersion();
    // Measured on the fake clock, so the bounds below test the wait lengths and not real time.
    const int32_t spent = velq::elapsedHundredths(start, fastclock::now());
    // The phone clause is added only when the program has a support number, so the expected text
    // is built the same way.
    const QString phone = program::supportPhone();
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0],
              (ui::MessageBoxRequest{"XEB III Firmware Unreliable",
                                     "XEB III present but failed to respond to version request on port COM2.  The "
                                     "XEB III firmware may be corrupted.  Please contact ZRD" +
                                         (phone.isEmpty() ? QString() : " at " + phone) + " for tech support.",
                                     ui::MessageButtons::Ok, ui::MessageIcon::Warning, 0}));
    // Five waits of 2.45 s, then the pause after the box.
    EXPECT_GE(spent, 6 * 245);
    // Five waits plus one pause give 6 × 245 = 1470 hundredths; the upper bound of 1670 allows two
    // seconds of overhead.
    EXPECT_LT(spent, 6 * 245 + 200);
}

// With the port closed, nothing is sent and both versions read "Unknown", even where they were
// known before the call.
TEST_F(LinkTest, VersionQueryWithoutLinkLeavesUnknown)
{
    Link.PortOpen = 0;
    Unit.FirmwareVersion = "3.31";
    Unit.BootRomVersion = "1.02";
    GetVELQVersion();
    EXPECT_EQ(Unit.FirmwareVersion, "Unknown");
    EXPECT_EQ(Unit.BootRomVersion, "Unknown");
    EXPECT_TRUE(unitReceivedNothing());
    EXPECT_TRUE(script.messageBoxes().empty());
}

// A poll reply of 8 bytes is still pending; the query must read and discard it first, or its bytes
// would be taken as the version answer.
TEST_F(LinkTest, VersionQueryDrainsAnOutstandingPollReply)
{
    Link.PollReplyPending = 20;
    Link.PollReplyLength = 8;
    unit.send(sim::bytesOf("!VER999999"));
    ASSERT_TRUE(panelSees(8));
    GetVELQVersion();
    // These are the unit's own reply, not the stale "!VER999999", so the stale bytes were drained.
    EXPECT_EQ(Unit.FirmwareVersion, "3.31");
    EXPECT_EQ(Unit.BootRomVersion, "1.00");
    // Both poll counters end at zero, so the next poll does not wait for a reply that was already
    // consumed.
    EXPECT_EQ(Link.PollReplyPending, 0);
    EXPECT_EQ(Link.PollReplyLength, 0);
}

// ---- Connect-time status read -----------------------------------------------

const Bytes kStatusRequest{0x3F, 0x4D, 0x50, 0xE8, 0x00, 0x00, 0x18};

// The unit fills every field of its status block, but the connect-time read must store only the
// status word, its 0x200 flag and the overload word.
TEST_F(LinkTest, StatusReadTakesTheStatusAndOverloadWordsOnly)
{
    sim::StatusFields fields;
    fields.meters = {100, 200, 300, 400, 500, 600};
    fields.statusWord = 0x1234;
    fields.overloadWord = 0xC001;
    fields.slotLevels = {1, 2, 3, 4};
    fields.slotOverload = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    unit.setStatusFields(fields);
    // Marked values that must survive the read, proving it leaves meters and levels alone.
    Unit.MeterLevels(1) = 77;
    Unit.LevelArray(1) = 88;
    int16_t timeout = 2;
    GrabInitialVELQStatus(timeout);
    EXPECT_EQ(packetBytes(), std::vector<Bytes>{kStatusRequest});
    EXPECT_EQ(Unit.UnitStatusWord, 0x1234);
    EXPECT_EQ(Unit.UnitFlag200, -1);
    EXPECT_EQ(Unit.UnitFlag200Prev, -1);
    EXPECT_EQ(Unit.OverloadStatus, 0xC001);
    // Meters, slot levels and overload nibbles wait for the first poll.
    EXPECT_EQ(Unit.MeterLevels(1), 77);
    EXPECT_EQ(Unit.LevelArray(1), 88);
    EXPECT_EQ(Unit.SlotOverloadBits(1), 0);
    // A successful first try leaves the caller's timeout argument as it was.
    EXPECT_EQ(timeout, 2);
    EXPECT_TRUE(script.messageBoxes().empty());
}

struct StatusCase {
    const char* name;
    // Answers used up by the first tries of command 232, before the unit sends its normal status
    // block.
    std::vector<sim::Answer> answers; // then the unit's status block, status word 0x0200
    size_t packets;
    std::vector<int16_t> pauses;
    // Whether the read must succeed; a failed read zeroes the stored words and closes the port.
    bool read;
};

TEST_F(LinkTest, StatusReadTries)
{
    sim::StatusFields fields;
    fields.statusWord = 0x0200;
    fields.overloadWord = 0x4000;
    unit.setStatusFields(fields);
    // The first 20 bytes of a real status block, sent so that the reply is too short.
    Bytes partial = sim::statusBlock(fields);
    partial.resize(20);
    sim::StatusFields other = fields;
    // A status head with the tag "!SY" instead of the expected one, plus one trailing byte.
    const Bytes wrongTag = [&] {
        Bytes b = sim::statusHead("!SY", other);
        b.push_back(0);
        return b;
    }();
    const Bytes block = sim::statusBlock(fields);
    const sim::Answer silent = silence();
    const StatusCase cases[] = {
        {"read at once", {}, 1, {}, true},
        {"a retry request, then the block", {say("!RT")}, 2, {245}, true},
        {"a partial block is a failed try", {{partial}}, 2, {}, true},
        {"another tag is a failed try", {{wrongTag}}, 2, {}, true},
        {"a trickle restarts the wait", {trickle(std::string(block.begin(), block.end()), 10)}, 1, {}, true},
        {"no answer at all", {silent, silent, silent, silent, silent}, 5, {}, false},
        {"retry requests to the end", {say("!RT"), say("!RT"), say("!RT"), say("!RT"), say("!RT")}, 5,
         {245, 245, 245, 245}, false},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears packets, pauses and boxes left by the previous case.
        startCase();
        // Nonzero values make both outcomes visible: success writes 0x200 and 0x4000, failure
        // writes zero.
        Unit.UnitStatusWord = 7;
        Unit.OverloadStatus = 7;
        unit.queueAnswers(232, c.answers);
        if (!c.read)
            script.answer(ui::MessageAnswer::Ok);
        int16_t timeout = 2;
        GrabInitialVELQStatus(timeout);
        EXPECT_EQ(packetBytes(), std::vector<Bytes>(c.packets, kStatusRequest));
        EXPECT_EQ(fastclock::pauses(), c.pauses);
        // Status word 0x200 has the 0x200 bit set, so a successful read leaves UnitFlag200 at -1.
        EXPECT_EQ(Unit.UnitStatusWord, c.read ? 0x200 : 0);
        EXPECT_EQ(Unit.UnitFlag200, c.read ? -1 : 0);
        EXPECT_EQ(Unit.UnitFlag200Prev, Unit.UnitFlag200);
        EXPECT_EQ(Unit.OverloadStatus, c.read ? 0x4000 : 0);
        // A failed read closes the link, which is why the indicator tag becomes "2" and the
        // disconnect item is checked.
        EXPECT_EQ(Link.PortOpen, c.read ? -1 : 0);
        if (c.read) {
            EXPECT_TRUE(script.messageBoxes().empty());
            continue;
        }
        ASSERT_EQ(script.messageBoxes().size(), 1u);
        EXPECT_EQ(script.messageBoxes()[0],
                  (ui::MessageBoxRequest{"XEB III Communications Failure",
                                         "Communications have failed with XEB III on port COM2 while issuing Command "
                                         "# 232.  Please check all settings and connections, then attempt reconnect.",
                                         ui::MessageButtons::Ok, ui::MessageIcon::Warning, 0}));
        EXPECT_EQ(LinkIndicators.IconTimerTag, "2");
        EXPECT_TRUE(LinkIndicators.DisconnectComChecked);
    }
}

// Five silent tries of three seconds each take 5 × 300 = 1500 hundredths; the upper bound of 1700
// allows two seconds more.
TEST_F(LinkTest, StatusReadAllowsThreeSecondsOfSilencePerTry)
{
    unit.setSilent(true);
    script.answer(ui::MessageAnswer::Ok);
    const int32_t start = fastclock::now();
    int16_t timeout = 2;
    GrabInitialVELQStatus(timeout);
    const int32_t spent = velq::elapsedHundredths(start, fastclock::now());
    EXPECT_GE(spent, 5 * 300);
    EXPECT_LT(spent, 5 * 300 + 200);
    EXPECT_EQ(unit.packets().size(), 5u);
}

// An injected overrun makes the test expect one request, one 100-hundredths pause and a status
// word of zero, with no further tries.
TEST_F(LinkTest, StatusReadPortErrorsCostASecond)
{
    sim::injectLineErrors(COMM_OVERRUN);
    int16_t timeout = 2;
    GrabInitialVELQStatus(timeout);
    EXPECT_EQ(fastclock::pauses(), std::vector<int16_t>{100});
    EXPECT_EQ(Unit.UnitStatusWord, 0);
    EXPECT_EQ(unit.packets().size(), 1u);
}

// With the port closed, the read only zeroes the status word, both flags and the overload word; no
// packet is sent and no box appears.
TEST_F(LinkTest, StatusReadWithoutLinkOnlyResets)
{
    Link.PortOpen = 0;
    Unit.UnitStatusWord = 0x200;
    Unit.UnitFlag200 = -1;
    Unit.UnitFlag200Prev = -1;
    Unit.OverloadStatus = 0x8000;
    int16_t timeout = 2;
    GrabInitialVELQStatus(timeout);
    EXPECT_EQ(Unit.UnitStatusWord, 0);
    EXPECT_EQ(Unit.UnitFlag200, 0);
    EXPECT_EQ(Unit.UnitFlag200Prev, 0);
    EXPECT_EQ(Unit.OverloadStatus, 0);
    EXPECT_TRUE(unitReceivedNothing());
    EXPECT_TRUE(script.messageBoxes().empty());
}

// The stale block carries status word 0x0200, while the unit's configured block has none, so a
// status word of zero proves the stale bytes were not decoded.
TEST_F(LinkTest, StatusReadDrainsAnOutstandingPollReply)
{
    // A stale "!MG" of a bargraph poll with another status word is outstanding.
    sim::StatusFields stale;
    stale.statusWord = 0x0200;
    Link.PollReplyPending = 20;
    Link.PollReplyLength = 46;
    unit.send(sim::statusBlock(stale));
    ASSERT_TRUE(panelSees(46));
    int16_t timeout = 2;
    GrabInitialVELQStatus(timeout);
    EXPECT_EQ(Unit.UnitStatusWord, 0);
    EXPECT_EQ(unit.packets().size(), 1u);
    EXPECT_EQ(Link.PollReplyPending, 0);
}

// ---- Decoding of the status head --------------------------------------------

// A status block, zero except for the given (position, byte) pairs; positions
// count from 1 at the tag.
Bytes blockWith(std::initializer_list<std::pair<int, uint8_t>> bytes)
{
    // Starts with the three-byte tag and pads with zeros to the full 46 bytes, so each test writes
    // only the positions it checks.
    Bytes block = sim::bytesOf("!MG");
    block.resize(46, 0);
    for (const auto& [position, value] : bytes)
        block[static_cast<size_t>(position - 1)] = value;
    return block;
}

class DecodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPanelState();
        mainWindow = std::make_unique<MainWindowStandIn>();
        (*mainWindow)->onSampleRateModeChange = [this] {
            calls.push_back(0);
            // What the setup sees when it runs: the meters and the flag are
            // new, the overload and level fields still the old ones.
            seenMeter = Unit.MeterLevels(1);
            seenOverload = Unit.OverloadStatus;
            seenLevel = Unit.LevelArray(1);
            seenPrev = Unit.UnitFlag200Prev;
        };
    }
    void TearDown() override { mainWindow.reset(); }

    std::unique_ptr<MainWindowStandIn> mainWindow;
    std::vector<int16_t> calls;
    int16_t seenMeter = 0;
    int32_t seenOverload = 0;
    int32_t seenLevel = 0;
    int16_t seenPrev = 0;
};

TEST_F(DecodeTest, EveryFieldOfTheHead)
{
    // Words are read low byte first: 0x34,0x12 at positions 16–17 gives status word 0x1234 with
    // bit 0x200 set, 0x00,0x80 at 18–19 gives overload 0x8000, and 0x78,0xFC at 20–21 gives level
    // 64632.
    DecodeStatusHead(blockWith({{4, 0xFF}, {5, 0xFF}, {6, 0x00}, {7, 0x80}, {8, 0x34}, {9, 0x12},
                                {16, 0x34}, {17, 0x12}, {18, 0x00}, {19, 0x80}, {20, 0x78}, {21, 0xFC},
                                {22, 0x01}, {23, 0x00}, {36, 0x0F}, {37, 0x31}, {45, 0xFA}}));
    // 0xFF,0xFF at positions 4–5 is expected as 32767, and 0x00,0x80 at 6–7 as 0.
    EXPECT_EQ(Unit.MeterLevels(1), 32767);
    EXPECT_EQ(Unit.MeterLevels(2), 0);
    EXPECT_EQ(Unit.MeterLevels(3), 0x1234);
    EXPECT_EQ(Unit.UnitStatusWord, 4660);
    EXPECT_EQ(Unit.UnitFlag200, -1);
    EXPECT_EQ(Unit.UnitFlag200Prev, -1);
    EXPECT_EQ(Unit.OverloadStatus, 0x8000);
    EXPECT_EQ(Unit.LevelArray(1), 64632);
    EXPECT_EQ(Unit.LevelArray(2), 1);
    EXPECT_EQ(Unit.SlotOverloadBits(1), 1);
    EXPECT_EQ(Unit.SlotOverloadBits(2), 15);
    EXPECT_EQ(Unit.SlotOverloadBits(9), 10);
    EXPECT_EQ(Unit.SlotOverloadBits(10), 0);

    // The head alone (45 bytes) is enough; the equalizer slots are not touched.
    Unit.LevelArray(9) = 5;
    Bytes head = blockWith({{16, 0xFF}, {17, 0xFD}});
    head.resize(45);
    DecodeStatusHead(head);
    // 0xFF,0xFD reads as 0xFDFF = 65023; high byte 0xFD clears bit 0x200, so the flag becomes 0.
    EXPECT_EQ(Unit.UnitStatusWord, 65023);
    EXPECT_EQ(Unit.UnitFlag200, 0);
    EXPECT_EQ(Unit.LevelArray(9), 5);
}

// Reapplying must happen only when the link is initialised, the bandwidth index is 4 and the 0x200
// flag differs from UnitFlag200Prev.
TEST_F(DecodeTest, StatusFlagChangeReappliesTheSetupOnlyWhenConnectedAt11kHz)
{
    struct Case {
        const char* name;
        int16_t linkInitialised;
        int16_t bandwidth;
        int16_t previous;
        // The high status byte: 0x02 sets bit 0x200, while 0x00 and 0xFD leave it clear.
        uint8_t statusHigh; // 0x02 sets bit 0x200
        bool reapplied;
    };
    const Case cases[] = {
        {"flag rises at bandwidth 4", -1, 4, 0, 0x02, true},
        {"flag falls at bandwidth 4", -1, 4, -1, 0x00, true},
        {"no change", -1, 4, -1, 0x02, false},
        {"no change, flag clear", -1, 4, 0, 0xFD, false},
        {"other bandwidth", -1, 3, 0, 0x02, false},
        {"before the connection completed", 0, 4, 0, 0x02, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        Link.LinkInitialised = c.linkInitialised;
        Settings.BandwidthIndex = c.bandwidth;
        Unit.UnitFlag200Prev = c.previous;
        // Old values that the callback must still see; the expectations after it show they are
        // then overwritten by 0x4000 and 5.
        Unit.OverloadStatus = 11;
        Unit.LevelArray(1) = 12;
        // Meter 0x21 at position 4, overload 0x40 at 19 (0x4000) and level 5 at 20 are the new
        // values checked below.
        DecodeStatusHead(blockWith({{4, 0x21}, {17, c.statusHigh}, {18, 0x00}, {19, 0x40}, {20, 0x05}}));
        EXPECT_EQ(calls, c.reapplied ? std::vector<int16_t>{0} : std::vector<int16_t>{});
        if (c.reapplied) {
            EXPECT_EQ(seenMeter, 0x21);
            EXPECT_EQ(seenOverload, 11);
            EXPECT_EQ(seenLevel, 12);
            EXPECT_EQ(seenPrev, c.previous);
        }
        // Prev follows the flag in every case, including when nothing was reapplied.
        EXPECT_EQ(Unit.UnitFlag200Prev, Unit.UnitFlag200);
        EXPECT_EQ(Unit.OverloadStatus, 0x4000);
        EXPECT_EQ(Unit.LevelArray(1), 5);
    }
}

// A flag change seen at another bandwidth still updates Prev, so a later return to bandwidth 4
// compares against that recorded value.
TEST_F(DecodeTest, ChangeSeenAtAnotherBandwidthIsRecorded)
{
    Link.LinkInitialised = -1;
    Settings.BandwidthIndex = 3;
    DecodeStatusHead(blockWith({{17, 0x02}}));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Unit.UnitFlag200Prev, -1);
    // Back at bandwidth 4 the flag is compared with the recorded value.
    Settings.BandwidthIndex = 4;
    // The flag is still set, matching the recorded Prev, so nothing is reapplied.
    DecodeStatusHead(blockWith({{17, 0x02}}));
    EXPECT_TRUE(calls.empty());
    // The flag falls, so the change triggers exactly one reapply.
    DecodeStatusHead(blockWith({{17, 0x00}}));
    EXPECT_EQ(calls, std::vector<int16_t>{0});
}

TEST_F(DecodeTest, ShortHeadIsRefused)
{
    Bytes head = blockWith({});
    head.resize(44);
    // At 44 bytes, one short of the 45-byte head, decoding must throw std::out_of_range rather
    // than read past the end.
    EXPECT_THROW(DecodeStatusHead(head), std::out_of_range);
}

} // namespace
