/*
 * Builds the failure boxes as request values, every one through warning(), which gives it an OK
 * button and a warning icon. The exchange failures share communicationsFailure's wording, which
 * ends with the check-and-reconnect sentence.
 */
#include "link/link_messages.h"

#include "core/numbers.h"
#include "link/device_commands.h"
#include "link/packets.h"

namespace linkmessages {
namespace {

// Begins with the full stop and two spaces that close the sentence before it, so it is joined
// straight after a port caption or an activity.
const QString kCheckAndReconnect =
    QStringLiteral(".  Please check all settings and connections, then attempt reconnect.");

ui::MessageBoxRequest warning(const QString& title, const QString& text)
{
    return {title, text, ui::MessageButtons::Ok, ui::MessageIcon::Warning, 0};
}

// The box of an exchange the unit failed, with what the panel was doing.
ui::MessageBoxRequest communicationsFailure(const QString& title, const QString& port, const QString& doing)
{
    // Example: title T, port COM2 and doing " while issuing Command # 91" give "Communications
    // have failed with T on port COM2 while issuing Command # 91.  Please check all settings and
    // connections, then attempt reconnect."
    return warning(title + " Communications Failure",
                   "Communications have failed with " + title + " on port " + port + doing + kCheckAndReconnect);
}

} // namespace

ui::MessageBoxRequest commandFailed(const QString& title, const QString& port, int command)
{
    // A failed hello means that no unit answered at all, so it gets its own not-present text in
    // place of a communications failure.
    if (command == CmdPresence)
        return warning(title + " Not Present", title + " not present on port " + port + kCheckAndReconnect);
    // The number is written as the number-to-text conversion writes it, with
    // the blank of a number that is not negative: "Command # 91".
    return communicationsFailure(title, port, " while issuing Command #" + core::plainNumber(command));
}

ui::MessageBoxRequest firmwareUnreliable(const QString& title, const QString& port, const QString& supportPhone)
{
    // An empty number drops the whole " at <number>" part, so no bare " at " is left in the text.
    const QString contact = supportPhone.isEmpty() ? QString() : " at " + supportPhone;
    return warning(title + " Firmware Unreliable",
                   title + " present but failed to respond to version request on port " + port + ".  The " + title +
                       " firmware may be corrupted.  Please contact ZRD" + contact + " for tech support.");
}

ui::MessageBoxRequest firmwareRequiresUpgrade(const QString& title)
{
    // The carriage return in the text puts the update instruction on a line of its own.
    return warning(QStringLiteral("Firmware Requires Upgrade"),
                   title + " firmware version is less than " + QString::fromLatin1(protocol::kMinimumFirmware) +
                       ".  The Ravaza Control panel will continue to run, but some features may not work "
                       "correctly.\rUse the Romwright to update the " +
                       title + " firware to the latest release.");
}

ui::MessageBoxRequest connectionLost(const QString& title)
{
    return warning(title + " Connection Lost",
                   title + " Connection Lost.  Please check all connections before attempting reconnect.");
}

ui::MessageBoxRequest coefficientPacketFailed(const QString& title, const QString& port, int packet)
{
    return communicationsFailure(title, port,
                                 " while downloading coefficient packet #" + core::plainNumber(packet));
}

ui::MessageBoxRequest synthesisFailed(const QString& title, const QString& port)
{
    return communicationsFailure(title, port, QStringLiteral(" while synthesizing filters"));
}

} // namespace linkmessages
