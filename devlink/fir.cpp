// FIR design by frequency sampling: the wanted magnitude response, mirrored into
// a real even spectrum, goes back to the time domain through a radix-2 fast
// Hartley transform (for a real even input it equals the inverse DFT), and the
// impulse response is centred and windowed into a linear-phase filter.
#include "velqlib32.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kColumn = 4096;  // elements per column of the caller's buffer
// The unit's filters were designed with this value of 2 pi; keep it so taps match.
constexpr double kTwoPi = 6.283185526;

// Twiddle tables, rebuilt by every call (one call at a time, as the panel's user
// interface thread makes them).
std::array<double, kColumn + 1> cosTable;
std::array<double, kColumn + 1> sinTable;

int exponentFor(int n)
{
    return static_cast<int>(std::ceil(std::log2(static_cast<double>(n))));
}

void buildTwiddles(int size)
{
    // The angle is accumulated step by step rather than computed as i * step, so
    // the taps carry the same rounding as they always have.
    double angle = 0.0;
    const double step = kTwoPi / size;
    for (int i = 0; i <= size / 2; ++i) {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        cosTable[i] = c;
        cosTable[size - i] = c;
        sinTable[i] = s;
        sinTable[size - i] = -s;
        angle += step;
    }
}

unsigned reverseBits(unsigned value, int bits)
{
    unsigned result = 0;
    for (int b = 0; b < bits; ++b) {
        result = (result << 1) | (value & 1u);
        value >>= 1;
    }
    return result;
}

double windowAt(int window, int i, double c)
{
    switch (window) {
    case 0: // Hamming
        return 0.54 - 0.46 * std::cos(i * c);
    case 1: // Hann
        return 0.5 - 0.5 * std::cos(i * c);
    default: // Blackman
        return 0.42 - 0.5 * std::cos(i * c) + 0.08 * std::cos(2 * i * c);
    }
}

} // namespace

int16_t CalculateIFFT(int16_t n, int16_t window, float* buffer)
{
    // Outside 2..4096 the transform would not fit the two columns (or the centre
    // would lie before the buffer); nothing the panel passes, so refuse it whole.
    if (n < 2 || n > kColumn)
        return VELQ_FAILED;
    const int m = exponentFor(n);
    const int size = 1 << m;
    float* columns[2] = {buffer, buffer + kColumn};

    // Mirror the half spectrum into a real, even spectrum of size points.
    float* spectrum = columns[0];
    for (int i = 1; i <= size / 2; ++i)
        spectrum[size - i] = spectrum[i];

    buildTwiddles(size);

    for (int i = 0; i < size; ++i)
        columns[1][i] = spectrum[reverseBits(static_cast<unsigned>(i), m)];

    // Hartley butterflies, out of place, ping-ponging between the columns.
    int current = 1;
    for (int stage = 0; stage < m; ++stage) {
        const int half = 1 << stage;
        const int twiddleStep = size / (2 * half);
        const float* in = columns[current];
        float* out = columns[1 - current];
        for (int start = 0; start < size; start += 2 * half) {
            for (int q = 0; q < half; ++q) {
                const int p = start + half + q;
                const int t = q * twiddleStep;
                const int r = q == 0 ? p : start + 2 * half - q;
                const double a = in[start + q];
                const double b = in[p];
                const double c = in[r];
                out[start + q] = static_cast<float>(a + b * cosTable[t] + c * sinTable[t]);
                out[p] = static_cast<float>(a + b * cosTable[t + size / 2] + c * sinTable[t + size / 2]);
            }
        }
        current = 1 - current;
    }

    // Scale into the other column: column 0 for an even exponent, 1 for an odd.
    const int resultColumn = 1 - current;
    float* result = columns[resultColumn];
    const float* transformed = columns[current];
    for (int i = 0; i < size; ++i)
        result[i] = static_cast<float>(static_cast<double>(transformed[i]) / size);

    // Centre: h[0] moves to position centre, h[k] to centre +- k; the last tap is 0.
    const int centre = n / 2 - 1;
    result[n - 1] = 0.0f;
    for (int i = n - 2; i >= centre; --i)
        result[i] = result[i - centre];
    for (int i = 1; i <= centre; ++i)
        result[centre - i] = result[centre + i];

    if (window >= 0 && window <= 2) {
        const double c = kTwoPi / (n - 1);
        for (int i = 0; i < n; ++i)
            columns[0][i] = static_cast<float>(windowAt(window, i, c) * result[i]);
    }
    return static_cast<int16_t>(m);
}
