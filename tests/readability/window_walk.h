// Every registered window loaded hidden at its design size, over the settings
// that change its captions: the stage and equalizer windows on a stage or
// equalizer of their own type, at three bandwidths and a spread of values, in
// each channel configuration.
#ifndef TESTS_READABILITY_WINDOW_WALK_H
#define TESTS_READABILITY_WINDOW_WALK_H

#include "ui/form.h"

#include <functional>
#include <string>

// Loads each window in turn, hands it to `check` with a name for the
// settings it was loaded under, and unloads it; every window starts from a
// fresh panel with the main window laid out and message boxes answered, in a
// temporary current folder.
void walkEveryWindow(const std::function<void(ui::Form& window, const std::string& settings)>& check);

#endif
