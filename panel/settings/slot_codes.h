// Codes the unit takes for a coefficient slot: how it builds the slot's
// filter (DevSlotMode) and which filter it synthesizes on board
// (DevSlotType). Kept free of other headers so the link layer's plain value
// builders can use them too.
#ifndef PANEL_SETTINGS_SLOT_CODES_H
#define PANEL_SETTINGS_SLOT_CODES_H

#include <cstdint>

// A slot mode that leaves the slot unused.
inline constexpr int16_t kSlotUnused = 7;

#endif
