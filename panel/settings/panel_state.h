// Process-wide state of the panel that is not a setting: which stage and
// equalizer the open window edits, what the poll step asks the unit for, the
// countdown that brings the unit up to date, and the link to the unit with its
// outstanding poll reply. No file stores any of it; all of it is zero when the
// program starts (resetToProgramStart in settings/settings.h puts it back).
//
// The link state belongs to the processor link, which sets and clears it; it
// lives here, beside the settings, because the main window, the displays and
// the link's own procedures all read it.
#ifndef PANEL_SETTINGS_PANEL_STATE_H
#define PANEL_SETTINGS_PANEL_STATE_H

#include "core/process_state.h"
#include "velqlib32.h"

#include <cstdint>

struct PanelState {
    int16_t CurrentStage = 0;           // filter stage 1..4 whose window is open
    int16_t CurrentEqualizer = 0;       // equalizer 1..2 whose window is open
    int16_t DisplayMode = 0;            // 0 level meters only, 1 coefficient display,
                                        // 2 spectrum analyzer, 3 spectral inverse window
    int16_t SettingsSendCountdown = 0;  // 5 after a change (7 after an adaptive size change); the poll step serves it
    int16_t CoefFilterSelect = 0;       // filter 0..3 the coefficient display shows; the poll reads stage + 1
    int16_t CoefZoomIndex = 0;          // coefficient display window length 0..12 (32 .. 8192 coefficients)
    int16_t CoefScaleIndex = 0;         // coefficient display vertical scale 0..7 (1X .. 200X)
    int16_t CoefWindowStart = 0;        // first coefficient in the coefficient display's plot
    int16_t CoefMarkerColumn = 0;       // plot column 0..511 of the marker line last drawn, for erasing it
    int16_t SpecMarkerLast = 0;         // analyzer point 0..919 of the marker line last drawn, for erasing it
    int16_t PollSegment = 0;            // coefficient block last requested, or spectral inverse segment 0..7 drawn last
    int16_t EqualizerPollTurn = 0;      // true: the poll step's next exchange asks for the equalizer levels
    int16_t SlidersLoading = 0;         // 1 while the bandpass, bandstop or spectral inverse window positions
                                        // its sliders in its load step: their change handlers then only relabel
};

struct LinkState {
    int16_t PortOpen = 0;        // -1 while the link is up (port open and configured), else 0
    int16_t PortId = 0;          // id returned by OpenComm, passed to every library call
    COMSTAT16 CommStatus{};      // filled by GetCommError in every wait; its receive count is what is waiting
    int16_t LinkInitialised = 0; // -1 after a connect that opened the port (also when the hello failed), else 0
    // The one outstanding live-data reply.
    int16_t PollReplyPending = 0;  // poll calls left before it is given up; 0 = none outstanding
    int16_t PollReplyLength = 0;   // its length in bytes (8, 46, 815 or 1070); 0 when none
    int16_t PollMissCount = 0;     // replies missed in a row
    int16_t NextSpectrumTrace = 0; // 0: the next spectrum request asks for the yellow trace, 1: the blue
};

inline PanelState Panel;
inline LinkState Link;
inline const core::ResetRegistration PanelReset{"Panel", [] { Panel = PanelState{}; }};
inline const core::ResetRegistration LinkReset{"Link", [] { Link = LinkState{}; }};

// How long the poll step waits before it sends the settings to the unit. After
// an ordinary change the next tick runs the update; after a change of an
// adaptive filter's size two more ticks pass first. A change made while the
// countdown runs starts it again.
enum class SendDelay : int16_t { NextTick = 5, AfterFilterSizeChange = 7 };

// Asks the poll step for an update run after the delay: the one way a handler
// that stored a changed setting hands the sending on.
inline void requestSettingsSend(SendDelay delay = SendDelay::NextTick)
{
    Panel.SettingsSendCountdown = static_cast<int16_t>(delay);
}

// Makes a stage or an equalizer the current one for the guard's lifetime and
// puts the previous one back when it ends, also when the call it covers throws:
// procedures that work on "the current" stage or equalizer then serve another
// one without moving the main window's choice.
class CurrentScope {
public:
    enum Kind { Stage, Equalizer };

    CurrentScope(Kind kind, int16_t index)
        : current_(kind == Stage ? Panel.CurrentStage : Panel.CurrentEqualizer), previous_(current_)
    {
        current_ = index;
    }
    ~CurrentScope() { current_ = previous_; }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

private:
    int16_t& current_;
    int16_t previous_;
};

#endif
