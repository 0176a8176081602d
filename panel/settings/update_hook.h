// The update run (UpdateProcessor: send every setting that differs from the
// value last sent) and its record of the bandwidth last sent belong to the
// update driver, which installs both here. The DSP setup calls them through
// these hooks.
//
// While no driver is installed nothing is sent, no bandwidth counts as sent,
// and the busy pointer that the DSP setup raised is lowered again where the
// run would have lowered it at its end.
#ifndef PANEL_SETTINGS_UPDATE_HOOK_H
#define PANEL_SETTINGS_UPDATE_HOOK_H

#include "core/process_state.h"

#include <cstdint>
#include <functional>

struct UpdateDriverHooks {
    // mode 0: send what changed; 1: forget the last-sent values and send
    // everything, downloading no PC-computed response until its stage is built
    // again; 2: send everything and recompute and download every PC-computed
    // response.
    std::function<void(int16_t mode)> UpdateProcessor;
    // The BandwidthIndex last sent to the unit.
    std::function<int16_t()> SentBandwidthIndex;
};
inline UpdateDriverHooks UpdateDriver;
inline const core::ResetRegistration UpdateDriverReset{"UpdateDriver", [] { UpdateDriver = UpdateDriverHooks{}; }};

// Marks a bandwidth that was never sent (the last-sent copies' reset value).
inline constexpr int16_t kNothingSent = 9999;

void runUpdateProcessor(int16_t mode);
int16_t sentBandwidthIndex();

#endif
