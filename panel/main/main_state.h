// Flags of the main window's poll step that other windows set.
#ifndef PANEL_MAIN_MAIN_STATE_H
#define PANEL_MAIN_MAIN_STATE_H

#include "core/process_state.h"

#include <cstdint>

// True (-1) while the compressor/expander equalizer window is the active
// window: the poll step then asks for the equalizer levels on every other tick.
inline int16_t EqualizerViewActive = 0;
inline const core::ResetRegistration EqualizerViewActiveReset{"EqualizerViewActive", [] { EqualizerViewActive = 0; }};

#endif
