// The link-busy depth is held by every procedure that talks to the unit
// (connect, update run, DSP setup, poll step). A message box or modal dialog
// inside such a procedure runs a nested event loop in which timers fire; a
// timer tick that finds the link busy does nothing and keeps its timer running.
#ifndef PANEL_LINK_LINK_BUSY_H
#define PANEL_LINK_LINK_BUSY_H

class LinkBusy {
public:
    LinkBusy();
    ~LinkBusy();
    LinkBusy(const LinkBusy&) = delete;
    LinkBusy& operator=(const LinkBusy&) = delete;

    static bool active();
    static int depth();
};

#endif
