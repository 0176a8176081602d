/*
 * Converts path delays between slider positions, samples and milliseconds. A typed or stored
 * millisecond value reaches samples only through its shown text and core::leadingNumber.
 */
#include "core/path_delay.h"

#include "core/numbers.h"

#include <algorithm>
#include <array>

namespace core {

float pathDelaySampleFrequency(int16_t bandwidthIndex)
{
    static constexpr std::array<float, 6> kFrequencies = {7200, 12000, 14400, 18000, 24000, 36000};
    if (bandwidthIndex < 0 || bandwidthIndex > 5)
        return kFrequencies[0];
    return kFrequencies[static_cast<std::size_t>(bandwidthIndex)];
}

int32_t pathDelaySamplesAtPosition(int position)
{
    return (static_cast<int32_t>(position) + 32768) * 8;
}

float pathDelayMs(int32_t samples, float sampleFrequency)
{
    const float msPerSample = 1000.0f / sampleFrequency;
    return static_cast<float>(samples) * msPerSample;
}

QString pathDelayText(float ms)
{
    return formatNumber(ms, "0.00");
}

// Clamping before narrowing keeps toInt16 in range (524280 / 8 - 32768 is 32767). At 36000 Hz,
// "1.00" is 36 samples, -32763.5, rounded to the even -32764, which gives back 32 samples.
int16_t pathDelayPositionOfText(QStringView text, float sampleFrequency)
{
    double samples = leadingNumber(text) * static_cast<double>(sampleFrequency) / 1000.0;
    samples = std::clamp(samples, 0.0, static_cast<double>(kMaxPathDelaySamples));
    return toInt16(samples / 8.0 - 32768.0);
}

int32_t pathDelaySamplesOfMs(float ms, float sampleFrequency)
{
    return pathDelaySamplesAtPosition(pathDelayPositionOfText(pathDelayText(ms), sampleFrequency));
}

} // namespace core
