// The adaptive filter windows: the size rule, the labels, the buttons that act
// through the main window, the two-channel differences, the meter and the
// maximum size dialog.
#include "adaptive_fixture.h"

#include "adaptive/fs_adjust.h"
#include "link/unit_status.h"
#include "link/update_driver.h"
#include "main/level_meters.h"
#include "settings/panel_state.h"
#include "settings/scales.h"
#include "settings/settings.h"
#include "settings/synthesis.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

#include "../core/qstring_print.h"

namespace {

// One case of the size rule: the size stored before the window loads, the slider values it
// receives, whether they arrive as one drag, and the size and label expected once the change is
// done.
struct SizeCase {
    const char* name;
    int16_t stored;
    std::vector<int> moves;  // one value set, or a drag through several
    bool drag;
    // The size expected both in the settings and on the slider after the move; labels carry a
    // leading space, as in " 117".
    int16_t size;
    const char* label;
};

TEST_F(AdaptiveWindowTest, FilterSizeRule)
{
    // Worked through: 116 to 117 stays 117, since values below 120 are kept; 119 to 120 becomes
    // 128; 128 to 127 becomes 112; 112 to 113 stays 113; a drag ending at 200 becomes 208 when it
    // is released.
    const SizeCase cases[] = {
        {"below 120 every size", 116, {117}, false, 117, " 117"},
        {"up to 120 rounds up to 128", 119, {120}, false, 128, " 128"},
        {"down from 128 rounds down to 112", 128, {127}, false, 112, " 112"},
        {"up from 112", 112, {113}, false, 113, " 113"},
        {"a drag snaps at its release", 128, {150, 180, 200}, true, 208, " 208"},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before the reload so the window positions HScroll1 on it at load.
        Settings.OneChFilterSize(1) = c.stored;
        Ctl1CH& w = reload<Ctl1CH>(1);
        ASSERT_EQ(w.HScroll1->Value(), c.stored);
        // Loading the stored size must leave the countdown at 0, so the 7 checked below comes from
        // the move alone.
        ASSERT_EQ(Panel.SettingsSendCountdown, 0);
        if (c.drag) {
            // Labels follow the thumb; nothing is stored until the release.
            bool onlyLabels = true;
            QString shownDuringDrag;
            // Each drag step runs the window's Scroll handler, then records the label and whether
            // the size and countdown are still untouched.
            w.HScroll1->onScroll = [&] {
                w.HScroll1_Scroll();
                shownDuringDrag = w.FilterSize->text();
                onlyLabels = onlyLabels && Settings.OneChFilterSize(1) == c.stored && Panel.SettingsSendCountdown == 0;
            };
            ui::drag(*w.HScroll1, {150, 180, 200});
            EXPECT_TRUE(onlyLabels);
            // The label shows the raw 200 during the drag, before the release snaps it to 208.
            EXPECT_EQ(shownDuringDrag, " 200");
        } else {
            w.HScroll1->setValue(c.moves.front());
        }
        // The snapped size is written both to the settings and back to the slider.
        EXPECT_EQ(Settings.OneChFilterSize(1), c.size);
        EXPECT_EQ(w.HScroll1->Value(), c.size);
        EXPECT_EQ(w.FilterSize->text(), QString::fromLatin1(c.label));
        // Only stage 1, the window's own stage, gets a clear request; stage 2 stays 0.
        EXPECT_EQ(Settings.StageClearRequest(1), -1);
        EXPECT_EQ(Settings.StageClearRequest(2), 0);
        // A size change leaves the countdown at 7, where the other setting changes in these tests
        // leave it at 5.
        EXPECT_EQ(Panel.SettingsSendCountdown, 7);
        EXPECT_EQ(UpdateRun.CoefDisplayResetPending, -1);
        EXPECT_NE(Synthesis.StageChanged(3), 0);
        // FilterSizeUpdating is back at 0 once the change is through.
        EXPECT_EQ(w.FilterSizeUpdating, 0);
    }
}

TEST_F(AdaptiveWindowTest, StoredSizeAtLoad)
{
    // Within the limits a size that is no multiple of 16 stays as stored.
    Settings.OneChFilterSize(2) = 130;
    Ctl1CH& w = load<Ctl1CH>(2);
    EXPECT_EQ(Settings.OneChFilterSize(2), 130);
    EXPECT_EQ(w.FilterSize->text(), " 130");
    EXPECT_EQ(Settings.StageClearRequest(2), 0);
    // With the size in range, loading asks for no coefficient display reset.
    EXPECT_EQ(UpdateRun.CoefDisplayResetPending, 0);
    // With the default setup stage 2 has a maximum of 1024 taps.
    EXPECT_EQ(w.FSizeFrame->title(), "Filt Size ( 1024 taps max)");
    // Unloaded so the next load builds a new window on stage 1.
    ui::Windows::unload(Ctl1CH::kFormName);

    // Above the stage's maximum the slider's limit cuts it, as a size change.
    Settings.DspStageCount = 3;
    Settings.OneChFilterSize(1) = 2048;
    applySetup();
    ASSERT_EQ(Settings.StageMaxFilterSize(1), 2048);
    // Set only after the setup, so the window meets a size above the maximum.
    Settings.OneChFilterSize(1) = 3000;
    Ctl1CH& big = load<Ctl1CH>(1);
    EXPECT_EQ(Settings.OneChFilterSize(1), 2048);
    EXPECT_EQ(big.FilterSize->text(), " 2048");
    // The time label is the size divided by 7.2, four digits before the point and three after:
    // 2048 / 7.2 = 284.444, and 1000 gives 138.889.
    EXPECT_EQ(big.FilterSizeTime->text(), "0284.444");
    EXPECT_EQ(big.FSizeFrame->title(), "Filt Size ( 2048 taps max)");
    // The cut counts as a size change: stage 1 gets a clear request and a display reset is
    // pending.
    EXPECT_EQ(Settings.StageClearRequest(1), -1);
    EXPECT_EQ(UpdateRun.CoefDisplayResetPending, -1);
    // The sliders positioned after the size each store their value again.
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
}

TEST_F(AdaptiveWindowTest, LabelsFollowTheirSliders)
{
    // At the defaults stage 1 shows a size of 1000, a span label of 10, a threshold of -20 and a
    // rate of 64.
    Ctl1CH& w = reload<Ctl1CH>(1);
    EXPECT_EQ(w.FilterSize->text(), " 1000");
    EXPECT_EQ(w.FilterSizeTime->text(), "0138.889");
    EXPECT_EQ(w.SpanLabel->text(), " 10");
    // The span time follows the same rule as the size time: 10 / 7.2 = 1.389.
    EXPECT_EQ(w.SpanTimeLabel->text(), "0001.389");
    EXPECT_EQ(w.Threshold->text(), "-20");
    EXPECT_EQ(w.AdaptRate->text(), " 64");

    struct RateCase {
        int v;
        const char* shown;
    };
    // The rate label is the value up to 256, then 2 per step up to 1024, then 4 per step: 257
    // shows 258, 1024 shows 256 + 768 × 2 = 1792, 1025 shows 1796, and 2047 shows 1796 + 1022 × 4
    // = 5884.
    for (const RateCase& c : {RateCase{256, " 256"}, RateCase{257, " 258"}, RateCase{1024, " 1792"},
                              RateCase{1025, " 1796"}, RateCase{2047, " 5884"}}) {
        w.HScroll3->setValue(c.v);
        EXPECT_EQ(w.AdaptRate->text(), QString::fromLatin1(c.shown));
        // The raw slider value is stored, not the shown one.
        EXPECT_EQ(Settings.OneChAdaptRate(1), c.v);
    }
    // The threshold slider holds the magnitude; the setting and the label are its negative.
    w.Threshold_Scroll->setValue(50);
    EXPECT_EQ(Settings.OneChThreshold(1), -50);
    EXPECT_EQ(w.Threshold->text(), "-50");
    // The rate stores every step of a drag (its Scroll runs its Change).
    std::vector<int> stored;
    // Each step runs the window's Scroll handler and records the rate stored after it.
    w.HScroll3->onScroll = [&] {
        w.HScroll3_Scroll();
        stored.push_back(Settings.OneChAdaptRate(1));
    };
    ui::drag(*w.HScroll3, {300, 400});
    EXPECT_EQ(stored, (std::vector<int>{300, 400}));
    // The drag ends at 400, shown as 256 + 144 × 2 = 544.
    EXPECT_EQ(w.AdaptRate->text(), " 544");
    w.HScroll2->setValue(99);
    EXPECT_EQ(Settings.OneChPredictionSpan(1), 99);
    // The span label shows the stored span plus one, and its time is 100 / 7.2 = 13.889.
    EXPECT_EQ(w.SpanLabel->text(), " 100");
    EXPECT_EQ(w.SpanTimeLabel->text(), "0013.889");
    // Ordinary setting changes leave the countdown at 5.
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);

    // The labels are those the report takes from the settings.
    const AdaptiveValueLabels pure = adaptiveValueLabels(AdaptiveKind::OneChannel, 1);
    EXPECT_EQ(pure.FilterSize, w.FilterSize->text());
    EXPECT_EQ(pure.Span, w.SpanLabel->text());
    EXPECT_EQ(pure.AdaptRate, w.AdaptRate->text());
}

TEST_F(AdaptiveWindowTest, OptionsStoreTheirIndex)
{
    Ctl1CH& w = reload<Ctl1CH>(2);
    // Each option group stores the index of the clicked button for the window's own stage.
    w.AdaptMode.button(1)->click();
    w.ProcessOutput.button(0)->click();
    w.AdaptSelect.button(4)->click();
    EXPECT_EQ(Settings.OneChAdaptMode(2), 1);
    EXPECT_EQ(Settings.OneChOutput(2), 0);
    EXPECT_EQ(Settings.OneChAdaptCondition(2), 4);
    // Stage 1's condition is untouched by the window on stage 2.
    EXPECT_EQ(Settings.OneChAdaptCondition(1), 0);
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    // The one-channel window captions the second output option "Predict".
    EXPECT_EQ(w.ProcessOutput.button(1)->text(), "Predict");
}

TEST_F(AdaptiveWindowTest, FreezeButton)
{
    struct Case {
        int16_t adaptEnabled;
        int16_t freeze;
        bool enabled;
        const char* caption;       // at load
        int16_t freezeAfterClick;  // this window writes 1 or 0
        const char* afterClick;
    };
    // A non-zero StageFreeze is the adapting stage; the caption names it.
    for (const Case& c : {Case{1, 0, true, "Freeze", 1, "Adapt"}, Case{1, -1, true, "Adapt", 0, "Freeze"},
                          Case{1, 1, true, "Adapt", 0, "Freeze"}, Case{0, -1, false, "Freeze", 0, "Freeze"},
                          Case{0, 0, false, "Freeze", 1, "Adapt"}}) {
        SCOPED_TRACE(testing::Message() << c.adaptEnabled << " " << c.freeze);
        Settings.AdaptEnabled = c.adaptEnabled;
        Settings.StageFreeze(3) = c.freeze;
        // The main window's button gets a caption the stage window never writes, so the check
        // below proves the press rewrote it.
        mainWindow().FreezeButton(3)->setText(QStringLiteral("main"));
        Ctl1CH& w = reload<Ctl1CH>(3);
        EXPECT_EQ(w.FreezeButton->isEnabled(), c.enabled);
        EXPECT_EQ(w.FreezeButton->text(), QString::fromLatin1(c.caption));
        ui::press(*w.FreezeButton);
        EXPECT_EQ(Settings.StageFreeze(3), c.freezeAfterClick);
        EXPECT_EQ(w.FreezeButton->text(), QString::fromLatin1(c.afterClick));
        // The main window's button for stage 3 follows with the same caption.
        EXPECT_EQ(mainWindow().FreezeButton(3)->text(), QString::fromLatin1(c.afterClick));
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
        EXPECT_NE(Synthesis.StageChanged(1), 0);
    }
}

TEST_F(AdaptiveWindowTest, InOutAndClearActThroughTheMainWindow)
{
    struct Case {
        int16_t processorIn;
        int16_t stageIn;
        bool enabled;
        const char* caption;
        int16_t stageInAfter;
        const char* afterPress;
    };
    // With the processor in, -1 shows "Filter In" and a press writes 0 and shows "Filter Out", and
    // 0 does the reverse; with the processor out the button is disabled and reads "Filter Out"
    // though the stage is -1, and a press leaves -1 but shows "Filter In".
    for (const Case& c : {Case{1, -1, true, "Filter In", 0, "Filter Out"}, Case{1, 0, true, "Filter Out", -1, "Filter In"},
                          Case{0, -1, false, "Filter Out", -1, "Filter In"}}) {
        SCOPED_TRACE(testing::Message() << c.processorIn << " " << c.stageIn);
        Settings.ProcessorIn = c.processorIn;
        Settings.StageFilterIn(2) = c.stageIn;
        // Runs the main window's configuration over the new settings before the stage window
        // loads.
        mainWindow().ConfigRavazaControl();
        Ctl1CH& w = reload<Ctl1CH>(2);
        EXPECT_EQ(w.Command3->isEnabled(), c.enabled);
        EXPECT_EQ(w.Command3->text(), QString::fromLatin1(c.caption));
        ui::press(*w.Command3);
        EXPECT_EQ(Settings.StageFilterIn(2), c.stageInAfter);
        EXPECT_EQ(w.Command3->text(), QString::fromLatin1(c.afterPress));
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    }
    Ctl1CH& w = reload<Ctl1CH>(2);
    // Command2 sets the clear request of the window's own stage only.
    ui::press(*w.Command2);
    EXPECT_EQ(Settings.StageClearRequest(2), -1);
    EXPECT_EQ(Settings.StageClearRequest(1), 0);
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
}

TEST_F(AdaptiveWindowTest, TwoChannelWindow)
{
    // The mono setup sends the reference back to 0 but keeps the delay channel at 1.
    Settings.TwoChReference(4) = 3;
    Settings.TwoChDelayChannel(4) = 1;
    Ctl2CH& w = reload<Ctl2CH>(4);
    EXPECT_EQ(w.windowTitle(), "2-CH Adaptive");
    EXPECT_EQ(w.RefSelect.button(0)->text(), "Right");
    EXPECT_EQ(w.RefSelect.button(1)->text(), "Left");
    EXPECT_EQ(w.RefSelect.button(2)->text(), "Ref3");
    // Frame4 is hidden in the two-channel window; Frame6 carries the delay channel choice.
    EXPECT_FALSE(w.Frame4->isVisibleTo(&w));
    EXPECT_EQ(w.Frame6()->objectName(), "Frame6");
    EXPECT_EQ(w.Frame6()->title(), "Delay Channel");
    EXPECT_EQ(w.Frame6()->geometry(), QRect(240, 224, 225, 41));
    EXPECT_EQ(w.Frame2->title(), "Delay");
    // The span slider and label serve as the delay here, with a large change of 100.
    EXPECT_EQ(w.SpanLabel->objectName(), "Delay");
    EXPECT_EQ(w.HScroll2->LargeChange(), 100);
    // Here the second output option reads "Filter", where the one-channel window shows "Predict".
    EXPECT_EQ(w.ProcessOutput.button(1)->text(), "Filter");
    EXPECT_EQ(w.DelayChan.selected(), 1);
    // Mono: the reference is always the first.
    EXPECT_EQ(Settings.TwoChReference(4), 0);
    EXPECT_EQ(w.RefSelect.selected(), 0);
    w.DelayChan.button(0)->click();
    EXPECT_EQ(Settings.TwoChDelayChannel(4), 0);
    // Option 6 exists only in the two-channel group and is stored in its own setting.
    w.AdaptSelect.button(6)->click();
    EXPECT_EQ(Settings.TwoChAdaptCondition(4), 6);
    EXPECT_EQ(w.AdaptSelect.button(6)->text(), "If Reference<Threshold");
    EXPECT_EQ(Settings.OneChAdaptCondition(4), 0);
}

TEST_F(AdaptiveWindowTest, ReferenceByConfigurationAndStage)
{
    struct Case {
        int16_t configuration;
        int16_t stage;
        int16_t reference;
    };
    // Every stage is stored at reference 2; configuration 1 gives 0 on stages 1 and 2 and 1 on
    // stage 3, and configuration 2 gives 1 on stage 4 and 0 on stage 2.
    for (const Case& c : {Case{1, 1, 0}, Case{1, 2, 0}, Case{1, 3, 1}, Case{2, 4, 1}, Case{2, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.configuration << " stage " << c.stage);
        Settings.ChannelConfiguration = c.configuration;
        Settings.TwoChReference(c.stage) = 2;
        Ctl2CH& w = reload<Ctl2CH>(c.stage);
        // The window writes the corrected reference back to the settings as well as selecting it.
        EXPECT_EQ(Settings.TwoChReference(c.stage), c.reference);
        EXPECT_EQ(w.RefSelect.selected(), c.reference);
    }
}

TEST_F(AdaptiveWindowTest, ConditionsClampedAtLoad)
{
    struct Case {
        int16_t stored;
        int16_t oneChannel;
        int16_t twoChannel;
    };
    // The one-channel condition is held to 0..4 and the two-channel one to 0..6: 5 and 6 become 4
    // for one channel only, 9 becomes 4 and 6, and -1 becomes 0 for both.
    for (const Case& c : {Case{0, 0, 0}, Case{4, 4, 4}, Case{5, 4, 5}, Case{6, 4, 6}, Case{9, 4, 6}, Case{-1, 0, 0}}) {
        SCOPED_TRACE(c.stored);
        // Both settings get the same stored value so the two windows' limits can be compared.
        Settings.OneChAdaptCondition(1) = c.stored;
        Settings.TwoChAdaptCondition(1) = c.stored;
        Ctl1CH& one = reload<Ctl1CH>(1);
        EXPECT_EQ(Settings.OneChAdaptCondition(1), c.oneChannel);
        EXPECT_EQ(one.AdaptSelect.selected(), c.oneChannel);
        Ctl2CH& two = reload<Ctl2CH>(1);
        EXPECT_EQ(Settings.TwoChAdaptCondition(1), c.twoChannel);
        EXPECT_EQ(two.AdaptSelect.selected(), c.twoChannel);
    }
    // The one-channel group has no button past index 4.
    EXPECT_EQ(ui::Windows::get<Ctl1CH>().AdaptSelect.button(5), nullptr);
}

TEST_F(AdaptiveWindowTest, HiddenLoadAndUnloadChangesNoSettingInRange)
{
    SettingsModel& S = Settings;
    S.OneChAdaptMode(2) = 1;
    S.OneChOutput(2) = 1;
    S.OneChAdaptCondition(2) = 3;
    // 130 is no multiple of 16 but in range, as in StoredSizeAtLoad.
    S.OneChFilterSize(2) = 130;
    S.OneChPredictionSpan(2) = 0;
    S.OneChAdaptRate(2) = 1;
    S.OneChThreshold(2) = -1;
    S.StageFreeze(2) = -1;
    // Reads every stage-2 value the window could touch, including freeze, clear and filter-in.
    const auto snapshot = [&S] {
        return std::vector<int16_t>{S.OneChFilterSize(2),  S.OneChPredictionSpan(2), S.OneChAdaptRate(2),
                                    S.OneChAdaptMode(2),   S.OneChOutput(2),         S.OneChAdaptCondition(2),
                                    S.OneChThreshold(2),   S.StageFreeze(2),         S.StageClearRequest(2),
                                    S.StageFilterIn(2)};
    };
    const std::vector<int16_t> before = snapshot();
    // Loaded and unloaded without ever being shown.
    load<Ctl1CH>(2);
    ui::Windows::unload(Ctl1CH::kFormName);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(UpdateRun.CoefDisplayResetPending, 0);
}

TEST_F(AdaptiveWindowTest, MeterLevelByConfigurationStageAndWord)
{
    struct Case {
        int16_t configuration;
        int16_t stage;
        std::array<int32_t, 4> words;  // LevelArray 1..4
        int32_t level;
        std::array<int32_t, 4> after;  // LevelArray after the reading
    };
    // Configuration 0 reads the stage's own slot; a word of 0 reads as 1 and 1 is written back to
    // that slot.
    const Case cases[] = {
        {0, 2, {5, 20675, 7, 8}, 20675, {5, 20675, 7, 8}},
        {0, 3, {5, 6, 0, 8}, 1, {5, 6, 1, 8}},
        {0, 1, {1, 6, 7, 8}, 1, {1, 6, 7, 8}},
        // Bit 15 is no level: 0x8000 reads as the floor and stays stored.
        {0, 4, {5, 6, 7, 0x8000}, 1, {5, 6, 7, 0x8000}},
        {0, 4, {5, 6, 7, 0x8000 | 20675}, 20675, {5, 6, 7, 0x8000 | 20675}},
        // Stereo independent: stage 2 is slot 3, stage 3 slot 2.
        {2, 2, {5, 6, 20675, 8}, 20675, {5, 6, 20675, 8}},
        {2, 3, {5, 0, 7, 8}, 1, {5, 1, 7, 8}},
        // Stereo linked: the louder of the pair, both floored.
        {1, 2, {5, 6, 0, 20675}, 20675, {5, 6, 1, 20675}},
        {1, 1, {0x8000, 1000, 7, 8}, 1000, {0x8000, 1000, 7, 8}},
        {1, 1, {-3, 0, 7, 8}, 1, {1, 1, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.configuration << " stage " << c.stage << " " << c.words[0]);
        // Slots are 1-based while the arrays are 0-based.
        for (int16_t slot = 1; slot <= 4; ++slot)
            Unit.LevelArray(slot) = c.words[static_cast<size_t>(slot - 1)];
        // Linked stereo reads slots 1 and 2 for stage 1 and slots 3 and 4 for stage 2; -3 and 0
        // both become 1 in the array, while 0x8000 stays as stored and the reading is 1000.
        EXPECT_EQ(adaptiveMeterLevel(c.configuration, c.stage), c.level);
        for (int16_t slot = 1; slot <= 4; ++slot)
            EXPECT_EQ(Unit.LevelArray(slot), c.after[static_cast<size_t>(slot - 1)]) << slot;
    }
    // A level of 1, the floor, leaves all 42 cells dark; 20675 darkens as many cells as
    // LevelToBargraphSegment gives for 0.0.
    EXPECT_EQ(adaptiveMeterDarkCells(1), 42);
    EXPECT_EQ(adaptiveMeterDarkCells(20675), LevelToBargraphSegment(0.0));
}

TEST_F(AdaptiveWindowTest, MeterCells)
{
    Ctl1CH& w = reload<Ctl1CH>(1);
    // Loading starts the meter timer at 100 ms.
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 100);
    EXPECT_EQ(w.Bargraph1->size(), QSize(17, 233));
    // The box's scale is about 3435 units tall, with 82 units per cell in the sampling below.
    EXPECT_NEAR(w.Bargraph1->ScaleHeight, 3435, 1);

    const MeterBox& box = *w.Bargraph1;
    // The middle pixel of cell i, and of the dark part's first cell.
    const auto cellColour = [&box](int i) {
        const QRect r = meterBoxPixels(box, 0, 82 * (i - 1), 255, 82 * i);
        return box.image().pixelColor(r.center());
    };
    struct Case {
        int32_t word;
        int dark;
    };
    const int darkAt0dB = LevelToBargraphSegment(0.0);
    // 0, 1 and 0x8000 all read as the floor and leave every cell dark.
    for (const Case& c : {Case{0, 42}, Case{1, 42}, Case{0x8000, 42}, Case{20675, darkAt0dB}}) {
        SCOPED_TRACE(c.word);
        Unit.LevelArray(1) = c.word;
        // Called directly so the test does not wait for the timer.
        w.Timer1_Timer();
        for (int i = 1; i <= 42; ++i) {
            // Cells up to the dark count are grey; the rest show their segment colour.
            const QColor expected = i <= c.dark ? kMeterDarkGrey : bargraphSegmentColor(i);
            EXPECT_EQ(cellColour(i), expected) << "cell " << i;
        }
    }
    // The dividing line between two lit cells is dark; the last cell shows.
    const QRect last = meterBoxPixels(box, 0, 82 * 41, 255, 82 * 41 + 121);
    EXPECT_EQ(box.image().pixelColor(last.left() + 5, last.top()), kMeterDarkGrey);
    EXPECT_EQ(box.image().pixelColor(last.left() + 5, box.height() - 2), bargraphSegmentColor(42));
}

TEST_F(AdaptiveWindowTest, AdjustMaximumSizeReloadsTheSameWindow)
{
    // Two stages leave stage 1 room to grow to 2048.
    Settings.DspStageCount = 2;
    applySetup();
    Ctl1CH& w = reload<Ctl1CH>(1);
    w.show();
    const Ctl1CH* before = &w;
    int16_t stageSeen = 0;
    // The modal runner stands in for the user: it records the current stage, picks option 1 and
    // presses OK.
    ui::setModalRunner([&](ui::Form& form) {
        auto& dialog = dynamic_cast<FSAdjust&>(form);
        stageSeen = Panel.CurrentStage;
        dialog.AdjustChoice.select(1);
        ui::press(*dialog.Command1);
    });
    // Set away from the window's stage, so the check below shows the window makes its own stage
    // current before the dialog opens.
    Panel.CurrentStage = 3;
    ui::press(*w.Command4);
    EXPECT_EQ(stageSeen, 1);
    // One update run with mode 2 follows the OK.
    EXPECT_EQ(runs, std::vector<int16_t>{2});
    // The window object is the one from before the press, reloaded in place rather than replaced.
    EXPECT_EQ(ui::Windows::findAs<Ctl1CH>(), before);
    EXPECT_EQ(w.FSizeFrame->title(), "Filt Size ( 2048 taps max)");
    EXPECT_EQ(Settings.OneChFilterSize(1), 2048);
    EXPECT_EQ(w.FilterSize->text(), " 2048");
    // The slider's maximum follows the new stage maximum.
    EXPECT_EQ(w.HScroll1->Max(), 2048);
    EXPECT_EQ(w.stage(), 1);

    // Cancel stores nothing and reloads the controls all the same.
    ui::setModalRunner([](ui::Form& form) { ui::press(*dynamic_cast<FSAdjust&>(form).Command2); });
    runs.clear();
    // A stale label that only a reload of the controls would overwrite.
    w.FilterSize->setText(QStringLiteral("stale"));
    ui::press(*w.Command4);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(w.FilterSize->text(), " 2048");
}

TEST_F(AdaptiveWindowTest, StageKeptThroughARebuildThatMovesCurrentStage)
{
    Ctl1CH& w = reload<Ctl1CH>(2);
    w.show();
    // The rebuild moves CurrentStage, ending at 4.
    applySetup();
    ASSERT_EQ(Panel.CurrentStage, 4);
    ASSERT_EQ(ui::Windows::findAs<Ctl1CH>(), &w);
    // Edits still go to stage 2, not to the current stage 4, which keeps its default of 64.
    w.HScroll3->setValue(300);
    EXPECT_EQ(Settings.OneChAdaptRate(2), 300);
    EXPECT_EQ(Settings.OneChAdaptRate(4), 64);
    // Set after the rebuild so the change from -20 to -30 is the window's own.
    Settings.OneChThreshold(2) = -20;
    w.Threshold_Scroll->setValue(30);
    EXPECT_EQ(Settings.OneChThreshold(2), -30);
    // Activating the window makes its stage current again.
    w.Form_Activate();
    EXPECT_EQ(Panel.CurrentStage, 2);
}

} // namespace

namespace {

// Sends only a key press, directly and without a release, so the widget handles it before the call
// returns.
void key(QWidget& target, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &press);
}

TEST_F(AdaptiveWindowTest, ArrowsMoveWithinAnOptionGroupEscAndEnterClose)
{
    Ctl2CH& w = reload<Ctl2CH>(1);
    w.show();
    w.activateWindow();
    // Moving focus and handling arrows need the window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.AdaptSelect.button(0)->setFocus();
    // Down on option 0 selects and stores option 1; Up from option 1 stores 0 again.
    key(*w.AdaptSelect.button(0), Qt::Key_Down);
    EXPECT_EQ(w.AdaptSelect.selected(), 1);
    EXPECT_EQ(Settings.TwoChAdaptCondition(1), 1);
    key(*w.AdaptSelect.button(1), Qt::Key_Up);
    EXPECT_EQ(Settings.TwoChAdaptCondition(1), 0);
    // The last option of the group leads to no option of another group.
    w.ProcessOutput.select(0);
    w.ProcessOutput.button(0)->setFocus();
    key(*w.ProcessOutput.button(0), Qt::Key_Down);
    // The key changes neither the adapt mode nor the condition.
    EXPECT_EQ(Settings.TwoChAdaptMode(1), w.AdaptMode.selected());
    EXPECT_EQ(Settings.TwoChAdaptCondition(1), 0);

    // Esc unloads the window; Enter does the same on a fresh one.
    key(w, Qt::Key_Escape);
    EXPECT_FALSE(ui::Windows::isLoaded(Ctl2CH::kFormName));
    Ctl2CH& again = reload<Ctl2CH>(1);
    again.show();
    key(again, Qt::Key_Return);
    EXPECT_FALSE(ui::Windows::isLoaded(Ctl2CH::kFormName));
}

} // namespace
