// Codes the unit takes for a coefficient slot: how it builds the slot's
// filter (DevSlotMode) and which filter it synthesizes on board
// (DevSlotType). Kept free of other headers so the link layer's plain value
// builders can use them too.
#ifndef PANEL_SETTINGS_SLOT_CODES_H
#define PANEL_SETTINGS_SLOT_CODES_H

#include <cstdint>

// A slot mode that leaves the slot unused.
inline constexpr int16_t kSlotUnused = 7;

// On-board filter types (DevSlotType). Graphic, tri-parametric and
// compressor/expander have a synthesis parameter layout of their own; every
// other type carries the four parameter words.
namespace slottype {
inline constexpr int16_t kNone = 0;
inline constexpr int16_t kLowpass = 1;
inline constexpr int16_t kHighpass = 2;
inline constexpr int16_t kNotch = 3;
inline constexpr int16_t kSlot = 4;
inline constexpr int16_t kBandpass = 5;
inline constexpr int16_t kBandstop = 6;
inline constexpr int16_t kComb = 7;
inline constexpr int16_t kTwentyBandGraphic = 8;
inline constexpr int16_t kTriParametric = 9;
inline constexpr int16_t kInverseComb = 10;
inline constexpr int16_t kCompressorExpander = 11;
} // namespace slottype

#endif
