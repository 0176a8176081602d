// The boxes the link shows when the unit fails it, built apart from the
// exchanges so that their exact texts can be checked on their own. Each is a
// warning box with an OK button; `title` is the program title and `port` the
// caption of the port's menu item ("COM2").
#ifndef PANEL_LINK_LINK_MESSAGES_H
#define PANEL_LINK_LINK_MESSAGES_H

#include "ui/message_box.h"

#include <QString>

#include <cstdint>

namespace linkmessages {

// Five failed tries of a command: " Not Present" for the hello (command 128),
// " Communications Failure" naming the command for any other.
ui::MessageBoxRequest commandFailed(const QString& title, const QString& port, int command);

// No version reply after five tries. `supportPhone` is the installation's
// support number; when the build set none the text leaves out " at <number>".
ui::MessageBoxRequest firmwareUnreliable(const QString& title, const QString& port, const QString& supportPhone);

// The unit's firmware is older than the panel needs.
ui::MessageBoxRequest firmwareRequiresUpgrade(const QString& title);

// The polls gave up on the unit: an error word that says the line is gone, or
// too many replies missed in a row.
ui::MessageBoxRequest connectionLost(const QString& title);

// Five failed tries of one coefficient packet; the number is written with the
// blank of a number that is not negative ("packet # 12").
ui::MessageBoxRequest coefficientPacketFailed(const QString& title, const QString& port, int packet);

// Five failed tries of a parameter packet, or five failed attempts of the
// synthesize command.
ui::MessageBoxRequest synthesisFailed(const QString& title, const QString& port);

} // namespace linkmessages

#endif
