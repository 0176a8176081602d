#include "download.h"

#include "firmware.h"
#include "firmware_file.h"
#include "page_texts.h"
#include "pages.h"
#include "serial_control.h"
#include "version_query.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

namespace romwright {

namespace {

constexpr int kTries = 10;
constexpr int kLineBaud = 9600;

const QByteArray kFirstPrompt = QByteArrayLiteral("Do you wish to download new firmware [y/n]?");
const QByteArray kSecondPrompt = QByteArrayLiteral("Are you sure you wish to download new firmware [y/n]?");
const QByteArray kStandingBy = QByteArrayLiteral("Standing by to receive firmware...");

// Where an awaited item ends in the text collected so far, if it is there.
// `searched` is how much of the text the same match has looked at before.
using Match = std::function<std::optional<qsizetype>(const QByteArray& collected, qsizetype searched)>;

Match prompt(const QByteArray& text)
{
    return [wanted = text.toLower()](const QByteArray& collected, qsizetype searched) -> std::optional<qsizetype> {
        // Only the new text, and the start of the item it may complete, can
        // hold the item now.
        const qsizetype from = std::max<qsizetype>(0, searched - wanted.size() + 1);
        const qsizetype at = collected.mid(from).toLower().indexOf(wanted);
        if (at < 0)
            return std::nullopt;
        return from + at + wanted.size();
    };
}

// The port as the dialogue uses it. Every wait yields to the event loop and
// wakes when bytes arrive, so the line, not the program, sets the pace; the
// time limits are the time base's. Text that arrives together with an
// awaited item is kept for the next phase instead of being thrown away.
class BootLoaderLine {
public:
    explicit BootLoaderLine(DownloadFirmware& page)
        : firmware(page.firmware())
        , port(firmware.port())
        , page_(page)
    {
        pause_.setSingleShot(true);
        pause_.setTimerType(Qt::PreciseTimer);
    }

    Firmware& firmware;
    SerialControl& port;
    QByteArray carried;

    // The program ended while a wait yielded (it closed the port itself), or
    // the page is no longer the wizard's.
    bool gone() const { return firmware.ended() || !firmware.isCurrent(page_); }

    // The failure exit: the armed limit is disarmed, so that a new attempt can
    // arm its own, and the port closed. A program that is ending is left
    // alone.
    bool fail()
    {
        if (!firmware.ended()) {
            firmware.SetEndTimeout();
            port.setOpen(false);
        }
        return false;
    }

    // Collects the phase's text, starting with what the last phase left over,
    // until `match` finds the awaited item or the armed limit runs out.
    bool collectUntil(const Match& match)
    {
        QByteArray collected = std::exchange(carried, {});
        qsizetype searched = 0;
        for (;;) {
            if (const std::optional<qsizetype> end = match(collected, searched)) {
                carried = collected.mid(*end);
                return true;
            }
            searched = collected.size();
            if (firmware.TimeoutExpired())
                return false;
            const bool read = port.waitingCount() > 0;
            if (read)
                collected += port.input();
            yield(read);
            if (gone())
                return false;
        }
    }

    // The boot loader's first NAK: it stands ready for block 1. Whatever else
    // that read held is the loader's standing-by chatter, never a reply to a
    // block, so it is not kept.
    bool waitForNak()
    {
        bool found = carried.contains(control::NAK);
        carried.clear();
        while (!found) {
            if (firmware.TimeoutExpired())
                return false;
            const bool read = port.waitingCount() > 0;
            if (read)
                found = port.input().contains(control::NAK);
            yield(read);
            if (gone())
                return false;
        }
        return true;
    }

    // Writes `bytes` until a reply holds ACK, at most ten times; a reply
    // without ACK (a NAK, anything else) asks for the same bytes again, a
    // missing reply fails. `afterAck` receives what followed the ACK.
    bool deliver(const QByteArray& bytes, bool waitForDrain, QByteArray* afterAck = nullptr)
    {
        for (int tries = 1;; ++tries) {
            if (tries > kTries || !port.output(bytes))
                return false;
            if (waitForDrain) {
                firmware.SetBeginTimeout(3);
                if (!waitUntilSent())
                    return false;
                firmware.SetEndTimeout();
            }
            firmware.SetBeginTimeout(10);
            if (!waitForReply())
                return false;
            firmware.SetEndTimeout();
            const QByteArray reply = port.input();
            if (const qsizetype ack = reply.indexOf(control::ACK); ack >= 0) {
                if (afterAck != nullptr)
                    *afterAck = reply.mid(ack + 1);
                return true;
            }
        }
    }

private:
    // A line that keeps talking must not starve the time base or the
    // buttons: after a read, what is pending is handled at once; only a
    // quiet line sleeps until something happens.
    void yield(bool read)
    {
        if (read)
            firmware.DoPendingEvents();
        else
            firmware.DoEvents();
    }

    bool waitUntilSent()
    {
        for (int unsent = port.unsentCount(); unsent > 0; unsent = port.unsentCount()) {
            if (firmware.TimeoutExpired())
                return false;
            // Nothing wakes the event loop when a driver's transmit queue
            // drains, so look again after the time the rest needs on the line.
            const auto lineTime = std::chrono::milliseconds(unsent * 10 * 1000 / kLineBaud + 1);
            pause_.start(std::min(lineTime, std::chrono::milliseconds(50)));
            firmware.DoEvents();
            pause_.stop();
            if (gone())
                return false;
        }
        return true;
    }

    bool waitForReply()
    {
        while (port.waitingCount() == 0) {
            if (firmware.TimeoutExpired())
                return false;
            firmware.DoEvents();
            if (gone())
                return false;
        }
        return true;
    }

    DownloadFirmware& page_;
    QTimer pause_;
};

bool sendImage(BootLoaderLine& line, DownloadFirmware& page, const QByteArray& image, int32_t& checksum)
{
    Firmware& firmware = line.firmware;
    firmware.SetBeginTimeout(10);
    if (!line.waitForNak())
        return line.fail();
    firmware.SetEndTimeout();

    const int blocks = static_cast<int>(image.size() / kBlockData);
    page.ProgressBar1()->setMaximum(blocks);
    for (int n = 1; n <= blocks; ++n) {
        const QByteArray block = transferBlock(image, n);
        // Each image byte counts once, however often its block goes out.
        for (qsizetype i = 3; i < 3 + kBlockData; ++i)
            checksum = (checksum + static_cast<uint8_t>(block[i])) % 65536;
        page.showText(page.InfoLabel(), pageText(1065) + QString::number(n) + pageText(1070) + QString::number(blocks));
        if (!line.deliver(block, true))
            return line.fail();
        page.ProgressBar1()->setValue(n);
    }
    // What follows the ACK of EOT is the start of the unit's report.
    if (!line.deliver(QByteArray(1, control::EOT), false, &line.carried))
        return line.fail();
    return true;
}

} // namespace

std::optional<QByteArray> readFirmwareImage(const UpdaterSettings& settings)
{
    if (settings.ImageSize <= 0 || settings.ImageSize % kBlockData != 0)
        return std::nullopt;
    QFile file(settings.FilePath);
    if (!openFirmwareFile(file))
        return std::nullopt;
    // One read of at most one byte more than a file may hold.
    const QByteArray bytes = file.read(settings.ImageSize + kHeaderLength + 1);
    if (bytes.size() < settings.ImageSize || bytes.size() > settings.ImageSize + kHeaderLength)
        return std::nullopt;
    const std::optional<float> version = headerVersion(bytes.left(kHeaderLength), settings.Product);
    if (!version || versionInThousandths(*version) != versionInThousandths(settings.FileVersion))
        return std::nullopt;
    return bytes.right(settings.ImageSize);
}

QByteArray transferBlock(const QByteArray& image, int n)
{
    QByteArray block(kBlockLength, '\0');
    block[0] = control::SOH;
    block[1] = static_cast<char>(n & 0xFF);
    block[2] = static_cast<char>(255 - (n & 0xFF));
    const QByteArray data = image.mid(static_cast<qsizetype>(kBlockData) * (n - 1), kBlockData);
    unsigned sum = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        block[3 + i] = data[i];
        sum += static_cast<uint8_t>(data[i]);
    }
    block[kBlockLength - 1] = static_cast<char>(sum & 0xFF);
    return block;
}

std::optional<ChecksumReport> findChecksumReport(const QByteArray& text)
{
    // Every "Checksum" is looked at: the loader may use the word in other
    // lines before the one that reports the sum.
    const QByteArray lower = text.toLower();
    for (qsizetype at = lower.indexOf("checksum"); at >= 0; at = lower.indexOf("checksum", at + 1)) {
        if (text.size() >= at + 17 && lower[at + 11] == '0' && lower[at + 12] == 'x')
            return ChecksumReport{text.mid(at + 13, 4), at + 17};
    }
    return std::nullopt;
}

bool checksumAgrees(const QByteArray& digits, int32_t checksum)
{
    QByteArray expected = QByteArray::number(checksum, 16).toUpper();
    while (expected.size() < digits.size())
        expected.prepend('0');
    return expected == digits.toUpper();
}

bool SendFirmwareImage(DownloadFirmware& page, const QByteArray& image, int32_t& checksum, QByteArray& carried)
{
    BootLoaderLine line(page);
    line.carried = carried;
    const bool sent = sendImage(line, page, image, checksum);
    carried = line.carried;
    return sent;
}

bool UpdateFirmware(DownloadFirmware& page)
{
    BootLoaderLine line(page);
    Firmware& firmware = page.firmware();
    SerialControl& port = firmware.port();
    const UpdaterSettings& settings = firmware.settings;
    const QString product = ProductTitle(settings.Product);
    QLabel* status = page.InfoLabel();

    page.showText(status, pageText(1069) + product + QStringLiteral(" ..."));
    // The image is read and checked once, before the unit is told anything,
    // and sent from memory: the file may change while the dialogue runs.
    const std::optional<QByteArray> image = readFirmwareImage(settings);
    if (!image)
        return line.fail();

    // The boot loader speaks 9600 baud, whatever speed the unit's firmware uses.
    if (!port.setSettings(QStringLiteral("9600,n,8,1")))
        return line.fail();
    if (!port.isOpen() && (!port.setPortNumber(settings.Port) || !port.setOpen(true)))
        return line.fail();

    firmware.WaitSeconds(5); // the operator switches the unit on
    if (line.gone())
        return line.fail();
    firmware.SetBeginTimeout(10);
    if (!line.collectUntil(prompt(kFirstPrompt)))
        return line.fail();
    page.showText(status, product + pageText(1063));
    // The ten seconds keep running through this pause.
    firmware.WaitSeconds(1);
    if (line.gone() || firmware.TimeoutExpired())
        return line.fail();
    firmware.SetEndTimeout();

    if (!port.output(QByteArrayLiteral("y")))
        return line.fail();
    firmware.SetBeginTimeout(2);
    if (!line.collectUntil(prompt(kSecondPrompt)))
        return line.fail();
    firmware.SetEndTimeout();

    page.showText(status, pageText(1064));
    if (!port.output(QByteArrayLiteral("y")))
        return line.fail();
    firmware.SetBeginTimeout(30);
    if (!line.collectUntil(prompt(kStandingBy)))
        return line.fail();
    firmware.SetEndTimeout();

    int32_t checksum = 0;
    if (!SendFirmwareImage(page, *image, checksum, line.carried))
        return false;

    page.showText(status, pageText(1071));
    firmware.SetBeginTimeout(10);
    std::optional<ChecksumReport> report;
    const Match reported = [&report](const QByteArray& text, qsizetype) -> std::optional<qsizetype> {
        report = findChecksumReport(text);
        if (!report)
            return std::nullopt;
        return report->end;
    };
    if (!line.collectUntil(reported))
        return line.fail();
    firmware.SetEndTimeout();
    if (!checksumAgrees(report->digits, checksum))
        return line.fail();

    port.setOpen(false);
    page.showText(status, pageText(1066));
    return true;
}

} // namespace romwright
