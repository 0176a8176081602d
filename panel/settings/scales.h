// Level and graph scales shared by the meters and by every window or printout
// that draws a frequency response.
//
// The response graphs run from y = 100 at 0 dB (top) to y = 2865 at -70 dB
// (bottom): 2765 units per 70 dB, 39.5 per dB. The unit's level bytes step
// 70/185 dB, so 185 steps span the same 70 dB. Results that are integers are
// rounded to the nearest, halves to even.
#ifndef PANEL_SETTINGS_SCALES_H
#define PANEL_SETTINGS_SCALES_H

#include <cstdint>

inline constexpr int16_t kGraphTopY = 100;     // 0 dB
inline constexpr int16_t kGraphBottomY = 2865; // -70 dB

// Number of dark segments at the top of a 42-segment level bar for a level in
// dB: 42 below -66 dB, down to 0 from 3.5 dB up; never 1 or 2 (the top three
// segments light together).
int16_t LevelToBargraphSegment(const double& level);

// y of a level in dB on the response graphs, 100..2865. A level above the
// scale (the not-yet-drawn marker 9999 included) lies on the top line, one
// below it on the bottom line.
int16_t DbToGraphY(const float& dB);

// y of a level byte of the unit's spectrum frame, with level 208 on the 0 dB
// line; 100..2865.
int16_t LevelToGraphY(const int16_t& level);

// dB of a y on the response graphs; not limited (y 3000 gives about -73.4).
float GraphYToDb(const int16_t& y);

#endif
