#include "settings/scales.h"

#include "core/numbers.h"

#include <cmath>

int16_t LevelToBargraphSegment(const double& level)
{
    const double L = level;
    // Every bound is a strict less-than; the steps are 3 dB, one 6 dB step
    // (no bound at -57), 3 dB, 2 dB and 1 dB wide.
    if (L < -66)
        return 42;
    if (L < -60)
        return L < -63 ? 41 : 40;
    if (L < -54)
        return 39;
    if (L < -30)
        return core::toInt16(38 - core::wholePart((L + 54) / 3));
    if (L < -18)
        return core::toInt16(30 - core::wholePart((L + 30) / 2));
    if (L < 3)
        return core::toInt16(24 - core::wholePart(L + 18));
    if (L < 3.5)
        return 3;
    return 0;
}

int16_t DbToGraphY(const float& dB)
{
    const double y = -static_cast<double>(dB) * 2765.0 / 70.0 + 100.0;
    // Limited before the rounding, so a level far below the scale lands on
    // the bottom line instead of overflowing; the not-drawn marker 9999 and
    // anything else above the scale land on the top line.
    if (std::isnan(y) || y < kGraphTopY)
        return kGraphTopY;
    if (y > kGraphBottomY)
        return kGraphBottomY;
    return core::toInt16(y);
}

int16_t LevelToGraphY(const int16_t& level)
{
    const double y = core::roundHalfEven((208.0 - level) * 2765.0 / 185.0) + 100.0;
    if (y > kGraphBottomY)
        return kGraphBottomY;
    if (y < kGraphTopY)
        return kGraphTopY;
    return static_cast<int16_t>(y);
}

float GraphYToDb(const int16_t& y)
{
    // The product is exact in 32 bits; the one division rounds to single.
    const int32_t units = -(static_cast<int32_t>(y) - 100) * 70;
    return static_cast<float>(units) / 2765.0f;
}
