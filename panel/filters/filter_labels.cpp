/*
 * Computes the slider bounds and value texts the stage windows share, each from its arguments
 * alone. Nothing here reads the settings.
 */
#include "filters/filter_labels.h"

#include "core/numbers.h"

int cutoffSliderMin(BandEdge edge)
{
    return edge == BandEdge::Lowpass ? 100 : 0;
}

int cutoffSliderMax(BandEdge edge, int16_t maxFrequency)
{
    return edge == BandEdge::Lowpass ? maxFrequency : maxFrequency - 100;
}

QString cutoffText(BandEdge edge, int cutoff)
{
    if (edge == BandEdge::Highpass && cutoff == 0)
        return QStringLiteral("(Out)");
    return core::plainNumber(cutoff);
}

QString slopeText(BandEdge edge, int slope, int cutoff, float sampleFrequency)
{
    // Example: a lowpass with slope 6, cutoff 1000 and fs 8000 gives (11 x 37 x 1000) / 24000 +
    // 0.5 = 17.458..., shown as 17.5.
    const double n = slope;
    const double f = edge == BandEdge::Lowpass ? double(cutoff) : double(cutoff) / 2.0;
    const double t = (n + n - 1.0) * 37.0 * f;
    const double d = static_cast<double>(sampleFrequency) * 3.0;
    return core::formatNumber(t / d + 0.5, "0.0");
}

QString attenuationText(int attenuation)
{
    return core::plainNumber(attenuation);
}
