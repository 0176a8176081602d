// The texts of the parametric windows as functions of the settings.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "equalizers/parametric_labels.h"
#include "panel_state.h"
#include "settings/settings.h"

namespace {

// Boost texts keep one decimal and get a plus sign only above zero. Attenuation positions step
// half a decibel from 192, which reads as 0dB. So 167 gives (167 - 192) / 2 = -12.5dB, and 195
// gives +1.5dB.
TEST(ParametricLabels, BoostAttenuationAndSubstageTexts)
{
    struct Boost {
        int16_t boost;
        const char* text;
    };
    for (const Boost& b : {Boost{3, "+3.0"}, Boost{0, "0.0"}, Boost{-22, "-22.0"}, Boost{16, "+16.0"},
                           Boost{-60, "-60.0"}})
        EXPECT_EQ(parametricBoostText(b.boost).toStdString(), b.text) << b.boost;

    struct Atten {
        int16_t position;
        const char* text;
    };
    for (const Atten& a : {Atten{192, "0dB"}, Atten{191, "-0.5dB"}, Atten{167, "-12.5dB"}, Atten{72, "-60.0dB"},
                           Atten{195, "+1.5dB"}})
        EXPECT_EQ(parametricAttenuationText(a.position).toStdString(), a.text) << a.position;

    // Any non-zero substage flag, -1 or 1, reads as In; only 0 reads as Out.
    EXPECT_EQ(parametricSubstageCaption(-1), QStringLiteral("Substage In"));
    EXPECT_EQ(parametricSubstageCaption(1), QStringLiteral("Substage In"));
    EXPECT_EQ(parametricSubstageCaption(0), QStringLiteral("Substage Out"));
}

TEST(ParametricLabels, CentreAndBandwidthTexts)
{
    struct Case {
        float fs, centre, ratio;
        const char* centreText;
        const char* ratioText;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The centre text is the centre fraction times the sample frequency, 3000/7200 x 7200 = 3000.
    // The bandwidth text is that centre over the ratio: 3000 / 1.25 = 2400.00, or 0.45 x 36000 / 6
    // = 2700.00.
    for (const Case& c : {Case{7200, 3000.0f / 7200, 1.25f, "3000", "2400.00"},
                          Case{36000, 0.45f, 6.0f, "16200", "2700.00"},
                          Case{7200, 0.25f, 1.0f, "1800", "1800.00"},
                          // A ratio of 0 (the filter window's hidden fourth set) shows nothing.
                          Case{7200, 0.25f, 0.0f, "1800", ""},
                          Case{7200, 0.0f, 0.0f, "0", ""},
                          Case{7200, inf, 1.0f, "", ""}})
    {
        // An infinite centre leaves both texts empty instead of printing a number.
        EXPECT_EQ(parametricCentreText(c.fs, c.centre).toStdString(), c.centreText) << c.centre;
        EXPECT_EQ(parametricRatioText(c.fs, c.centre, c.ratio).toStdString(), c.ratioText) << c.ratio;
    }
}

// resetPanelState runs before and after, so these table edits cannot leak into other tests.
TEST(ParametricLabels, SubstageTextsReadTheServedTables)
{
    resetPanelState();
    Settings.SampleFrequency = 12000;
    Settings.TriParCenter(2, 1) = 0.1f;
    Settings.TriParWidth(2, 1) = 2.0f;
    Settings.TriParBoost(2, 1) = 5;
    Settings.TriParSubstageIn(2, 1) = 0;
    // Position 100 reads (100 - 192) / 2 = -46.0dB.
    Settings.TriParInputAtten(2) = 100;
    // The dual texts for equalizer 2 read entry 10 of the dual tables, while the tri texts for
    // stage 2 read entry 2.
    Settings.DualParCenter(10, 0) = 0.2f;
    Settings.DualParWidth(10, 0) = 0.5f;
    Settings.DualParBoost(10, 0) = -7;
    Settings.DualParSubstageIn(10, 0) = -1;
    Settings.DualParInputAtten(10) = 192;

    // Centre 0.1 x 12000 = 1200 Hz and ratio 2.0 give 1200 / 2.0 = 600.00.
    const ParametricSubstageTexts tri = triParametricSubstageTexts(2, 1);
    EXPECT_EQ(tri.CenterText, QStringLiteral("1200"));
    EXPECT_EQ(tri.RatioText, QStringLiteral("600.00"));
    EXPECT_EQ(tri.BoostText, QStringLiteral("+5.0"));
    EXPECT_EQ(tri.StageInOutCaption, QStringLiteral("Substage Out"));
    EXPECT_EQ(triParametricAttenuationText(2), QStringLiteral("-46.0dB"));

    const ParametricSubstageTexts dual = dualParametricSubstageTexts(2, 0);
    // 0.2 x 12000 = 2400 Hz.
    EXPECT_EQ(dual.CenterText, QStringLiteral("2400"));
    // 4800 Hz is a ratio of 0.5, below the 0.6 the window's load allows at
    // this centre.
    EXPECT_EQ(dual.RatioText, QStringLiteral("4000.00"));
    EXPECT_EQ(dual.BoostText, QStringLiteral("-7.0"));
    EXPECT_EQ(dual.StageInOutCaption, QStringLiteral("Substage In"));
    EXPECT_EQ(dualParametricAttenuationText(2), QStringLiteral("0dB"));
    resetPanelState();
}

// The texts are those the window shows once its load has sent the values
// through the sliders; the settings themselves are left alone.
TEST(ParametricLabels, SubstageTextsAreThoseAfterTheWindowsLoad)
{
    // Each case writes stage 3's substage and its shared input attenuation at one bandwidth and
    // sample frequency. It then checks the texts, and checks that the stored values read back
    // untouched.
    struct Case {
        const char* name;
        int16_t bandwidthIndex;
        float fs, centre, ratio;
        int16_t boost, inputAtten, substage;
        const char *centreText, *ratioText, *boostText, *attenText;
    };
    // Traced clamps: 0.0005 x 36000 = 18 Hz rises to 40 Hz. In "beyond the ends", 0.8 x 7200 =
    // 5760 Hz falls to 3240, ratio 9 falls to 6 (540.00), boost 17 to 16 and position 460 to 192.
    // In "below the ends", the centre goes to 20 Hz and ratio 0.1 to 0.29, so 20 / 0.29 = 68.97.
    const Case cases[] = {
        // 1004.65 Hz typed back is a ratio of 2.8667, kept as 2.87.
        {"ratio to hundredths", 3, 18000, 0.16f, 0.2f + 40.0f / 15.0f, -20, 100, 0, "2880", "1003.48", "-20.0",
         "-46.0dB"},
        // 29 hundredths: substage 0's slider is built there and does not
        // move, so the ratio stays 0.292; substage 1's moves to it.
        {"narrow end as built", 5, 36000, 0.05f, 0.292f, 0, 192, 0, "1800", "6164.38", "0.0", "0dB"},
        {"narrow end reached", 5, 36000, 0.05f, 0.292f, 0, 192, 1, "1800", "6206.90", "0.0", "0dB"},
        {"centre below the bandwidth's lowest", 5, 36000, 0.0005f, 1.0f, 16, 72, 2, "40", "40.00", "+16.0",
         "-60.0dB"},
        {"beyond the ends", 0, 7200, 0.8f, 9.0f, 17, 460, 1, "3240", "540.00", "+16.0", "0dB"},
        {"below the ends", 0, 7200, -0.5f, 0.1f, -61, 71, 0, "20", "68.97", "-60.0", "-60.0dB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPanelState();
        Settings.BandwidthIndex = c.bandwidthIndex;
        Settings.SampleFrequency = c.fs;
        Settings.TriParCenter(3, c.substage) = c.centre;
        Settings.TriParWidth(3, c.substage) = c.ratio;
        Settings.TriParBoost(3, c.substage) = c.boost;
        Settings.TriParInputAtten(3) = c.inputAtten;
        const ParametricSubstageTexts t = triParametricSubstageTexts(3, c.substage);
        EXPECT_EQ(t.CenterText.toStdString(), c.centreText);
        EXPECT_EQ(t.RatioText.toStdString(), c.ratioText);
        EXPECT_EQ(t.BoostText.toStdString(), c.boostText);
        EXPECT_EQ(triParametricAttenuationText(3).toStdString(), c.attenText);
        // The texts carry the clamped values, but the four settings read back exactly as written.
        EXPECT_EQ(Settings.TriParCenter(3, c.substage), c.centre);
        EXPECT_EQ(Settings.TriParWidth(3, c.substage), c.ratio);
        EXPECT_EQ(Settings.TriParBoost(3, c.substage), c.boost);
        EXPECT_EQ(Settings.TriParInputAtten(3), c.inputAtten);
    }
    resetPanelState();
}

} // namespace
