#include "adaptive/sif_build.h"

#include "core/numbers.h"
#include "settings/scales.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLastBin = 460;
constexpr int kLowestLowerLimit = 0;
constexpr int kHighestLowerLimit = 449;
constexpr int kHighestUpperLimit = 459;
constexpr int kSmallestBand = 10;
constexpr float kOutsideCutDb = 40.0f;   // Equalize Voice: the outside lies this far below the top
constexpr float kBelowVoiceDb = -120.0f; // the Voice shape's bin 0

using Bins = std::array<float, kLastBin + 1>;

int minMax(int value, int low, int high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

// A step of a ramp: the rise over a number of bins, divided in single
// precision; nothing for an empty ramp.
std::optional<float> rampStep(float rise, int bins)
{
    if (bins == 0)
        return std::nullopt;
    return rise / static_cast<float>(bins);
}

// -n dB per octave away from bin b: log2 of the ratio in double precision,
// taken to single.
float octaves(int k, int b)
{
    return static_cast<float>(std::log2(static_cast<double>(k) / static_cast<double>(b)));
}

} // namespace

std::optional<int> sifBinsIn(double hertz, float slotLength, float sampleFrequency)
{
    if (sampleFrequency == 0.0f)
        return std::nullopt;
    const double bins = core::roundHalfEven(static_cast<double>(slotLength) * hertz / static_cast<double>(sampleFrequency));
    if (!std::isfinite(bins) || bins < -32768.0 || bins > 32767.0)
        return std::nullopt;
    return static_cast<int>(bins);
}

std::optional<std::array<float, kSifPoints>> buildSifShape(const SifBuildInput& input)
{
    // The band limits as the setup file's rules keep them.
    const int lower = minMax(input.lowerLimit, kLowestLowerLimit, kHighestLowerLimit);
    int upper = input.upperLimit;
    if (upper > kHighestUpperLimit)
        upper = kHighestUpperLimit;
    else if (upper < lower + kSmallestBand)
        upper = lower + kSmallestBand;
    const int L = lower + 1;
    const int U = upper + 1;

    // The inverse of the measured spectrum; the lowest and the highest point
    // give way to their neighbours.
    Bins B{};
    for (int p = 0; p < kSifPoints; ++p)
        B[static_cast<size_t>(p + 1)] = -GraphYToDb(input.spectrumY[static_cast<size_t>(p)]);
    B[1] = B[2];
    B[0] = B[2];
    B[kLastBin] = B[kLastBin - 1];

    // Held within the range above the quietest in-band bin.
    float mn = B[static_cast<size_t>(L)];
    float mx = mn;
    for (int k = L; k <= U; ++k) {
        const float b = B[static_cast<size_t>(k)];
        if (b < mn)
            mn = b;
        else if (b > mx)
            mx = b;
    }
    const float ceiling = mn + static_cast<float>(input.range);
    const float top = mx < ceiling ? mx : ceiling;
    for (float& b : B) {
        if (b > top)
            b = top;
        else if (b < mn)
            b = mn;
    }

    // Ramps over 300 Hz below the band and 500 Hz above it.
    const std::optional<int> w300 = sifBinsIn(300.0, input.slotLength, input.sampleFrequency);
    const std::optional<int> w500 = sifBinsIn(500.0, input.slotLength, input.sampleFrequency);
    if (!w300 || !w500)
        return std::nullopt;
    const int lo = minMax(L - *w300, 0, L);
    const int hi = minMax(U + *w500, L, kLastBin);
    const float atL = B[static_cast<size_t>(L)];
    const float atU = B[static_cast<size_t>(U)];
    const bool equalize = input.mode == 0;
    const std::optional<float> dLo = rampStep(equalize ? atL - top + kOutsideCutDb : top - atL, L - lo);
    if (!dLo)
        return std::nullopt;
    float dHi = 0.0f;
    if (hi > U) {
        const std::optional<float> step = rampStep(equalize ? atU - top + kOutsideCutDb : top - atU, hi - U);
        if (!step)
            return std::nullopt;
        dHi = *step;
    }
    if (equalize) {
        // Both flanks fall to 40 dB below the top and stay there.
        float v = atL;
        for (int k = L; k >= lo; --k) {
            B[static_cast<size_t>(k)] = v;
            v -= *dLo;
        }
        v += *dLo;
        for (int k = lo; k >= 0; --k)
            B[static_cast<size_t>(k)] = v;
        v = atU;
        for (int k = U; k <= hi; ++k) {
            B[static_cast<size_t>(k)] = v;
            v -= dHi;
        }
        v += dHi;
        for (int k = hi; k <= kLastBin; ++k)
            B[static_cast<size_t>(k)] = v;
    } else {
        // Both flanks rise to the top, and the outside passes at the top.
        float v = atL;
        for (int k = L; k >= lo; --k) {
            B[static_cast<size_t>(k)] = v;
            v += *dLo;
        }
        for (int k = lo; k >= 0; --k)
            B[static_cast<size_t>(k)] = top;
        v = atU;
        for (int k = U; k <= hi; ++k) {
            B[static_cast<size_t>(k)] = v;
            v += dHi;
        }
        for (int k = hi; k <= kLastBin; ++k)
            B[static_cast<size_t>(k)] = top;
    }

    // The output shape's tilt.
    if (input.outputShape == 1) {
        // Pink: -3 dB per octave above 100 Hz.
        const std::optional<int> b = sifBinsIn(100.0, input.slotLength, input.sampleFrequency);
        if (!b || *b < 1)
            return std::nullopt;
        for (int k = *b; k <= kLastBin; ++k)
            B[static_cast<size_t>(k)] -= 3.0f * octaves(k, *b);
    } else if (input.outputShape == 2) {
        // Voice: a peak at 500 Hz falling 6 dB per octave on both sides.
        const std::optional<int> b = sifBinsIn(500.0, input.slotLength, input.sampleFrequency);
        if (!b || *b < 1 || *b > kLastBin)
            return std::nullopt;
        for (int k = *b; k <= kLastBin; ++k)
            B[static_cast<size_t>(k)] -= 6.0f * octaves(k, *b);
        for (int k = *b; k >= 1; --k)
            B[static_cast<size_t>(k)] -= 6.0f * octaves(*b, k);
        B[0] = kBelowVoiceDb;
    }

    // The peak to 0 dB.
    float peak = B[0];
    for (const float b : B)
        if (b > peak)
            peak = b;
    std::array<float, kSifPoints> shape{};
    for (int k = 0; k <= kLastBin; ++k) {
        const float b = B[static_cast<size_t>(k)] - peak;
        if (!std::isfinite(b))
            return std::nullopt;
        if (k > 0)
            shape[static_cast<size_t>(k - 1)] = b;
    }
    return shape;
}
