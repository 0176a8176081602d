// The compressor/expander windows headless, through their real controls.
#include "dynamics_window_fixture.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "../../core/qstring_print.h"
#include "dynamics_print.h"
#include "equalizers/dynamics_labels.h"
#include "link/unit_status.h"
#include "main/main_state.h"
#include "main/ravaza_control.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "ui/limited_text_box.h"
#include "ui/picture.h"
#include "ui/up_down.h"

#include <cmath>
#include <set>
#include <string>

namespace {

using dynamics::Values;

// Types the keys one at a time over the selected text, so the box sees a press and release for
// every character and can take or refuse the text after each one.
void type(ui::LimitedTextBox& box, const char* keys)
{
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, QString::fromLatin1(keys));
}

// A whole text pasted over the box's text: one key release for all of it.
void paste(ui::LimitedTextBox& box, const char* text)
{
    box.setFocus();
    box.selectAll();
    box.insert(QString::fromLatin1(text));
    QTest::keyRelease(&box, Qt::Key_V, Qt::ControlModifier);
}

// Sends a focus-out straight to the box without moving focus anywhere else; the box then shows the
// value it holds, which is how the tests check what leaving a box displays.
void leave(ui::LimitedTextBox& box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &out);
}

// Colours read back from the transfer picture: white for the curve, red for the knee markers.
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);

TEST_F(DynamicsWindowTest, CurveAndMarkersWhereTheValuesPutThem)
{
    // Limiting threshold -10, compression threshold -40, compression ratio 2, expansion ratio 1.
    // At 60 picture units per dB from the top right corner, C lies at x 6000 - 40 × 60 = 3600 with
    // output -10 - 30 / 2 = -25 dB, so y 1500; B, at input and output -10 dB, is (5400, 600).
    storeSlot(9, dynamicsValues(-10, -40, 2, 1));
    CtlLCE_EQ& w = equalizerWindow(1);
    EXPECT_EQ(w.Points.C, (dynamics::CurvePoint{3600, 1500})); // output -25 dB
    EXPECT_EQ(w.Points.B, (dynamics::CurvePoint{5400, 600}));
    // The markers, away from the curve; the middle of each segment.
    EXPECT_EQ(colourAt(w, 3600, 4500), kRed);
    EXPECT_EQ(colourAt(w, 5400, 4500), kRed);
    // (5700, 600) lies on the flat segment right of B, (4500, 1050) halfway between C and B, and
    // (1800, 3300) on the expansion segment 30 dB left of C, where ratio 1 puts its output at -55
    // dB.
    EXPECT_EQ(colourAt(w, 5700, 600), kWhite);
    EXPECT_EQ(colourAt(w, 4500, 1050), kWhite);
    EXPECT_EQ(colourAt(w, 1800, 3300), kWhite);
    EXPECT_EQ(strayCurvePixels(w), 0);

    // A marker that leaves a grid line gives it back, dotted, in pure green
    // (the grid itself is a darker green).
    auto columnColours = [&](double x) {
        std::set<QRgb> colours;
        // Maps picture x to an image column, then collects every colour down that column with
        // alpha masked off, so the checks below need only the RGB value.
        const int column = w.Picture1->pixelAt(x, 0).x();
        const QImage& image = w.Picture1->image();
        for (int y = 0; y < image.height(); ++y)
            colours.insert(image.pixel(column, y) & 0xFFFFFF);
        return colours;
    };
    // At -45 dB the compression knee moves to x 6000 - 45 × 60 = 3300, which uncovers the grid
    // column at 3600 where the marker stood.
    ASSERT_TRUE(w.CompThreshUpDown->setValue(-45));
    const std::set<QRgb> atOldKnee = columnColours(3600);
    EXPECT_TRUE(atOldKnee.count(0x00FF00));
    EXPECT_FALSE(atOldKnee.count(0xFF0000)) << "the old marker is gone";
    EXPECT_TRUE(columnColours(3300).count(0xFF0000)) << "the new marker";
    // x 3000 is input -50 dB, a grid column no marker has touched, so it keeps the grid's darker
    // green.
    EXPECT_TRUE(columnColours(3000).count(0x00C800)) << "an untouched grid line";
}

TEST_F(DynamicsWindowTest, ARedrawLeavesNoTraceOfTheOldCurve)
{
    storeSlot(9, dynamicsValues(-10, -40, 2, 1));
    CtlLCE_EQ& w = equalizerWindow(1);
    struct Step {
        const char* what;
        ui::UpDown* spin;
        int value;
    };
    // Each step changes a single control, and the curve is checked for leftover pixels after every
    // change, including the large jump at expansion ratio 100 and the knees tied at -5.
    const Step steps[] = {
        {"compression ratio 4.0", w.CompRatioUpDown, 40},
        {"limiting threshold -5", w.LimitThreshUpDown, -5},
        {"compression threshold -60", w.CompThreshUpDown, -60},
        {"expansion ratio 100, D far below", w.ExpRatioUpDown, 1000},
        {"expansion ratio 1.5", w.ExpRatioUpDown, 15},
        {"compression threshold -5, the knees tied", w.CompThreshUpDown, -5},
        {"limiting threshold 0", w.LimitThreshUpDown, 0},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(s.spin->setValue(s.value)) << s.what;
        EXPECT_EQ(strayCurvePixels(w), 0) << s.what;
    }
    // The compression knee at -5 / 4 dB.
    EXPECT_EQ(w.Points.D.y, -60 * ((-100 + 5) * 1.5 - 1.25));
    // A drag with its highlights, then the release.
    press(w, 5700, 4000);
    // After the loop the limiting threshold is 0, the compression threshold -5 and the ratio 4, so
    // the knee output is -5 / 4 = -1.25 dB; D, 95 dB further left at expansion ratio 1.5, lies
    // 142.5 dB below that. The press at x 5700 (-5 dB) sets the compression knee flag to -1.
    ASSERT_EQ(w.DragCompKnee, -1);
    moveHeld(w, 5200, 4000);
    moveHeld(w, 4830, 4000);
    release(w, 4830, 4000);
    // x 4830 is input -19.5 dB, which the drag takes as -19; the limiting threshold stays at 0.
    EXPECT_EQ(w.CompThreshold, -19);
    EXPECT_EQ(w.LimitThreshold, 0);
    EXPECT_EQ(strayCurvePixels(w), 0);
}

TEST_F(DynamicsWindowTest, ThresholdsNeverCross)
{
    // Both thresholds start tied at -20, so each change below tries to push one threshold past the
    // other.
    storeSlot(9, dynamicsValues(-20, -20, 2, 2));
    CtlLCE_EQ& w = equalizerWindow(1);
    // Arrows.
    w.LimitThreshUpDown->stepDown();
    w.CompThreshUpDown->stepUp();
    // Lowering the limiting threshold or raising the compression threshold by an arrow would cross
    // them, so both steps are refused and the spin values stay at -20.
    EXPECT_EQ(w.LimitThreshold, -20);
    EXPECT_EQ(w.CompThreshold, -20);
    EXPECT_EQ(w.LimitThreshUpDown->Value(), -20);
    EXPECT_EQ(w.CompThreshUpDown->Value(), -20);
    // Typing or pasting: values beyond the other threshold are not taken at all.
    paste(*w.LimitThreshText, "-30");
    type(*w.CompThreshText, "-10");
    // Pasting -30 into the limiting box and typing -10 into the compression box would each cross
    // the other threshold, so neither value is taken even though the typed text remains shown.
    EXPECT_EQ(w.LimitThreshold, -20);
    EXPECT_EQ(w.CompThreshold, -20);
    leave(*w.LimitThreshText);
    leave(*w.CompThreshText);
    // Leaving each box replaces the refused text with the value that is held.
    EXPECT_EQ(w.LimitThreshText->text(), "-20");
    EXPECT_EQ(w.CompThreshText->text(), "-20");
    // Drags: the limiting knee dragged left of the compression threshold stays
    // at it; the compression knee right of the limiting knee does nothing.
    ASSERT_TRUE(w.CompThreshUpDown->setValue(-40));
    // With the compression threshold at -40, the limiting knee at -20 dB sits at x 6000 - 20 × 60
    // = 4800.
    press(w, 4800, 4000);
    ASSERT_EQ(w.DragLimitKnee, -1);
    moveHeld(w, 3570, 4000);
    // x 3570 is -40.5 dB, below the compression threshold, so the limiting threshold stops at -40.
    EXPECT_EQ(w.LimitThreshold, -40);
    release(w, 3570, 4000);
    // The knees are tied again: a press there holds both until the first move.
    press(w, 3600, 4000);
    // Both knees are now at -40, x 3600, and the press flags the tied knee.
    EXPECT_EQ(w.DragTiedKnee, -1);
    moveHeld(w, 3330, 4000);
    EXPECT_EQ(w.currentDrag(), dynamics::Drag::CompKnee);
    // The first move, left to x 3330 (-44.5 dB), turns the tied knee into the compression knee,
    // which takes -44 while the limiting threshold stays at -40.
    EXPECT_EQ(w.CompThreshold, -44);
    EXPECT_EQ(w.LimitThreshold, -40);
}

TEST_F(DynamicsWindowTest, TypingTakesWhatIsValidAtEachKeyAndLeavingShowsTheValue)
{
    storeSlot(9, dynamicsValues(0, -40, 2, 1));
    CtlLCE_EQ& w = equalizerWindow(1);

    // "-95" into the compression threshold: "-" nothing, "-9" taken, "-95" refused.
    w.CompThreshText->setFocus();
    // Each key is clicked on its own and the threshold checked after it. -9 is taken at once,
    // moving C to x 6000 - 9 × 60 = 5460; -95 is refused, so the last valid value stays while the
    // text keeps what was typed.
    w.CompThreshText->selectAll();
    QTest::keyClick(w.CompThreshText, Qt::Key_Minus);
    EXPECT_EQ(w.CompThreshold, -40);
    QTest::keyClick(w.CompThreshText, Qt::Key_9);
    EXPECT_EQ(w.CompThreshold, -9);
    EXPECT_EQ(w.Points.C.x, 6000 - 540); // the curve moved at once
    QTest::keyClick(w.CompThreshText, Qt::Key_5);
    EXPECT_EQ(w.CompThreshText->text(), "-95");
    EXPECT_EQ(w.CompThreshold, -9);
    leave(*w.CompThreshText);
    EXPECT_EQ(w.CompThreshText->text(), "-9");

    struct Case {
        const char* typed; // pasted whole
        float ratio;
        const char* shownAfterLeaving;
    };
    // Each text is pasted whole into the compression ratio box. The ratio carries over from one
    // case to the next, so a refused text leaves the previous case's value in place, e.g. 2.3
    // after 6604 and abc.
    const Case cases[] = {
        {"0.5", 2.0f, "2"},     // the spin control refuses 5
        {"2.26", 2.3f, "2.26"}, // taken as 2.3, the box keeps the typing
        {"6604", 2.3f, "2.3"},  // x 10 does not fit 16 bits: refused, not wrapped
        {"abc", 2.3f, "2.3"},
        {"1", 1.0f, "1"},
        {"100", 100.0f, "100"},
    };
    for (const Case& c : cases) {
        paste(*w.CompRatioText, c.typed);
        EXPECT_EQ(w.CompRatio, c.ratio) << c.typed;
        leave(*w.CompRatioText);
        EXPECT_EQ(w.CompRatioText->text(), c.shownAfterLeaving) << c.typed;
        EXPECT_EQ(w.CompRatio, c.ratio) << c.typed;
    }

    // Times: rounded, refused outside the spin control's range.
    paste(*w.AttackText, "2.5");
    // 2.5 rounds up to 3; 251 lies outside the attack control's range, so the value stays 3.
    EXPECT_EQ(w.AttackTime, 3);
    paste(*w.AttackText, "251");
    EXPECT_EQ(w.AttackTime, 3);
    leave(*w.AttackText);
    EXPECT_EQ(w.AttackText->text(), "3");
    paste(*w.ReleaseText, "49");
    leave(*w.ReleaseText);
    // A pasted 49 leaves the release box showing 50 once the box is left.
    EXPECT_EQ(w.ReleaseText->text(), "50");
    // Enter is a key like any other: its release takes the text, and the
    // window stays.
    type(*w.ReleaseText, "900");
    QTest::keyClick(w.ReleaseText, Qt::Key_Return);
    // The release of Return takes 900, and the window is still loaded afterwards.
    EXPECT_EQ(w.ReleaseTime, 900);
    EXPECT_TRUE(ui::Windows::isLoaded("CtlLCE_EQ"));
}

TEST_F(DynamicsWindowTest, ARatioOfOneShowsAsOne)
{
    CtlLCE_EQ& w = equalizerWindow(1);
    // An expansion ratio loaded as 1 shows as 1. Setting the control to 25 tenths and then back to
    // 10 shows 2.5 and then 1, never 1.0.
    EXPECT_EQ(w.ExpRatioText->text(), "1"); // loaded; the design text was "1.0"
    ASSERT_TRUE(w.ExpRatioUpDown->setValue(25));
    EXPECT_EQ(w.ExpRatioText->text(), "2.5");
    ASSERT_TRUE(w.ExpRatioUpDown->setValue(10));
    EXPECT_EQ(w.ExpRatioText->text(), "1");
}

TEST_F(DynamicsWindowTest, ThePresetFromAnyState)
{
    // The states span the ranges and include the preset itself; every one of them must end at the
    // same preset values.
    const Values states[] = {dynamicsValues(-10, -40, 2, 1, 20, 300), dynamicsValues(-90, -90, 100, 100, 250, 2000),
                             dynamicsValues(0, 0, 1, 2, 1, 100), dynamicsValues(-5, -60, 7.5f, 33.3f, 1, 50)};
    for (const Values& state : states) {
        storeSlot(9, state);
        CtlLCE_EQ& w = equalizerWindow(1);
        // Cleared so that the 5 checked after the press shows that the preset started a send
        // countdown.
        Panel.SettingsSendCountdown = 0;
        ui::press(*w.NagraButton);
        const Values preset = dynamicsValues(0, 0, 1, 2, 1, 100);
        // The working values, the stored slot and every box text must all match the preset.
        EXPECT_EQ(w.workingValues(), preset);
        EXPECT_EQ(slotValues(9), preset);
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
        const dynamics::BoxTexts shown{w.LimitThreshText->text(), w.CompThreshText->text(), w.CompRatioText->text(),
                                       w.ExpRatioText->text(),    w.AttackText->text(),     w.ReleaseText->text()};
        EXPECT_EQ(shown, (dynamics::BoxTexts{"0", "0", "1", "2", "1", "100"}));
        // One line from the top right corner, leaving the picture at input -50 dB.
        EXPECT_EQ(colourAt(w, 3000, 5990), kWhite);
        EXPECT_EQ(strayCurvePixels(w), 0);
        // OK closes the window, so the next state loads a fresh one.
        ui::press(*w.OKButton);
    }
}

TEST_F(DynamicsWindowTest, DragsFollowTheMouseWithinTheirBands)
{
    // LT -10, CT -40, CR 2, ER 2: B (5400, 600), C (3600, 1500).
    struct Move {
        double x, y;
    };
    struct Case {
        const char* what;
        Values start;
        Move pressAt;
        dynamics::Drag pressed;
        std::vector<Move> moves;
        Values end;
    };
    // v is the layout described in the comment above; tied puts both thresholds at -20, at x 4800.
    const Values v = dynamicsValues(-10, -40, 2, 2);
    const Values tied = dynamicsValues(-20, -20, 2, 2);
    // Positions convert at 60 units per dB. x 5130 is -14.5 dB, taken as limit -14; x 4470 is
    // -25.5, taken as compression -25; y 1230 is -20.5, taken as limit -20; x 3030 is -49.5, taken
    // as compression -49. The expansion pivot moved to (3000, 2700) is 10 dB left of C and 20 dB
    // below its -25, which gives ratio 2.
    const Case cases[] = {
        {"tied knee, moved right: the limiting threshold", tied, {4800, 3000}, dynamics::Drag::TiedKnee,
         {{5130, 3000}}, dynamicsValues(-14, -20, 2, 2)},
        {"tied knee, moved left: the compression threshold", tied, {4800, 3000}, dynamics::Drag::TiedKnee,
         {{4470, 3000}}, dynamicsValues(-20, -25, 2, 2)},
        {"compression segment near the limit level runs to 100.0", v, {4800, 900}, dynamics::Drag::CompNearLimit,
         {{2000, 615}}, dynamicsValues(-10, -40, 100, 2)},
        {"compression segment above the limit level: nothing", v, {4200, 1200}, dynamics::Drag::CompNearKnee,
         {{2000, 550}}, v},
        {"limit level below the compression threshold: nothing", v, {5800, 600}, dynamics::Drag::LimitLevel,
         {{5800, 2500}}, v},
        {"limit level above it", v, {5800, 600}, dynamics::Drag::LimitLevel, {{5800, 1230}},
         dynamicsValues(-20, -40, 2, 2)},
        {"expansion segment right of C: nothing", v, {3000, 2700}, dynamics::Drag::ExpLow, {{4000, 2700}}, v},
        {"expansion segment left of C pivots about C", dynamicsValues(-10, -40, 2, 1), {3000, 2100},
         dynamics::Drag::ExpHigh, {{3000, 2700}}, dynamicsValues(-10, -40, 2, 2)},
        {"compression knee outside 600..x(B): nothing", v, {3600, 4000}, dynamics::Drag::CompKnee,
         {{500, 4000}, {5500, 4000}}, v},
        {"compression knee inside", v, {3600, 4000}, dynamics::Drag::CompKnee, {{3030, 4000}},
         dynamicsValues(-10, -49, 2, 2)},
        {"a press that hits nothing", v, {3000, 5000}, dynamics::Drag::None, {{4000, 1000}}, v},
    };
    for (const Case& c : cases) {
        storeSlot(9, c.start);
        CtlLCE_EQ& w = equalizerWindow(1);
        press(w, c.pressAt.x, c.pressAt.y);
        // The press alone decides which part of the curve is held.
        EXPECT_EQ(w.currentDrag(), c.pressed) << c.what;
        for (const Move& m : c.moves)
            moveHeld(w, m.x, m.y);
        // Values are checked before the release, so each move must already have been applied
        // during the drag.
        EXPECT_EQ(w.workingValues(), c.end) << c.what;
        // The markers are cleared just before the release, so the checks after it see only what
        // the release stored and flagged.
        Panel.SettingsSendCountdown = 0;
        Synthesis.EqualizerChanged(1) = 0;
        release(w, c.moves.back().x, c.moves.back().y);
        // The release ends the drag, redraws and stores.
        EXPECT_EQ(w.currentDrag(), dynamics::Drag::None) << c.what;
        EXPECT_EQ(slotValues(9), c.end) << c.what;
        EXPECT_EQ(Panel.SettingsSendCountdown, 5) << c.what;
        EXPECT_EQ(Synthesis.EqualizerChanged(1), -1) << c.what;
        EXPECT_EQ(strayCurvePixels(w), 0) << c.what;
        // Unloaded so that each case loads a new window from its own stored values.
        ui::Windows::unload("CtlLCE_EQ");
    }
}

TEST_F(DynamicsWindowTest, OnlyALeftPressAloneTakesHoldAndOnlyALeftDragMoves)
{
    storeSlot(9, dynamicsValues(-10, -40, 2, 2));
    CtlLCE_EQ& w = equalizerWindow(1);
    // Button 2 on its own takes no hold.
    w.Picture1_MouseDown(2, 0, 5800, 600);
    EXPECT_EQ(w.currentDrag(), dynamics::Drag::None);
    w.Picture1_MouseDown(1, 0, 5800, 600);
    // Button 3 means left and right are both held, so the move is ignored even though the left
    // press took hold of the limit level.
    w.Picture1_MouseMove(3, 0, 5800, 1230); // left and right held
    EXPECT_EQ(w.LimitThreshold, -10);
    w.Picture1_MouseMove(1, 0, 5800, 1230);
    // With only the left button held, y 1230 (-20.5 dB) moves the limiting threshold to -20.
    EXPECT_EQ(w.LimitThreshold, -20);
}

TEST_F(DynamicsWindowTest, LoadsLimitAndSettleTheStoredValues)
{
    struct Case {
        const char* what;
        Values stored;
        Values working;
        bool storesWhileLoading;
    };
    // Out-of-range stored values are corrected in the working values: ratio 0 becomes 1, threshold
    // -120 becomes -90, and a limiting threshold below the compression threshold is raised to it.
    const Case cases[] = {
        {"ratio 0 and threshold -120", dynamicsValues(0, -120, 0, 0), dynamicsValues(0, -90, 1, 1), false},
        {"limiting threshold below the compression threshold", dynamicsValues(-50, -30, 2, 2),
         dynamicsValues(-30, -30, 2, 2), false},
        {"attack other than 1", dynamicsValues(-10, -40, 2, 2, 20, 50), dynamicsValues(-10, -40, 2, 2, 20, 50), true},
        {"release other than 50", dynamicsValues(-10, -40, 2, 2, 1, 60), dynamicsValues(-10, -40, 2, 2, 1, 60), true},
        {"the factory values (attack 50, release 200)", dynamicsValues(0, 0, 1, 1, 50, 200),
         dynamicsValues(0, 0, 1, 1, 50, 200), true},
    };
    for (const Case& c : cases) {
        storeSlot(9, c.stored);
        Panel.SettingsSendCountdown = 0;
        // Hidden: loaded, never shown or activated.
        CtlLCE_EQ& w = equalizerWindow(1, false);
        EXPECT_EQ(w.workingValues(), c.working) << c.what;
        // A hidden load stores at once only in the flagged cases; in the others the slot is left
        // unchanged until activation.
        EXPECT_EQ(Panel.SettingsSendCountdown, c.storesWhileLoading ? 5 : 0) << c.what;
        if (c.storesWhileLoading) {
            EXPECT_EQ(slotValues(9), c.working) << c.what;
        }
        // The box texts are those the report computes without the window.
        const dynamics::BoxTexts shown{w.LimitThreshText->text(), w.CompThreshText->text(), w.CompRatioText->text(),
                                       w.ExpRatioText->text(),    w.AttackText->text(),     w.ReleaseText->text()};
        // The box texts come from the stored, uncorrected values, as the report functions compute
        // them.
        EXPECT_EQ(shown, dynamics::loadedDynamics(c.stored).texts) << c.what;
        EXPECT_EQ(shown, dynamics::equalizerBoxTexts(1)) << c.what;
        // Activation draws and stores the corrected values.
        w.Form_Activate();
        EXPECT_EQ(slotValues(9), c.working) << c.what;
        EXPECT_EQ(Panel.SettingsSendCountdown, 5) << c.what;
        ui::Windows::unload("CtlLCE_EQ");
    }
}

TEST_F(DynamicsWindowTest, TheFilterWindowShowsWhatTheReportPrints)
{
    // The values have extra decimals or lie beyond the controls' ranges, so the shown texts test
    // the same rounding and limits that the report applies.
    const Values stored[] = {dynamicsValues(-12, -45, 2.26f, 12.34f, 7, 700), dynamicsValues(-1, 0, 1.04f, 2.25f),
                             dynamicsValues(5, -95, 150, 0.5f, 0, 3000)};
    for (const Values& v : stored) {
        storeStage(3, v);
        // Computed from the tables as they stand before the load, which may
        // store the settled values.
        const dynamics::BoxTexts printed = dynamics::stageBoxTexts(3);
        CtlLCE& w = filterWindow(3, false);
        const dynamics::BoxTexts shown{w.LimitThreshText->text(), w.CompThreshText->text(), w.CompRatioText->text(),
                                       w.ExpRatioText->text(),    w.AttackText->text(),     w.ReleaseText->text()};
        EXPECT_EQ(shown, printed);
        ui::Windows::unload("CtlLCE");
    }
}

TEST_F(DynamicsWindowTest, EachWindowWritesItsOwnTablesAndMarksItsOwnWay)
{
    struct Case {
        const char* what;
        int16_t configuration;
        int16_t equalizer;
        bool slot9, slot10;
    };
    // Only the linked configuration writes both slots from equalizer 1; otherwise each equalizer
    // writes its own slot.
    const Case cases[] = {
        {"mono, equalizer 1", 0, 1, true, false},
        {"stereo linked, equalizer 1: both channels", 1, 1, true, true},
        {"stereo independent, equalizer 1", 2, 1, true, false},
        {"stereo independent, equalizer 2", 2, 2, false, true},
    };
    const Values before = dynamicsValues(-10, -40, 2, 2);
    for (const Case& c : cases) {
        Settings.ChannelConfiguration = c.configuration;
        storeSlot(9, before);
        storeSlot(10, before);
        CtlLCE_EQ& w = equalizerWindow(c.equalizer);
        ASSERT_TRUE(w.CompRatioUpDown->setValue(30));
        // 30 tenths is ratio 3; a slot that is not written keeps the 2 stored before.
        EXPECT_EQ(slotValues(9).CompRatio, c.slot9 ? 3.0f : 2.0f) << c.what;
        EXPECT_EQ(slotValues(10).CompRatio, c.slot10 ? 3.0f : 2.0f) << c.what;
        ui::Windows::unload("CtlLCE_EQ");
    }

    // The filter window writes the stage's tables and marks all stages.
    Settings.ChannelConfiguration = 0;
    // The stage and equalizer markers are cleared after the load, so the -1s that follow come only
    // from the change made in the filter window.
    storeStage(2, before);
    CtlLCE& f = filterWindow(2);
    for (int stage = 1; stage <= 4; ++stage)
        Synthesis.StageChanged(stage) = 0;
    Synthesis.EqualizerChanged(1) = 0;
    // 45 tenths stores 4.5 in stage 2's table, sets all four stage markers and leaves the
    // equalizer marker clear.
    ASSERT_TRUE(f.ExpRatioUpDown->setValue(45));
    EXPECT_EQ(Settings.LceExpRatio(2), 4.5f);
    for (int stage = 1; stage <= 4; ++stage)
        EXPECT_EQ(Synthesis.StageChanged(stage), -1) << stage;
    EXPECT_EQ(Synthesis.EqualizerChanged(1), 0);
}

TEST_F(DynamicsWindowTest, ActivationOkAndOtherClosesOfTheEqualizerLevelRequests)
{
    // Loaded hidden: the level requests and the meter timer wait for activation.
    CtlLCE_EQ& w = equalizerWindow(1, false);
    EXPECT_FALSE(w.Meters->LCE_Timer->isActive()); // a hidden load runs no meters
    EXPECT_EQ(EqualizerViewActive, 0);
    w.Form_Activate();
    EXPECT_TRUE(w.Meters->LCE_Timer->isActive());
    EXPECT_EQ(EqualizerViewActive, -1);
    ui::press(*w.OKButton);
    EXPECT_FALSE(ui::Windows::isLoaded("CtlLCE_EQ"));
    EXPECT_EQ(EqualizerViewActive, 0);

    // Closed any other way (the close box, a rebuild), the requests go on
    // until the window is next closed with OK.
    equalizerWindow(1);
    // Unloading without OK leaves the requests on, at -1, until a later OK press turns them off.
    ui::Windows::unload("CtlLCE_EQ");
    EXPECT_EQ(EqualizerViewActive, -1);
    ui::press(*equalizerWindow(1).OKButton);
    EXPECT_EQ(EqualizerViewActive, 0);

    // The filter window leaves them alone.
    CtlLCE& f = filterWindow(1);
    // Opening the filter window starts its meters but leaves the requests at 0.
    EXPECT_EQ(EqualizerViewActive, 0);
    EXPECT_TRUE(f.Meters->LCE_Timer->isActive());
    ui::press(*f.OKButton);
    EXPECT_EQ(EqualizerViewActive, 0);
}

TEST_F(DynamicsWindowTest, EnterAndEscCloseNeitherWindow)
{
    // Both windows are loaded by name and driven through their shared base.
    for (const char* name : {"CtlLCE", "CtlLCE_EQ"}) {
        Panel.CurrentStage = 1;
        Panel.CurrentEqualizer = 1;
        auto* w = static_cast<DynamicsWindow*>(ui::Windows::load(name));
        w->Form_Activate();
        w->show();
        // A text box, a button and a spin arrow each receive Escape, Enter and Return, and the
        // window must stay loaded after all three.
        for (QWidget* focus : {static_cast<QWidget*>(w->CompRatioText), static_cast<QWidget*>(w->NagraButton),
                               static_cast<QWidget*>(w->ExpRatioUpDown)}) {
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Escape);
            QTest::keyClick(focus, Qt::Key_Enter);
            QTest::keyClick(focus, Qt::Key_Return);
            EXPECT_TRUE(ui::Windows::isLoaded(name)) << name << " " << focus->objectName().toStdString();
        }
        ui::Windows::unload(name);
    }
}

TEST_F(DynamicsWindowTest, TabGoesThroughArrowsAndBoxesAndUpDownStepAFocusedArrow)
{
    CtlLCE_EQ& w = equalizerWindow(1);
    std::vector<QWidget*> order{w.ExpRatioUpDown, w.ExpRatioText,      w.CompRatioUpDown, w.CompRatioText,
                                w.LimitThreshUpDown, w.LimitThreshText, w.CompThreshUpDown, w.CompThreshText,
                                w.AttackUpDown,  w.AttackText,         w.ReleaseUpDown,   w.ReleaseText};
    // Walks the focus chain from each widget, skipping those that take no Tab focus, and expects
    // the next widget in the listed order.
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus || (next->focusPolicy() & Qt::TabFocus) == 0)
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]) << order[i]->objectName().toStdString();
    }
    w.show();
    w.ExpRatioUpDown->setFocus();
    // Two Up keys step the focused arrow by a tenth each, from 1 to 1.2, and Down steps it back to
    // 1.1.
    QTest::keyClick(w.ExpRatioUpDown, Qt::Key_Up);
    QTest::keyClick(w.ExpRatioUpDown, Qt::Key_Up);
    EXPECT_EQ(w.ExpRatio, 1.2f);
    EXPECT_EQ(w.ExpRatioText->text(), "1.2");
    QTest::keyClick(w.ExpRatioUpDown, Qt::Key_Down);
    EXPECT_EQ(w.ExpRatio, 1.1f);
}

TEST_F(DynamicsWindowTest, InOutButtonPressesTheMainWindowsButton)
{
    // The window's button mirrors the main window's equalizer button text and enabled state, and
    // pressing it presses the main button, which switches the equalizer out.
    RavazaControl& main = ui::Windows::get<RavazaControl>();
    main.EqInOutButton(1)->setText("Equalizer In");
    main.EqInOutButton(1)->setEnabled(true);
    Settings.EqualizerIn(1) = 1;
    CtlLCE_EQ& w = equalizerWindow(1);
    EXPECT_EQ(w.FilterControl->text(), "Equalizer In");
    EXPECT_TRUE(w.FilterControl->isEnabled());
    ui::press(*w.FilterControl);
    EXPECT_EQ(Settings.EqualizerIn(1), 0);
    EXPECT_EQ(main.EqInOutButton(1)->text(), "Equalizer Out");
    EXPECT_EQ(w.FilterControl->text(), "Equalizer Out");
    EXPECT_EQ(w.helpTopic(), 36);

    // With the processor out, the filter window's button copies the main filter button's text and
    // is disabled.
    Settings.ProcessorIn = 0;
    main.FilterOutButton(2)->setText("Filter Out");
    CtlLCE& f = filterWindow(2);
    EXPECT_EQ(f.FilterControl->text(), "Filter Out");
    EXPECT_FALSE(f.FilterControl->isEnabled());
    EXPECT_EQ(f.helpTopic(), 31);
}

TEST_F(DynamicsWindowTest, MetersSitOnTheWindow)
{
    Link.PortOpen = -1;
    Unit.LevelArray(9) = 63608; // level byte 120 (0 dB in), gain byte -8 (-6.02 dB)
    CtlLCE_EQ& w = equalizerWindow(1);
    // One tick with the link open reads slot 9, the one equalizer 1 meters.
    w.LCE_Timer_Timer();
    // Cell 47 of the output bar lit (red), cell 48 dark.
    auto barColour = [&](int cell) {
        // Output cells run upward from y 5000 in steps of 100 and are sampled at each cell's
        // centre.
        return w.Meters->OutputBG->image().pixelColor(w.Meters->OutputBG->pixelAt(100, 5000 - 100 * cell + 50));
    };
    EXPECT_EQ(barColour(47), kRed);
    EXPECT_EQ(barColour(48), QColor(64, 64, 64));
    EXPECT_EQ(w.Meters->LCEGainLabel->text(), "-6.0 dB");
    const ui::OverlayItem* marker = w.Picture1->overlay(DynamicsMeter::kDancingMarker);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->visible);
    // Input 0 dB puts the marker at x 6000; output -6.02 dB puts it at y 60 × 6.02 ≈ 361.
    EXPECT_NEAR((marker->x1 + marker->x2) / 2, 6000, 0.01);
    EXPECT_NEAR((marker->y1 + marker->y2) / 2, 361, 0.5);
    // The tick leaves its timer running for the next.
    EXPECT_TRUE(w.Meters->LCE_Timer->isActive());
}

} // namespace
