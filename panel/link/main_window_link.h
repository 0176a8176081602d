// What the processor link tells the main window, and asks of it. The main
// window implements this; the link reaches it by name through the window
// registry (mainWindowForLink). While the main window is not loaded there is
// nothing to tell: it reads the link's state (LinkIndicators, Link, Unit) as
// it loads, and the link is only ever opened from it.
#ifndef PANEL_LINK_MAIN_WINDOW_LINK_H
#define PANEL_LINK_MAIN_WINDOW_LINK_H

#include "settings/main_window.h"

#include <cstdint>

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;
    // The check marks in LinkIndicators changed.
    virtual void linkIndicatorsChanged() = 0;
    // The unit switched its sample-rate mode by itself (status flag 0x200 at
    // the 11 kHz bandwidth): the DSP setup must be applied again at once.
    virtual void unitSampleRateModeChanged() = 0;
    // The interval of the poll timer in milliseconds, which sets how many
    // calls a reply is waited for.
    virtual int32_t pollIntervalMilliseconds() const = 0;
};

// The loaded main window, or nullptr; never loads it.
MainWindowLink* mainWindowForLink();

// The poll timer's interval while there is no main window to ask.
inline constexpr int32_t kDefaultPollIntervalMilliseconds = 50;

#endif
