// The texts of the adaptive windows as pure functions of the settings.
#include <gtest/gtest.h>

#include "adaptive/adaptive_labels.h"
#include "panel_state.h"
#include "settings/settings.h"

#include "../core/qstring_print.h"

namespace {

class AdaptiveLabels : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPanelState();
        Settings.SampleFrequency = 7200;
    }
};

TEST_F(AdaptiveLabels, AdaptRateShownPiecewise)
{
    struct Case {
        int v;
        const char* text;
    };
    // Pins a piecewise display: steps of 1 up to 256, then 2 per value up to 1024 (256 + 768 × 2 =
    // 1792), then 4 (1796 + 1022 × 4 = 5884 at 2047).
    for (const Case& c : {Case{1, " 1"}, Case{256, " 256"}, Case{257, " 258"}, Case{1024, " 1792"},
                          Case{1025, " 1796"}, Case{2047, " 5884"}}) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(adaptRateText(c.v), QString::fromLatin1(c.text));
    }
}

TEST_F(AdaptiveLabels, TimesAndCountsAtTheSampleFrequency)
{
    // Samples over the sample frequency in milliseconds: 1000 / 7.2 kHz = 138.889 and 1 / 7.2 =
    // 0.139, zero-padded to four integer digits.
    EXPECT_EQ(adaptiveTimeText(1000), "0138.889");
    EXPECT_EQ(adaptiveTimeText(1), "0000.139");
    EXPECT_EQ(adaptiveCountText(1000), " 1000");
    Settings.SampleFrequency = 36000;
    EXPECT_EQ(adaptiveTimeText(4096), "0113.778");
    // 360000 / 36 kHz = 10000 ms needs five digits, so the padding to four is only a minimum
    // width.
    EXPECT_EQ(adaptiveTimeText(36000 * 10), "10000.000");
}

TEST_F(AdaptiveLabels, FrameAndThreshold)
{
    EXPECT_EQ(filterSizeFrameCaption(1024), "Filt Size ( 1024 taps max)");
    EXPECT_EQ(filterSizeFrameCaption(480), "Filt Size ( 480 taps max)");
    EXPECT_EQ(thresholdText(-50), "-50");
    EXPECT_EQ(thresholdText(-1), "-1");
}

TEST_F(AdaptiveLabels, OptionCaptions)
{
    const char* conditions[] = {"Always",
                                "If Input>Threshold",
                                "If Input<Threshold",
                                "If Residue>Threshold",
                                "If Residue<Threshold",
                                "If Reference>Threshold",
                                "If Reference<Threshold"};
    for (int code = 0; code <= 6; ++code)
        EXPECT_EQ(adaptSelectCaption(code), QString::fromLatin1(conditions[code]));
    // A code past the seven conditions gives an empty caption rather than failing.
    EXPECT_EQ(adaptSelectCaption(7), "");
    EXPECT_EQ(adaptModeCaption(0), "Fixed");
    EXPECT_EQ(adaptModeCaption(1), "Auto");
    EXPECT_EQ(processOutputCaption(AdaptiveKind::OneChannel, 1), "Predict");
    EXPECT_EQ(processOutputCaption(AdaptiveKind::OneChannel, 0), "Residue");
    EXPECT_EQ(processOutputCaption(AdaptiveKind::TwoChannel, 1), "Filter");
    EXPECT_EQ(processOutputCaption(AdaptiveKind::TwoChannel, 0), "Residue");
    EXPECT_EQ(delayChanCaption(1), "Reference");
    EXPECT_EQ(delayChanCaption(0), "Input");
    // The hidden reference options as the load leaves them.
    EXPECT_EQ(refSelectCaption(0), "Right");
    EXPECT_EQ(refSelectCaption(1), "Left");
    EXPECT_EQ(refSelectCaption(2), "Ref3");
    // Codes 0 and 3 both read Right; a negative code gives an empty caption.
    EXPECT_EQ(refSelectCaption(3), "Right");
    EXPECT_EQ(refSelectCaption(-1), "");
}

TEST_F(AdaptiveLabels, ReferenceByConfigurationAndStage)
{
    struct Case {
        int16_t configuration;
        int16_t stage;
        int16_t reference;
    };
    // Configuration 0 keeps reference 0 on every stage, while configurations 1 and 2 switch to
    // reference 1 from stage 3.
    for (const Case& c : {Case{0, 1, 0}, Case{0, 3, 0}, Case{0, 4, 0}, Case{1, 1, 0}, Case{1, 2, 0},
                          Case{1, 3, 1}, Case{1, 4, 1}, Case{2, 2, 0}, Case{2, 3, 1}}) {
        SCOPED_TRACE(testing::Message() << c.configuration << " stage " << c.stage);
        EXPECT_EQ(referenceForStage(c.configuration, c.stage), c.reference);
    }
}

TEST_F(AdaptiveLabels, SizeTheSliderSettlesOn)
{
    struct Case {
        int stored;
        int maxSize;
        int size;
    };
    // In range the stored size stays, also one that is no multiple of 16; cut
    // to the maximum it is rounded down to 16 (480, 752 and 1024 are already).
    for (const Case& c : {Case{130, 1024, 130}, Case{3000, 2048, 2048}, Case{2000, 752, 752}, Case{2, 1024, 4},
                          Case{4, 1024, 4}, Case{1024, 1024, 1024}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(loadedFilterSize(c.stored, c.maxSize), c.size);
    }
}

TEST_F(AdaptiveLabels, ValueLabelsOfAStage)
{
    SettingsModel& S = Settings;
    S.StageMaxFilterSize(2) = 1024;
    S.StageMaxDelay(2) = 200;
    S.OneChFilterSize(2) = 1000;
    S.OneChPredictionSpan(2) = 9;
    S.OneChAdaptRate(2) = 1025;
    S.TwoChFilterSize(2) = 3000;
    S.TwoChDelay(2) = 500;
    S.TwoChAdaptRate(2) = 0;

    const AdaptiveValueLabels one = adaptiveValueLabels(AdaptiveKind::OneChannel, 2);
    EXPECT_EQ(one.FilterSize, " 1000");
    EXPECT_EQ(one.FilterSizeTime, "0138.889");
    // A stored span of 9 shows as 10, and 10 / 7.2 kHz = 1.389 ms.
    EXPECT_EQ(one.Span, " 10");
    EXPECT_EQ(one.SpanTime, "0001.389");
    EXPECT_EQ(one.AdaptRate, " 1796");

    const AdaptiveValueLabels two = adaptiveValueLabels(AdaptiveKind::TwoChannel, 2);
    // Two-channel values are cut to the stage's limits: size 3000 to 1024 and delay 500 to 200,
    // shown as 201. A rate of 0 shows as 1.
    EXPECT_EQ(two.FilterSize, " 1024");
    EXPECT_EQ(two.Span, " 201");
    EXPECT_EQ(two.AdaptRate, " 1");
}

} // namespace
