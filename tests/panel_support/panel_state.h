// The tests' fresh start of the panel's process-wide state.
#ifndef TESTS_PANEL_SUPPORT_PANEL_STATE_H
#define TESTS_PANEL_SUPPORT_PANEL_STATE_H

// The process as the program starts it, then factory settings: no window
// loaded, none registered but the panel's own, no modal runner, every
// module's state put back by the reset it registered (core/process_state.h):
// fresh unit and link records, stage bookkeeping, live data, chooser results,
// no hook installed, the link not busy, the normal pointer.
void resetPanelState();

// Ends the test's modal runner and destroys every window it left.
void forgetWindows();

#endif
