// The labels and bulk edits of the twenty-band graphic windows.
#include "equalizers/twenty_band_labels.h"

#include "panel_state.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

namespace {

// The text is minus the attenuation, and 0 gets a leading blank where a minus would stand.
TEST(TwentyBandTexts, GainIsMinusTheAttenuationWithABlankForAPlusSign)
{
    struct Case {
        int16_t attenuation;
        const char* text;
    };
    for (const Case c : {Case{0, " 0"}, Case{1, "-1"}, Case{12, "-12"}, Case{40, "-40"}}) {
        SCOPED_TRACE(c.attenuation);
        EXPECT_EQ(twentyBandGainText(c.attenuation), c.text);
    }
}

TEST(TwentyBandTexts, BandCentresFollowTheBandwidthWithColumnZeroForAnyOther)
{
    struct Case {
        int16_t bandwidth;
        int band;
        const char* text;
    };
    // Bandwidths outside 0 to 5, here -1 and 6, fall back to bandwidth 0's column: 40 at band 0
    // and 3.0K at band 19.
    const Case cases[] = {
        {0, 0, "40"},   {0, 19, "3.0K"}, {5, 0, "200"},   {5, 19, "15K"},  {3, 9, "1.9K"},
        {1, 7, "1.0K"}, {4, 10, "2.9K"}, {2, 15, "4.0K"}, {-1, 0, "40"},   {6, 19, "3.0K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bandwidth << "/" << c.band);
        EXPECT_EQ(twentyBandFrequencyText(c.bandwidth, c.band), c.text);
    }
}

TEST(TwentyBandTexts, BulkEdits)
{
    TwentyBandCurve curve{};
    curve.fill(20);
    curve[0] = 3;
    curve[1] = 5;
    curve[2] = 10;
    curve[19] = 40;

    // Normalizing subtracts the smallest band, 3, from every band: 5 becomes 2, 20 becomes 17 and
    // 40 becomes 37.
    const TwentyBandCurve normal = normalizedCurve(curve);
    EXPECT_EQ(normal[0], 0);
    EXPECT_EQ(normal[1], 2);
    EXPECT_EQ(normal[2], 7);
    EXPECT_EQ(normal[3], 17);
    EXPECT_EQ(normal[19], 37);

    // One dB down adds 1 to each band but stops at 40, so 3 becomes 4 and 40 stays.
    const TwentyBandCurve down = oneDbDownCurve(curve);
    EXPECT_EQ(down[0], 4);
    EXPECT_EQ(down[19], 40);

    TwentyBandCurve pressed = curve;
    // Forty presses take even the band starting at 3 up to the 40 ceiling and keep every band
    // there.
    for (int press = 0; press < 40; ++press)
        pressed = oneDbDownCurve(pressed);
    for (int16_t value : pressed)
        EXPECT_EQ(value, 40);

    EXPECT_EQ(flattenedCurve(), TwentyBandCurve{});
    EXPECT_EQ(normalizedCurve(TwentyBandCurve{}), TwentyBandCurve{});
}

TEST(TwentyBandTexts, TheReportGainLabelsAreThoseOfTheLoadedSliders)
{
    resetPanelState();
    Settings.GraphicGains(10, 4) = 7;
    Settings.GraphicGains(9, 4) = 55;
    Settings.TwentyBandGain(3, 0) = -10;
    Settings.TwentyBandGain(3, 19) = 12;
    // Equalizer 2 reads graphic entry 10 and equalizer 1 entry 9. The shown values are kept within
    // 0 to 40: 55 shows as -40, a twenty-band -10 as " 0", and 12 as "-12".
    EXPECT_EQ(graphicEqualizerGainLabel(2, 4), "-7");
    EXPECT_EQ(graphicEqualizerGainLabel(1, 4), "-40");
    EXPECT_EQ(twentyBandFilterGainLabel(3, 0), " 0");
    EXPECT_EQ(twentyBandFilterGainLabel(3, 19), "-12");
}

} // namespace
