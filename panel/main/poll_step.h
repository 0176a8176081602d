// The main window's 50 ms poll step: all traffic the panel starts by itself.
//
// Each tick of BargraphTimer runs PollDeviceData once. It keeps the
// "Oversized Filters" label current; then either serves the settings
// countdown (at 5 the update run brings the unit up to date, above it the
// countdown only drops by one) or, with nothing to send, advances one
// live-data exchange chosen by DisplayMode and redraws the meters - and, for
// the spectral inverse filter window, one eighth of its traces. While the
// compressor/expander equalizer window is active, every other exchange in the
// modes 0 to 2 asks for the equalizer levels instead.
#ifndef PANEL_MAIN_POLL_STEP_H
#define PANEL_MAIN_POLL_STEP_H

class RavazaControl;

// The tick handler, RavazaControl::BargraphTimer_Timer, defined in
// poll_step.cpp: the timer is off while the step runs, so no step starts
// inside another (a box shown by the step runs a nested event loop), and on
// again afterwards whatever the step did, unless the program is ending. A tick
// that finds another procedure talking to the unit does nothing. The step runs
// under the standard error trap, "PollDeviceData_Err"; the tick around it
// under the timer's trap (ui/trapped_connection.h), "BargraphTimer_Timer_Err",
// which a failure of the step never reaches.

// One step, as above.
void PollDeviceData(RavazaControl& main);

// Connects BargraphTimer to the tick handler and lets the polls read its
// interval. The main window calls it once, when its controls exist.
void connectPollStep(RavazaControl& main);

#endif
