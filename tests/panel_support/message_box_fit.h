// How a message box of the program reads: built as the program shows it and
// laid out on the test screen, in the program's one face, its whole text
// shown, wide enough for its whole title in a title bar, and on the screen.
#ifndef TESTS_PANEL_SUPPORT_MESSAGE_BOX_FIT_H
#define TESTS_PANEL_SUPPORT_MESSAGE_BOX_FIT_H

#include "ui/message_box.h"

#include <string>
#include <vector>

// What keeps the box from being read whole; empty when nothing does.
std::vector<std::string> messageBoxFaults(const ui::MessageBoxRequest& request);
// The same for each different box of a list (a box shown again is looked at once).
std::vector<std::string> messageBoxFaults(const std::vector<ui::MessageBoxRequest>& shown);

#endif
