// Every registered window loaded hidden at its design size, over the settings
// that change its captions: the stage and equalizer windows on a stage or
// equalizer of their own type, at three bandwidths and a spread of values, in
// each channel configuration.
#ifndef TESTS_READABILITY_WINDOW_WALK_H
#define TESTS_READABILITY_WINDOW_WALK_H

#include "ui/form.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

// Loads each window in turn under one row of the settings spread (the row's
// index also picks the channel configuration), hands it to `check` with a
// name for the settings it was loaded under, and unloads it; every window
// starts from a fresh panel with the main window laid out and message boxes
// answered, in a temporary current folder. One row at a time, so that the
// rows are test cases of their own that a parallel run can spread.
void walkEveryWindow(size_t spreadRow, const std::function<void(ui::Form& window, const std::string& settings)>& check);

// A control as faults name it: its name, else its class; "nothing" for none.
std::string nameOf(const QWidget* widget);

// The faults, one to a line, for a failure message.
std::string listed(const std::set<std::string>& faults);

// The spread rows' indexes, for instantiating a test over them.
std::vector<size_t> spreadRowIndexes();

#endif
