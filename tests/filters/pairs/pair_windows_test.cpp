// The bandpass/bandstop, notch/slot and comb/inverse comb windows on the
// window fixture: what their sliders store, show and refuse, what a load
// changes and marks, and that the report's label functions read what a
// loaded window shows.
#include "qstring_print.h"
#include "stage_window_fixture.h"

#include "core/numbers.h"
#include "filters/band_window.h"
#include "filters/comb_window.h"
#include "filters/notch_window.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "ui/beep.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

// Fixture for the six paired windows; every helper works on the global Settings and Panel state.
class PairWindowTest : public StageWindowTest {
protected:
    // The window loaded hidden for a stage, as the rebuild and the report load it.
    template <class W>
    static W& loadHidden(int16_t stage)
    {
        // Set before the load, since the window reads the current stage as it loads.
        Panel.CurrentStage = stage;
        return ui::Windows::get<W>();
    }

    // Opens stage 1's window as its "Control" button does; the operator acts
    // in it, then it closes.
    template <class W>
    void operate(std::function<void(W&)> act)
    {
        // dynamic_cast on a reference throws if the form is not a W, so a wrong window type fails
        // the test.
        openFilterWindow(1, [&](ui::Form& form) { act(dynamic_cast<W&>(form)); });
    }

    // Clears the marks of all four stages and the countdown, so a check sees only the action under
    // test.
    static void clearMarks()
    {
        for (int16_t stage = 1; stage <= 4; ++stage)
            Synthesis.StageChanged(stage) = 0;
        Panel.SettingsSendCountdown = 0;
    }

    // The state every stage edit here leaves: all four stages marked -1 and the send countdown at
    // 5.
    static bool allStagesMarked()
    {
        for (int16_t stage = 1; stage <= 4; ++stage)
            if (Synthesis.StageChanged(stage) != -1)
                return false;
        return Panel.SettingsSendCountdown == 5;
    }
};

// ---------------------------------------------------------------------------
// Bandpass and bandstop

struct BandMove {
    bool lowerMoved;
    int otherEdge;  // the other edge's stored cutoff
    int moved;      // where the operator moves the slider
    // The cutoff expected in the settings after the move.
    int stored;
    // The value the slider is expected to end at.
    int slider;
    // Beeps expected from the move: one when it is refused.
    int beeps;
};

// The ten hertz rule's cases with the beep each one gives. A refused move beeps once and sets the
// edge 10 Hz from the other, while a move landing exactly 10 Hz away is taken without a beep.
const BandMove kBandMoves[] = {
    {true, 2000, 1995, 1990, 1990, 1},
    {true, 2000, 1990, 1990, 1990, 0},
    {true, 2000, 3000, 1990, 1990, 1},
    {false, 500, 505, 510, 510, 1},
    {false, 500, 510, 510, 510, 0},
    {false, 500, 0, 510, 510, 1},
};

TEST_F(PairWindowTest, CutoffMovedWithinTenHertzOfTheOtherEdgeIsSetBackWithABeep)
{
    for (const BandKind kind : {BandKind::Bandpass, BandKind::Bandstop}) {
        // Pointers to member for this kind's settings tables let one body drive both bandpass and
        // bandstop.
        const BandTables& t = bandTables(kind);
        for (const BandMove& m : kBandMoves) {
            SCOPED_TRACE(std::string(kind == BandKind::Bandpass ? "bandpass " : "bandstop ") +
                         (m.lowerMoved ? "lower to " : "upper to ") + std::to_string(m.moved));
            // The moved edge starts at 300 (lower) or 3000 (upper), the other edge at the case's
            // value, with slope 6.
            useSetup(0, 0, {kind == BandKind::Bandpass ? FilterType::Bandpass : FilterType::Bandstop});
            (Settings.*t.lowerCutoff)(1) = static_cast<int16_t>(m.lowerMoved ? 300 : m.otherEdge);
            (Settings.*t.upperCutoff)(1) = static_cast<int16_t>(m.lowerMoved ? m.otherEdge : 3000);
            (Settings.*t.slope)(1) = 6;
            openFilterWindow(1, [&](ui::Form& form) {
                auto& w = dynamic_cast<BandWindow&>(form);
                // Cleared inside the window, after the load, so only the move's marks count.
                clearMarks();
                const int beepsBefore = ui::beepCount();
                // HScroll1 is the lower cutoff slider and HScroll4 the upper.
                ui::ScrollBar& slider = m.lowerMoved ? *w.HScroll1 : *w.HScroll4;
                slider.setValue(m.moved);
                EXPECT_EQ(slider.Value(), m.slider);
                EXPECT_EQ(ui::beepCount() - beepsBefore, m.beeps);
                EXPECT_EQ(m.lowerMoved ? (Settings.*t.lowerCutoff)(1) : (Settings.*t.upperCutoff)(1), m.stored);
                // The other edge never moves.
                EXPECT_EQ(m.lowerMoved ? (Settings.*t.upperCutoff)(1) : (Settings.*t.lowerCutoff)(1), m.otherEdge);
                EXPECT_EQ((m.lowerMoved ? w.LoCutoff : w.HiCutoff)->text(), core::plainNumber(m.stored));
                // Both slopes follow the sliders as they end, refused or not.
                const BandSlopeTexts slopes =
                    bandSlopeTexts(kind, 6, w.HScroll1->Value(), w.HScroll4->Value(), Settings.SampleFrequency);
                EXPECT_EQ(w.Slope1->text(), slopes.lower);
                EXPECT_EQ(w.Slope2->text(), slopes.upper);
                // Every move marks all stages, whether it is taken or refused.
                EXPECT_TRUE(allStagesMarked());
            });
        }
    }
}

TEST_F(PairWindowTest, BothSlopeLabelsChangeOnEveryCutoffMove)
{
    // Lower 300, upper 2000, slope 6; moved to 305, the upper edge is refused and ends at 310, 10
    // Hz above the lower.
    useSetup(0, 0, {FilterType::Bandpass});
    Settings.BandpassLowerCutoff(1) = 300;
    Settings.BandpassUpperCutoff(1) = 2000;
    Settings.BandpassSlope(1) = 6;
    operate<CtlBPF>([](CtlBPF& w) {
        const QString lowerBefore = w.Slope1->text();
        const QString upperBefore = w.Slope2->text();
        w.HScroll4->setValue(305);  // refused: ends at 310
        EXPECT_NE(w.Slope2->text(), upperBefore);
        EXPECT_EQ(w.Slope2->text(), bandSlopeTexts(BandKind::Bandpass, 6, 300, 310, 7200.0f).upper);
        w.HScroll1->setValue(200);
        EXPECT_NE(w.Slope1->text(), lowerBefore);
        // HScroll2 is the slope slider; both texts follow it with the edges where they stand, at
        // 200 and 310.
        w.HScroll2->setValue(20);
        const BandSlopeTexts slopes = bandSlopeTexts(BandKind::Bandpass, 20, 200, 310, 7200.0f);
        EXPECT_EQ(w.Slope1->text(), slopes.lower);
        EXPECT_EQ(w.Slope2->text(), slopes.upper);
    });
}

TEST_F(PairWindowTest, BandSlopeLabelsAtTheirEdges)
{
    struct Case {
        FilterType type;
        int16_t lower;
        const char* loCutoff;
        const char* slope1;
        const char* slope2;
    };
    // A lower edge of 0 is out: it reads "(Out)", and the lower slope text is 0.5 in both kinds.
    const Case cases[] = {
        {FilterType::Bandpass, 300, " 300", "3.3", "57.0"},
        {FilterType::Bandstop, 300, " 300", "6.2", "28.8"},
        {FilterType::Bandpass, 0, "(Out)", "0.5", "57.0"},
        {FilterType::Bandstop, 0, "(Out)", "0.5", "28.8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loCutoff);
        useSetup(0, 0, {c.type});
        const BandTables& t = bandTables(c.type == FilterType::Bandpass ? BandKind::Bandpass : BandKind::Bandstop);
        (Settings.*t.lowerCutoff)(1) = c.lower;
        (Settings.*t.upperCutoff)(1) = 3000;
        (Settings.*t.slope)(1) = 6;
        openFilterWindow(1, [&](ui::Form& form) {
            auto& w = dynamic_cast<BandWindow&>(form);
            EXPECT_EQ(w.LoCutoff->text(), c.loCutoff);
            EXPECT_EQ(w.HiCutoff->text(), " 3000");
            EXPECT_EQ(w.Slope1->text(), c.slope1);
            EXPECT_EQ(w.Slope2->text(), c.slope2);
        });
    }
}

TEST_F(PairWindowTest, HiddenBandLoadKeepsTheCutoffsAndMarksOnlyForSlopeOrAttenuation)
{
    struct Case {
        int16_t slope, attenuation;
        int16_t storedSlope;
        bool marks;
    };
    // 6 and 10 are where the slope and attenuation sliders stand before a load, so only a
    // different value runs their handlers and marks; 500 is held to the slider's end, 463, and
    // marks too.
    const Case cases[] = {{6, 10, 6, false}, {12, 10, 12, true}, {6, 40, 6, true}, {500, 10, 463, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slope) + " " + std::to_string(c.attenuation));
        useSetup(0, 0, {FilterType::Bandpass, FilterType::Bandpass});
        // The lower edge at the top of its range: the upper slider, pulled
        // down from 20000 to 3200, passes it on the way.
        Settings.BandpassLowerCutoff(2) = 3190;
        Settings.BandpassUpperCutoff(2) = 3200;
        Settings.BandpassSlope(2) = c.slope;
        Settings.BandpassAttenuation(2) = c.attenuation;
        clearMarks();
        const int beepsBefore = ui::beepCount();
        CtlBPF& w = loadHidden<CtlBPF>(2);
        EXPECT_EQ(w.HScroll1->Max(), 3190);
        EXPECT_EQ(w.HScroll4->Max(), 3200);
        EXPECT_EQ(Settings.BandpassLowerCutoff(2), 3190);
        EXPECT_EQ(Settings.BandpassUpperCutoff(2), 3200);
        EXPECT_EQ(Settings.BandpassSlope(2), c.storedSlope);
        EXPECT_EQ(w.HScroll2->Value(), c.storedSlope);
        // Passing the lower edge during the load raises no beep, and the loading flag is clear
        // afterwards.
        EXPECT_EQ(ui::beepCount(), beepsBefore);
        EXPECT_EQ(Panel.SlidersLoading, 0);
        EXPECT_EQ(Panel.SettingsSendCountdown, c.marks ? 5 : 0);
        // Unloaded, so the next case loads afresh.
        ui::Windows::unload(CtlBPF::kFormName);
    }
}

TEST_F(PairWindowTest, CutoffDraggedPastTheLimitBeepsPerStepNotAtTheRelease)
{
    useSetup(0, 0, {FilterType::Bandstop});
    Settings.BandstopLowerCutoff(1) = 1000;
    Settings.BandstopUpperCutoff(1) = 2000;
    operate<CtlBSF>([](CtlBSF& w) {
        const int beepsBefore = ui::beepCount();
        // With the upper edge at 2000 the lower may reach 1990: 1989 and 1990 are taken, while
        // 1991, 1992 and 1993 are each refused with a beep. That gives three beeps and leaves the
        // slider at 1990.
        ui::drag(*w.HScroll1, {1989, 1990, 1991, 1992, 1993});
        EXPECT_EQ(ui::beepCount() - beepsBefore, 3);
        EXPECT_EQ(w.HScroll1->Value(), 1990);
        EXPECT_EQ(Settings.BandstopLowerCutoff(1), 1990);
        EXPECT_EQ(w.LoCutoff->text(), " 1990");
    });
}

// ---------------------------------------------------------------------------
// Notch and slot

TEST_F(PairWindowTest, WidthLabelsOfTheLoadedWindows)
{
    struct Case {
        int16_t bandwidthIndex;
        int16_t width;
        const char* notch;
        const char* slot;
    };
    // Bandwidth index 1 gives the 12000 Hz texts of the label test, and index 0 the 7200 Hz ones.
    const Case cases[] = {{1, 3, "4500.5", "2564.0"}, {1, 100, "178.7", "102.0"}, {1, 463, "39.3", "22.6"},
                          {0, 3, "2700.5", "1538.6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bandwidthIndex) + " W " + std::to_string(c.width));
        useSetup(0, c.bandwidthIndex, {FilterType::Notch, FilterType::Slot});
        Settings.NotchWidth(1) = c.width;
        Settings.SlotWidth(2) = c.width;
        // The notch is on stage 1 and the slot on stage 2, each window loaded hidden for its own
        // stage.
        EXPECT_EQ(loadHidden<CtlNotch>(1).WidthLabel->text(), c.notch);
        EXPECT_EQ(loadHidden<CtlSlot>(2).WidthLabel->text(), c.slot);
        // The slot's width label has an object name of its own, though both windows expose it as
        // WidthLabel.
        EXPECT_EQ(loadHidden<CtlSlot>(2).WidthLabel->objectName(), "SWidth");
        ui::Windows::unload(CtlNotch::kFormName);
        ui::Windows::unload(CtlSlot::kFormName);
    }
}

TEST_F(PairWindowTest, WidthSliderRunsAgainstTheWidthAndPagesBy64)
{
    useSetup(0, 1, {FilterType::Notch});
    Settings.NotchWidth(1) = 100;
    operate<CtlNotch>([](CtlNotch& w) {
        // 4096 - 463 and 4096 - 3: the left end is the largest W.
        EXPECT_EQ(w.HScroll2->Min(), 3633);
        EXPECT_EQ(w.HScroll2->Max(), 4093);
        w.HScroll2->setValue(w.HScroll2->Min());
        EXPECT_EQ(Settings.NotchWidth(1), 463);
        EXPECT_EQ(w.WidthLabel->text(), "39.3");
        w.HScroll2->setValue(w.HScroll2->Max());
        EXPECT_EQ(Settings.NotchWidth(1), 3);
        EXPECT_EQ(w.WidthLabel->text(), "4500.5");
        w.HScroll2->setValue(widthSliderValue(100));
        // A page is 64 steps: 3996 + 64 = 4060, and 4096 - 4060 = 36; PageUp returns to 100.
        QTest::keyClick(w.HScroll2->focusProxy(), Qt::Key_PageDown);
        EXPECT_EQ(Settings.NotchWidth(1), 36);
        QTest::keyClick(w.HScroll2->focusProxy(), Qt::Key_PageUp);
        EXPECT_EQ(Settings.NotchWidth(1), 100);
    });
}

TEST_F(PairWindowTest, FrequencySlidersStartAtTheirWindowsLowestFrequency)
{
    struct Case {
        FilterType type;
        int16_t bandwidthIndex;
        int min, max;
    };
    // Notch frequency sliders start at 100 Hz and slot ones at 10 Hz; the top follows the
    // bandwidth, 3200 or 16000 Hz.
    const Case cases[] = {{FilterType::Notch, 0, 100, 3200},
                          {FilterType::Notch, 5, 100, 16000},
                          {FilterType::Slot, 0, 10, 3200},
                          {FilterType::Slot, 5, 10, 16000}};
    for (const Case& c : cases) {
        useSetup(0, c.bandwidthIndex, {c.type});
        openFilterWindow(1, [&](ui::Form& form) {
            auto& w = dynamic_cast<NarrowWindow&>(form);
            EXPECT_EQ(w.HScroll1->Min(), c.min);
            EXPECT_EQ(w.HScroll1->Max(), c.max);
        });
    }
}

TEST_F(PairWindowTest, NarrowWindowOpenedAndClosedChangesNothingButMarks)
{
    for (const FilterType type : {FilterType::Notch, FilterType::Slot}) {
        useSetup(0, 1, {type});
        const NarrowTables& t = narrowTables(type == FilterType::Notch ? NarrowKind::Notch : NarrowKind::Slot);
        // The frequency and depth where their sliders stand before loading:
        // only the width handler runs.
        (Settings.*t.frequency)(1) = 100;
        (Settings.*t.width)(1) = 200;
        (Settings.*t.depth)(1) = 10;
        clearMarks();
        // Command1 closes the window; a width of 200 is not where its slider stands, so its
        // handler runs and marks, and the values pass through unchanged.
        openFilterWindow(1, [](ui::Form& form) { ui::press(*dynamic_cast<NarrowWindow&>(form).Command1); });
        EXPECT_EQ((Settings.*t.frequency)(1), 100);
        EXPECT_EQ((Settings.*t.width)(1), 200);
        EXPECT_EQ((Settings.*t.depth)(1), 10);
        EXPECT_TRUE(allStagesMarked());
    }
}

TEST_F(PairWindowTest, WidthBeyondTheSliderLoadsAsItsEnd)
{
    struct Case {
        int16_t stored, loaded;
    };
    // A width beyond either end loads as that end (500 as 463, 1 as 3), and the stored value is
    // corrected to match.
    for (const Case c : {Case{500, 463}, Case{1, 3}}) {
        useSetup(0, 1, {FilterType::Slot});
        Settings.SlotWidth(1) = c.stored;
        operate<CtlSlot>([&](CtlSlot& w) {
            EXPECT_EQ(w.HScroll2->Value(), widthSliderValue(c.loaded));
            EXPECT_EQ(Settings.SlotWidth(1), c.loaded);
            EXPECT_EQ(w.WidthLabel->text(), slotWidthText(c.loaded, 12000.0f));
        });
    }
}

// ---------------------------------------------------------------------------
// Comb and inverse comb, at 12000 Hz unless said

TEST_F(PairWindowTest, CombSlidersPushEachOther)
{
    struct Case {
        const char* what;
        int16_t delay, limit;     // stored before opening
        bool frequencyMoved;      // else the limit slider
        int movedTo;              // the slider's value (800 - D, or 25 Hz units)
        int delayAfter, limitAfter;
        int frequencySlider, limitSlider;
    };
    // The frequency slider is 800 - D (D 12 is 788), and the limit slider counts 25 Hz units (1000
    // Hz is 40). Moving to D 5, 2400 Hz, pulls D to 12. A limit below D 11's whole fundamental,
    // 1090, is raised to 44 units (1100 Hz), while 45 units are taken as 1125.
    const Case cases[] = {
        {"D 5 at limit 1000", 100, 1000, true, 795, 12, 1000, 788, 40},
        {"D 5 at limit 1025", 100, 1025, true, 795, 12, 1025, 788, 41},
        {"D 11, limit to 40", 11, 2000, false, 40, 11, 1100, 789, 44},
        {"D 11, limit to 43", 11, 2000, false, 43, 11, 1100, 789, 44},
        {"D 11, limit to 44", 11, 2000, false, 44, 11, 1100, 789, 44},
        {"D 11, limit to 45", 11, 2000, false, 45, 11, 1125, 789, 45},
        {"D 119, limit to 4", 119, 1000, false, 4, 119, 100, 681, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useSetup(0, 1, {FilterType::Comb});
        Settings.CombDelay(1) = c.delay;
        Settings.CombLimit(1) = c.limit;
        operate<CtlComb>([&](CtlComb& w) {
            (c.frequencyMoved ? w.FrequencySlider : w.LimitSlider)->setValue(c.movedTo);
            EXPECT_EQ(Settings.CombDelay(1), c.delayAfter);
            EXPECT_EQ(Settings.CombLimit(1), c.limitAfter);
            EXPECT_EQ(w.FrequencySlider->Value(), c.frequencySlider);
            EXPECT_EQ(w.LimitSlider->Value(), c.limitSlider);
            // The labels follow the values as stored after the push.
            EXPECT_EQ(w.Freq->text(), fundamentalText(c.delayAfter, 12000.0f));
            EXPECT_EQ(w.Limit->text(), core::plainNumber(c.limitAfter));
        });
    }
}

TEST_F(PairWindowTest, CombFrequencyComparesTheExactFundamentalWithTheLimit)
{
    // D 119 gives 100.840 Hz: its whole part passes a limit of 100 Hz, the
    // fundamental itself does not.
    useSetup(0, 1, {FilterType::Comb});
    Settings.CombDelay(1) = 119;
    Settings.CombLimit(1) = 1000;
    operate<CtlComb>([](CtlComb& w) {
        // 4 units is 100 Hz; D 119 stays, since its whole fundamental, 100, is not above the
        // limit.
        w.LimitSlider->setValue(4);
        EXPECT_EQ(Settings.CombLimit(1), 100);
        // D 200 is 60 Hz, well under the limit.
        w.FrequencySlider->setValue(combSliderValue(200));
        EXPECT_EQ(Settings.CombDelay(1), 200);
        // Back at D 119, the exact 100.840 Hz exceeds 100, so D moves on to 120, which is exactly
        // 100 Hz.
        w.FrequencySlider->setValue(combSliderValue(119));
        EXPECT_EQ(Settings.CombDelay(1), 120);
        EXPECT_EQ(w.Freq->text(), "100.000");
    });
}

TEST_F(PairWindowTest, CombLoadBringsTheStageIntoItsForm)
{
    struct Case {
        const char* what;
        FilterType type;
        int16_t delay, limit;
        int16_t delayAfter, limitAfter;
        const char* limitText;
    };
    // A comb opened on D 5 with a limit of 1010 moves D to 12 and the limit to 1000. 2510 stores
    // as 2500. The inverse comb raises 50 Hz to 100 and keeps D 5 above a limit of 100.
    const Case cases[] = {
        {"set in the inverse comb, opened as comb", FilterType::Comb, 5, 1010, 12, 1000, " 1000"},
        {"a limit the limit slider already stands for", FilterType::Comb, 100, 2510, 100, 2500, " 2500"},
        {"a comb limit of 50 Hz in the inverse comb", FilterType::InverseComb, 240, 50, 240, 100, " 100"},
        {"the inverse comb keeps a fundamental above its limit", FilterType::InverseComb, 5, 100, 5, 100, " 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useSetup(0, 1, {c.type});
        // Set after the setup: its clamp would raise a limit of 50 Hz.
        Settings.CombDelay(1) = c.delay;
        Settings.CombLimit(1) = c.limit;
        clearMarks();
        openFilterWindow(1, [&](ui::Form& form) {
            auto& w = dynamic_cast<CombWindow&>(form);
            EXPECT_EQ(w.Limit->text(), c.limitText);
            EXPECT_EQ(w.Freq->text(), fundamentalText(c.delayAfter, 12000.0f));
        });
        EXPECT_EQ(Settings.CombDelay(1), c.delayAfter);
        EXPECT_EQ(Settings.CombLimit(1), c.limitAfter);
        // The open marks every stage, even in the case where no value changed.
        EXPECT_TRUE(allStagesMarked());
    }
}

TEST_F(PairWindowTest, FundamentalTextsAtTheFrequencySlidersEnds)
{
    useSetup(0, 1, {FilterType::InverseComb});
    operate<CtlSpcht>([](CtlSpcht& w) {
        EXPECT_EQ(w.FrequencySlider->objectName(), "HScroll1");
        // Max is D 5, 12000 / 5 = 2400 Hz; Min is D 800, 15 Hz.
        w.FrequencySlider->setValue(w.FrequencySlider->Max());
        EXPECT_EQ(Settings.CombDelay(1), 5);
        EXPECT_EQ(w.Freq->text(), "2400.000");
        w.FrequencySlider->setValue(w.FrequencySlider->Min());
        EXPECT_EQ(Settings.CombDelay(1), 800);
        EXPECT_EQ(w.Freq->text(), "15.000");
        w.FrequencySlider->setValue(combSliderValue(7));
        EXPECT_EQ(w.Freq->text(), "1714.286");
        // The inverse comb never moves the delay on its own.
        w.LimitSlider->setValue(100);
        EXPECT_EQ(Settings.CombDelay(1), 7);
        EXPECT_EQ(Settings.CombLimit(1), 100);
    });
}

TEST_F(PairWindowTest, LimitSliderRangesFollowTheBandwidth)
{
    struct Case {
        FilterType type;
        int16_t bandwidthIndex;
        int min, max, step;
        const char* name;
    };
    // The comb's limit slider counts 25 Hz units: 2 to 128 (50 to 3200 Hz) at bandwidth 0, and up
    // to 640 (16000 Hz) at 5, one unit per step. The inverse comb's slider counts hertz from 100,
    // 50 per step.
    const Case cases[] = {
        {FilterType::Comb, 0, 2, 128, 1, "LimitScroll"},        {FilterType::Comb, 5, 2, 640, 1, "LimitScroll"},
        {FilterType::InverseComb, 0, 100, 3200, 50, "HScroll2"}, {FilterType::InverseComb, 5, 100, 16000, 50, "HScroll2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::to_string(c.bandwidthIndex));
        useSetup(0, c.bandwidthIndex, {c.type});
        openFilterWindow(1, [&](ui::Form& form) {
            auto& w = dynamic_cast<CombWindow&>(form);
            EXPECT_EQ(w.LimitSlider->objectName(), c.name);
            EXPECT_EQ(w.LimitSlider->Min(), c.min);
            EXPECT_EQ(w.LimitSlider->Max(), c.max);
            EXPECT_EQ(w.LimitSlider->SmallChange(), c.step);
            EXPECT_EQ(w.LimitSlider->LargeChange(), c.step);
        });
    }
}

TEST_F(PairWindowTest, HarmonicOptionsKeepTheirCodesWhereverTheyStand)
{
    useSetup(0, 1, {FilterType::Comb});
    Settings.CombHarmonics(1) = 1;
    operate<CtlComb>([](CtlComb& w) {
        EXPECT_EQ(w.Harmonic.selected(), 1);
        // Codes stay 0 All, 1 Odd, 2 Even, though Odd sits below All and Even to its right.
        EXPECT_EQ(w.Harmonic.button(1)->text(), "Odd");
        EXPECT_EQ(w.Harmonic.button(2)->text(), "Even");
        // "Even" right of "All", "Odd" below it.
        EXPECT_GT(w.Harmonic.button(2)->x(), w.Harmonic.button(0)->x());
        EXPECT_GT(w.Harmonic.button(1)->y(), w.Harmonic.button(0)->y());
        // Cleared after the load, so only the selection's marks count.
        clearMarks();
        w.Harmonic.select(2);
        EXPECT_EQ(Settings.CombHarmonics(1), 2);
        EXPECT_TRUE(allStagesMarked());
        // An arrow key moves to the next option and selects it.
        w.Harmonic.select(0);
        // The window must be active for setFocus to give real focus.
        QApplication::setActiveWindow(&w);
        w.Harmonic.button(0)->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w.Harmonic.button(0));
        // Right moves by place, to Even on the right of All, so the selection stores code 2.
        QTest::keyClick(w.Harmonic.button(0), Qt::Key_Right);
        EXPECT_EQ(w.Harmonic.selected(), 2);
        EXPECT_EQ(Settings.CombHarmonics(1), 2);
    });
}

// ---------------------------------------------------------------------------
// Every window: the tab order, what loading marks, and the report's texts

TEST_F(PairWindowTest, TabOrderStartsAtTheFirstSliderAndEndsAtOk)
{
    struct Case {
        FilterType type;
        // Object names after the window's first focused control; the comb's options come in place
        // order, All, Even, Odd.
        std::vector<QString> order;  // after the first control
    };
    const Case cases[] = {
        {FilterType::Bandpass, {"HScroll4", "HScroll2", "HScroll3", "Command3", "Command1"}},
        {FilterType::Slot, {"HScroll3", "HScroll2", "Command3", "Command1"}},
        {FilterType::Comb,
         {"LimitScroll", "HScroll3", "Harmonic(0)", "Harmonic(2)", "Harmonic(1)", "Command3", "Command1"}},
    };
    for (const Case& c : cases) {
        useSetup(0, 1, {c.type});
        openFilterWindow(1, [&](ui::Form& window) {
            // The control holding focus once the window is open; the chain is walked from there.
            QWidget* next = window.focusWidget();
            ASSERT_NE(next, nullptr);
            std::vector<QString> order;
            for (size_t i = 0; i < c.order.size(); ++i) {
                next = next->nextInFocusChain();
                // Skips widgets that take no focus or hand it to a proxy, so each step lands on
                // something Tab can reach.
                while (next->focusPolicy() == Qt::NoFocus || next->focusProxy() != nullptr)
                    next = next->nextInFocusChain();
                // A slider's focus rests on the bar inside it.
                order.push_back(qobject_cast<ui::ScrollBar*>(next->parentWidget()) ? next->parentWidget()->objectName()
                                                                                  : next->objectName());
            }
            EXPECT_EQ(order, c.order) << window.formName();
        });
    }
}


TEST_F(PairWindowTest, LoadsMarkAsEachWindowDoes)
{
    struct Case {
        FilterType type;
        const char* window;
        bool marks;
    };
    // Every value where the sliders stand before loading (or, for the
    // cutoffs, under the loading flag).
    const Case cases[] = {
        {FilterType::Bandpass, CtlBPF::kFormName, false},  {FilterType::Bandstop, CtlBSF::kFormName, false},
        {FilterType::Notch, CtlNotch::kFormName, true},     {FilterType::Slot, CtlSlot::kFormName, true},
        {FilterType::Comb, CtlComb::kFormName, true},       {FilterType::InverseComb, CtlSpcht::kFormName, true},
    };
    // The same stored values serve all six windows; only the band windows load without marking.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        useSetup(0, 1, {c.type});
        // Chained assignments give both twins of each pair the same values, so one case list
        // serves either window.
        Settings.BandpassSlope(1) = Settings.BandstopSlope(1) = 6;
        Settings.BandpassAttenuation(1) = Settings.BandstopAttenuation(1) = 10;
        Settings.NotchFrequency(1) = Settings.SlotFrequency(1) = 100;
        Settings.NotchDepth(1) = Settings.SlotAttenuation(1) = 10;
        Settings.CombDelay(1) = 795;
        Settings.CombLimit(1) = 2500;
        Settings.CombDepth(1) = 10;
        clearMarks();
        Panel.CurrentStage = 1;
        // Loaded by form name, with no action after the load.
        ASSERT_NE(ui::Windows::load(c.window), nullptr);
        EXPECT_EQ(Panel.SettingsSendCountdown, c.marks ? 5 : 0);
        ui::Windows::unload(c.window);
    }
}

TEST_F(PairWindowTest, ReportTextsAreWhatALoadedWindowShows)
{
    // Four stages, one per window kind: bandpass on 1, notch on 2, comb on 3, inverse comb on 4.
    useSetup(0, 1, {FilterType::Bandpass, FilterType::Notch, FilterType::Comb, FilterType::InverseComb});
    Settings.BandpassLowerCutoff(1) = 0;
    Settings.BandpassUpperCutoff(1) = 4500;
    // A slope of 500 is beyond the slider and will show as 463; the comb's D 7 is under its limit,
    // and the inverse comb's limit of 60 is below its slider's 100.
    Settings.BandpassSlope(1) = 500;
    Settings.BandpassAttenuation(1) = 33;
    Settings.NotchFrequency(2) = 1234;
    Settings.NotchWidth(2) = 77;
    Settings.NotchDepth(2) = 45;
    Settings.CombDelay(3) = 7;
    Settings.CombLimit(3) = 2010;
    Settings.CombDepth(3) = 25;
    Settings.CombHarmonics(3) = 2;
    Settings.CombDelay(4) = 9;
    Settings.CombLimit(4) = 60;
    Settings.CombDepth(4) = 30;
    Settings.CombHarmonics(4) = 1;

    // Each text first from the functions, then from the window loaded hidden
    // (which may adjust the stored values).
    const BandLabels band = bandLabels(BandKind::Bandpass, 1);
    const NarrowLabels narrow = narrowLabels(NarrowKind::Notch, 2);
    const CombLabels comb = combLabels(CombKind::Comb, 3);
    const CombLabels inverse = combLabels(CombKind::InverseComb, 4);

    CtlBPF& bandWindow = loadHidden<CtlBPF>(1);
    EXPECT_EQ(band.LoCutoff, bandWindow.LoCutoff->text());
    EXPECT_EQ(band.HiCutoff, bandWindow.HiCutoff->text());
    EXPECT_EQ(band.Slope1, bandWindow.Slope1->text());
    EXPECT_EQ(band.Slope2, bandWindow.Slope2->text());
    EXPECT_EQ(band.Atten, bandWindow.Atten->text());
    CtlNotch& notchWindow = loadHidden<CtlNotch>(2);
    EXPECT_EQ(narrow.Freq, notchWindow.Freq->text());
    EXPECT_EQ(narrow.Width, notchWindow.WidthLabel->text());
    EXPECT_EQ(narrow.Atten, notchWindow.Atten->text());
    CtlComb& combWindow = loadHidden<CtlComb>(3);
    EXPECT_EQ(comb.Freq, combWindow.Freq->text());
    EXPECT_EQ(comb.Limit, combWindow.Limit->text());
    EXPECT_EQ(comb.Depth, combWindow.Depth->text());
    EXPECT_EQ(comb.Harmonic, combWindow.Harmonic.button(Settings.CombHarmonics(3))->text());
    // 12000 / 7 to three decimals, since the comb keeps D 7 under its 2010 Hz limit.
    EXPECT_EQ(comb.Freq, "1714.286");
    CtlSpcht& inverseWindow = loadHidden<CtlSpcht>(4);
    EXPECT_EQ(inverse.Freq, inverseWindow.Freq->text());
    EXPECT_EQ(inverse.Limit, inverseWindow.Limit->text());
    EXPECT_EQ(inverse.Depth, inverseWindow.Depth->text());
    EXPECT_EQ(inverse.Harmonic, inverseWindow.Harmonic.button(Settings.CombHarmonics(4))->text());
    // The inverse comb shows the stored 60 Hz as 100, both in the function's text and in the
    // loaded window.
    EXPECT_EQ(inverse.Limit, " 100");
}

} // namespace
