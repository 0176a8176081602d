// The spectral inverse filter window's texts as its load leaves them.
#include "adaptive/sif_labels.h"

#include "panel_state.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

namespace {

// One row: the stage-2 settings written before the labels are taken, the bandwidth index and
// sample frequency the texts also depend on, and the texts expected back.
struct SifCase {
    const char* name;
    int16_t mode, shape, lower, upper, range, gain, bandwidthIndex;
    float sampleFrequency;
    SifValueLabels expected;
};

TEST(SifReportLabels, FollowTheLoadsNormalisations)
{
    // Each row stores at least one value outside what the window's controls hold. The expected
    // texts are therefore the ones left after the load has normalised that value, not a plain
    // formatting of the stored number.
    const SifCase cases[] = {
        {"noise, stored values beyond the controls", 5, -1, 0, 459, 5, 45, 0, 7200.0F,
         {"7", "3234", " 10", " 40", "3234", "Lower Noise Limit", "Upper Noise Limit", "Attack Noise", "Flat"}},
        {"voice, limits beyond the sliders", 0, 7, 500, 600, 30, 0, 5, 36000.0F,
         {"15820", "16172", " 30", " 0", "16172", "Lower Voice Limit", "Upper Voice Limit", "Equalize Voice", "Voice"}},
        {"pink, negative limits", -3, 1, -4, -1, 50, 20, 3, 18000.0F,
         {"18", "18", " 50", " 20", "8086", "Lower Voice Limit", "Upper Voice Limit", "Equalize Voice", "Pink"}},
    };
    for (const SifCase& c : cases) {
        // Reset for every row so that settings written for the row before cannot carry into this
        // one.
        resetPanelState();
        SettingsModel& S = Settings;
        S.SifMode(2) = c.mode;
        S.SifOutputShape(2) = c.shape;
        S.SifLowerLimit(2) = c.lower;
        S.SifUpperLimit(2) = c.upper;
        S.SifRange(2) = c.range;
        S.SifGain(2) = c.gain;
        S.BandwidthIndex = c.bandwidthIndex;
        S.SampleFrequency = c.sampleFrequency;
        // Only stage 2's settings were written, so the labels are read for that stage.
        const SifValueLabels labels = sifValueLabels(2);
        EXPECT_EQ(labels.ModeSelect, c.expected.ModeSelect) << c.name;
        EXPECT_EQ(labels.ROSSelect, c.expected.ROSSelect) << c.name;
        EXPECT_EQ(labels.Frame3, c.expected.Frame3) << c.name;
        EXPECT_EQ(labels.Frame4, c.expected.Frame4) << c.name;
        EXPECT_EQ(labels.AttackLo, c.expected.AttackLo) << c.name;
        EXPECT_EQ(labels.AttackHi, c.expected.AttackHi) << c.name;
        EXPECT_EQ(labels.DRange, c.expected.DRange) << c.name;
        EXPECT_EQ(labels.FilterGain, c.expected.FilterGain) << c.name;
        EXPECT_EQ(labels.AnalyzerBandwidth, c.expected.AnalyzerBandwidth) << c.name;
    }
    // The stored values are read, never written back.
    EXPECT_EQ(Settings.SifMode(2), -3);
    // The last row's negative mode and lower limit are still stored, although the labels above
    // came out as their normalised texts.
    EXPECT_EQ(Settings.SifLowerLimit(2), -4);
}

} // namespace
