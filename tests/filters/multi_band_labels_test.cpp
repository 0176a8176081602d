// The labels and the width normalisation of the multiple notch and multiple
// slot windows, as the windows and the setup report share them.
#include "filters/multi_band_labels.h"

#include "panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"

#include <gtest/gtest.h>

namespace {

TEST(MultiBandTexts, FrequencyIsOutAtZeroElseAWholeNumberWithABlankForItsSign)
{
    EXPECT_EQ(multiBandFrequencyText(0), "(Out)");
    EXPECT_EQ(multiBandFrequencyText(1000), " 1000");
    EXPECT_EQ(multiBandFrequencyText(16000), " 16000");
}

TEST(MultiBandTexts, WidthIsTheBandInHertzRoundedUp)
{
    struct Case {
        int16_t position;
        float sampleFrequency;
        const char* text;
    };
    const Case cases[] = {
        {1, 7200, "22"}, {10, 7200, "148"}, {200, 36000, "14098"}, {1, 36000, "106"},
        // One page step of the width slider moves W by 20.
        {20, 7200, "289"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(multiBandWidthText(widthAtPosition(c.position), c.sampleFrequency, 1024), c.text);
    }
}

TEST(MultiBandTexts, AStoredWidthLoadsAsTheOddWidthOfTheNearestSliderPosition)
{
    struct Case {
        int16_t stored;
        int16_t position;
        int16_t width;
    };
    const Case cases[] = {
        {0, 1, 3},      {4, 2, 5},      {6, 2, 5},     // 1.5 and 2.5 both round to 2
        {200, 100, 201}, {500, 200, 401}, {3, 1, 3},   {21, 10, 21},
        {401, 200, 401}, {400, 200, 401}, {-32768, 1, 3}, {32767, 200, 401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(widthPositionOf(c.stored), c.position);
        EXPECT_EQ(widthAtPosition(widthPositionOf(c.stored)), c.width);
    }
}

// The report reads a band's labels without loading the window, and gets what
// the window's load would show: its tables are the twin's own.
TEST(MultiBandTexts, TheReportLabelsAreThoseOfTheLoadedWindow)
{
    resetPanelState();
    Settings.MaxFrequency = 3200;
    Settings.SampleFrequency = 7200;
    Device.SlotLength(2) = 1024;
    Settings.MultiNotchFrequency(2, 16) = 1000;
    Settings.MultiNotchWidth(2, 16) = 4;
    Settings.MultiSlotFrequency(2, 16) = 4000;
    Settings.MultiSlotWidth(2, 16) = 0;

    EXPECT_EQ(multiBandFrequencyLabel(MultiBandKind::Notch, 2, 16), " 1000");
    EXPECT_EQ(multiBandWidthLabel(MultiBandKind::Notch, 2, 16), multiBandWidthText(5, 7200, 1024));
    EXPECT_EQ(multiBandFrequencyLabel(MultiBandKind::Slot, 2, 16), " 3200");
    EXPECT_EQ(multiBandWidthLabel(MultiBandKind::Slot, 2, 16), "22");
    EXPECT_EQ(multiBandFrequencyLabel(MultiBandKind::Slot, 2, 1), "(Out)");
    // Reading changes nothing.
    EXPECT_EQ(Settings.MultiSlotFrequency(2, 16), 4000);
    EXPECT_EQ(Settings.MultiNotchWidth(2, 16), 4);
}

} // namespace
