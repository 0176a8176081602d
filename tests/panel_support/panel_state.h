// The panel's process-wide state, put back to a fresh start between tests.
#ifndef TESTS_PANEL_SUPPORT_PANEL_STATE_H
#define TESTS_PANEL_SUPPORT_PANEL_STATE_H

// No window loaded or registered beyond the panel's own registrations, no
// modal runner, factory settings, fresh unit and link records, fresh stage
// bookkeeping, nothing installed in the hooks, the normal pointer.
void resetPanelState();

// Ends the test's modal runner and destroys every window it left.
void forgetWindows();

#endif
