// The firmware download: blocks, the checksum report and the image read as
// plain functions, then "Update Firmware" on the download page against the
// simulated boot loader, one table row per way the dialogue can go.
#include "download.h"
#include "firmware_file.h"
#include "sim_fixture.h"

#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

using namespace std::chrono_literals;
using romwright::control::ACK;
using romwright::control::NAK;
using sim::SimBootLoader;
using testing_support::LabelTrail;
using testing_support::UpdaterOnSim;
using testing_support::When;

namespace {

// Every byte depends on both its offset and its 256-byte page. Byte 1 is 7, and byte 256 is (1792
// + 1) & 0xFF = 1. A block taken from the wrong offset therefore differs from the expected data.
QByteArray patternImage()
{
    // Sized from the library's image length and zero-filled first, so the loop only has to
    // overwrite each position once.
    QByteArray image(romwright::kImageLength, '\0');
    for (qsizetype i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return image;
}

// ---- blocks, checksum report, image: no port -------------------------------------

struct BlockCase {
    // The 1-based block index, which sets the offset of the 128 data bytes as 128 * (n - 1).
    int n;
    // The byte expected at offset 1, which wraps modulo 256: block 256 carries 0 and block 257
    // carries 1.
    uint8_t number;
    // The byte expected at offset 2, always 255 minus the number, so 0 pairs with 255.
    uint8_t complement;
};

class TransferBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(TransferBlock, CarriesItsNumberDataAndSum)
{
    // Static, so the pattern is built once and shared by every instantiated case.
    static const QByteArray image = patternImage();
    const int n = GetParam().n;
    const QByteArray block = romwright::transferBlock(image, n);
    // 132 bytes: a leading byte, the number, its complement, 128 data bytes and one sum byte.
    ASSERT_EQ(block.size(), 132);
    // The leading byte is 1 for every block, whatever n is.
    EXPECT_EQ(static_cast<uint8_t>(block[0]), 1);
    EXPECT_EQ(static_cast<uint8_t>(block[1]), GetParam().number);
    EXPECT_EQ(static_cast<uint8_t>(block[2]), GetParam().complement);
    // For n = 257 this reads image bytes 32768 to 32895. Block 1 has the same header bytes but
    // other data.
    const QByteArray data = image.mid(128 * (n - 1), 128);
    EXPECT_EQ(block.mid(3, 128), data);
    // The sum adds byte values and keeps only the low 8 bits. A 128-byte sum is at most 32640, so
    // the unsigned total cannot overflow.
    unsigned sum = 0;
    for (char byte : data)
        sum += static_cast<uint8_t>(byte);
    EXPECT_EQ(static_cast<uint8_t>(block[131]), sum & 0xFF);
}

// The cases sit around the wrap of the block number: 255 is the last before it wraps, 256 and 257
// come after it, and 2048 is the last block. The name lambda turns n into names such as
// "Block257".
INSTANTIATE_TEST_SUITE_P(Numbers, TransferBlock,
    ::testing::Values(BlockCase{1, 1, 254}, BlockCase{255, 255, 0}, BlockCase{256, 0, 255}, BlockCase{257, 1, 254},
        BlockCase{2048, 0, 255}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return "Block" + std::to_string(info.param.n); });

struct ReportCase {
    const char* name;
    const char* text;
    // A null digits pointer makes the test expect that no report is found at all.
    const char* digits; // nullptr: no report
};

// Lets gtest print a failing case by its name rather than by the raw bytes of the struct.
void PrintTo(const ReportCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChecksumReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ChecksumReport, FindsTheFourDigits)
{
    const std::optional<romwright::ChecksumReport> report = romwright::findChecksumReport(GetParam().text);
    if (GetParam().digits == nullptr) {
        // gtest evaluates the streamed message only when the expectation fails, which is when a
        // report was found. Dereferencing `report` there therefore always has a value.
        EXPECT_FALSE(report) << report->digits.toStdString();
        return;
    }
    ASSERT_TRUE(report);
    EXPECT_EQ(report->digits, QByteArray(GetParam().digits));
    // `end` is the position just past the four digits. For "CHECKSUM = 0X00AB" end is 17, so
    // mid(13, 4) gives "00AB".
    EXPECT_EQ(QByteArray(GetParam().text).mid(report->end - 4, 4), report->digits);
}

// The digits come back in the letter case they were written in. A text that stops before four
// digits gives no report. Where the word appears twice, the digits found are the ones that follow
// the later line.
INSTANTIATE_TEST_SUITE_P(Texts, ChecksumReport,
    ::testing::Values(ReportCase{"Plain", "\r\nChecksum = 0x00ab\r\n", "00ab"},
        ReportCase{"Capitals", "CHECKSUM = 0X00AB", "00AB"},
        ReportCase{"TwoCharactersBetween", "Checksum: 0x00AB\r\n", nullptr},
        ReportCase{"NotYetComplete", "Checksum = 0x00", nullptr},
        ReportCase{"WordUsedEarlier", "Verifying checksum...\r\nChecksum = 0x1F2E\r\n", "1F2E"},
        ReportCase{"AnyCharactersBetween", "checksum...0x7fff", "7fff"}, ReportCase{"None", "Done.\r\n", nullptr}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// The cases show that hex digits compare regardless of letter case. 171 agrees with "00ab" and
// "00AB" but not with "00AC". Two digits never match a four-digit sum, and a non-hex character
// never agrees.
TEST(ChecksumAgrees, PadsTheSumToTheReportedLength)
{
    struct Case {
        const char* digits;
        int32_t sum;
        bool agrees;
    };
    for (const Case& c : {Case{"00ab", 171, true}, Case{"00AB", 171, true}, Case{"00AC", 171, false},
             Case{"0000", 0, true}, Case{"FFFF", 65535, true}, Case{"12", 0x1234, false}, Case{"1234", 0x1234, true},
             Case{"x234", 0x1234, false}})
        EXPECT_EQ(romwright::checksumAgrees(c.digits, c.sum), c.agrees) << c.digits << " " << c.sum;
}

// Each test writes a firmware file into its own temporary folder. `settings` carries Product and
// FilePath into the library calls.
class ReadImageTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    romwright::UpdaterSettings settings;

    // A checked file, then `change` applied to it.
    std::optional<QByteArray> readAfter(int leadIn, const std::function<void(QFile&)>& change)
    {
        // readFirmwareImage needs a prior ValidateFirmwareFile, as RefusesWithoutACheckedFile
        // shows. So the file is checked first, then `change` alters it between the check and the
        // read.
        settings.Product = 1;
        settings.FilePath = testing_support::writeFirmwareFile(folder.path(), "image.fwr",
            romwright::kImageLength + leadIn, "VELQ Firmware Version 3.31");
        EXPECT_TRUE(romwright::ValidateFirmwareFile(settings));
        QFile file(settings.FilePath);
        // Opened read-write so one change can resize and another overwrite. Closing before the
        // read flushes what was written.
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        change(file);
        file.close();
        return romwright::readFirmwareImage(settings);
    }
    // Gives the expected image as the file's trailing kImageLength bytes. With a 40-byte lead-in,
    // the first 40 bytes are skipped.
    QByteArray lastImageBytes() const
    {
        QFile file(settings.FilePath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().right(romwright::kImageLength);
    }
};

TEST_F(ReadImageTest, TakesTheLastImageSizeBytes)
{
    // A lead-in of 0 covers a file that is exactly image-sized.
    for (const int leadIn : {0, 17, 40}) {
        const std::optional<QByteArray> image = readAfter(leadIn, [](QFile&) {});
        ASSERT_TRUE(image) << leadIn;
        EXPECT_EQ(*image, lastImageBytes()) << leadIn;
    }
}

TEST_F(ReadImageTest, RefusesAFileChangedSinceTheCheck)
{
    struct Change {
        const char* name;
        std::function<void(QFile&)> change;
    };
    // Each change comes after the check: one byte short, 41 bytes too long, another version or
    // product text written at the file's start, or the file removed.
    const Change changes[] = {
        {"shrunk", [](QFile& f) { f.resize(romwright::kImageLength - 1); }},
        {"grown", [](QFile& f) { f.resize(romwright::kImageLength + 41); }},
        {"another version", [](QFile& f) { f.write("VELQ Firmware Version 3.32"); }},
        {"another product", [](QFile& f) { f.write("KYVO2 Firmware Version 3.31"); }},
        {"gone", [](QFile& f) { f.remove(); }},
    };
    // Every readAfter rewrites and rechecks image.fwr, so each change starts from a freshly
    // checked file.
    for (const Change& c : changes)
        EXPECT_FALSE(readAfter(0, c.change)) << c.name;
}

TEST_F(ReadImageTest, RefusesAFileReplacedByAFifo)
{
    settings.Product = 1;
    settings.FilePath = testing_support::writeFirmwareFile(folder.path(), "image.fwr", romwright::kImageLength,
        "VELQ Firmware Version 3.31");
    ASSERT_TRUE(romwright::ValidateFirmwareFile(settings));
    // The checked file has to go so that a FIFO can take over the same path.
    ASSERT_TRUE(QFile::remove(settings.FilePath));
    testing_support::expectFifoLeftAlone(
        settings.FilePath, [this] { EXPECT_FALSE(romwright::readFirmwareImage(settings)); });
}

TEST_F(ReadImageTest, RefusesWithoutACheckedFile)
{
    settings.Product = 1;
    settings.FilePath = testing_support::writeFirmwareFile(folder.path(), "image.fwr", romwright::kImageLength,
        "VELQ Firmware Version 3.31");
    // The file is written but never passed to ValidateFirmwareFile before the read.
    EXPECT_FALSE(romwright::readFirmwareImage(settings)) << "ImageSize is still -1";
}

// ---- the dialogue against the boot loader --------------------------------------------

class DownloadTest : public UpdaterOnSim {
protected:
    // The tick is handed to the simulated fixture. FirstPromptLimit passes 60ms instead of the
    // 25ms default.
    explicit DownloadTest(std::chrono::milliseconds tick = 25ms)
        : UpdaterOnSim(tick)
    {
    }

    // Presses "Update Firmware" and follows the page: the result page, the
    // status texts shown, the progress bar at the end.
    struct Outcome {
        std::string page;
        QStringList status;
        // Both progress fields stay -1 when the bar was destroyed before the press returned.
        int progressMaximum = -1;
        int progressValue = -1;
    };
    Outcome update()
    {
        Outcome outcome;
        // Throws std::bad_cast unless the current page is the download page, so openDownloadPage
        // must come first.
        auto& page = dynamic_cast<romwright::DownloadFirmware&>(*current());
        // A QPointer, because the press may move to another page and delete the bar. The pointer
        // then reads null and the -1 defaults are kept.
        QPointer<QProgressBar> progress = page.ProgressBar1();
        // Attached before the press so it records every text set on the label during the dialogue.
        LabelTrail status(page, page.InfoLabel());
        // The press runs the whole dialogue. When it returns, the wizard has already moved to its
        // result page.
        press("Command1");
        outcome.page = currentName();
        outcome.status = status.texts();
        if (progress) {
            outcome.progressMaximum = progress->maximum();
            outcome.progressValue = progress->value();
        }
        return outcome;
    }

    // Its ASSERTs leave only this helper, not the test. Callers that go on, such as the row
    // checks, still run.
    void expectFailure(const Outcome& outcome)
    {
        ASSERT_EQ(outcome.page, "CommError2");
        EXPECT_EQ(firmware.WizardStep, 9);
        EXPECT_EQ(current()->windowTitle(), QStringLiteral("Romwright"));
        ASSERT_EQ(dialogs.beeps.size(), 1u);
        EXPECT_EQ(dialogs.beeps[0].page, QStringLiteral("CommError2"));
        expectPortClosed();
    }

    void expectSuccess(const Outcome& outcome, const QString& file)
    {
        // On failure the message shows the last 300 characters of the status trail, where the
        // dialogue stopped.
        ASSERT_EQ(outcome.page, "Final") << "status: " << outcome.status.join('|').right(300).toStdString();
        EXPECT_EQ(current()->windowTitle(), QStringLiteral("Romwright - Step 10"));
        // Compares the bytes the unit kept with the file's image. The message gives the kept
        // length.
        EXPECT_TRUE(unit.image() == imageOf(file)) << "the unit kept " << unit.image().size() << " bytes";
        EXPECT_TRUE(unit.checksumReported());
        // 2048 is the block count, so a full bar means every block went out.
        EXPECT_EQ(outcome.progressMaximum, 2048);
        EXPECT_EQ(outcome.progressValue, 2048);
        EXPECT_TRUE(outcome.status.contains(QStringLiteral("Update Complete!")));
        EXPECT_TRUE(dialogs.beeps.empty());
        expectPortClosed();
    }
};

// Every "Sending Packet n out of 2048" seen comes in order, each once.
void expectPacketsInOrder(const QStringList& status)
{
    // Anchored, so only whole packet lines count, and every other status text is skipped.
    static const QRegularExpression packet(QStringLiteral("^Sending Packet (\\d+) out of 2048$"));
    int last = 0;
    for (const QString& text : status) {
        const QRegularExpressionMatch match = packet.match(text);
        if (!match.hasMatch())
            continue;
        const int n = match.captured(1).toInt();
        // The check is strictly increasing, so a repeat or a step back fails. Gaps are allowed,
        // which lets a transfer that stopped midway pass.
        EXPECT_GT(n, last) << text.toStdString();
        last = n;
    }
}

struct DialogueCase {
    const char* name;
    // Changes a default BootScript, so each row states only what differs from a clean run.
    std::function<void(SimBootLoader::BootScript&)> script;
    // Chooses between the success and the failure expectations.
    bool delivered;
    // May be null. When set, it runs after either branch.
    std::function<void(const SimBootLoader&)> check; // what the unit saw
};

void PrintTo(const DialogueCase& c, std::ostream* os)
{
    *os << c.name;
}

// Gives `count` equal replies. `bytes` is moved into one reply, which the vector then copies.
std::vector<SimBootLoader::Reply> times(int count, sim::Bytes bytes)
{
    return std::vector<SimBootLoader::Reply>(static_cast<size_t>(count), SimBootLoader::Reply{std::move(bytes), 0});
}

// One-byte replies built from the control codes, used with times() to script NAK runs.
const sim::Bytes kNak{static_cast<uint8_t>(NAK)};
const sim::Bytes kAck{static_cast<uint8_t>(ACK)};

class DialogueCases : public DownloadTest, public ::testing::WithParamInterface<DialogueCase> {};

TEST_P(DialogueCases, EndsOnThePageTheLineAllows)
{
    SimBootLoader::BootScript script;
    // The script is applied to the unit before the page opens and the button is pressed.
    GetParam().script(script);
    unit.setBootScript(script);
    const QString file = firmwareFile(1);
    openDownloadPage(1, file);
    firmware.settings.Baud = 38400; // the speed of the query, not of the boot loader

    const Outcome outcome = update();

    // The first status text is either empty or the power-on prompt. Nothing else may come before
    // it.
    EXPECT_TRUE(outcome.status.value(0).isEmpty() || outcome.status.value(0) == QStringLiteral("Now Power ON VELQ ..."));
    expectPacketsInOrder(outcome.status);
    EXPECT_TRUE(dialogs.messages.empty());
    if (GetParam().delivered) {
        expectSuccess(outcome, file);
        // One 'y' for each of the two prompts.
        EXPECT_EQ(unit.answers(), sim::bytesOf("yy"));
        const sim::LineFormat line = unit.bootLine();
        EXPECT_EQ(line.baud, 9600u);
        EXPECT_TRUE(line.eightDataBits);
        EXPECT_FALSE(line.parity);
        EXPECT_FALSE(line.twoStopBits);
    } else {
        expectFailure(outcome);
    }
    // Runs last, so it sees the unit as the attempt left it.
    if (GetParam().check)
        GetParam().check(unit);
}

// Each row changes one thing. Nine NAKs on a block still deliver, with the tenth write accepted,
// but ten NAKs end the transfer. The same holds for EOT: two NAKs give three writes, and ten never
// succeed. An empty reply is never retried, while garbage or a spoiled byte costs exactly one
// resend.
INSTANTIATE_TEST_SUITE_P(Dialogue, DialogueCases,
    ::testing::Values(
        DialogueCase{"Delivered", [](auto&) {}, true,
            [](const SimBootLoader& u) {
                // The blocks around the number wrap and the last block each go out once when
                // nothing goes wrong, followed by a single EOT.
                for (int n : {1, 255, 256, 257, 2048})
                    EXPECT_EQ(u.blockWrites(n), 1) << n;
                EXPECT_EQ(u.eotWrites(), 1);
            }},
        DialogueCase{"PromptsInPiecesAndCapitals",
            [](auto& s) {
                // Prompts that arrive one byte at a time and in other letter cases still deliver.
                // Prompt matching therefore has to span several reads and ignore case.
                s.byteByByte = true;
                s.firstPromptText = "DO YOU WISH TO DOWNLOAD NEW FIRMWARE [Y/N]?";
                s.secondPromptText = "\r\nare you sure you wish to download new firmware [y/n]?";
                s.standbyText = "\r\nSTANDING BY TO RECEIVE FIRMWARE...";
            },
            true, nullptr},
        DialogueCase{"NoFirstPrompt", [](auto& s) { s.firstPrompt.reset(); }, false,
            [](const SimBootLoader& u) { EXPECT_TRUE(u.answers().empty()); }},
        DialogueCase{"NoSecondPrompt", [](auto& s) { s.secondPrompt.reset(); }, false,
            [](const SimBootLoader& u) { EXPECT_EQ(u.answers(), sim::bytesOf("y")); }},
        DialogueCase{"SecondPromptLate", [](auto& s) { s.secondPrompt = 4; }, false,
            [](const SimBootLoader& u) { EXPECT_EQ(u.answers(), sim::bytesOf("y")); }},
        DialogueCase{"StandbyLate", [](auto& s) { s.standby = 60; }, false,
            [](const SimBootLoader& u) { EXPECT_EQ(u.answers(), sim::bytesOf("yy")); }},
        DialogueCase{"NoNak", [](auto& s) { s.firstNak.reset(); }, false,
            [](const SimBootLoader& u) { EXPECT_EQ(u.blockWrites(1), 0); }},
        DialogueCase{"NakedNineTimes", [](auto& s) { s.blockReplies[5] = times(9, kNak); }, true,
            [](const SimBootLoader& u) { EXPECT_EQ(u.blockWrites(5), 10); }},
        DialogueCase{"NakedTenTimes", [](auto& s) { s.blockReplies[5] = times(10, kNak); }, false,
            [](const SimBootLoader& u) {
                // Ten NAKs for block 5 stop the transfer at its tenth write, so block 6 and the
                // EOT never go out.
                EXPECT_EQ(u.blockWrites(5), 10);
                EXPECT_EQ(u.blockWrites(6), 0);
                EXPECT_EQ(u.eotWrites(), 0);
            }},
        DialogueCase{"NakAndAckInOneReply", [](auto& s) { s.blockReplies[3] = {{{NAK, ACK}, 0}}; }, true,
            [](const SimBootLoader& u) { EXPECT_EQ(u.blockWrites(3), 1); }},
        DialogueCase{"GarbageForAReply", [](auto& s) { s.blockReplies[7] = {{sim::bytesOf("?!x"), 0}}; }, true,
            [](const SimBootLoader& u) { EXPECT_EQ(u.blockWrites(7), 2); }},
        DialogueCase{"SilenceAfterABlock", [](auto& s) { s.blockReplies[9] = {{{}, 0}}; }, false,
            [](const SimBootLoader& u) {
                // Block 9's silent reply ends the transfer at once, with no second write and no
                // block 10.
                EXPECT_EQ(u.blockWrites(9), 1) << "a missing reply is not retried";
                EXPECT_EQ(u.blockWrites(10), 0);
            }},
        DialogueCase{"StaleNakCrossesBlockOne", [](auto& s) { s.staleNak = true; }, true,
            [](const SimBootLoader& u) { EXPECT_EQ(u.blockWrites(1), 2); }},
        DialogueCase{"ByteSpoiledOnTheLine", [](auto& s) { s.spoilByte[100] = 17; }, true,
            [](const SimBootLoader& u) { EXPECT_EQ(u.blockWrites(100), 2); }},
        DialogueCase{"EotNakedTwice", [](auto& s) { s.eotReplies = times(2, kNak); }, true,
            [](const SimBootLoader& u) { EXPECT_EQ(u.eotWrites(), 3); }},
        DialogueCase{"EotNeverAcknowledged", [](auto& s) { s.eotReplies = times(10, kNak); }, false,
            [](const SimBootLoader& u) { EXPECT_EQ(u.eotWrites(), 10); }},
        DialogueCase{"SilenceAfterEot", [](auto& s) { s.eotReplies = {{{}, 0}}; }, false,
            [](const SimBootLoader& u) { EXPECT_EQ(u.eotWrites(), 1) << "a missing reply is not retried"; }},
        DialogueCase{"NoChecksumLine", [](auto& s) { s.checksumLine.reset(); }, false,
            [](const SimBootLoader& u) { EXPECT_EQ(u.blocksKept(), 2048); }},
        DialogueCase{"WrongChecksum", [](auto& s) { s.checksumError = 1; }, false, nullptr},
        DialogueCase{"ChecksumLineInCapitals",
            [](auto& s) {
                // Capital words with lowercase hex digits (%04x): a sum of 0xAB prints as
                // "0X00ab". This still delivers.
                s.checksumText = [](uint16_t sum) {
                    char text[40];
                    std::snprintf(text, sizeof text, "\r\nCHECKSUM = 0X%04x\r\n", sum);
                    return std::string(text);
                };
            },
            true, nullptr},
        DialogueCase{"ChecksumLineWithAColon",
            [](auto& s) {
                // The colon form finds no report, as in the TwoCharactersBetween row above, so the
                // whole update fails.
                s.checksumText = [](uint16_t sum) {
                    char text[40];
                    std::snprintf(text, sizeof text, "\r\nChecksum: 0x%04X\r\n", sum);
                    return std::string(text);
                };
            },
            false, nullptr},
        DialogueCase{"ChecksumWordUsedBeforeTheLine",
            [](auto& s) {
                // 80 bytes, because this text with its terminator is 45 characters and a 40-byte
                // buffer would cut it off.
                s.checksumText = [](uint16_t sum) {
                    char text[80];
                    std::snprintf(text, sizeof text, "\r\nVerifying checksum...\r\nChecksum = 0x%04X\r\n", sum);
                    return std::string(text);
                };
            },
            true, nullptr},
        DialogueCase{"FirstNakWithTheStandbyText",
            [](auto& s) {
                // The first NAK arrives together with the standby text, so it must be taken from
                // that same read.
                s.nakWithStandby = true;
                s.nakEveryTick = false; // that NAK is the only one
            },
            true, nullptr},
        DialogueCase{"ChecksumLineWithTheAckOfEot", [](auto& s) { s.checksumWithAck = true; }, true, nullptr},
        DialogueCase{"HangUpMidTransfer", [](auto& s) { s.hangUpAfterBlock = 300; }, false,
            [](const SimBootLoader& u) { EXPECT_EQ(u.blockWrites(300), 1); }},
        // Acknowledged blocks keep coming until a block can no longer be sent
        // out: the limit on sending it ends the transfer.
        DialogueCase{"BlockNeverLeavesTheLine", [](auto& s) { s.deafAfterBlock = 10; }, false,
            [](const SimBootLoader& u) {
                // Block 10 is written once. The jam then stops the transfer before block 11 or the
                // EOT.
                EXPECT_EQ(u.blockWrites(10), 1);
                EXPECT_EQ(u.blockWrites(11), 0) << "nothing after the jam was read";
                EXPECT_EQ(u.eotWrites(), 0);
            }}),
    [](const ::testing::TestParamInfo<DialogueCase>& info) { return std::string(info.param.name); });

// Run for both products, each with a 40-byte lead-in. unloadPage after each pass lets the next
// openDownloadPage start from a fresh page.
TEST_F(DownloadTest, ImageWithALeadInGoesOutFromItsLastBytes)
{
    for (const int product : {0, 1}) {
        const QString file = firmwareFile(static_cast<int16_t>(product), "3.31", 40, "lead-in.fwr");
        openDownloadPage(static_cast<int16_t>(product), file);
        const Outcome outcome = update();
        expectSuccess(outcome, file);
        EXPECT_TRUE(outcome.status.contains(
            product == 1 ? QStringLiteral("VELQ found.") : QStringLiteral("KYVO II found.")));
        firmware.unloadPage(*current());
    }
}

TEST_F(DownloadTest, StatusLineFollowsTheDialogue)
{
    const QString file = firmwareFile(1);
    openDownloadPage(1, file);
    const Outcome outcome = update();
    expectSuccess(outcome, file);
    // Exact order: an empty text, the power-on prompt, the found and preparing texts, every packet
    // from 1 to 2048, then verifying and complete. Any extra or missing text fails.
    QStringList expected = {QString(), QStringLiteral("Now Power ON VELQ ..."), QStringLiteral("VELQ found."),
        QStringLiteral("Preparing to Update Firmware.")};
    for (int n = 1; n <= 2048; ++n)
        expected.append(QStringLiteral("Sending Packet %1 out of 2048").arg(n));
    expected += {QStringLiteral("Verifying Update."), QStringLiteral("Update Complete!")};
    EXPECT_EQ(outcome.status, expected) << outcome.status.join('|').toStdString();
}

TEST_F(DownloadTest, FirstPromptNeverComingIsNeverCalledFound)
{
    SimBootLoader::BootScript script;
    script.firstPrompt.reset();
    unit.setBootScript(script);
    openDownloadPage(0, firmwareFile(0));
    const Outcome outcome = update();
    expectFailure(outcome);
    // The status stops after the power-on prompt, so the found text is never shown.
    EXPECT_EQ(outcome.status, QStringList({QString(), QStringLiteral("Now Power ON KYVO II ...")}));
}

TEST_F(DownloadTest, FileChangedAfterTheCheckIsNeverOffered)
{
    const QString file = firmwareFile(1);
    openDownloadPage(1, file);
    QFile changed(file);
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    // Halved after the page opened, which is after the file page's check.
    ASSERT_TRUE(changed.resize(romwright::kImageLength / 2));
    changed.close();
    const Outcome outcome = update();
    expectFailure(outcome);
    // Zero opens shows that the image is read before the port is opened.
    EXPECT_EQ(unit.opens(), 0) << "the unit was not even asked";
    EXPECT_TRUE(unit.received().empty());
}

TEST_F(DownloadTest, PreviousOnTheErrorPageAllowsANewAttempt)
{
    SimBootLoader::BootScript script;
    script.firstNak.reset();
    unit.setBootScript(script);
    const QString file = firmwareFile(1);
    openDownloadPage(1, file);
    expectFailure(update());

    // An empty script restores the default dialogue for the second attempt.
    unit.setBootScript({});
    press("Previous");
    ASSERT_EQ(currentName(), "DownloadFirmware");
    EXPECT_EQ(current()->windowTitle(), QStringLiteral("Romwright - Step 9"));
    // Cleared so the empty-beep check in expectSuccess sees only the second attempt.
    dialogs.beeps.clear();
    expectSuccess(update(), file);
    // One open for each attempt.
    EXPECT_EQ(unit.opens(), 2);
    EXPECT_TRUE(dialogs.messages.empty()) << "every limit of the failed attempt was disarmed";
}

TEST_F(DownloadTest, CancelDuringTheTransferEndsAtOnce)
{
    openDownloadPage(1, firmwareFile(1));
    auto& page = dynamic_cast<romwright::DownloadFirmware&>(*current());
    EXPECT_TRUE(page.Cancel()->isEnabled());
    // Fires once the unit has kept 100 blocks. By then Previous and Command1 must be disabled, and
    // only Cancel is clicked.
    When atBlock100([this] { return unit.blocksKept() >= 100; },
        [&page] {
            EXPECT_FALSE(page.Previous()->isEnabled());
            EXPECT_FALSE(page.Command1()->isEnabled());
            page.Cancel()->click();
        });
    press("Command1");
    // Cancel ends the wizard itself, leaving no current page rather than moving to the error page.
    EXPECT_TRUE(firmware.ended());
    EXPECT_EQ(current(), nullptr);
    EXPECT_TRUE(dialogs.beeps.empty()) << "no error page";
    expectPortClosed();
    const int kept = unit.blocksKept();
    EXPECT_LT(kept, 2048);
    const size_t sent = unit.received().size();
    // Ten more ticks of events, after which the byte count must not have grown.
    testing_support::pumpEvents(10 * tick);
    EXPECT_EQ(unit.received().size(), sent) << "nothing more went out";
}

// The limit on the first prompt keeps running through the one-tick pause
// after it: a prompt in the last tick of the ten fails, one a tick earlier
// does not. The loader speaks when the updater's own countdown says so, so a
// busy machine that stretches the ticks changes nothing.
struct PromptTick {
    // The value of the welcome countdown's nTimeout at which the unit is made to speak.
    int ticksLeft; // of the first prompt's limit, when the prompt comes
    bool delivered;
};

class FirstPromptLimit : public DownloadTest, public ::testing::WithParamInterface<PromptTick> {
protected:
    // A 60ms tick, longer than the 25ms default.
    FirstPromptLimit()
        : DownloadTest(60ms)
    {
    }
};

TEST_P(FirstPromptLimit, RunsThroughThePauseAfterThePrompt)
{
    SimBootLoader::BootScript script;
    script.firstPrompt.reset(); // only when told
    unit.setBootScript(script);
    const QString file = firmwareFile(1);
    openDownloadPage(1, file);
    // Watches nTimeout and makes the unit give its first prompt at the chosen count. At 2 the run
    // delivers; at 1 it fails.
    When countdown([this] { return firmware.welcome().nTimeout == GetParam().ticksLeft; }, [this] { unit.speakNow(); });
    const Outcome outcome = update();
    // The found text appears in both cases: the prompt is recognised, and a failure comes only
    // from the limit running out during the pause.
    EXPECT_TRUE(outcome.status.contains(QStringLiteral("VELQ found.")));
    if (GetParam().delivered) {
        expectSuccess(outcome, file);
    } else {
        expectFailure(outcome);
        EXPECT_TRUE(unit.answers().empty()) << "no answer went to the loader";
    }
}

INSTANTIATE_TEST_SUITE_P(Ticks, FirstPromptLimit, ::testing::Values(PromptTick{2, true}, PromptTick{1, false}),
    [](const ::testing::TestParamInfo<PromptTick>& info) {
        return info.param.delivered ? std::string("InTheTickBefore") : std::string("InTheLastTick");
    });

} // namespace
