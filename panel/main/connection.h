// Connecting the panel to the unit over the local serial port, and what the
// main window shows of the link.
//
// InitComPort opens the chosen port, greets the unit, checks its firmware and
// reads its status, then applies and sends the DSP setup and starts the poll
// timer - also when the port or the unit failed, so that the panel works on
// without a unit. The Settings menu connects, disconnects and chooses the port
// and the speed (a new choice takes effect at the next connect). The status
// picture and label follow the one-character connection status code
// (link/link_indicators.h) every 250 ms.
#ifndef PANEL_MAIN_CONNECTION_H
#define PANEL_MAIN_CONNECTION_H

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

class RavazaControl;

// The connect sequence. Holds the link busy (no poll tick talks to the unit
// meanwhile) and has the standard error trap, "InitComPort_Err".
void InitComPort(RavazaControl& main);

// The pictures of the status image list (ThrobbingBits) by key:
// "COMconnect1".."COMconnect5" and "NoCOM"; a null image for any other key.
QImage ThrobbingBits(const QString& key);

// The frame number the status picture shows now ("1".."6"; empty before the
// first step), kept as the picture's tag.
QString infoPictureTag(const RavazaControl& main);

// Connects the Settings menu's connection items and the status timer to their
// handlers (members of RavazaControl, defined in connection.cpp), and gives the status label its design text. The main
// window calls it once, when its controls exist.
void connectConnectionControls(RavazaControl& main);

// The main window's start-up connect: InitComPort on the main window, unless a
// test stands in for it (connectStandInForTests; an empty stand-in leaves the
// real connect in place). Once the program shuts down there is no window and
// nothing to connect.
void connectAtStartUp();
std::function<void()>& connectStandInForTests();

#endif
