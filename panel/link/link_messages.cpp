#include "link/link_messages.h"

#include "core/numbers.h"
#include "link/packets.h"

namespace linkmessages {
namespace {

const QString kCheckAndReconnect =
    QStringLiteral(".  Please check all settings and connections, then attempt reconnect.");

ui::MessageBoxRequest warning(const QString& title, const QString& text)
{
    return {title, text, ui::MessageButtons::Ok, ui::MessageIcon::Warning, 0};
}

} // namespace

ui::MessageBoxRequest commandFailed(const QString& title, const QString& port, int command)
{
    if (command == 128)
        return warning(title + " Not Present", title + " not present on port " + port + kCheckAndReconnect);
    // The number is written as the number-to-text conversion writes it, with
    // the blank of a number that is not negative: "Command # 91".
    return warning(title + " Communications Failure", "Communications have failed with " + title + " on port " +
                                                          port + " while issuing Command #" +
                                                          core::plainNumber(command) + kCheckAndReconnect);
}

ui::MessageBoxRequest firmwareUnreliable(const QString& title, const QString& port, const QString& supportPhone)
{
    const QString contact = supportPhone.isEmpty() ? QString() : " at " + supportPhone;
    return warning(title + " Firmware Unreliable",
                   title + " present but failed to respond to version request on port " + port + ".  The " + title +
                       " firmware may be corrupted.  Please contact ZRD" + contact + " for tech support.");
}

ui::MessageBoxRequest firmwareRequiresUpgrade(const QString& title)
{
    return warning(QStringLiteral("Firmware Requires Upgrade"),
                   title + " firmware version is less than " + QString::fromLatin1(protocol::kMinimumFirmware) +
                       ".  The Ravaza Control panel will continue to run, but some features may not work "
                       "correctly.\rUse the Romwright to update the " +
                       title + " firware to the latest release.");
}

} // namespace linkmessages
