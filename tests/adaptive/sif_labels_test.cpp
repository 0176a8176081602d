// The texts of the spectral inverse filter window as pure functions of the
// settings, which the setup report and the response printout read.
#include <gtest/gtest.h>

#include "adaptive/sif_labels.h"
#include "panel_state.h"
#include "settings/analyzer_bandwidth.h"
#include "settings/settings.h"

#include "../core/qstring_print.h"

namespace {

// Each test starts from a reset panel state, bandwidth index 0 and a 7200 Hz sample frequency. The
// label functions take no frequency or bandwidth argument and read these from Settings. A test
// that changes them, as the loops below do, leaves them changed until the next SetUp.
class SifLabels : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPanelState();
        Settings.BandwidthIndex = 0;
        Settings.SampleFrequency = 7200;
    }
};

TEST_F(SifLabels, PointFrequencyRoundsToWholeHertz)
{
    struct Case {
        float fs;
        int point;
        const char* text;
    };
    // Each expected text fits (point + 1) * fs / 1024, rounded half up. Point 90 at 7200 Hz gives
    // 91 * 7.03125 = 639.84, shown as "640". Point 459 at 36000 Hz gives 460 * 35.15625 =
    // 16171.875, shown as "16172".
    for (const Case& c : {Case{7200, 0, "7"}, Case{7200, 459, "3234"}, Case{7200, 90, "640"},
                          Case{7200, 15, "113"},  // 112.5: the half goes up
                          Case{36000, 459, "16172"}, Case{12000, 0, "12"}}) {
        SCOPED_TRACE(c.point);
        Settings.SampleFrequency = c.fs;
        EXPECT_EQ(sifPointFrequencyText(c.point), QString::fromLatin1(c.text));
    }
}

TEST_F(SifLabels, AnalyzerBandwidthByIndex)
{
    struct Case {
        int16_t index;
        const char* text;
    };
    // Indices 0..5 give 460 * fs / 1024 rounded for fs 7200, 12000, 14400, 18000, 24000 and 36000.
    // For example, 12000 gives 5390.6 and is shown as "5391". Index 6 and index -1 fall back to
    // index 0's text.
    for (const Case& c : {Case{0, "3234"}, Case{1, "5391"}, Case{2, "6469"}, Case{3, "8086"}, Case{4, "10781"},
                          Case{5, "16172"}, Case{6, "3234"}, Case{-1, "3234"}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(analyzerBandwidthText(c.index), QString::fromLatin1(c.text));
    }
}

TEST_F(SifLabels, SmallTexts)
{
    // Gains, averages and values carry a leading space. The averages text is 2 raised to the
    // exponent, so 7 gives 128 and 0 gives 1. Mode 2 and shape 3 have no caption and give an empty
    // string.
    EXPECT_EQ(sifYellowGainText(20), QStringLiteral(" 20dB"));
    EXPECT_EQ(sifYellowGainText(0), QStringLiteral(" 0dB"));
    EXPECT_EQ(sifAveragesText(0), QStringLiteral(" 1"));
    EXPECT_EQ(sifAveragesText(7), QStringLiteral(" 128"));
    EXPECT_EQ(sifValueText(20), QStringLiteral(" 20"));
    EXPECT_EQ(sifRangeFrameCaption(1), QStringLiteral("Attack Range/Gain"));
    EXPECT_EQ(sifRangeFrameCaption(0), QStringLiteral("EQ Range/Gain"));
    EXPECT_EQ(sifModeCaption(2), QString());
    EXPECT_EQ(sifOutputShapeCaption(3), QString());
}

// What the report reads for a stage: the stored values as the window's
// controls settle on them.
TEST_F(SifLabels, ValueLabelsOfAStage)
{
    struct Case {
        int16_t mode, shape, range, gain, lower, upper, bandwidthIndex;
        float fs;
        SifValueLabels expected;
    };
    // Out-of-range values are shown at their nearest bound: mode to 0..1, shape to 0..2, range to
    // 10..50 and gain to 0..40. Each limit is clamped on its own. In the last case, lower 500
    // shows as point 449 (3164 Hz), while upper 20 stays point 20 (21 * 7.03125 = 147.66, shown as
    // 148). This holds even though the upper limit then lies below the lower one.
    const Case cases[] = {
        {1, 0, 20, 10, 90, 100, 0, 7200,
         {"640", "710", " 20", " 10", "3234", "Lower Noise Limit", "Upper Noise Limit", "Attack Noise", "Flat"}},
        {0, 2, 50, 0, 0, 459, 5, 36000,
         {"35", "16172", " 50", " 0", "16172", "Lower Voice Limit", "Upper Voice Limit", "Equalize Voice", "Voice"}},
        // Out of the controls' ranges, as a file may hold them.
        {5, -1, 5, 45, -3, 600, 1, 12000,
         {"12", "5391", " 10", " 40", "5391", "Lower Noise Limit", "Upper Noise Limit", "Attack Noise", "Flat"}},
        {-2, 7, 60, -5, 500, 20, 0, 7200,
         {"3164", "148", " 50", " 0", "3234", "Lower Voice Limit", "Upper Voice Limit", "Equalize Voice", "Voice"}},
    };
    const int16_t stage = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.shape);
        Settings.SifMode(stage) = c.mode;
        Settings.SifOutputShape(stage) = c.shape;
        Settings.SifRange(stage) = c.range;
        Settings.SifGain(stage) = c.gain;
        Settings.SifLowerLimit(stage) = c.lower;
        Settings.SifUpperLimit(stage) = c.upper;
        Settings.BandwidthIndex = c.bandwidthIndex;
        Settings.SampleFrequency = c.fs;
        // sifValueLabels reads the stage's six settings plus the global bandwidth index and sample
        // frequency, so all of them are written before the call.
        const SifValueLabels labels = sifValueLabels(stage);
        EXPECT_EQ(labels.AttackLo, c.expected.AttackLo);
        EXPECT_EQ(labels.AttackHi, c.expected.AttackHi);
        EXPECT_EQ(labels.DRange, c.expected.DRange);
        EXPECT_EQ(labels.FilterGain, c.expected.FilterGain);
        EXPECT_EQ(labels.AnalyzerBandwidth, c.expected.AnalyzerBandwidth);
        EXPECT_EQ(labels.Frame3, c.expected.Frame3);
        EXPECT_EQ(labels.Frame4, c.expected.Frame4);
        EXPECT_EQ(labels.ModeSelect, c.expected.ModeSelect);
        EXPECT_EQ(labels.ROSSelect, c.expected.ROSSelect);
    }
}

} // namespace
