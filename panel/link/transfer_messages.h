// The boxes of the live-data polls, the coefficient download and the on-board
// synthesis when the unit fails them. Each is a warning box with an OK button;
// `title` is the program title and `port` the caption of the port's menu item
// ("COM2").
#ifndef PANEL_LINK_TRANSFER_MESSAGES_H
#define PANEL_LINK_TRANSFER_MESSAGES_H

#include "ui/message_box.h"

#include <QString>

namespace linkmessages {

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
