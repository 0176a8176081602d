// The update run: brings the unit up to date with every setting of the panel.
//
// One run recomputes the device values of the changed stages, then walks the
// unit's commands in a fixed order and sends each one only where a value it
// carries differs from its last-sent copy (link/device_shadow.h); it has the
// unit synthesize every slot whose parameters changed, downloads the taps
// computed on the PC, rebuilds the equalizer slots, and records what it sent.
// The order is the unit's: lengths and routing before the slots are
// re-initialised, slot modes before the synthesis of the slots, and a
// spectral inverse filter switched on only once its taps are loaded.
//
// With no link open every exchange returns at once: the run still completes
// and records every value as sent, so the panel can be edited without a unit
// (the next connect resets the copies and sends everything). When the link
// fails in the middle, the exchange that failed closes it and tells the
// operator; the rest of the run sends nothing more.
#ifndef PANEL_LINK_UPDATE_DRIVER_H
#define PANEL_LINK_UPDATE_DRIVER_H

#include "core/process_state.h"

#include <cstdint>
#include <functional>

struct UpdateRunState {
    // Set by the adaptive filter windows after a filter-size change: the next
    // run re-initialises the coefficient display ("Display Init") first.
    int16_t CoefDisplayResetPending = 0;
};

inline UpdateRunState UpdateRun;
inline const core::ResetRegistration UpdateRunReset{"UpdateRun", [] { UpdateRun = UpdateRunState{}; }};

// mode 0 sends what changed. Mode 1 first resets the last-sent copies, so
// that everything is sent, and drops every pending build (nothing computed on
// the PC is downloaded until its stage is built again); mode 2 resets the
// copies and has every PC-computed response recomputed and downloaded. Any
// other mode acts as 0.
//
// Holds the link busy while it runs. On return SettingsSendCountdown is 0 and
// the pointer is the default one, also after an error. No run-time error
// escapes it: the poll step's timer and the DSP setup's buttons call it, so an
// error ends the run with the standard box titled "UpdateProcessor_Err".
void UpdateProcessor(int16_t mode);

// How the windows ask for an update run: UpdateProcessor, unless a test
// stands in for it.
void runUpdateProcessor(int16_t mode);
// The BandwidthIndex last sent to the unit; kNothingSent when none was.
int16_t sentBandwidthIndex();
inline constexpr int16_t kNothingSent = 9999;

// Tests of the windows that only need to know which runs were asked for (and
// what bandwidth counts as sent) stand in for the run here; empty members
// leave the real run in place. The program never sets them.
struct UpdateRunStandIn {
    std::function<void(int16_t mode)> UpdateProcessor;
    std::function<int16_t()> SentBandwidthIndex;
};
UpdateRunStandIn& updateRunStandInForTests();

#endif
