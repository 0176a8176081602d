// The label texts of the band, narrow and comb filter windows as pure
// functions of the settings, the band edges' 10 Hz rule and the comb window's
// coupling of delay and limit.
#include "qstring_print.h"

#include "filters/bandpass_labels.h"
#include "filters/comb_labels.h"
#include "filters/notch_labels.h"
#include "panel_state.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

namespace {

// Label functions are checked without windows; the panel state is reset before and after each
// test, so settings don't leak between tests.
class PairLabels : public ::testing::Test {
protected:
    void SetUp() override { resetPanelState(); }
    void TearDown() override { resetPanelState(); }

    // Sets the sample frequency and the top slider frequency directly, without going through a
    // setup.
    static void bandwidth(float sampleFrequency, int16_t maxFrequency)
    {
        Settings.SampleFrequency = sampleFrequency;
        Settings.MaxFrequency = maxFrequency;
    }
};

TEST_F(PairLabels, TenHertzRuleSetsTheMovedEdgeBackToTenHertzFromTheOther)
{
    struct Case {
        bool lowerMoved;
        int otherEdge;
        int moved;
        int ends;
    };
    // Lower edge, with the upper at 2000: 1995 (within 10 Hz) and 2500 (past the other edge) both
    // end at 1990, while 0 (off) stays 0. Upper edge, with the lower at 500: 505 and 0 both end at
    // 510, while 3200 stays.
    const Case cases[] = {
        {true, 2000, 1995, 1990}, {true, 2000, 1990, 1990}, {true, 2000, 2500, 1990}, {true, 2000, 0, 0},
        {false, 500, 505, 510},   {false, 500, 510, 510},   {false, 500, 0, 510},     {false, 500, 3200, 3200},
    };
    for (const Case& c : cases) {
        const int ends = c.lowerMoved ? acceptedLowerCutoff(c.moved, c.otherEdge)
                                      : acceptedUpperCutoff(c.moved, c.otherEdge);
        EXPECT_EQ(ends, c.ends) << (c.lowerMoved ? "lower" : "upper") << " to " << c.moved;
    }
}

TEST_F(PairLabels, SlopeTextsHalveTheLowerEdgeInTheBandpassAndTheUpperInTheBandstop)
{
    struct Case {
        BandKind kind;
        int slope, lower, upper;
        const char* lowerText;
        const char* upperText;
    };
    // A lower edge of 0 reads 0.5 in both kinds. In each tie case the halved edge stands at 3600
    // Hz and the other at 1800 Hz, so both texts come from 1800 Hz and match.
    const Case cases[] = {
        {BandKind::Bandpass, 6, 300, 3000, "3.3", "57.0"},
        {BandKind::Bandstop, 6, 300, 3000, "6.2", "28.8"},
        {BandKind::Bandpass, 6, 0, 3000, "0.5", "57.0"},
        {BandKind::Bandstop, 6, 0, 3000, "0.5", "28.8"},
        // An exact tie of the binary value rounds away from zero: N 5 at
        // 1800 Hz gives 28.25.
        {BandKind::Bandstop, 5, 1800, 3600, "28.3", "28.3"},
        {BandKind::Bandpass, 5, 3600, 1800, "28.3", "28.3"},
    };
    for (const Case& c : cases) {
        // 7200 Hz is the sample frequency the texts are computed for.
        const BandSlopeTexts texts = bandSlopeTexts(c.kind, c.slope, c.lower, c.upper, 7200.0f);
        EXPECT_EQ(texts.lower, c.lowerText) << c.lower;
        EXPECT_EQ(texts.upper, c.upperText) << c.upper;
    }
}

TEST_F(PairLabels, BandLabelsShowTheStoredValuesAsTheSlidersTakeThem)
{
    // A sample frequency of 7200 Hz, so the texts match the first slope cases above.
    bandwidth(7200.0f, 3200);
    Settings.BandpassLowerCutoff(2) = 300;
    Settings.BandpassUpperCutoff(2) = 3000;
    Settings.BandpassSlope(2) = 6;
    Settings.BandpassAttenuation(2) = 40;
    BandLabels labels = bandLabels(BandKind::Bandpass, 2);
    // Cutoffs and attenuation read as a leading space followed by the number.
    EXPECT_EQ(labels.LoCutoff, " 300");
    EXPECT_EQ(labels.HiCutoff, " 3000");
    EXPECT_EQ(labels.Slope1, "3.3");
    EXPECT_EQ(labels.Slope2, "57.0");
    EXPECT_EQ(labels.Atten, " 40");

    // A slope above the slider's end is shown at 463; an edge that is off
    // reads "(Out)". The bandstop tables are apart from the bandpass ones.
    Settings.BandstopLowerCutoff(2) = 0;
    Settings.BandstopUpperCutoff(2) = 1000;
    Settings.BandstopSlope(2) = 500;
    Settings.BandstopAttenuation(2) = 10;
    labels = bandLabels(BandKind::Bandstop, 2);
    EXPECT_EQ(labels.LoCutoff, "(Out)");
    EXPECT_EQ(labels.HiCutoff, " 1000");
    EXPECT_EQ(labels.Slope1, "0.5");
    EXPECT_EQ(labels.Slope2, bandSlopeTexts(BandKind::Bandstop, 463, 0, 1000, 7200.0f).upper);
    EXPECT_EQ(labels.Atten, " 10");
}

TEST_F(PairLabels, WidthTextsOfNotchAndSlot)
{
    struct Case {
        float sampleFrequency;
        int16_t width;
        const char* notch;
        const char* slot;
    };
    // The same W reads wider at the higher sample frequency (W 3 gives 4500.5 at 12000 Hz but
    // 2700.5 at 7200 Hz), and a larger W reads narrower.
    const Case cases[] = {
        {12000.0f, 3, "4500.5", "2564.0"},  {12000.0f, 100, "178.7", "102.0"},
        {12000.0f, 463, "39.3", "22.6"},    {7200.0f, 3, "2700.5", "1538.6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(notchWidthText(c.width, c.sampleFrequency), c.notch) << c.sampleFrequency << " W " << c.width;
        EXPECT_EQ(slotWidthText(c.width, c.sampleFrequency), c.slot) << c.sampleFrequency << " W " << c.width;
    }
}

TEST_F(PairLabels, WidthSliderRunsAgainstTheWidthParameter)
{
    // The slider runs backwards: its left end is the largest W, 463, and its right end the
    // smallest, 3; widthSliderValue(100) = 3996 is 4096 - 100.
    EXPECT_EQ(widthFromSlider(kWidthSliderLeft), 463);
    EXPECT_EQ(widthFromSlider(kWidthSliderRight), 3);
    EXPECT_EQ(widthSliderValue(100), 3996);
}

TEST_F(PairLabels, NarrowLabelsShowTheStoredValuesAsTheSlidersTakeThem)
{
    bandwidth(12000.0f, 5400);
    Settings.NotchFrequency(1) = 1000;
    Settings.NotchWidth(1) = 500;  // only a setup file brings a width beyond 463
    Settings.NotchDepth(1) = 20;
    NarrowLabels labels = narrowLabels(NarrowKind::Notch, 1);
    EXPECT_EQ(labels.Freq, " 1000");
    // A stored 500 reads as W 463 would: 39.3, the same text as the width table's 463 case.
    EXPECT_EQ(labels.Width, "39.3");
    EXPECT_EQ(labels.Atten, " 20");

    // Slot texts come from their own rule: W 100 reads 102.0 here, but 178.7 for a notch.
    Settings.SlotFrequency(1) = 10;
    Settings.SlotWidth(1) = 100;
    Settings.SlotAttenuation(1) = 60;
    labels = narrowLabels(NarrowKind::Slot, 1);
    EXPECT_EQ(labels.Freq, " 10");
    EXPECT_EQ(labels.Width, "102.0");
    EXPECT_EQ(labels.Atten, " 60");
}

TEST_F(PairLabels, FundamentalTexts)
{
    // The fundamental is the sample frequency divided by D, to three decimals: 12000 / 7 =
    // 1714.2857... gives 1714.286.
    EXPECT_EQ(fundamentalText(5, 12000.0f), "2400.000");
    EXPECT_EQ(fundamentalText(800, 12000.0f), "15.000");
    EXPECT_EQ(fundamentalText(7, 12000.0f), "1714.286");
    EXPECT_EQ(fundamentalText(11, 12000.0f), "1090.909");
    EXPECT_EQ(fundamentalText(119, 12000.0f), "100.840");
}

TEST_F(PairLabels, CombCouplingPushesTheDelayUnderTheLimitAndTheLimitOverTheFundamental)
{
    // The frequency slider compares the exact fundamental with the limit ...
    EXPECT_EQ(smallestDelayWithin(1000, 12000.0f), 12);
    // Each call gives the smallest D whose fundamental 12000 / D is at or under the limit: 12000 /
    // 12 = 1000 meets 1000 exactly, and 12000 / 120 = 100 meets 100.
    EXPECT_EQ(smallestDelayWithin(1025, 12000.0f), 12);  // D 11 would give 1090.909 Hz
    EXPECT_EQ(smallestDelayWithin(100, 12000.0f), 120);
    EXPECT_EQ(smallestDelayWithin(1200, 12000.0f), 10);  // exactly on the limit
    // ... the limit slider only its whole part.
    EXPECT_EQ(wholeFundamental(11, 12000.0f), 1090);
    EXPECT_EQ(limitUnitsReaching(1090), 44);
    EXPECT_EQ(wholeFundamental(119, 12000.0f), 100);
    EXPECT_EQ(limitUnitsReaching(100), 4);
}

TEST_F(PairLabels, CombLoadBringsTheStoredValuesIntoTheWindowsForm)
{
    struct Case {
        const char* what;
        CombKind kind;
        int delay, limit;
        int16_t maxFrequency;
        int storedDelay, storedLimit;
    };
    // Comb: a fundamental above the limit moves D (D 5 is 2400 Hz, moved to 12 for 1000 Hz);
    // limits of 1010 and 2510 store as 1000 and 2500; a limit above the top is cut to it. The
    // inverse comb keeps D and keeps 1010, raises 50 to 100, and cuts 6000 to 5400.
    const Case cases[] = {
        {"a delay above the limit is pushed down", CombKind::Comb, 5, 1000, 5400, 12, 1000},
        {"set in the inverse comb, opened as comb", CombKind::Comb, 5, 1010, 5400, 12, 1000},
        {"a limit at the slider's design position is still stored in 25 Hz units", CombKind::Comb, 795, 2510,
         5400, 795, 2500},
        {"the comb takes a limit at the top of the slider", CombKind::Comb, 12, 16000, 16000, 12, 16000},
        {"the comb limit is cut to the top of the slider", CombKind::Comb, 12, 16000, 3200, 12, 3200},
        {"the comb keeps a delay within its limit", CombKind::Comb, 120, 100, 5400, 120, 100},
        {"the inverse comb keeps a delay above its limit", CombKind::InverseComb, 5, 1010, 5400, 5, 1010},
        {"the inverse comb raises a comb limit of 50 Hz", CombKind::InverseComb, 240, 50, 5400, 240, 100},
        {"the inverse comb cuts a limit above the slider", CombKind::InverseComb, 240, 6000, 5400, 240, 5400},
    };
    for (const Case& c : cases) {
        // 20 is the depth, passed through unchanged, and 12000 Hz is the sample frequency.
        const CombValues after = combValuesAfterLoad(c.kind, c.delay, c.limit, 20, 12000.0f, c.maxFrequency);
        EXPECT_EQ(after.delay, c.storedDelay) << c.what;
        EXPECT_EQ(after.limit, c.storedLimit) << c.what;
        EXPECT_EQ(after.depth, 20) << c.what;
    }
}

TEST_F(PairLabels, CombLabelsNameTheHarmonicsByCode)
{
    bandwidth(12000.0f, 5400);
    // D 5 (2400 Hz) above a limit of 1010: the comb labels show what a comb load would make of it,
    // D 12 and 1000 Hz, while the inverse labels show the stored values.
    Settings.CombDelay(3) = 5;
    Settings.CombLimit(3) = 1010;
    Settings.CombDepth(3) = 20;
    // Captions by harmonics code: 0 All, 1 Odd, 2 Even.
    const char* captions[] = {"All", "Odd", "Even"};
    for (int16_t code = 0; code < 3; ++code) {
        Settings.CombHarmonics(3) = code;
        const CombLabels comb = combLabels(CombKind::Comb, 3);
        EXPECT_EQ(comb.Freq, "1000.000");
        EXPECT_EQ(comb.Limit, " 1000");
        EXPECT_EQ(comb.Depth, " 20");
        EXPECT_EQ(comb.Harmonic, captions[code]);
        const CombLabels inverse = combLabels(CombKind::InverseComb, 3);
        EXPECT_EQ(inverse.Freq, "2400.000");
        EXPECT_EQ(inverse.Limit, " 1010");
        EXPECT_EQ(inverse.Harmonic, captions[code]);
    }
    // Labels only: the settings are the report's to read, not to change.
    EXPECT_EQ(Settings.CombDelay(3), 5);
    EXPECT_EQ(Settings.CombLimit(3), 1010);
}

} // namespace
