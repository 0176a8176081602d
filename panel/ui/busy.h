// The busy pointer is one state, hourglass or default: the procedure that sets
// it and the one that clears it are often different, so it is not a stack.
#ifndef PANEL_UI_BUSY_H
#define PANEL_UI_BUSY_H

namespace ui {

void setBusyPointer(bool busy);
bool busyPointer();

} // namespace ui

#endif
