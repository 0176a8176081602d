// FIR design against a reference computed here the slow, obvious way: a direct
// double-precision inverse DFT of the mirrored spectrum, centred and windowed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "velqlib32.h"

namespace {

constexpr int kColumn = 4096;
constexpr float kJunk = std::numeric_limits<float>::quiet_NaN();

int transformSize(int n)
{
    int size = 1;
    while (size < n)
        size *= 2;
    return size;
}

double windowWeight(int window, int i, int n)
{
    const double c = 2.0 * std::numbers::pi / (n - 1);
    switch (window) {
    case 0:
        return 0.54 - 0.46 * std::cos(i * c);
    case 1:
        return 0.5 - 0.5 * std::cos(i * c);
    case 2:
        return 0.42 - 0.5 * std::cos(i * c) + 0.08 * std::cos(2 * i * c);
    default:
        return 1.0;
    }
}

// The even impulse response of the half spectrum mirrored to size points.
std::vector<double> inverseDft(const std::vector<float>& half, int size)
{
    std::vector<double> spectrum(size);
    for (int j = 0; j < size; ++j)
        spectrum[j] = half[j <= size / 2 ? j : size - j];
    std::vector<double> cosines(size);
    for (int j = 0; j < size; ++j)
        cosines[j] = std::cos(2.0 * std::numbers::pi * j / size);
    std::vector<double> h(size);
    for (int k = 0; k < size; ++k) {
        double sum = 0.0;
        for (int j = 0; j < size; ++j)
            sum += spectrum[j] * cosines[(static_cast<int64_t>(j) * k) % size];
        h[k] = sum / size;
    }
    return h;
}

// Taps as the filter should come out: h[0] on n/2 - 1, h[k] k either side of
// it, a zero last tap, times the window.
std::vector<double> referenceTaps(const std::vector<double>& h, int n, int window)
{
    const int centre = n / 2 - 1;
    std::vector<double> taps(n, 0.0);
    for (int i = 0; i < n - 1; ++i)
        taps[i] = h[std::abs(i - centre)] * windowWeight(window, i, n);
    return taps;
}

// Column 0 holds the half spectrum; every other element is junk the transform
// must never read.
std::vector<float> workBuffer(const std::vector<float>& half)
{
    std::vector<float> buffer(2 * kColumn, kJunk);
    std::copy(half.begin(), half.end(), buffer.begin());
    return buffer;
}

std::vector<float> randomHalfSpectrum(int size, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> gain(0.0f, 1.0f);
    std::vector<float> half(size / 2 + 1);
    for (auto& value : half)
        value = gain(random);
    return half;
}

struct DesignCase {
    int n;
    int exponent;
};

class FirDesign : public ::testing::TestWithParam<DesignCase> {};

TEST_P(FirDesign, MatchesTheDirectInverseTransformForEveryWindow)
{
    const auto [n, exponent] = GetParam();
    const int size = transformSize(n);
    const auto half = randomHalfSpectrum(size, static_cast<unsigned>(n));
    const auto h = inverseDft(half, size);
    double l1 = 0.0;
    for (int j = 0; j < size; ++j)
        l1 += half[j <= size / 2 ? j : size - j];
    // Single-precision rounding in each of the stages, over sums as large as the
    // spectrum's L1 norm, scaled by 1/N.
    const double tolerance = 1e-7 * (exponent + 1) * l1 / size;

    for (int window = 0; window <= 2; ++window) {
        SCOPED_TRACE(testing::Message() << "window " << window);
        auto buffer = workBuffer(half);
        ASSERT_EQ(CalculateIFFT(static_cast<int16_t>(n), static_cast<int16_t>(window), buffer.data()), exponent);
        const auto expected = referenceTaps(h, n, window);
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR(buffer[i], expected[i], tolerance) << "tap " << i;
        EXPECT_EQ(buffer[n - 1], 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, FirDesign,
                         ::testing::Values(DesignCase{2, 1}, DesignCase{3, 2}, DesignCase{512, 9},
                                           DesignCase{1000, 10}, DesignCase{1024, 10}, DesignCase{4096, 12}),
                         [](const auto& info) { return "n" + std::to_string(info.param.n); });

TEST(FirDesignShape, FlatMagnitudeGivesOneTapAtTheCentre)
{
    std::vector<float> half(513, 1.0f);
    auto buffer = workBuffer(half);
    ASSERT_EQ(CalculateIFFT(1024, 1, buffer.data()), 10);
    const double hann511 = 0.5 - 0.5 * std::cos(511 * 6.283185526 / 1023);
    EXPECT_NEAR(buffer[511], hann511, 1e-6);
    for (int i = 0; i < 1024; ++i) {
        if (i != 511) {
            EXPECT_NEAR(buffer[i], 0.0, 1e-6) << "tap " << i;
        }
    }
}

// Without a window (an unknown code) the centred response is left in the result
// column as it is: column 0 for an even exponent, column 1 for an odd one. It
// is symmetric about n/2 - 1 and ends in a zero tap.
struct CentreCase {
    int n;
    int resultColumn;
    int centre;
};

class FirCentre : public ::testing::TestWithParam<CentreCase> {};

TEST_P(FirCentre, UnwindowedTapsAreSymmetricAboutTheCentre)
{
    const auto [n, resultColumn, centre] = GetParam();
    const int size = transformSize(n);
    const auto half = randomHalfSpectrum(size, 7);
    auto buffer = workBuffer(half);
    CalculateIFFT(static_cast<int16_t>(n), 3, buffer.data());
    const float* taps = buffer.data() + resultColumn * kColumn;
    EXPECT_EQ(taps[n - 1], 0.0f);
    for (int k = 1; k <= centre; ++k)
        ASSERT_EQ(taps[centre - k], taps[centre + k]) << "offset " << k;
    const auto h = inverseDft(half, size);
    EXPECT_NEAR(taps[centre], h[0], 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Lengths, FirCentre,
                         ::testing::Values(CentreCase{1000, 0, 499}, CentreCase{1024, 0, 511},
                                           CentreCase{512, 1, 255}, CentreCase{4096, 0, 2047},
                                           CentreCase{3, 0, 0}),
                         [](const auto& info) { return "n" + std::to_string(info.param.n); });

TEST(FirDesignShape, OddExponentWindowsFromColumnOneIntoColumnZero)
{
    const auto half = randomHalfSpectrum(512, 3);
    auto buffer = workBuffer(half);
    ASSERT_EQ(CalculateIFFT(512, 1, buffer.data()), 9);
    // Column 1 keeps the unwindowed taps the window was applied to.
    for (int i = 0; i < 512; ++i)
        ASSERT_NEAR(buffer[i], windowWeight(1, i, 512) * buffer[kColumn + i], 1e-7) << i;
}

TEST(FirDesignShape, LengthsTheBufferCannotHoldAreRefused)
{
    for (const int n : {-5, 0, 1, 4097, 32767}) {
        std::vector<float> buffer(2 * kColumn, 0.25f);
        EXPECT_EQ(CalculateIFFT(static_cast<int16_t>(n), 1, buffer.data()), -1) << n;
        EXPECT_EQ(buffer, std::vector<float>(2 * kColumn, 0.25f)) << n;
    }
}

} // namespace
