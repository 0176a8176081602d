// The spectral inverse filter's shape computed from a measured spectrum, as a
// plain function: ranges, ramps, tilts and the refusals.
#include <gtest/gtest.h>

#include "adaptive/sif_build.h"
#include "settings/scales.h"

#include <cmath>
#include <limits>

namespace {

using Spectrum = std::array<int16_t, kSifPoints>;

// A spectrum at one level (dB, 0 = top line of the graph), with some points
// at other levels.
Spectrum spectrumAt(float levelDb, std::initializer_list<std::pair<int, float>> others = {})
{
    Spectrum y{};
    y.fill(DbToGraphY(levelDb));
    for (const auto& [point, db] : others)
        y[static_cast<size_t>(point)] = DbToGraphY(db);
    return y;
}

struct Build {
    int16_t lower = 100;
    int16_t upper = 300;
    int16_t range = 50;
    int16_t mode = 1;
    int16_t shape = 0;
    float slotLength = 1024;
    float fs = 7200;
};

std::optional<std::array<float, kSifPoints>> run(const Spectrum& spectrum, const Build& b)
{
    return buildSifShape(SifBuildInput{spectrum, b.lower, b.upper, b.range, b.mode, b.shape, b.slotLength, b.fs});
}

struct PointCase {
    const char* name;
    Spectrum spectrum;
    Build build;
    std::vector<std::pair<int, float>> expected;  // point, dB
};

TEST(SifBuild, ShapesFromSpectra)
{
    const std::vector<PointCase> cases = {
        // One level everywhere: nothing to attack, 0 dB everywhere.
        {"flat attack", spectrumAt(-30), Build{}, {{0, 0}, {99, 0}, {200, 0}, {300, 0}, {459, 0}}},
        // In-band spread of 60 dB against a range of 20: the quiet parts are held
        // 20 dB above the loudest, which then lie 20 dB below 0 dB.
        {"spread above range", spectrumAt(-60, {{150, 0}, {151, -10}}), Build{.range = 20},
         {{150, -20}, {151, -10}, {200, 0}, {0, 0}, {459, 0}}},
        // Equalize Voice on a flat spectrum: 40 dB down beyond both ramps
        // (43 bins below the band, 71 above it at 7200 Hz).
        {"equalize outside", spectrumAt(-30), Build{.mode = 0},
         {{0, -40}, {57, -40}, {100, 0}, {300, 0}, {371, -40}, {459, -40}}},
        // Lower limit 0: the lower ramp is bin 1 to bin 0 alone.
        {"lower limit 0", spectrumAt(-10, {{5, 0}}), Build{.lower = 0, .upper = 200},
         {{0, 0}, {5, -10}, {6, 0}, {459, 0}}},
        // Upper limit 459: no upper ramp; Attack Noise sets bin 460 to the top,
        // while point 458 keeps its attenuation.
        {"upper limit 459", spectrumAt(-10, {{458, 0}}), Build{.lower = 300, .upper = 459},
         {{457, 0}, {458, -10}, {459, 0}}},
        // Voice at 7200 Hz: peak at bin 71, -6 dB an octave up (bin 142) and
        // 6 log2(71/35) dB at bin 35.
        {"voice 7200", spectrumAt(-30), Build{.shape = 2},
         {{70, 0}, {141, -6}, {34, static_cast<float>(-6.0 * std::log2(71.0 / 35.0))}}},
        // Pink at 7200 Hz: -3 dB an octave above bin 14, nothing below it.
        {"pink 7200", spectrumAt(-30), Build{.shape = 1}, {{0, 0}, {13, 0}, {27, -3}, {55, -6}}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shape = run(c.spectrum, c.build);
        ASSERT_TRUE(shape.has_value());
        for (const auto& [point, db] : c.expected) {
            SCOPED_TRACE(point);
            EXPECT_NEAR((*shape)[static_cast<size_t>(point)], db, 1e-3);
        }
        float peak = -1000;
        for (const float v : *shape)
            peak = std::max(peak, v);
        EXPECT_LE(peak, 0.0f);
    }
}

TEST(SifBuild, VoiceBin35IsAboutSixPointOneTwoDown)
{
    const auto shape = run(spectrumAt(-30), Build{.shape = 2});
    ASSERT_TRUE(shape.has_value());
    EXPECT_NEAR((*shape)[34], -6.12, 0.005);
}

// The ramp widths (300 Hz below, 500 Hz above) and the tilts' reference bins
// for the six sample frequencies, and the ramps the build lays with them.
TEST(SifBuild, RampAndTiltBinsPerSampleFrequency)
{
    struct Case {
        float fs;
        int w300, w500, pinkBin;
    };
    for (const Case& c : {Case{7200, 43, 71, 14}, Case{12000, 26, 43, 9}, Case{14400, 21, 36, 7},
                          Case{18000, 17, 28, 6}, Case{24000, 13, 21, 4}, Case{36000, 9, 14, 3}}) {
        SCOPED_TRACE(c.fs);
        EXPECT_EQ(sifBinsIn(300, 1024, c.fs), c.w300);
        EXPECT_EQ(sifBinsIn(500, 1024, c.fs), c.w500);
        EXPECT_EQ(sifBinsIn(100, 1024, c.fs), c.pinkBin);

        // Equalize Voice, band points 100..300 (bins 101..301): the lower ramp
        // reaches -40 dB at bin 101 - w300, the upper one at bin 301 + w500.
        const auto shape = run(spectrumAt(-30), Build{.mode = 0, .fs = c.fs});
        ASSERT_TRUE(shape.has_value());
        const auto atBin = [&](int bin) { return (*shape)[static_cast<size_t>(bin - 1)]; };
        EXPECT_NEAR(atBin(101 - c.w300), -40, 1e-3);
        EXPECT_GT(atBin(101 - c.w300 + 1), -39.4f);
        EXPECT_NEAR(atBin(301 + c.w500), -40, 1e-3);
        EXPECT_GT(atBin(301 + c.w500 - 1), -39.9f);

        // Voice: the peak sits at bin w500.
        const auto voice = run(spectrumAt(-30), Build{.shape = 2, .fs = c.fs});
        ASSERT_TRUE(voice.has_value());
        EXPECT_NEAR((*voice)[static_cast<size_t>(c.w500 - 1)], 0, 1e-6);
    }
}

// Limits outside the table's rules are brought into them before any bin is
// read: the same shape as the limits the setup file would keep.
TEST(SifBuild, MalformedLimitsBuildAsTheirClampedForm)
{
    const Spectrum spectrum = spectrumAt(-20, {{3, -5}, {40, -35}, {455, -2}});
    struct Case {
        int16_t lower, upper, clampedLower, clampedUpper;
    };
    for (const Case& c : {Case{-20, 5, 0, 10}, Case{-32768, -32768, 0, 10}, Case{500, 600, 449, 459},
                          Case{32767, 32767, 449, 459}, Case{200, 32767, 200, 459}, Case{449, 100, 449, 459}}) {
        SCOPED_TRACE(testing::Message() << c.lower << ".." << c.upper);
        for (const int16_t mode : {0, 1}) {
            const auto raw = run(spectrum, Build{.lower = c.lower, .upper = c.upper, .mode = mode});
            const auto kept = run(spectrum, Build{.lower = c.clampedLower, .upper = c.clampedUpper, .mode = mode});
            ASSERT_TRUE(raw.has_value());
            ASSERT_TRUE(kept.has_value());
            EXPECT_EQ(*raw, *kept);
        }
    }
}

TEST(SifBuild, RefusesWhatCannotBeComputed)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Build build;
    };
    for (const Case& c : {Case{"slot length 0", Build{.slotLength = 0}}, Case{"fs 0", Build{.fs = 0}},
                          Case{"fs not a number", Build{.fs = nan}}, Case{"slot infinite", Build{.slotLength = inf}},
                          Case{"slot negative", Build{.slotLength = -1024}},
                          Case{"voice peak beyond the bins", Build{.shape = 2, .fs = 1000}},
                          Case{"pink bin 0", Build{.shape = 1, .fs = 300000}}}) {
        SCOPED_TRACE(c.name);
        for (const int16_t mode : {0, 1}) {
            Build build = c.build;
            build.mode = mode;
            EXPECT_FALSE(run(spectrumAt(-30), build).has_value());
        }
    }
}

} // namespace
