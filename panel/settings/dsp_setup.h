// The DSP setup: bandwidth, channel configuration and number of filter stages,
// and what follows from them - the sample frequency, the slider and slot
// limits, and how the adaptive filters of the stages share the unit's memory.
//
// The unit gives the adaptive filters memory blocks of TapBlockSize taps: 4
// per channel in mono, 2 in stereo, where the right channel mirrors the left.
// A stage that is not adaptive, or whose adaptive filter fits one block, takes
// one block; a larger adaptive filter takes more (StageOversize counts the
// blocks beyond the first, per coefficient slot, in Device).
#ifndef PANEL_SETTINGS_DSP_SETUP_H
#define PANEL_SETTINGS_DSP_SETUP_H

#include "core/process_state.h"

#include <cstdint>

struct DspSetupState {
    int16_t TapBlockSize = 0;   // taps in one memory block: 1024; 752 at bandwidth 4, 480 at 5
    int16_t MaxFilterTaps = 0;  // length of a non-adaptive stage: 1024; 976 at bandwidth 5
    int16_t MaxStageCount = 0;  // largest stage count the stage buttons offer
    // While false, a click on a bandwidth, configuration or stage-count button
    // of the main window does nothing (the DSP setup selects them itself).
    bool DspButtonsArmed = false;
    // The unit's status flag 0x200 as it stood when the DSP setup last ran;
    // the update run takes the sample-rate code from it.
    bool UnitFlag200Latched = false;
};

inline DspSetupState DspSetup;
inline const core::ResetRegistration DspSetupReset{"DspSetup", [] { DspSetup = DspSetupState{}; }};

// Memory blocks the adaptive filters of one channel may use.
inline constexpr int kMonoBlockBudget = 4;
inline constexpr int kStereoBlockBudget = 2;

// The model's half of the DSP setup (the main window applies it, see
// main/apply_dsp_setup.h). Makes the three setup values legal, derives the
// stage count, block sizes and adaptive maxima of the bandwidth, and sizes the
// adaptive filters: checkFit non-zero fits them into the block budget, with a
// warning and fewer or smaller stages when they do not fit; zero puts every
// stage back to one block. Slots 9 and 10 are left unused.
void DeriveDspSetupLimits(const int16_t& checkFit);

// The limits that follow from the bandwidth and channel configuration: the
// limiter and AGC linked in mono, the slot lengths, MaxFrequency and
// SampleFrequency.
void ApplyBandwidthLimits();

// Clears the curves whose points stand for frequencies of the old bandwidth
// (after a bandwidth change made without the fit).
void ClearFrequencyCurves();

#endif
