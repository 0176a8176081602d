// The spectral inverse filter window: its limits, clamps and analyzer
// controls, what it takes over from the analyzer and gives back, and the
// Build button around the shape computation (update runs recorded).
#include "adaptive_fixture.h"

#include "adaptive/sif_window.h"
#include "interface_stand_ins.h"
#include "link/display_windows.h"
#include "link/link_indicators.h"
#include "link/polls.h"
#include "ui/picture.h"
#include "link/update_driver.h"
#include "main/level_meters.h"
#include "paint_recorder.h"
#include "settings/panel_state.h"
#include "settings/scales.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "settings/type_table.h"
#include "ui/beep.h"
#include "ui/busy.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <set>
#include <vector>

#include "../core/qstring_print.h"

namespace {

// Every stage is a spectral inverse filter with band 50..300, range 30, gain 10, Attack Noise and
// a Flat output shape. These settings are applied before each test, so a freshly opened window
// loads these values unless a test overrides them first.
class SifWindowTest : public AdaptiveWindowTest {
protected:
    void SetUp() override
    {
        AdaptiveWindowTest::SetUp();
        SettingsModel& S = Settings;
        for (int16_t stage = 1; stage <= 4; ++stage) {
            S.StageFilterType(stage) = static_cast<int16_t>(FilterType::SpectralInverse);
            S.SifLowerLimit(stage) = 50;
            S.SifUpperLimit(stage) = 300;
            S.SifRange(stage) = 30;
            S.SifGain(stage) = 10;
            S.SifMode(stage) = 1;
            S.SifOutputShape(stage) = 0;
        }
        applySetup();
    }
    // The window is loaded for the given stage from Settings as they stand at the call. This is
    // why the loops set the values first and then open.
    CtlSIF& open(int16_t stage = 1) { return reload<CtlSIF>(stage); }
};

// The lower and upper limits must stay at least ten points apart. A slider moved into that gap is
// put back at the nearest allowed value with one beep. A move that lands exactly on the gap's edge
// is kept silently.
TEST_F(SifWindowTest, LimitsKeepATenPointBand)
{
    struct Case {
        const char* name;
        int16_t lower, upper;
        bool moveLower;
        int moveTo;
        int16_t lowerAfter, upperAfter;
        int beeps;
    };
    const Case cases[] = {
        {"lower into the gap springs back", 50, 100, true, 95, 90, 100, 1},
        {"lower up to the gap", 50, 100, true, 90, 90, 100, 0},
        {"upper into the gap springs back", 200, 300, false, 205, 200, 210, 1},
        {"upper down to the gap", 200, 300, false, 210, 200, 210, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings.SifLowerLimit(1) = c.lower;
        Settings.SifUpperLimit(1) = c.upper;
        CtlSIF& w = open();
        const int beeps = ui::beepCount();
        (c.moveLower ? w.HScroll1 : w.HScroll4)->setValue(c.moveTo);
        EXPECT_EQ(ui::beepCount() - beeps, c.beeps);
        EXPECT_EQ(Settings.SifLowerLimit(1), c.lowerAfter);
        EXPECT_EQ(Settings.SifUpperLimit(1), c.upperAfter);
        EXPECT_EQ(w.HScroll1->Value(), c.lowerAfter);
        EXPECT_EQ(w.HScroll4->Value(), c.upperAfter);
        // The label is (lower + 1) * 7200 / 1024, rounded. A lower limit of 90 gives 91 * 7.03125
        // = 639.84, shown as "640".
        EXPECT_EQ(w.AttackLo->text(), QString::number(static_cast<int>((c.lowerAfter + 1) * 7200.0 / 1024 + 0.5)));
        EXPECT_EQ(w.SIFMarkerXLo, c.lowerAfter);
        EXPECT_EQ(w.SIFMarkerXHi, c.upperAfter);
    }
    // The lower limit still holds 200 from the last case, so the window opens with lower above
    // upper. Moving the lower slider to 95 still springs back to 90 (640 Hz) against upper 100.
    Settings.SifUpperLimit(1) = 100;
    CtlSIF& w = open();
    w.HScroll1->setValue(95);
    EXPECT_EQ(w.AttackLo->text(), QStringLiteral("640"));
}

// Out-of-range values from a file: the load shows and stores the clamped
// mode, shape, range and gain, but leaves the limits as they were; a refresh
// outside the load (the recall's) stores a limit its slider clamps.
TEST_F(SifWindowTest, LoadClampsAndLimitsOnlyOnRecall)
{
    SettingsModel& S = Settings;
    S.SifMode(2) = 5;
    S.SifOutputShape(2) = -1;
    S.SifRange(2) = 5;
    S.SifGain(2) = 45;
    S.SifLowerLimit(2) = -3;
    S.SifUpperLimit(2) = 600;
    CtlSIF& w = open(2);
    EXPECT_EQ(S.SifMode(2), 1);
    EXPECT_TRUE(w.ModeSelect.button(1)->isChecked());
    EXPECT_EQ(w.Frame3->title(), QStringLiteral("Lower Noise Limit"));
    EXPECT_EQ(S.SifOutputShape(2), 0);
    EXPECT_TRUE(w.ROSSelect.button(0)->isChecked());
    EXPECT_EQ(S.SifRange(2), 10);
    EXPECT_EQ(w.DRange->text(), QStringLiteral(" 10"));
    EXPECT_EQ(S.SifGain(2), 40);
    EXPECT_EQ(w.FilterGain->text(), QStringLiteral(" 40"));
    EXPECT_EQ(w.HScroll1->Value(), 0);
    EXPECT_EQ(w.HScroll4->Value(), 459);
    EXPECT_EQ(S.SifLowerLimit(2), -3);
    EXPECT_EQ(S.SifUpperLimit(2), 600);
    EXPECT_EQ(Panel.SlidersLoading, 0);

    // A lower limit of 470 is above the lower slider's top of 449, which is 459 less the ten-point
    // gap. Outside a load, RefreshSIFControls clamps it and stores 449. Upper 459 is already in
    // range and is left as it is.
    S.SifLowerLimit(2) = 470;
    S.SifUpperLimit(2) = 459;
    w.RefreshSIFControls();
    EXPECT_EQ(w.HScroll1->Value(), 449);
    EXPECT_EQ(S.SifLowerLimit(2), 449);
    EXPECT_EQ(S.SifUpperLimit(2), 459);
}

TEST_F(SifWindowTest, OperationCaptions)
{
    CtlSIF& w = open();
    // Selecting Equalize Voice stores mode 0 and retitles the range frame and both limit frames
    // together.
    w.ModeSelect.select(0);
    EXPECT_EQ(Settings.SifMode(1), 0);
    EXPECT_EQ(w.Frame1->title(), QStringLiteral("EQ Range/Gain"));
    EXPECT_EQ(w.Frame3->title(), QStringLiteral("Lower Voice Limit"));
    EXPECT_EQ(w.Frame4->title(), QStringLiteral("Upper Voice Limit"));
    w.ROSSelect.select(2);
    EXPECT_EQ(Settings.SifOutputShape(1), 2);
    EXPECT_EQ(Panel.SettingsSendCountdown, 0);  // only stored
}

TEST_F(SifWindowTest, AnalyzerControls)
{
    Settings.SifAveragesExp(1) = 7;
    CtlSIF& w = open();
    w.Form_Activate();
    EXPECT_EQ(w.NumAveragesDisplay->text(), QStringLiteral(" 128"));
    Panel.SettingsSendCountdown = 0;
    // The exponent is already 7 here and Command3 leaves it at 7, which shows that 7 is its top.
    // The press still arms the settings send countdown at 5.
    ui::press(*w.Command3);
    EXPECT_EQ(Settings.NumAveragesExp, 7);
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    // Nine presses of Command4 starting from 7 stop at 0 rather than going below it. Each press
    // writes both the global exponent and the stage's copy, and 2^0 shows as " 1".
    for (int i = 0; i < 9; ++i)
        ui::press(*w.Command4);
    EXPECT_EQ(Settings.NumAveragesExp, 0);
    EXPECT_EQ(Settings.SifAveragesExp(1), 0);
    EXPECT_EQ(w.NumAveragesDisplay->text(), QStringLiteral(" 1"));

    // The button's text names the analyzer's current state: "Run" while AnalyzerRunFlag is 1,
    // "Freeze" while it is 0.
    EXPECT_EQ(w.AveragerOnOffButton->text(), QStringLiteral("Run"));
    ui::press(*w.AveragerOnOffButton);
    EXPECT_EQ(Settings.AnalyzerRunFlag, 0);
    EXPECT_EQ(w.AveragerOnOffButton->text(), QStringLiteral("Freeze"));
    ui::press(*w.AveragerOnOffButton);
    EXPECT_EQ(Settings.AnalyzerRunFlag, 1);
    EXPECT_EQ(w.AveragerOnOffButton->text(), QStringLiteral("Run"));

    // The gain slider runs in negative values: -20 on the slider stores a 20 dB gain, both
    // globally and for the stage.
    w.YellowTraceGainControl->setValue(-20);
    EXPECT_EQ(w.YellowTraceGainDisplay->text(), QStringLiteral(" 20dB"));
    EXPECT_EQ(Settings.YellowTraceGain, 20);
    EXPECT_EQ(Settings.SifYellowTraceGain(1), 20);

    Settings.AveragerClear = 0;
    ui::press(*w.AveragerClearButton);
    EXPECT_EQ(Settings.AveragerClear, 1);
}

TEST_F(SifWindowTest, YellowSignalByConfigurationAndStage)
{
    struct Case {
        int16_t configuration, stage, signal;
    };
    // Configurations 1 and 2 map stages 1..4 to signals 0, 6, 1, 7; configuration 2 is checked for
    // stages 3 and 4 only. Configuration 0 maps them to 0, 4, 5, 6.
    for (const Case& c : {Case{1, 1, 0}, Case{1, 2, 6}, Case{1, 3, 1}, Case{1, 4, 7}, Case{2, 3, 1}, Case{2, 4, 7},
                          Case{0, 1, 0}, Case{0, 2, 4}, Case{0, 3, 5}, Case{0, 4, 6}}) {
        SCOPED_TRACE(testing::Message() << c.configuration << " " << c.stage);
        EXPECT_EQ(sifYellowSignalForStage(c.configuration, c.stage), c.signal);
    }
    Settings.YellowSignalSelect = 9;
    CtlSIF& w = open(3);
    w.Form_Activate();
    // Activation replaces the unrelated selection 9 with the stage's own signal. Signal 5 for
    // stage 3 appears only under configuration 0, which is the configuration the fixture's setup
    // leaves.
    EXPECT_EQ(Settings.YellowSignalSelect, 5);
}

// The analyzer's six values come back at unload, also after a hidden load
// (the report's), and the analyzer runs again.
TEST_F(SifWindowTest, AnalyzerValuesGivenBack)
{
    for (const bool activated : {false, true}) {
        SCOPED_TRACE(activated);
        SettingsModel& S = Settings;
        S.NumAveragesExp = 3;
        S.AveragerMode = 4;
        S.YellowTraceGain = 12;
        S.YellowSignalSelect = 2;
        S.TraceSelect = 2;
        Panel.DisplayMode = 2;
        S.AnalyzerRunFlag = 0;
        S.SifAveragesExp(1) = 6;
        S.SifYellowTraceGain(1) = 30;
        CtlSIF& w = open();
        // The load alone takes the analyzer over, with no activation needed. It uses the stage's
        // averages exponent and yellow gain, averager mode 1, trace 1 and display mode 3, and
        // restarts the picture countdown at 16.
        EXPECT_EQ(S.NumAveragesExp, 6);
        EXPECT_EQ(S.AveragerMode, 1);
        EXPECT_EQ(S.YellowTraceGain, 30);
        EXPECT_EQ(S.TraceSelect, 1);
        EXPECT_EQ(Panel.DisplayMode, 3);
        EXPECT_EQ(S.SIFDisplayCountdown, 16);
        if (activated) {
            w.Form_Activate();
            // With the window activated, pressing Run/Freeze flips the run flag. The unload below
            // must still end with the analyzer running.
            ui::press(*w.AveragerOnOffButton);
        }
        ui::Windows::unload(CtlSIF::kFormName);
        EXPECT_EQ(S.NumAveragesExp, 3);
        EXPECT_EQ(S.AveragerMode, 4);
        EXPECT_EQ(S.YellowTraceGain, 12);
        EXPECT_EQ(S.YellowSignalSelect, 2);
        EXPECT_EQ(S.TraceSelect, 2);
        EXPECT_EQ(Panel.DisplayMode, 2);
        // The five saved values come back as they were before the load. The run flag is set to 1
        // even though it was 0 before the load, and the unload also requests an averager clear and
        // arms the send countdown.
        EXPECT_EQ(S.AnalyzerRunFlag, 1);
        EXPECT_EQ(S.AveragerClear, 1);
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
        EXPECT_EQ(S.SifRange(1), 30);
        EXPECT_EQ(S.SifLowerLimit(1), 50);
    }
}

TEST_F(SifWindowTest, BuildStoresTheShapeAndUpdates)
{
    // Point 150 is 30 dB above the rest of the 50..300 band, and the fixture's Attack Noise range
    // is 30. The built shape should therefore be -30 dB at point 150 and 0 dB everywhere else.
    for (int p = 0; p <= 512; ++p)
        Settings.SIFSpectrumY(p) = DbToGraphY(-30);
    Settings.SIFSpectrumY(150) = DbToGraphY(0);
    for (int p = 0; p <= 512; ++p)
        Settings.SifShape(1, p) = -5;
    CtlSIF& w = open();
    bool buttonsOffDuringRun = false;
    // The replacement UpdateProcessor records its mode and notes whether all five buttons are
    // disabled while it runs. It then drops the busy pointer itself, so the check after the press
    // shows the window did not set it again.
    updateRunStandInForTests().UpdateProcessor = [&](int16_t mode) {
        runs.push_back(mode);
        buttonsOffDuringRun = !w.Command2->isEnabled() && !w.Command1->isEnabled() && !w.Command5->isEnabled() &&
                              !w.Command7->isEnabled() && !w.Command6->isEnabled();
        ui::setBusyPointer(false);
    };
    ui::press(*w.Command2);
    EXPECT_EQ(runs, std::vector<int16_t>{0});
    EXPECT_TRUE(buttonsOffDuringRun);
    // A successful Build marks the stage as built (-1) and runs the update once with mode 0.
    EXPECT_EQ(Synthesis.StageBuilt(1), -1);
    EXPECT_NEAR(Settings.SifShape(1, 150), -30, 1e-3);
    EXPECT_NEAR(Settings.SifShape(1, 200), 0, 1e-3);
    // The graph copy of the shape is refreshed in graph coordinates, alongside the stored dB
    // value.
    EXPECT_EQ(Settings.SIFShapeY(150), DbToGraphY(-30));
    EXPECT_EQ(Settings.SifShape(1, 460), -5);  // beyond the points: untouched
    for (QPushButton* b : {w.Command2, w.Command1, w.Command5, w.Command7})
        EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(ui::busyPointer());
}

// A computation that fails stores nothing, says so and gives the buttons back.
TEST_F(SifWindowTest, BuildErrorStoresNothing)
{
    for (int p = 0; p <= 512; ++p)
        Settings.SifShape(1, p) = -5;
    // A slot length of 0 makes the shape computation refuse. The window must then show one
    // warning, run no update, leave StageBuilt at 0 and keep the old shape.
    Device.SlotLength(1) = 0;
    CtlSIF& w = open();
    const bool inOutEnabled = w.Command6->isEnabled();
    script.answer(ui::MessageAnswer::Ok);
    ui::press(*w.Command2);
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0].title, QStringLiteral("Error!"));
    EXPECT_EQ(script.messageBoxes()[0].text, QStringLiteral("SIF Calculation Error"));
    EXPECT_EQ(script.messageBoxes()[0].icon, ui::MessageIcon::Warning);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(Synthesis.StageBuilt(1), 0);
    for (int p = 0; p < 460; ++p)
        ASSERT_EQ(Settings.SifShape(1, p), -5);
    for (QPushButton* b : {w.Command2, w.Command1, w.Command5, w.Command7})
        EXPECT_TRUE(b->isEnabled());
    // The In/Out button is not forced on by the error path; it keeps whatever state the load gave
    // it.
    EXPECT_EQ(w.Command6->isEnabled(), inOutEnabled);
    EXPECT_FALSE(ui::busyPointer());
}

} // namespace

namespace {

// The picture: frame, grid and band markers on the retained image, a line
// drawn for the poll step, and the overload labels taken over from the link.
TEST_F(SifWindowTest, PictureGridMarkersAndLabels)
{
    const QRgb white = qRgb(255, 255, 255);
    const QRgb green = qRgb(0, 128, 0);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb black = qRgb(0, 0, 0);
    CtlSIF& w = open();
    w.Form_Activate();
    const QImage& image = w.SpectrumDisplay->image();
    const auto at = [&](int x, int y) { return image.pixel(w.SpectrumDisplay->pixelAt(x, y)); };
    // The frame's edges lie at x 499 and y 2875 in graph coordinates. Green grid dots run along
    // row 1285, among other rows.
    EXPECT_EQ(at(499, 1500), white);
    EXPECT_EQ(at(3000, 2875), white);
    int greenDots = 0;
    for (int x = 500; x <= 6900; x += 5)
        greenDots += at(x, 1285) == green ? 1 : 0;
    EXPECT_GT(greenDots, 10);

    // The activation clears the picture; the markers come back with the
    // poll step's labels.
    const int lowX = Settings.SIFPointX(50);
    // Activation clears the picture, so the low marker column is black until UpdateSIFLabels
    // redraws both markers in red.
    EXPECT_EQ(at(lowX, 1500), black);
    w.UpdateSIFLabels();
    EXPECT_EQ(at(lowX, 1500), red);
    EXPECT_EQ(at(Settings.SIFPointX(300), 1500), red);
    // Moving the lower limit erases the old marker back to black and draws the new one at point
    // 120.
    w.HScroll1->setValue(120);
    EXPECT_EQ(at(lowX, 1500), black);
    EXPECT_EQ(at(Settings.SIFPointX(120), 1500), red);

    // The line is given in graph coordinates. Its midpoint, at point 15 on row 1000, takes the
    // line's colour.
    w.SpectrumDisplayLine(static_cast<int16_t>(Settings.SIFPointX(10)), 1000, static_cast<int16_t>(Settings.SIFPointX(20)),
                          1000, QColor(255, 255, 0));
    EXPECT_EQ(at(Settings.SIFPointX(15), 1000), qRgb(255, 255, 0));

    EXPECT_EQ(w.YellowTraceOVLDisplay->text(), QStringLiteral("Gain"));
    // The overload caption and legend colours come from the shared SifLabels. sifLabelsChanged
    // copies them onto the window's widgets.
    SifLabels.YellowTraceOVLDisplayCaption = QStringLiteral("OVL");
    SifLabels.YellowMarkerLabelColor = QColor(255, 0, 0);
    SifLabels.BlueMarkerLabelColor = QColor(255, 0, 0);
    w.sifLabelsChanged();
    EXPECT_EQ(w.YellowTraceOVLDisplay->text(), QStringLiteral("OVL"));
    EXPECT_EQ(w.YellowMarkerLabel->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w.BlueMarkerLabel->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // "3234" is the text that analyzerBandwidthText gives for index 0 and for indices out of
    // range.
    EXPECT_EQ(w.AnalyzerBandwidth->text(), QStringLiteral("3234"));
}

// The trace legend stands on black, as the graph does: the Part's yellow and
// cyan, and the overload's red, read there; on the window's light grey they
// hardly differ from it.
TEST_F(SifWindowTest, TheTraceLegendReadsOnBlackInEveryColourThePollGivesIt)
{
    struct Case {
        const char* what;
        QColor yellow, blue;  // the two labels' text colours
    };
    const Case cases[] = {
        {"as the poll leaves them without an overload", QColor(255, 255, 0), QColor(0, 255, 255)},
        {"on an overload", QColor(255, 0, 0), QColor(255, 0, 0)},
    };
    CtlSIF& w = open();
    w.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SifLabels.YellowMarkerLabelColor = c.yellow;
        SifLabels.BlueMarkerLabelColor = c.blue;
        w.sifLabelsChanged();
        for (QLabel* legend : {w.YellowMarkerLabel, w.BlueMarkerLabel}) {
            SCOPED_TRACE(legend->objectName().toStdString());
            const QColor text = legend == w.YellowMarkerLabel ? c.yellow : c.blue;
            EXPECT_EQ(legend->palette().color(QPalette::WindowText), text);
            const QImage shown = legend->grab().toImage();
            // Black behind the text; the text's strongest pixels in its colour
            // (smoothed, so not quite at full strength).
            EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black));
            EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1), QColor(Qt::black));
            // This keeps the brightest value seen in each colour channel over the whole grabbed
            // label.
            int strongest[3] = {0, 0, 0};
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    const QColor pixel = shown.pixelColor(x, y);
                    strongest[0] = std::max(strongest[0], pixel.red());
                    strongest[1] = std::max(strongest[1], pixel.green());
                    strongest[2] = std::max(strongest[2], pixel.blue());
                }
            }
            const int wanted[3] = {text.red(), text.green(), text.blue()};
            // A channel the colour lacks must stay 0 everywhere, which also shows the background
            // holds no grey. A channel the colour has must rise above 160 somewhere.
            for (int channel = 0; channel < 3; ++channel) {
                if (wanted[channel] == 0)
                    EXPECT_EQ(strongest[channel], 0) << "channel " << channel;
                else
                    EXPECT_GT(strongest[channel], 160) << "channel " << channel;
            }
        }
    }
}

// The poll step draws the grid, the markers and one segment of the traces on
// every tick: ticks that draw what is already there repaint nothing, and a
// segment with new levels repaints only inside the graph's frame.
TEST_F(SifWindowTest, PollTicksRepaintOnlyWhatChanged)
{
    CtlSIF& w = open();
    w.show();
    w.Form_Activate();
    // With the countdown at 0, DrawSIFSegment draws the traces instead of only erasing.
    Settings.SIFDisplayCountdown = 0;
    for (int i = 0; i <= 512; ++i) {
        Settings.SIFSpectrumY(i) = static_cast<int16_t>(1000 + (i * 37) % 900);
        Settings.SIFShapeTraceY(i) = static_cast<int16_t>(1500 + (i * 11) % 500);
    }
    int16_t segment = 0;
    const auto tick = [&] {
        // Stepping by 5 modulo 8 visits 5, 2, 7, 4, 1, 6, 3, 0. Any eight consecutive ticks
        // therefore cover all eight segments once.
        segment = static_cast<int16_t>((segment + 5) & 7);
        w.DrawSIFSpectrumGrid();
        w.UpdateSIFLabels();
        DrawSIFSegment(segment, Settings.SIFDisplayCountdown);
        // Pending paints are flushed so the recorder sees each tick's repaints before the next
        // tick.
        PaintRecorder::settle();
    };
    PaintRecorder recorder(w);
    // Two rounds of the eight segments draw the traces and settle the picture.
    for (int i = 0; i < 16; ++i)
        tick();
    // With the same levels, what changes is where the grid and the markers,
    // drawn on every tick, cross traces drawn on other ticks: the repaints
    // stay on those lines.
    recorder.clear();
    for (int i = 0; i < 8; ++i)
        tick();
    EXPECT_EQ(recorder.painted(), std::set<const QWidget*>{w.SpectrumDisplay}) << describeWidgets(recorder.painted());
    const QPoint origin = w.SpectrumDisplay->mapTo(&w, QPoint(0, 0));
    const auto pixel = [&](int x, int y) { return w.SpectrumDisplay->widgetPointAt(x, y) + origin; };
    // These are the frame's top and bottom rows (90, 2875) and the grid rows, spaced 395 apart
    // from 495 to 2470.
    std::vector<int> lineRows = {pixel(0, 90).y(), pixel(0, 2875).y()};
    for (const int y : {495, 890, 1285, 1680, 2075, 2470})
        lineRows.push_back(pixel(0, y).y());
    // These are the frame's side columns, the two band markers at the sliders' current points, and
    // the grid columns, spaced 800 apart from 1300 to 6100.
    std::vector<int> lineColumns = {pixel(499, 0).x(), pixel(6901, 0).x(), pixel(Settings.SIFPointX(w.HScroll1->Value()), 0).x(),
                                    pixel(Settings.SIFPointX(w.HScroll4->Value()), 0).x()};
    for (const int x : {1300, 2100, 2900, 3700, 4500, 5300, 6100})
        lineColumns.push_back(pixel(x, 0).x());
    // Every repainted rectangle must touch at least one grid, frame or marker line. A rectangle
    // touching none would mean a trace segment was redrawn with unchanged levels.
    for (const QRect& rect : recorder.region()) {
        const bool onARow = std::any_of(lineRows.begin(), lineRows.end(),
                                        [&](int y) { return rect.top() <= y && y <= rect.bottom(); });
        const bool onAColumn = std::any_of(lineColumns.begin(), lineColumns.end(),
                                           [&](int x) { return rect.left() <= x && x <= rect.right(); });
        EXPECT_TRUE(onARow || onAColumn) << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
    }

    // New levels: the segments that show them repaint, inside the frame.
    recorder.clear();
    // The new levels fall between 1200 and 1899, all inside the frame.
    for (int i = 0; i <= 512; ++i)
        Settings.SIFSpectrumY(i) = static_cast<int16_t>(1200 + (i * 13) % 700);
    for (int i = 0; i < 8; ++i)
        tick();
    EXPECT_EQ(recorder.painted(), std::set<const QWidget*>{w.SpectrumDisplay}) << describeWidgets(recorder.painted());
    // The frame is widened by one pixel on each side, so that repaints of its own border lines
    // still count as inside.
    const QRect frame = QRect(w.SpectrumDisplay->widgetPointAt(499, 90), w.SpectrumDisplay->widgetPointAt(6901, 2875))
                            .adjusted(-1, -1, 1, 1)
                            .translated(origin);
    EXPECT_TRUE(frame.contains(recorder.region().boundingRect()));
}

} // namespace

namespace {

// Build switches a bypassed stage in, unless the processor is bypassed (the
// In/Out button disabled); a stage already in stays in. The button's state is
// as before afterwards.
TEST_F(SifWindowTest, BuildSwitchesABypassedStageIn)
{
    struct Case {
        const char* name;
        int16_t processorIn;
        bool stageIn;
        bool switched;
    };
    for (const Case& c : {Case{"bypassed", 1, false, true}, Case{"processor bypassed", 0, false, false},
                          Case{"already in", 1, true, false}}) {
        SCOPED_TRACE(c.name);
        Settings.ProcessorIn = c.processorIn;
        // StageFilterIn -1 means the stage is in and 0 means it is bypassed. The main window's
        // Filter button text is set to match, and the window's Command6 copies it on load.
        Settings.StageFilterIn(1) = c.stageIn ? -1 : 0;
        const QString before = c.stageIn ? QStringLiteral("Filter In") : QStringLiteral("Filter Out");
        mainWindow().FilterOutButton(1)->setText(before);
        for (int p = 0; p <= 512; ++p)
            Settings.SIFSpectrumY(p) = DbToGraphY(-30);
        CtlSIF& w = open();
        ASSERT_EQ(w.Command6->text(), before);
        // Command6 is enabled only while ProcessorIn is nonzero.
        ASSERT_EQ(w.Command6->isEnabled(), c.processorIn != 0);
        ui::press(*w.Command2);
        const bool in = c.stageIn || c.switched;
        const QString after = in ? QStringLiteral("Filter In") : QStringLiteral("Filter Out");
        EXPECT_EQ(w.Command6->text(), after);
        EXPECT_EQ(mainWindow().FilterOutButton(1)->text(), after);
        EXPECT_EQ(Settings.StageFilterIn(1), in ? -1 : 0);
        EXPECT_EQ(w.Command6->isEnabled(), c.processorIn != 0);
    }
}

} // namespace

namespace {

// This form is registered under the analyzer window's name. It counts picture clears and records
// the run flag at the moment showRunState is called. A recorded value of 1 therefore shows that
// the unload sets the flag before asking for the display.
class HandBackAnalyzer : public ui::Form, public AnalyzerHandBack {
public:
    HandBackAnalyzer() : ui::Form(kAnalyzerWindow) {}
    void clearPicture() override { ++clears; }
    void showRunState() override { runStateShown = Settings.AnalyzerRunFlag; }
    int clears = 0;
    int runStateShown = -1;
};

// The unload (a hidden one too) lets the analyzer run and has its button show
// that; its picture is cleared only while it is shown.
TEST_F(SifWindowTest, UnloadGivesTheAnalyzerItsRunStateBack)
{
    for (const bool analyzerShown : {false, true}) {
        SCOPED_TRACE(analyzerShown);
        RegisteredStandIn<HandBackAnalyzer> analyzer(kAnalyzerWindow);
        analyzer->setVisible(analyzerShown);
        CtlSIF& w = open();
        w.Form_Activate();
        ui::press(*w.AveragerOnOffButton);
        ASSERT_EQ(Settings.AnalyzerRunFlag, 0);
        ui::Windows::unload(CtlSIF::kFormName);
        EXPECT_EQ(analyzer->runStateShown, 1);
        // The picture is cleared only when the analyzer form is visible. The run state is shown in
        // both cases.
        EXPECT_EQ(analyzer->clears, analyzerShown ? 1 : 0);
    }
    // No analyzer registered: passed over.
    open();
    // With no analyzer form registered, the unload passes it over and still leaves the analyzer
    // running.
    ui::Windows::unload(CtlSIF::kFormName);
    EXPECT_EQ(Settings.AnalyzerRunFlag, 1);
}

} // namespace

namespace {

// The unload sets the main window's status code from the link, whatever it
// read before: "1" while a link is up, "2" without one.
TEST_F(SifWindowTest, UnloadShowsTheLinkStateAgain)
{
    struct Case {
        int16_t portOpen;
        QString code;
    };
    for (const Case& c : {Case{-1, QStringLiteral("1")}, Case{0, QStringLiteral("2")}}) {
        SCOPED_TRACE(c.portOpen);
        open();
        Link.PortOpen = c.portOpen;
        // The tag is first set to an unrelated "4", so the result shows that the unload overwrites
        // it. PortOpen -1 (link up) gives "1", and 0 gives "2".
        LinkIndicators.IconTimerTag = QStringLiteral("4");
        ui::Windows::unload(CtlSIF::kFormName);
        EXPECT_EQ(LinkIndicators.IconTimerTag, c.code);
    }
    // The link is left closed for whatever runs next, since Link is shared state.
    Link.PortOpen = 0;
}

} // namespace
