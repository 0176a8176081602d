// A request to stop from outside (SIGTERM from the session or a service
// manager, SIGINT from a terminal's Ctrl+C) ends the program as its close box
// does: the port is closed and the working settings are written, instead of
// the process vanishing with the link open and the settings lost.
#ifndef PANEL_MAIN_STOP_SIGNALS_H
#define PANEL_MAIN_STOP_SIGNALS_H

#include <functional>

// From here on SIGTERM and SIGINT run stop on the event loop (a signal handler
// itself may do almost nothing, so it only wakes the loop). Call once, after
// the application object exists. Should the system refuse the wake-up socket,
// the signals keep their default action.
void installStopSignals(std::function<void()> stop);

// What the program's stop does: the main window's unload, which runs its
// shut-down steps and ends the event loop. While the start-up still runs the
// program ends at once (nothing to save yet); once it is shutting down, or
// when there is no main window, the loop simply ends.
void stopLikeTheCloseBox();

#endif
