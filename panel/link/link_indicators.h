// What the link shows in the main window: the one-character connection status
// code that the main window's IconTimer animates its status picture from (its
// Tag), and the check marks of the Settings menu's ConnectCom and
// DisconnectCom items. The link writes them here whether or not the main
// window exists; the main window reads the code on every IconTimer tick and is
// told of every change of the check marks (link/main_window_link.h).
#ifndef PANEL_LINK_LINK_INDICATORS_H
#define PANEL_LINK_LINK_INDICATORS_H

#include "core/process_state.h"

#include <QString>

#include <cstdint>

// Connection status codes.
inline const QString kStatusLinkUp = QStringLiteral("1");      // link up, or being opened
inline const QString kStatusPortClosed = QStringLiteral("2");  // port closed

struct LinkIndicatorState {
    QString IconTimerTag = kStatusLinkUp; // "1" when the program starts
    bool ConnectComChecked = false;
    bool DisconnectComChecked = false;
};

inline LinkIndicatorState LinkIndicators;
inline const core::ResetRegistration LinkIndicatorsReset{"LinkIndicators",
                                                         [] { LinkIndicators = LinkIndicatorState{}; }};

void setConnectionStatus(const QString& code);
// ConnectCom checked and DisconnectCom unchecked while the link is up, the
// reverse when it is down.
void setConnectMenuChecks(bool linkUp);

// The caption of item `index` of the main window's ComSelect menu: "COM1" to
// "COM9". The failure boxes name the port by it, and the main window builds its
// menu from it. Throws core::SubscriptError for an index outside 1..9, as
// touching a menu item that does not exist would.
QString ComSelectCaption(int16_t index);

#endif
