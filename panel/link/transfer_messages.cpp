/*
 * Builds the warning boxes for a lost link and for failed coefficient or synthesis transfers. The
 * public builders compose their texts through the two local helpers, and the failure texts end
 * with the shared reconnect advice.
 */
#include "link/transfer_messages.h"

#include "core/numbers.h"

namespace linkmessages {
namespace {

// Begins with the full stop of the sentence it follows, so it is appended straight after the
// failure clause.
const QString kCheckAndReconnect =
    QStringLiteral(".  Please check all settings and connections, then attempt reconnect.");

ui::MessageBoxRequest warning(const QString& title, const QString& text)
{
    return {title, text, ui::MessageButtons::Ok, ui::MessageIcon::Warning, 0};
}

QString failedWith(const QString& title, const QString& port)
{
    return "Communications have failed with " + title + " on port " + port;
}

} // namespace

ui::MessageBoxRequest connectionLost(const QString& title)
{
    return warning(title + " Connection Lost",
                   title + " Connection Lost.  Please check all connections before attempting reconnect.");
}

ui::MessageBoxRequest coefficientPacketFailed(const QString& title, const QString& port, int packet)
{
    // The number follows "packet #" as core::plainNumber spells it.
    return warning(title + " Communications Failure", failedWith(title, port) +
                                                         " while downloading coefficient packet #" +
                                                         core::plainNumber(packet) + kCheckAndReconnect);
}

ui::MessageBoxRequest synthesisFailed(const QString& title, const QString& port)
{
    return warning(title + " Communications Failure",
                   failedWith(title, port) + " while synthesizing filters" + kCheckAndReconnect);
}

} // namespace linkmessages
