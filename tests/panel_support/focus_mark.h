// Whether the operator can see which control has the focus: where Enter and
// Space would press.
#ifndef TESTS_PANEL_SUPPORT_FOCUS_MARK_H
#define TESTS_PANEL_SUPPORT_FOCUS_MARK_H

class QWidget;

// The control, which holds the focus, looks other than it does once its
// window holds the focus instead; the focus is given back after.
bool drawnWithFocusMark(QWidget& control);

// Shows the window and makes it the active one, so that it takes keys and the
// focus as the operator's window does; false when it does not become active.
bool shownActive(QWidget& window);

#endif
