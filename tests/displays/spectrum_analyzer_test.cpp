// The spectrum analyzer headless: its load and the clamps of what it loads,
// the signal lists, the handlers and the settings they store, the marker
// init, the marker and its readouts, Find Peak and the mouse, the pixels a
// tick leaves on the picture, and the close steps.
#include <gtest/gtest.h>

#include "adaptive/sif_window.h"
#include "core/library.h"
#include "displays/spectrum_analyzer.h"
#include "laid_out_main_window.h"
#include "link/device_shadow.h"
#include "link/link_indicators.h"
#include "link/polls.h"
#include "link/unit_status.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/type_table.h"
#include "ui/ui_script.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// Opaque ARGB colours as they are read back from the plot image: yellow and cyan traces, white
// grid, red marker.
constexpr QRgb kYellow = 0xFFFFFF00u;
constexpr QRgb kCyan = 0xFF00FFFFu;
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kRed = 0xFFFF0000u;

// Each test starts from reset panel state with two DSP stages, a 7200 Hz sample rate and bandwidth
// index 0; the frequency and signal-list expectations below rely on these.
class SpecDispTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPanelState();
        Settings.DspStageCount = 2;
        Settings.SampleFrequency = 7200;
        Settings.BandwidthIndex = 0;
    }
    // Unloads every window, so the next load in the same process starts fresh.
    void TearDown() override { forgetWindows(); }

    static SpecDisp& display() { return *ui::Windows::loadAs<SpecDisp>(); }

    // Showing and then processing events lets the window lay itself out before the test reads
    // geometry or draws.
    static SpecDisp& shown()
    {
        SpecDisp& d = display();
        d.show();
        QApplication::processEvents();
        return d;
    }

    // Records the message boxes the code raises and the answers given to them; the close test
    // reads them back.
    ui::UiScript script;
};

// Display-unit y of a level byte as the library draws it.
int levelUnits(uint8_t level)
{
    // Clamps to rows 100 and 2865. Level 8: (192 - 8) * 14.9459 = 2750.05, truncated to 2750, plus
    // 100 is 2850. Level 193: -14.94 truncates to -14, giving 86, clamped to 100.
    return std::clamp(100 + static_cast<int>(std::trunc((192 - level) * 14.945945945945947)), 100, 2865);
}

TEST_F(SpecDispTest, LevelBytesLandOnTheirRows)
{
    struct Case {
        uint8_t level;
        int units;
    };
    const Case cases[] = {{255, 100}, {193, 100}, {192, 100}, {8, 2850}, {7, 2865}, {0, 2865}};
    for (const Case& c : cases)
        EXPECT_EQ(levelUnits(c.level), c.units) << int(c.level);

    for (bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "tall plot" : "normal plot");
        SpecDisp& d = shown();
        d.HideControls->setChecked(tall);
        Settings.TraceSelect = 2;
        // Point i reads byte i; chosen points carry the table's levels.
        const std::pair<int, uint8_t> points[] = {{3, 255}, {100, 193}, {300, 192}, {500, 8}, {700, 7}, {900, 0}};
        // Buffer B feeds the yellow trace at point i and buffer A the blue one; placing blue's
        // levels at i + 5 keeps the two colours off the same column.
        LiveData.SpectrumBufferA.fill(100);
        LiveData.SpectrumBufferB.fill(150);
        for (const auto& [i, level] : points) {
            LiveData.SpectrumBufferB[static_cast<size_t>(i)] = level;
            LiveData.SpectrumBufferA[static_cast<size_t>(i + 5)] = level;
        }
        // A tick counter of 1 makes this call a trace tick rather than a grid tick.
        d.RedrawTick = 1;
        d.SpecTimer_Timer();
        const double scale = d.pixelsPerUnit();
        // Pixels per unit is the client height over 15 twips per pixel and the design height 5835,
        // times 1.72 in the tall plot.
        EXPECT_DOUBLE_EQ(scale, d.ClientHeightTwips / (15 * 5835.0) * (tall ? 1.72 : 1.0));
        const QImage& image = d.PlotPicture->image();
        for (const auto& [i, level] : points) {
            const int y = static_cast<int>(std::trunc(levelUnits(level) * scale));
            const auto b = static_cast<size_t>(i + 5);
            EXPECT_EQ(d.YellowTraceY[static_cast<size_t>(i)], y) << i;
            EXPECT_EQ(d.BlueTraceY[b], y) << i + 5;
            // On the bottom line the erase of the flat trace the plot started
            // with may take a pixel back; everywhere else the point is lit.
            if (levelUnits(level) == 2865)
                continue;
            EXPECT_EQ(image.pixel(d.TracePixelX[static_cast<size_t>(i)], y), kYellow) << i;
            EXPECT_EQ(image.pixel(d.TracePixelX[b], y), kCyan) << i + 5;
        }
        // Unloads the window so the second pass loads a new one with Hide Controls applied from
        // the start.
        forgetWindows();
    }
}

TEST_F(SpecDispTest, ATraceChoiceOrNewFramesLeaveNoOldPixel)
{
    SpecDisp& d = shown();
    Settings.TraceSelect = 2;
    LiveData.SpectrumBufferA.fill(120);
    LiveData.SpectrumBufferB.fill(60);
    d.RedrawTick = 1;
    d.SpecTimer_Timer();
    const QImage& image = d.PlotPicture->image();
    const auto count = [&](QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == colour ? 1 : 0;
        return n;
    };
    ASSERT_GT(count(kYellow), 0);
    ASSERT_GT(count(kCyan), 0);

    // New frames: only the new rows carry the colours.
    LiveData.SpectrumBufferA.fill(150);
    LiveData.SpectrumBufferB.fill(30);
    d.RedrawTick = 1;
    d.SpecTimer_Timer();
    const int blueRow = d.BlueTraceY[10];
    const int yellowRow = d.YellowTraceY[10];
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == kYellow) {
                EXPECT_EQ(y, yellowRow) << x;
            }
            if (image.pixel(x, y) == kCyan) {
                EXPECT_EQ(y, blueRow) << x;
            }
        }

    // The yellow trace alone: no blue pixel stays.
    d.DisplayTraceControl.select(1);
    EXPECT_EQ(Settings.TraceSelect, 1);
    d.RedrawTick = 1;
    d.SpecTimer_Timer();
    EXPECT_EQ(count(kCyan), 0);
    EXPECT_GT(count(kYellow), 0);
}

TEST_F(SpecDispTest, AHiddenOrMinimizedAnalyzerOnlyCountsTicks)
{
    SpecDisp& d = display();
    // The ticks are the test's: a slow machine's event loop must not add one.
    d.SpecTimer->stop();
    LiveData.SpectrumBufferB.fill(150);
    Settings.TraceSelect = 1;
    // Hidden, five ticks bring the counter round to 1 and leave the trace rows untouched.
    const auto before = d.YellowTraceY;
    for (int tick = 1; tick <= 5; ++tick)
        d.SpecTimer_Timer();
    EXPECT_EQ(d.RedrawTick, 1);
    EXPECT_EQ(d.YellowTraceY, before);

    d.show();
    d.showMinimized();
    QApplication::processEvents();
    const auto minimized = d.YellowTraceY;
    // Minimized, the tick still advances the counter but computes no rows.
    d.SpecTimer_Timer();
    EXPECT_EQ(d.RedrawTick, 2);
    EXPECT_EQ(d.YellowTraceY, minimized);
}

TEST_F(SpecDispTest, GridAndMarkerComeEveryFourthTick)
{
    SpecDisp& d = shown();
    d.PlotPicture->clear();
    d.RedrawTick = 0;
    // Converts design units to pixels: client twips over 15 twips per pixel and the 7440 x 5835
    // design size, rounded.
    const auto pixelOf = [&](double x, double y) {
        return QPoint(static_cast<int>(std::nearbyint(x * d.ClientWidthTwips / (15 * 7440.0))),
                      static_cast<int>(std::nearbyint(y * d.ClientHeightTwips / (15 * 5835.0))));
    };
    d.HScroll1->setValue(400);
    // Moving the marker draws it at once; clearing again leaves the ticks alone to draw it.
    d.PlotPicture->clear();
    const QPoint frameLeft = pixelOf(499, 1000);
    const QPoint marker = pixelOf(d.TracePointX[400], 1500);
    for (int tick = 1; tick <= 3; ++tick) {
        d.SpecTimer_Timer();
        EXPECT_NE(d.PlotPicture->image().pixel(frameLeft), kWhite) << tick;
    }
    d.SpecTimer_Timer();
    const QImage& image = d.PlotPicture->image();
    EXPECT_EQ(image.pixel(frameLeft), kWhite);
    EXPECT_EQ(image.pixel(marker), kRed);
    // A column of 20 pixels down from the grid's top at x 2900 holds more than two green pixels
    // but not all 20, so the line is dotted.
    int dots = 0;
    const QPoint top = pixelOf(2900, 1500);
    for (int y = top.y(); y < top.y() + 20; ++y)
        dots += image.pixel(top.x(), y) == qRgb(0, 128, 0) ? 1 : 0;
    EXPECT_GT(dots, 2);
    EXPECT_LT(dots, 20);
    // The grid tick records the marker point it drew.
    EXPECT_EQ(Panel.SpecMarkerLast, 400);
}

TEST_F(SpecDispTest, MarkerReadsFrequencyAndBandwidth)
{
    struct Case {
        int point;
        const char* text;
    };
    // 112.5 Hz is an exact tie: it rounds up.
    const Case cases[] = {{0, "4"}, {31, "113"}, {919, "3234"}};
    // Uses the 7200 Hz sample rate; point 0 reads 4 Hz and point 919 reads 3234 Hz.
    for (const Case& c : cases)
        EXPECT_EQ(analyzerMarkerFrequency(c.point, 7200), c.text) << c.point;

    // Indexes 6 and -1 read as index 0 does.
    const std::pair<int16_t, const char*> bandwidths[] = {{0, "3234"}, {1, "5391"},  {2, "6469"}, {3, "8086"},
                                                          {4, "10781"}, {5, "16172"}, {6, "3234"}, {-1, "3234"}};
    for (const auto& [index, text] : bandwidths)
        EXPECT_EQ(analyzerBandwidthText(index), text) << index;

    SpecDisp& d = shown();
    d.HScroll1->setValue(919);
    // The bandwidth readout shows index 0 from SetUp.
    EXPECT_EQ(d.MarkerXLabel->text(), "3234");
    EXPECT_EQ(d.AnalyzerBandwidth->text(), "3234");
    d.HScroll1->setValue(31);
    EXPECT_EQ(d.MarkerXLabel->text(), "113");
}

TEST_F(SpecDispTest, ReadoutsComeFromTheDrawnRowByTraceChoice)
{
    SpecDisp& d = shown();
    // Level 192 is row 100, the top of the plot, which reads 0 dB.
    LiveData.SpectrumBufferA.fill(192);            // blue at 0 dB
    LiveData.SpectrumBufferB.fill(192 - 37);       // yellow about -14 dB
    struct Case {
        int select;
        bool yellow;
        bool blue;
    };
    const Case cases[] = {{0, false, true}, {1, true, false}, {2, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        d.DisplayTraceControl.select(c.select);
        d.RedrawTick = 1;
        d.SpecTimer_Timer();
        // Moving the marker away from 200 first makes the next setValue a change, so the readouts
        // are recomputed after the new trace choice; in the first case the marker still sits at 0,
        // hence 100.
        d.HScroll1->setValue(c.select == 0 ? 100 : 0);
        d.HScroll1->setValue(200);
        const double scale = d.pixelsPerUnit();
        // A trace that is not displayed reads "----".
        EXPECT_EQ(d.YellowMarkerLabel->text(), c.yellow ? analyzerLevelReadout(d.YellowTraceY[200], scale) : "----");
        EXPECT_EQ(d.BlueMarkerLabel->text(), c.blue ? analyzerLevelReadout(d.BlueTraceY[200], scale) : "----");
        if (c.blue) {
            EXPECT_NEAR(d.BlueMarkerLabel->text().toDouble(), 0.0, 0.6);
        }
        if (c.yellow) {
            EXPECT_NEAR(d.YellowMarkerLabel->text().toDouble(), -14.0, 0.6);
        }
    }
}

TEST_F(SpecDispTest, OverloadLabelsFromTheStatusWordReadUnsigned)
{
    struct Case {
        int32_t status;
        const char* yellow;
        const char* blue;
        QColor yellowMarker;
        QColor blueMarker;
    };
    // Bit 0x4000 flags the blue trace and 0x8000 the yellow one; an overload turns that trace's
    // marker readout red.
    const Case cases[] = {
        {0, "Gain", "Gain", Qt::yellow, Qt::cyan},
        {0x4000, "Gain", "OVL", Qt::yellow, Qt::red},
        {0x8000, "OVL", "Gain", Qt::red, Qt::cyan},
        {0xC000, "OVL", "OVL", Qt::red, Qt::red},
        {static_cast<int16_t>(0xC123), "OVL", "OVL", Qt::red, Qt::red},
    };
    SpecDisp& d = shown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Unit.OverloadStatus = c.status;
        d.RedrawTick = 1;
        d.SpecTimer_Timer();
        EXPECT_EQ(d.YellowTraceOVLDisplay->text(), c.yellow);
        EXPECT_EQ(d.BlueTraceOVLDisplay->text(), c.blue);
        EXPECT_EQ(d.YellowMarkerLabel->palette().color(QPalette::WindowText), c.yellowMarker);
        EXPECT_EQ(d.BlueMarkerLabel->palette().color(QPalette::WindowText), c.blueMarker);
    }
}

TEST_F(SpecDispTest, SignalListsFollowConfigurationAndStages)
{
    // A mono configuration lists four fixed signals plus one output per stage; configurations 1
    // and 2 list six plus a left and a right output per stage.
    for (int16_t n = 1; n <= 4; ++n) {
        const QStringList mono = analyzerSignalList(0, n);
        ASSERT_EQ(mono.size(), n + 4);
        EXPECT_EQ(mono[0], "Primary In");
        EXPECT_EQ(mono[3], "Line Output");
        EXPECT_EQ(mono[4], "Filter  1 Output");
        EXPECT_EQ(mono.last(), QStringLiteral("Filter  %1 Output").arg(n));
        for (int16_t config : {1, 2}) {
            const QStringList stereo = analyzerSignalList(config, n);
            ASSERT_EQ(stereo.size(), 2 * n + 6);
            EXPECT_EQ(stereo[4], "Left Line Output");
            EXPECT_EQ(stereo[6], "Left Filt  1 Output");
            EXPECT_EQ(stereo[7], "Right Filt  1 Output");
            EXPECT_EQ(stereo.last(), QStringLiteral("Right Filt  %1 Output").arg(n));
        }
    }

    struct Case {
        const char* what;
        int16_t configuration;
        int16_t stages;
        int16_t stored;
        int16_t selected;
    };
    // Loading clamps a stored choice into the list, so out-of-range values come back as the first
    // or last row and are written back to Settings.
    const Case cases[] = {
        {"stereo index 4 kept in mono with a stage", 0, 1, 4, 4},
        {"beyond the last: the last", 0, 1, 9, 4},
        {"negative: the first", 2, 2, -3, 0},
        {"stereo last", 2, 4, 13, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings.ChannelConfiguration = c.configuration;
        Settings.DspStageCount = c.stages;
        Settings.YellowSignalSelect = c.stored;
        Settings.BlueSignalSelect = c.stored;
        Settings.YellowTraceGain = 12;
        SpecDisp& d = display();
        EXPECT_EQ(d.YellowSignalSelectControl->currentRow(), c.selected);
        EXPECT_EQ(d.BlueSignalSelectControl->currentRow(), c.selected);
        EXPECT_EQ(Settings.YellowSignalSelect, c.selected);
        EXPECT_EQ(Settings.BlueSignalSelect, c.selected);
        // Selected while loading: the gain stays.
        EXPECT_EQ(Settings.YellowTraceGain, 12);
        forgetWindows();
    }
}

TEST_F(SpecDispTest, LoadLimitsWhatItFinds)
{
    struct Case {
        const char* what;
        int16_t averages, traceSelect, runFlag, mode;
        int16_t wantAverages, wantTraceSelect, wantRunFlag, wantMode;
        const char* averagesText;
        const char* runCaption;
        const char* modeCaption;
    };
    // Load clamps averages to 0 to 15, trace choice to 0 to 2, a run flag other than 0 or 1 to 0,
    // and a mode other than 1, 4 or 0 to 0. The averages readout is 2 to the stored exponent with
    // a leading space: 15 gives " 32768", 3 gives " 8".
    const Case cases[] = {
        {"above the ends", 16, 3, 5, 7, 15, 2, 0, 0, " 32768", "Freeze", "No Average"},
        {"below the ends", -1, -1, 1, 4, 0, 0, 1, 4, " 1", "Run", "Peak Hold"},
        {"inside", 3, 1, 0, 1, 3, 1, 0, 1, " 8", "Freeze", "Exponential"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings.NumAveragesExp = c.averages;
        Settings.TraceSelect = c.traceSelect;
        Settings.AnalyzerRunFlag = c.runFlag;
        Settings.AveragerMode = c.mode;
        Panel.SettingsSendCountdown = 0;
        SpecDisp& d = display();
        EXPECT_EQ(Settings.NumAveragesExp, c.wantAverages);
        EXPECT_EQ(Settings.TraceSelect, c.wantTraceSelect);
        EXPECT_EQ(Settings.AnalyzerRunFlag, c.wantRunFlag);
        EXPECT_EQ(Settings.AveragerMode, c.wantMode);
        EXPECT_EQ(d.NumAveragesDisplay->text(), c.averagesText);
        EXPECT_EQ(d.NumAveragesScroll->Value(), c.wantAverages);
        EXPECT_EQ(d.AveragerOnOffButton->text(), c.runCaption);
        EXPECT_EQ(d.AveragerModeButton->text(), c.modeCaption);
        EXPECT_TRUE(d.DisplayTraceControl.button(c.wantTraceSelect)->isChecked());
        EXPECT_EQ(d.HScroll1->Value(), 0);
        EXPECT_EQ(d.HScroll1->SmallChange(), 2);
        EXPECT_EQ(d.windowTitle(), "460-line Spectrum Analyzer");
        // Loading asks for the settings to be sent by setting the countdown to 5.
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
        EXPECT_TRUE(d.SpecTimer->isActive());
        forgetWindows();
    }
}

TEST_F(SpecDispTest, HandlersStoreTheirSettings)
{
    Settings.AveragerMode = 1;
    SpecDisp& d = shown();

    // Gains: the top of the bar is 40 dB.
    Panel.SettingsSendCountdown = 0;
    // The gain bar is inverted: a value of -20 stores 20 dB, and its minimum of -40 is the 40 dB
    // top.
    d.YellowTraceGainControl->setValue(-20);
    EXPECT_EQ(Settings.YellowTraceGain, 20);
    EXPECT_EQ(d.YellowTraceGainDisplay->text(), " 20dB");
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    d.BlueTraceGainControl->setValue(-40);
    EXPECT_EQ(Settings.BlueTraceGain, 40);
    EXPECT_EQ(d.BlueTraceGainDisplay->text(), " 40dB");
    EXPECT_EQ(d.BlueTraceGainControl->Min(), -40);

    // A signal choice: its gain back to 0 dB, the averager restarted and running.
    Settings.AnalyzerRunFlag = 0;
    Settings.AveragerClear = 0;
    // Choosing a signal resets only that trace's gain; the yellow gain of 20 stays.
    d.BlueSignalSelectControl->setCurrentRow(3);
    EXPECT_EQ(Settings.BlueSignalSelect, 3);
    EXPECT_EQ(Settings.BlueTraceGain, 0);
    EXPECT_EQ(d.BlueTraceGainControl->Value(), 0);
    EXPECT_EQ(Settings.YellowTraceGain, 20);
    EXPECT_EQ(Settings.AveragerClear, 1);
    EXPECT_EQ(Settings.AnalyzerRunFlag, 1);
    EXPECT_EQ(d.AveragerOnOffButton->text(), "Run");

    // Mode cycle 1 -> 4 -> 0 -> 1, with the averages controls in Exponential only.
    const std::pair<int16_t, const char*> modes[] = {{4, "Peak Hold"}, {0, "No Average"}, {1, "Exponential"}};
    EXPECT_FALSE(d.NumAveragesScroll->isHidden());
    for (const auto& [mode, caption] : modes) {
        ui::press(*d.AveragerModeButton);
        EXPECT_EQ(Settings.AveragerMode, mode);
        EXPECT_EQ(d.AveragerModeButton->text(), caption);
        for (QWidget* w : {static_cast<QWidget*>(d.NumAveragesScroll), static_cast<QWidget*>(d.NumAveragesDisplay),
                           static_cast<QWidget*>(d.ControlLabel(6))})
            EXPECT_EQ(w->isHidden(), mode != 1) << caption;
    }

    d.NumAveragesScroll->setValue(15);
    EXPECT_EQ(Settings.NumAveragesExp, 15);
    EXPECT_EQ(d.NumAveragesDisplay->text(), " 32768");

    // The Run/Freeze button toggles the run flag and its caption names the state now in force.
    ui::press(*d.AveragerOnOffButton);
    EXPECT_EQ(Settings.AnalyzerRunFlag, 0);
    EXPECT_EQ(d.AveragerOnOffButton->text(), "Freeze");
    ui::press(*d.AveragerOnOffButton);
    EXPECT_EQ(Settings.AnalyzerRunFlag, 1);
    EXPECT_EQ(d.AveragerOnOffButton->text(), "Run");

    Settings.AveragerClear = 0;
    ui::press(*d.AveragerClearButton);
    EXPECT_EQ(Settings.AveragerClear, 1);
}

TEST_F(SpecDispTest, MarkerInitStepsTheModeBackAndClicksIt)
{
    struct Case {
        int16_t mode;
        int16_t after;
        const char* caption;
    };
    const Case cases[] = {{1, 1, "Exponential"}, {4, 4, "Peak Hold"}, {0, 0, "No Average"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SpecDisp& d = shown();
        Settings.AveragerMode = c.mode;
        d.YellowTraceGainControl->setValue(-10);
        d.BlueTraceGainControl->setValue(-30);
        d.DisplayTraceControl.select(1);
        // Configuration 2 with one stage gives an eight-entry list, so a stored 12 becomes 7 and
        // -2 becomes 0.
        Settings.ChannelConfiguration = 2;
        Settings.DspStageCount = 1;
        Settings.YellowSignalSelect = 12;
        Settings.BlueSignalSelect = -2;
        DeviceShadow.SentNumAveragesExp = 3;
        DeviceShadow.SentAveragerMode = 1;
        Settings.AnalyzerRunFlag = 0;
        Settings.AveragerClear = 0;

        d.pressMarkerInitButton();
        EXPECT_EQ(d.YellowSignalSelectControl->count(), 8);
        EXPECT_EQ(Settings.YellowSignalSelect, 7);
        EXPECT_EQ(Settings.BlueSignalSelect, 0);
        EXPECT_EQ(d.YellowSignalSelectControl->currentRow(), 7);
        EXPECT_EQ(d.BlueSignalSelectControl->currentRow(), 0);
        EXPECT_EQ(Settings.YellowTraceGain, 0);
        EXPECT_EQ(Settings.BlueTraceGain, 0);
        EXPECT_EQ(d.YellowTraceGainDisplay->text(), " 0dB");
        EXPECT_EQ(Settings.AnalyzerRunFlag, 1);
        EXPECT_EQ(Settings.AveragerClear, 1);
        // The init resets both device-shadow values to kShadowReset.
        EXPECT_EQ(DeviceShadow.SentNumAveragesExp, kShadowReset);
        EXPECT_EQ(DeviceShadow.SentAveragerMode, kShadowReset);
        // The mode ends where it began, and the trace choice made before the init stays.
        EXPECT_EQ(Settings.AveragerMode, c.after);
        EXPECT_EQ(d.AveragerModeButton->text(), c.caption);
        EXPECT_EQ(Settings.TraceSelect, 1);
        forgetWindows();
    }
}

TEST_F(SpecDispTest, MouseAndFindPeakMoveTheMarker)
{
    SpecDisp& d = shown();
    struct Case {
        int button;
        double x;
        int point;
    };
    // x maps onto points from 500, with 6400 units spanning 920 points: x 3700 gives point 460, x
    // below 500 gives 0 and x 7400 gives 919. Button 2 leaves the marker where it was.
    const Case cases[] = {{1, 100, 0}, {1, 500, 0}, {1, 7400, 919}, {1, 500 + 6400.0 * 460 / 920, 460}, {2, 1000, 460}};
    for (const Case& c : cases) {
        d.Form_MouseDown(c.button, c.x, 1000);
        EXPECT_EQ(d.HScroll1->Value(), c.point) << c.x;
    }
    // Dragging with the left button drags.
    d.Form_MouseMove(1, 600, 1000);
    EXPECT_EQ(d.HScroll1->Value(), 14);
    d.Form_MouseUp(1, 700, 1000);
    EXPECT_EQ(d.HScroll1->Value(), 28);

    // Find Peak on a flat trace: point 0.
    d.BlueTraceY.fill(200);
    d.YellowTraceY.fill(200);
    Settings.TraceSelect = 0;
    ui::press(*d.Command3);
    EXPECT_EQ(d.HScroll1->Value(), 0);
    // Both: at a point the yellow entry is tested before the blue one, and
    // only a strictly higher level replaces the best.
    d.BlueTraceY[300] = 50;
    d.YellowTraceY[300] = 50;
    d.YellowTraceY[600] = 50;
    d.BlueTraceY[700] = 40;
    Settings.TraceSelect = 2;
    ui::press(*d.Command3);
    // Blue's row 40 at point 700 is the highest of all, so it wins over the row-50 points.
    EXPECT_EQ(d.HScroll1->Value(), 700);
    Settings.TraceSelect = 1;
    ui::press(*d.Command3);
    // Yellow alone: the tie at 600 is not strictly higher, so 300 stays.
    EXPECT_EQ(d.HScroll1->Value(), 300);
}

TEST_F(SpecDispTest, CloseGivesTheMainWindowBackItsDisplaysOffState)
{
    useLaidOutMainWindow();
    RavazaControl& main = *ui::Windows::loadAs<RavazaControl>();
    // Button 2 opens the analyzer and sets display mode 2.
    main.ViewDisplayCom_Click(2);
    SpecDisp& d = display();
    ASSERT_TRUE(d.isVisible());
    ASSERT_EQ(Panel.DisplayMode, 2);
    Settings.AnalyzerRunFlag = 0;
    Settings.AveragerClear = 0;
    Panel.SettingsSendCountdown = 0;

    ui::press(*d.Command4);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Panel.DisplayMode, 0);
    // Button 3 of the main window's display choice is the displays-off choice.
    EXPECT_TRUE(main.ViewDisplayCom(3)->isChecked());
    EXPECT_EQ(Settings.AnalyzerRunFlag, 1);
    EXPECT_EQ(Settings.AveragerClear, 1);
    EXPECT_EQ(d.AveragerOnOffButton->text(), "Run");
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
}

TEST_F(SpecDispTest, TitleBarCloseIsRefusedWhileCloseIsDisabled)
{
    SpecDisp& d = shown();
    Panel.DisplayMode = 2;
    // With close disabled, a title-bar close shows an information box and the window stays loaded.
    d.setCloseAndPrintEnabled(false);
    EXPECT_FALSE(d.Command1->isEnabled());
    d.close();
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    const ui::MessageBoxRequest box = script.messageBoxes()[0];
    EXPECT_EQ(box.title, "Closing the Spectrum Analyzer");
    EXPECT_EQ(box.text, "You must first close the filter control window before closing the Spectrum Analyzer.");
    EXPECT_EQ(box.icon, ui::MessageIcon::Information);
    EXPECT_TRUE(ui::Windows::isLoaded(SpecDisp::kFormName));

    d.setCloseAndPrintEnabled(true);
    d.close();
    EXPECT_FALSE(ui::Windows::isLoaded(SpecDisp::kFormName));
    EXPECT_EQ(Panel.DisplayMode, 0);
    EXPECT_EQ(Settings.AnalyzerRunFlag, 1);
}

TEST_F(SpecDispTest, HideControlsGivesTheTallPlotAndHidesTheGroups)
{
    for (int16_t mode : {1, 4}) {
        SCOPED_TRACE(mode);
        Settings.AveragerMode = mode;
        SpecDisp& d = shown();
        const int labelTop = d.AxesLabel(9)->y();
        const QRect closeBefore = d.Command4->geometry();
        d.HideControls->setChecked(true);
        EXPECT_TRUE(d.AveragerModeButton->isHidden());
        EXPECT_TRUE(d.YellowSignalSelectControl->isHidden());
        EXPECT_TRUE(d.NumAveragesScroll->isHidden());
        EXPECT_FALSE(d.AxesLabel(9)->isHidden());
        // Labels scale by 1.72 in the tall plot, so the label moves below 1.5 times its old top;
        // Command4 does not move.
        EXPECT_GT(d.AxesLabel(9)->y(), labelTop * 3 / 2);
        EXPECT_EQ(d.Command4->geometry(), closeBefore);
        // Hide Controls resets the yellow rows to the tall plot's baseline at 4928 units,
        // converted to pixels and rounded.
        EXPECT_EQ(d.YellowTraceY[0], static_cast<int16_t>(std::nearbyint(d.ClientHeightTwips * 4928.0 / (5835 * 15))));
        d.HideControls->setChecked(false);
        EXPECT_FALSE(d.AveragerModeButton->isHidden());
        EXPECT_EQ(d.NumAveragesScroll->isHidden(), mode != 1);
        EXPECT_EQ(d.AxesLabel(9)->y(), labelTop);
        forgetWindows();
    }
}

TEST_F(SpecDispTest, AClientOfNoHeightDrawsAndReadsNothing)
{
    SpecDisp& d = shown();
    d.ClientHeightTwips = 0;
    d.BlueTraceY.fill(7);
    // A counter of 3 makes the next tick a grid tick; with no client height nothing is drawn and
    // the rows keep their 7.
    d.RedrawTick = 3;
    d.SpecTimer_Timer();
    EXPECT_EQ(d.BlueTraceY[5], 7);
}

// Pixels of a colour on the analyzer's picture.
int countPixels(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// The spectral inverse filter window takes the analyzer over and lets it run
// at its unload; the analyzer's Run/Freeze button read "Freeze" until then,
// so its next press would have frozen an averager that already ran. Shown,
// the analyzer's picture is erased and the next ticks draw it again; hidden,
// its button still shows the run state.
TEST_F(SpecDispTest, TheInverseFilterWindowsUnloadGivesTheRunStateBack)
{
    for (const bool analyzerShown : {true, false}) {
        SCOPED_TRACE(analyzerShown ? "analyzer shown" : "analyzer hidden");
        useLaidOutMainWindow();
        RavazaControl& main = *ui::Windows::loadAs<RavazaControl>();
        if (analyzerShown)
            main.ViewDisplayCom_Click(2);
        SpecDisp& d = display();
        ASSERT_EQ(d.isVisible(), analyzerShown);
        Settings.TraceSelect = 2;
        LiveData.SpectrumBufferA.fill(120);
        LiveData.SpectrumBufferB.fill(60);
        // A counter of 3 makes this a grid tick, which draws the traces and the white grid
        // together.
        d.RedrawTick = 3;
        d.SpecTimer_Timer();
        if (analyzerShown) {
            ASSERT_GT(countPixels(d.PlotPicture->image(), kYellow), 0);
            ASSERT_GT(countPixels(d.PlotPicture->image(), kWhite), 0);
        }
        Settings.AnalyzerRunFlag = 1;
        ui::press(*d.AveragerOnOffButton);
        ASSERT_EQ(d.AveragerOnOffButton->text(), "Freeze");

        // Stage 1 set to the spectral inverse type makes the loaded window the inverse-filter
        // window, which takes the analyzer over on activation.
        Settings.StageFilterType(1) = static_cast<int16_t>(FilterType::SpectralInverse);
        Panel.CurrentStage = 1;
        CtlSIF& sif = *ui::Windows::loadAs<CtlSIF>();
        sif.Form_Activate();
        ui::Windows::unload(CtlSIF::kFormName);

        EXPECT_EQ(Settings.AnalyzerRunFlag, 1);
        EXPECT_EQ(d.AveragerOnOffButton->text(), "Run");
        const QImage& image = d.PlotPicture->image();
        if (analyzerShown) {
            // After the unload every pixel of the picture is black.
            EXPECT_EQ(countPixels(image, qRgb(0, 0, 0)), image.width() * image.height());
            // The next tick draws the traces, the fourth the grid again.
            d.SpecTimer_Timer();
            EXPECT_GT(countPixels(image, kYellow), 0);
            EXPECT_EQ(countPixels(image, kWhite), 0);
            for (int tick = 1; tick <= 3; ++tick)
                d.SpecTimer_Timer();
            EXPECT_GT(countPixels(image, kWhite), 0);
        }
        // The button now does what it reads.
        ui::press(*d.AveragerOnOffButton);
        EXPECT_EQ(Settings.AnalyzerRunFlag, 0);
        EXPECT_EQ(d.AveragerOnOffButton->text(), "Freeze");
        forgetWindows();
    }
}

int failedDrawings = 0;

// Stands in for the library's DrawSpectrum: counts each call and throws, so every tick that
// reaches the drawing fails.
int16_t failingDrawSpectrum(uint32_t, int16_t, double, int16_t*, int16_t*, const int16_t*, const uint8_t*, const uint8_t*)
{
    ++failedDrawings;
    throw std::runtime_error("drawing failed");
}

// Runs the event loop for a while, as the box's own loop would.
void spinEvents(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // Each pass processes events for at most 20 ms, so no single call overshoots the wait by much.
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A failing tick stops the 100 ms timer while its box is up: ticks from the
// box's event loop would otherwise each fail and stack boxes of their own
// under it. No starts the timer again, Yes leaves it stopped (the program
// ends).
TEST_F(SpecDispTest, AFailingTickStandsTheTimerStillWhileItsBoxIsUp)
{
    struct Case {
        const char* what;
        ui::MessageAnswer answer;
        bool runningAfter;
        int endRequests;
    };
    for (const Case& c : {Case{"No", ui::MessageAnswer::No, true, 0}, Case{"Yes", ui::MessageAnswer::Yes, false, 1}}) {
        SCOPED_TRACE(c.what);
        ui::UiScript boxes;
        boxes.answer(c.answer);
        SpecDisp& d = shown();
        ASSERT_TRUE(d.SpecTimer->isActive());
        velq::libraryForTests().DrawSpectrum = failingDrawSpectrum;
        failedDrawings = 0;
        std::vector<bool> runningDuringBox;
        boxes.onBox = [&](const ui::MessageBoxRequest&) {
            runningDuringBox.push_back(d.SpecTimer->isActive());
            // Long enough for three ticks of a running timer.
            spinEvents(350);
        };
        // Fires the timer's timeout signal directly, so the tick runs at once rather than after
        // 100 ms.
        ASSERT_TRUE(QMetaObject::invokeMethod(d.SpecTimer, "timeout"));

        ASSERT_EQ(boxes.messageBoxes().size(), 1u);
        EXPECT_EQ(boxes.messageBoxes()[0].title, "SpecTimer_Timer_Err");
        // The timer was stopped while the box was up, and only one drawing was tried, so no tick
        // ran during the 350 ms spin.
        EXPECT_EQ(runningDuringBox, std::vector<bool>{false});
        EXPECT_EQ(failedDrawings, 1);
        EXPECT_EQ(d.SpecTimer->isActive(), c.runningAfter);
        // Answering Yes makes one end request; No makes none and restarts the timer.
        EXPECT_EQ(boxes.endRequests(), c.endRequests);
        velq::restoreLibraryForTests();
        forgetWindows();
    }
}

// The operator's keys: the marker moves 2 points a step and 20 a page; an
// arrow key in a signal list chooses the next entry as a click does, and a
// double click chooses again (the gain back to 0 dB both times).
TEST_F(SpecDispTest, KeysAndDoubleClicksReachTheHandlers)
{
    SpecDisp& d = shown();
    struct Case {
        Qt::Key key;
        int point;
    };
    // Each case starts from the point the last one left: right +2, page down +20, left -2, page up
    // -20, End to the last point 919.
    const Case marker[] = {{Qt::Key_Right, 2}, {Qt::Key_PageDown, 22}, {Qt::Key_Left, 20}, {Qt::Key_PageUp, 0},
                           {Qt::Key_End, 919}};
    for (const Case& c : marker) {
        // Keys go to the scroll bar's focus proxy, which receives them on its behalf.
        QTest::keyClick(d.HScroll1->focusProxy(), c.key);
        EXPECT_EQ(d.HScroll1->Value(), c.point) << c.key;
        EXPECT_EQ(Panel.SpecMarkerLast, c.point) << c.key;
    }

    Settings.YellowTraceGain = 12;
    d.YellowTraceGainControl->setValue(-12);
    const int row = d.YellowSignalSelectControl->currentRow();
    // An arrow key moves the selection and runs the same handler as a click, resetting the gain to
    // 0 dB.
    QTest::keyClick(d.YellowSignalSelectControl, Qt::Key_Down);
    EXPECT_EQ(Settings.YellowSignalSelect, row + 1);
    EXPECT_EQ(Settings.YellowTraceGain, 0);

    d.YellowTraceGainControl->setValue(-12);
    Settings.AnalyzerRunFlag = 0;
    QListWidget& list = *d.YellowSignalSelectControl;
    const QPoint centre = list.visualItemRect(list.item(row + 1)).center();
    // The first click of the two lands on the chosen entry and runs nothing.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(Settings.YellowTraceGain, 12);
    // The double click chooses again, which resets the gain and restarts the averager.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(Settings.YellowSignalSelect, row + 1);
    EXPECT_EQ(Settings.YellowTraceGain, 0);
    EXPECT_EQ(Settings.AnalyzerRunFlag, 1);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Installs itself as an event filter on the widget and counts each paint event.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        // Returning false lets every event go on to the widget.
        return false;
    }
};

// Whatever a tick draws (traces, grid, marker line), the picture is painted
// once for it.
TEST_F(SpecDispTest, ATickIsPaintedOnce)
{
    SpecDisp& d = shown();
    Settings.TraceSelect = 2;
    LiveData.SpectrumBufferA.fill(120);
    LiveData.SpectrumBufferB.fill(60);
    // Processes the paints pending from showing the window, so the counter sees only the tick's
    // own.
    QApplication::processEvents();
    for (int16_t before : {0, 3}) {
        SCOPED_TRACE(before == 3 ? "grid tick" : "trace tick");
        PaintCounter counter(*d.PlotPicture);
        d.RedrawTick = before;
        // Raising byte 10 by 7 on each pass changes the yellow trace, so every tick has something
        // new to draw.
        LiveData.SpectrumBufferB[10] = static_cast<uint8_t>(LiveData.SpectrumBufferB[10] + 7);
        d.SpecTimer_Timer();
        QApplication::processEvents();
        EXPECT_EQ(counter.paints, 1);
    }
}

} // namespace
