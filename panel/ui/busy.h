// Two pieces of process-wide state that many procedures share.
//
// The busy pointer is one state, hourglass or default: the procedure that sets
// it and the one that clears it are often different, so it is not a stack.
//
// The link-busy depth is held by every procedure that talks to the unit
// (connect, update run, DSP setup, poll step). A message box or modal dialog
// inside such a procedure runs a nested event loop in which timers fire; a
// timer tick that finds the link busy does nothing and keeps its timer running.
#ifndef PANEL_UI_BUSY_H
#define PANEL_UI_BUSY_H

namespace ui {

void setBusyPointer(bool busy);
bool busyPointer();

class LinkBusy {
public:
    LinkBusy();
    ~LinkBusy();
    LinkBusy(const LinkBusy&) = delete;
    LinkBusy& operator=(const LinkBusy&) = delete;

    static bool active();
    static int depth();
};

} // namespace ui

#endif
