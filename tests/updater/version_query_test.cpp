// The firmware version query: the request and the reading of the reply as
// plain functions, then "Check Firmware" on the version page against the
// simulated unit's running firmware, one table row per reply.
#include "firmware_file.h"
#include "page_texts.h"
#include "serial_control.h"
#include "sim_fixture.h"
#include "version_query.h"

#include <cmath>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace std::chrono_literals;
using testing_support::UpdaterOnSim;
using testing_support::When;

namespace {

// The two result lines the version page can show; the table rows below use the same texts as
// kOlder and kCurrent.
const QString kNeedsUpdating = QStringLiteral("Your firmware needs updating.  Click Next to proceed with update.");
const QString kUpToDate =
    QStringLiteral("Your firmware is up to date and does not need replacing.  Click Cancel to Exit.");
// The seven bytes every query must send, compared byte for byte whatever the product or speed.
const sim::Bytes kRequest{0x3F, 0x4D, 0x50, 0x82, 0x00, 0x00, 0x7E};

// ---- the request and the reply, without a port -----------------------------------

TEST(VersionRequest, IsTheCommandPacketOfCommand130)
{
    // The request is built without a port, so it can be checked apart from any line.
    const QByteArray request = romwright::versionRequest();
    EXPECT_EQ(sim::Bytes(request.begin(), request.end()), kRequest);
}

struct ReplyCase {
    const char* reply;
    std::optional<int> thousandths;
};

class ReplyVersion : public ::testing::TestWithParam<ReplyCase> {};

// For "!VER100331" bytes eight to ten are "331", read as 3.31 and returned as 3310 thousandths; a
// reply under ten bytes, with another tag or with non-digits there gives no value.
TEST_P(ReplyVersion, ReadsBytesEightToTen)
{
    EXPECT_EQ(romwright::replyVersion(QByteArray(GetParam().reply)), GetParam().thousandths) << GetParam().reply;
}

// The digits before the eighth byte do not enter the result: "100" and "999" both leave only the
// last three, giving 3310 and 3300.
INSTANTIATE_TEST_SUITE_P(Replies, ReplyVersion,
    ::testing::Values(ReplyCase{"!VER100331", 3310}, ReplyCase{"!VER999330", 3300},
        ReplyCase{"!VER100331\r\n!OK", 3310},   // bytes after the tenth are ignored
        ReplyCase{"!VER100901", 9010}, ReplyCase{"!VER100000", 0},
        ReplyCase{"!VER10033", std::nullopt},   // nine bytes
        ReplyCase{"!ver100331", std::nullopt},  // the tag in small letters
        ReplyCase{"?VER100331", std::nullopt}, ReplyCase{"!VER100abc", std::nullopt},
        ReplyCase{"!VER1003.1", std::nullopt},  // "3..1" is no number
        ReplyCase{"", std::nullopt}));

TEST(VersionInThousandths, ComparesAsTheDecimalsWereWritten)
{
    // As binary fractions 3.31f and the unit's 3.31 need not agree; as
    // thousandths they do, and a hundredth apart stays apart.
    for (const char* text : {"3.31", "3.3", "0.01", "9.99", "12.5"}) {
        // parseVersion reads a decimal text as a float; rounding it to thousandths must give the
        // written decimals, for example "12.5" gives 12500.
        const std::optional<float> version = romwright::parseVersion(text);
        ASSERT_TRUE(version) << text;
        EXPECT_EQ(romwright::versionInThousandths(*version), std::lround(std::stod(text) * 1000)) << text;
    }
    // A hundredth apart stays apart: 3300 against 3310.
    EXPECT_LT(romwright::versionInThousandths(3.30f), romwright::versionInThousandths(3.31f));
    // The file's 3.31 and the unit's reply for 3.31 meet as the same integer, 3310, so the
    // comparison is exact.
    EXPECT_EQ(romwright::versionInThousandths(3.31f), *romwright::replyVersion("!VER100331"));
}

// ---- the query against the unit ----------------------------------------------------

class VersionQueryTest : public UpdaterOnSim {
protected:
    VersionQueryTest()
        : UpdaterOnSim(25ms)
    {
    }

    // Checks where a failed query lands: the CommError page with the plain caption and WizardStep
    // 2, one beep from that page, and Previous back to the port page under the Step 2 caption.
    void expectOnCommError()
    {
        ASSERT_EQ(currentName(), "CommError");
        EXPECT_EQ(current()->windowTitle(), QStringLiteral("Romwright"));
        EXPECT_EQ(firmware.WizardStep, 2);
        ASSERT_EQ(dialogs.beeps.size(), 1u);
        EXPECT_EQ(dialogs.beeps[0].page, QStringLiteral("CommError"));
        press("Previous");
        ASSERT_EQ(currentName(), "ComPortSelect");
        EXPECT_EQ(current()->windowTitle(), QStringLiteral("Romwright - Step 2"));
    }
};

// script changes the simulated unit's version reply; left unchanged, the unit answers 3.31, as the
// SameVersion row shows.
struct QueryCase {
    const char* name;
    int16_t product;
    int32_t baud;
    const char* fileVersion;
    std::function<void(sim::SimBootLoader::VersionScript&)> script;
    const char* result; // the result line; nullptr: the query fails
    bool nextEnabled;
};

void PrintTo(const QueryCase& c, std::ostream* os)
{
    *os << c.name;
}

sim::Bytes bytes(const char* text)
{
    return sim::bytesOf(text);
}

class QueryCases : public VersionQueryTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(QueryCases, EndsAsTheReplySays)
{
    const QueryCase& c = GetParam();
    // Starts each row from the default script so a row changes only what its lambda sets.
    sim::SimBootLoader::VersionScript script;
    c.script(script);
    unit.setVersionScript(script);
    romwright::CheckFirmwareVersion& page = openVersionPage(c.product, c.baud, c.fileVersion);
    // Records every text Label2 takes during the query, since each status line is overwritten
    // before the press returns.
    testing_support::LabelTrail status(page, page.Label2());

    // The checks below read the state after the press returns, whether the query succeeded or
    // failed.
    press("Command1");

    // The request is the same 7 bytes whatever the product or speed, on a
    // line at the chosen speed, 8 data bits, no parity, 1 stop bit.
    EXPECT_EQ(unit.received(), kRequest);
    // The line settings the unit saw when the request arrived.
    const sim::LineFormat line = unit.requestLine();
    EXPECT_EQ(line.baud, static_cast<uint32_t>(c.baud));
    EXPECT_TRUE(line.eightDataBits);
    EXPECT_FALSE(line.parity);
    EXPECT_FALSE(line.twoStopBits);
    const QString product = romwright::ProductTitle(c.product);
    EXPECT_TRUE(status.saw(QStringLiteral("Finding %1 ...").arg(product))) << status.texts().join('|').toStdString();
    EXPECT_TRUE(status.saw(QStringLiteral("Requesting Firmware Information. . .")));
    // The port is closed on both success and failure.
    expectPortClosed();
    EXPECT_TRUE(dialogs.messages.empty());

    // Rows with no result line expect the error page instead of a result.
    if (c.result == nullptr) {
        expectOnCommError();
        return;
    }
    EXPECT_TRUE(status.saw(QStringLiteral("Checking Firmware Version. . .")));
    ASSERT_EQ(currentName(), "CheckFirmwareVersion");
    // On success the status label gives way to the result label.
    EXPECT_FALSE(page.Label2()->isVisible());
    EXPECT_TRUE(page.Label3()->isVisible());
    EXPECT_EQ(page.Label3()->text(), QString::fromLatin1(c.result));
    // Next is enabled only when the unit's version is below the file's.
    EXPECT_EQ(page.NextButton()->isEnabled(), c.nextEnabled);
    EXPECT_TRUE(page.Command1()->isEnabled());
    EXPECT_TRUE(page.Previous()->isEnabled());
    EXPECT_TRUE(dialogs.beeps.empty());
}

const char* const kOlder = "Your firmware needs updating.  Click Next to proceed with update.";
const char* const kCurrent = "Your firmware is up to date and does not need replacing.  Click Cancel to Exit.";

// UnitOlderThanFile compares the unit's 3300 with the file's 3310 and needs updating; SameVersion
// compares 3310 with 3310, and equal counts as up to date; ReplyTooLate delays the reply by seven
// ticks, past the query's limit.
INSTANTIATE_TEST_SUITE_P(Replies, QueryCases,
    ::testing::Values(
        QueryCase{"UnitOlderThanFile", 1, 38400, "3.31",
            [](auto& s) { s.reply = sim::versionReply("100", "330"); }, kOlder, true},
        QueryCase{"UnitAHundredthOlder", 0, 9600, "3.32", [](auto&) {}, kOlder, true},
        QueryCase{"SameVersion", 1, 19200, "3.31", [](auto&) {}, kCurrent, false},
        QueryCase{"UnitNewer", 0, 14400, "3.30", [](auto&) {}, kCurrent, false},
        QueryCase{"ReplyInTwoPiecesWithTail", 1, 38400, "3.31",
            [](auto& s) {
                // The reply comes as six bytes, then the rest 1.5 ticks later; the query must join
                // the pieces, and the tail after the tenth byte is ignored.
                s.reply = bytes("!VER100330\r\n!OK");
                s.splitAt = 6;
                s.splitGapTicks = 1.5;
            },
            kOlder, true},
        QueryCase{"Silence", 1, 38400, "3.31", [](auto& s) { s.reply.reset(); }, nullptr, false},
        QueryCase{"NineCharacters", 0, 9600, "3.31", [](auto& s) { s.reply = bytes("!VER10033"); }, nullptr, false},
        QueryCase{"TagInSmallLetters", 1, 38400, "3.31", [](auto& s) { s.reply = bytes("!ver100330"); }, nullptr,
            false},
        QueryCase{"LettersForTheVersion", 1, 38400, "3.31", [](auto& s) { s.reply = bytes("!VER100abc"); }, nullptr,
            false},
        QueryCase{"ReplyTooLate", 1, 38400, "3.31", [](auto& s) { s.delayTicks = 7; }, nullptr, false}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

// A second query that finds the unit up to date must take back the Next that the first one
// enabled.
TEST_F(VersionQueryTest, UpToDateAfterNeedsUpdatingTakesNextAway)
{
    romwright::CheckFirmwareVersion& page = openVersionPage(1, 38400, "3.31");
    sim::SimBootLoader::VersionScript older;
    older.reply = sim::versionReply("100", "330");
    unit.setVersionScript(older);
    press("Command1");
    ASSERT_EQ(page.Label3()->text(), kNeedsUpdating);
    ASSERT_TRUE(page.NextButton()->isEnabled());

    // An empty script restores the default reply, 3.31, equal to the file's version.
    unit.setVersionScript({}); // the unit now answers 3.31
    press("Command1");
    EXPECT_EQ(page.Label3()->text(), kUpToDate);
    EXPECT_FALSE(page.NextButton()->isEnabled());
    EXPECT_EQ(unit.versionRequests(), 2);
    expectPortClosed();
}

TEST_F(VersionQueryTest, OnlyCancelIsUsableWhileTheQueryRuns)
{
    romwright::CheckFirmwareVersion& page = openVersionPage(1, 38400, "3.31");
    sim::SimBootLoader::VersionScript older;
    older.reply = sim::versionReply("100", "330");
    unit.setVersionScript(older);
    bool looked = false;
    // The action runs during the press once the unit has counted the first request, while the
    // query is still waiting for the reply.
    When duringTheQuery([&] { return unit.versionRequests() == 1; },
        [&] {
            looked = true;
            EXPECT_FALSE(page.Command1()->isEnabled());
            EXPECT_FALSE(page.Previous()->isEnabled());
            EXPECT_FALSE(page.NextButton()->isEnabled());
            EXPECT_TRUE(page.Cancel()->isEnabled());
            // What the operator can still press does nothing.
            page.Command1()->click();
            page.Previous()->click();
        });
    press("Command1");
    EXPECT_TRUE(looked);
    EXPECT_EQ(currentName(), "CheckFirmwareVersion");
    EXPECT_EQ(page.Label3()->text(), kNeedsUpdating);
    EXPECT_EQ(unit.versionRequests(), 1);
    EXPECT_TRUE(dialogs.messages.empty()) << "no second time-out was armed";
}

TEST_F(VersionQueryTest, CancelDuringTheQueryEndsWithThePortClosed)
{
    romwright::CheckFirmwareVersion& page = openVersionPage(0, 38400, "3.31");
    sim::SimBootLoader::VersionScript silent;
    // A unit that never answers keeps the query waiting until Cancel is pressed.
    silent.reply.reset();
    unit.setVersionScript(silent);
    When waiting([&] { return unit.versionRequests() == 1; }, [&] { page.Cancel()->click(); });
    press("Command1");
    EXPECT_TRUE(firmware.ended());
    // The program ended, so no page is current and no error page was shown.
    EXPECT_EQ(current(), nullptr);
    EXPECT_TRUE(dialogs.beeps.empty()) << "no error page";
    expectPortClosed();
}

TEST_F(VersionQueryTest, InputWaitingBeforeTheRequestIsNotTakenForTheReply)
{
    romwright::CheckFirmwareVersion& page = openVersionPage(1, 38400, "3.31");
    sim::SimBootLoader::VersionScript older;
    older.reply = sim::versionReply("100", "330");
    unit.setVersionScript(older);
    // The left-over input holds a reply-shaped "!VER100999"; taken as the reply it would read 9.99
    // and the page would say up to date, so the expected "needs updating" shows it was discarded.
    unit.leaveInput(sim::bytesOf("\r\n!VER100999 left over"));
    press("Command1");
    ASSERT_EQ(currentName(), "CheckFirmwareVersion");
    EXPECT_EQ(page.Label3()->text(), kNeedsUpdating);
    // The left-over bytes are input to the updater; what the unit received is still only the
    // request.
    EXPECT_EQ(unit.received(), kRequest);
    expectPortClosed();
}

TEST_F(VersionQueryTest, PortHeldByAnotherProgramFails)
{
    // Another holder opens port 1 first, so the updater's own open of that port fails before
    // anything is sent.
    romwright::SerialControl controlPanel;
    ASSERT_TRUE(controlPanel.setPortNumber(1));
    ASSERT_TRUE(controlPanel.setOpen(true));
    openVersionPage(1, 38400, "3.31");
    press("Command1");
    // Nothing reached the unit and the updater's port stayed closed.
    EXPECT_TRUE(unit.received().empty());
    EXPECT_FALSE(firmware.port().isOpen());
    expectOnCommError();
}

} // namespace
