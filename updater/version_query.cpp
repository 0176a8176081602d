#include "version_query.h"

#include "firmware.h"
#include "firmware_file.h"
#include "page_texts.h"
#include "pages.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace romwright {

namespace {

constexpr int kReplyLength = 10;

} // namespace

QByteArray versionRequest()
{
    constexpr char command = static_cast<char>(130);
    // The checksum makes the bytes after the lead-in add up to 0 modulo 256.
    constexpr char checksum = static_cast<char>((256 - 130) & 0xFF);
    return QByteArray("?MP", 3) + command + '\0' + '\0' + checksum;
}

int versionInThousandths(float version)
{
    // Widening first keeps the float's exact value; 3.31f is 3.30999994 and
    // rounds to 3310 like the text it came from.
    return static_cast<int>(std::lround(static_cast<double>(version) * 1000.0));
}

std::optional<int> replyVersion(const QByteArray& reply)
{
    if (reply.size() < kReplyLength || !reply.startsWith("!VER"))
        return std::nullopt;
    // Bytes 5 to 7 carry the boot ROM's version, which the updater ignores.
    const QByteArray text = reply.mid(7, 1) + '.' + reply.mid(8, 2);
    const std::optional<float> version = parseVersion(text);
    if (!version)
        return std::nullopt;
    return versionInThousandths(*version);
}

void CheckVersion(CheckFirmwareVersion& page)
{
    Firmware& firmware = page.firmware();
    SerialControl& port = firmware.port();
    const UpdaterSettings& settings = firmware.settings;

    // While a query runs the page offers only Cancel: a second query would arm
    // a second time-out, and a move would take the page away under this one.
    for (QPushButton* button : {page.Command1(), page.Previous(), page.NextButton()})
        button->setEnabled(false);

    // The program ends while a wait yields (Cancel, or the page's close box):
    // it has closed the port already and nothing here may touch the page.
    const auto gone = [&] { return firmware.ended() || !firmware.isCurrent(page); };
    const auto abandon = [&] {
        if (!firmware.ended()) {
            firmware.SetEndTimeout();
            port.setOpen(false);
        }
    };
    const auto fail = [&] {
        firmware.SetEndTimeout();
        port.setOpen(false);
        page.failQuery();
    };

    page.Label2()->show();
    if (!port.setSettings(QString::number(settings.Baud) + QStringLiteral(",n,8,1")))
        return fail();
    page.showText(page.Label2(), pageText(1037) + ProductTitle(settings.Product) + QStringLiteral(" ..."));
    if (!port.setPortNumber(settings.Port))
        return fail();
    firmware.WaitSeconds(1);
    if (gone())
        return abandon();
    if (!port.setOpen(true))
        return fail();

    page.showText(page.Label2(), pageText(1038));
    // The reply is read from the first byte waiting, so whatever the line
    // brought before the request (a unit still talking, noise at power-on) is
    // thrown away now rather than waited out.
    port.input();
    if (!port.output(versionRequest()))
        return fail();
    firmware.WaitSeconds(1);
    if (gone())
        return abandon();

    firmware.SetBeginTimeout(2);
    while (port.waitingCount() < kReplyLength && !firmware.TimeoutExpired()) {
        firmware.DoEvents();
        if (gone())
            return abandon();
    }
    if (firmware.TimeoutExpired())
        return fail();
    firmware.SetEndTimeout();
    const QByteArray reply = port.input();

    page.showText(page.Label2(), pageText(1039));
    firmware.WaitSeconds(1);
    if (gone())
        return abandon();

    const std::optional<int> unitVersion = replyVersion(reply);
    if (!unitVersion)
        return fail();
    const bool older = *unitVersion < versionInThousandths(settings.FileVersion);
    page.Label2()->hide();
    page.showText(page.Label3(), pageText(older ? 1041 : 1040));
    page.Label3()->show();
    port.setOpen(false);

    page.Command1()->setEnabled(true);
    page.Previous()->setEnabled(true);
    // Next follows the last result only: an "up to date" after an earlier
    // "needs updating" takes the way on away again.
    page.NextButton()->setEnabled(older);
}

} // namespace romwright
