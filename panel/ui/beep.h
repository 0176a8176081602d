// The system beep. Several dialogs answer a slip of the operator (an empty
// name, a file that is not a setup file) with a beep and nothing else, so the
// beeps are counted: a test sees whether one was given.
#ifndef PANEL_UI_BEEP_H
#define PANEL_UI_BEEP_H

namespace ui {

void beep();
// Beeps given since the program started.
int beepCount();

} // namespace ui

#endif
