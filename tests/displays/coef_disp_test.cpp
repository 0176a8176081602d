// The coefficient display headless: the rebuild, zoom and marker, the mouse,
// Find Peak, the pixels the trace, grid and marker leave on the picture, the
// close steps, and the layout glue on the real window.
#include <gtest/gtest.h>

#include "displays/coef_disp.h"
#include "laid_out_main_window.h"
#include "link/link_indicators.h"
#include "link/polls.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "ui/ui_script.h"
#include "ui/window_font.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <set>

namespace {

// ARGB values as QImage::pixel reports them for an RGB32 picture: the trace is checked against
// yellow, the plot frame against white and the marker against red.
constexpr QRgb kYellow = 0xFFFFFF00u;
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kRed = 0xFFFF0000u;

// Each test starts from reset panel state with four DSP stages already synthesized, and TearDown
// forgets every window, so each test or case that reloads gets a fresh display.
class CoefDispTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPanelState();
        Settings.DspStageCount = 4;
        // The stages computed once: the rebuild's own computation then leaves
        // the lengths a case sets.
        SynthesizeChangedStages();
        // At 7200 Hz one tap is 1/7.2 ms, so tap 72 reads 10.000 and the 1024 taps of a 1023
        // filter read 142.222 in the time labels.
        Settings.SampleFrequency = 7200;
    }
    void TearDown() override { forgetWindows(); }

    // The ticks are the tests': on a slow machine the event loop a test runs
    // (to show the window) must not add one of the window's own.
    static CoefDisp& display()
    {
        CoefDisp& d = *ui::Windows::loadAs<CoefDisp>();
        d.CoefTimer->stop();
        return d;
    }

    // The display rebuilt for stage 1 with the given last tap index.
    static CoefDisp& rebuiltFor(int16_t lastIndex)
    {
        // The rebuild reads stage 1's length as the last tap index, so 1023 means 1024 taps and
        // the caption "All 1024".
        Device.StageFilterLength(1) = lastIndex;
        CoefDisp& d = display();
        d.pressDisplayInit();
        return d;
    }

    // The display shown and laid out at its first size.
    static CoefDisp& shown(int16_t lastIndex)
    {
        CoefDisp& d = rebuiltFor(lastIndex);
        d.show();
        // Lets the show and its first layout pass run before a test reads geometry or pixels.
        QApplication::processEvents();
        return d;
    }

    // Counts the zoom options left visible; the rebuild keeps options only up to the one that
    // covers the whole filter, so the count is that option's index plus one.
    static int visibleZoomOptions(CoefDisp& d)
    {
        int count = 0;
        for (int i = 0; i <= 12; ++i)
            count += d.ZoomControl.button(i)->isHidden() ? 0 : 1;
        return count;
    }

    // Collects the message boxes the display asks for; the title bar close test reads them back
    // from here.
    ui::UiScript script;
};

TEST_F(CoefDispTest, RebuildShowsTheWholeFilterFromTheStart)
{
    struct Case {
        int16_t lastIndex;
        int option;
        const char* caption;
        int16_t markerColumn;  // the middle of coefficient 0's columns
    };
    // Option chosen is the first step that holds every tap: 50 taps exceed 32, so option 1 becomes
    // "All 50"; 1025 taps exceed 1024, so option 6 becomes "All 1025". With 512 columns, 50 taps
    // give each coefficient about 10 columns, so coefficient 0's middle is column 5; a single tap
    // spans all 512 and sits at 256.
    const Case cases[] = {{1023, 5, "All 1024", 0}, {49, 1, "All 50", 5}, {0, 0, "All 1", 256},
                          {8191, 12, "All 8192", 0}, {1024, 6, "All 1025", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // A non-zero fill, and below a moved scale and scroll position, so the rebuild's clearing
        // and resets are visible.
        LiveData.CoefBuffer.fill(1234);
        CoefDisp& d = rebuiltFor(c.lastIndex);
        d.VScaleControl.select(3);
        d.HScroll1->setValue(c.lastIndex);
        d.pressDisplayInit();
        EXPECT_EQ(Panel.CoefZoomIndex, c.option);
        EXPECT_EQ(d.ZoomControl.selected(), c.option);
        EXPECT_EQ(d.ZoomControl.button(c.option)->text(), c.caption);
        EXPECT_EQ(visibleZoomOptions(d), c.option + 1);
        const int steps[] = {32, 64, 128, 256, 512, 1024, 2048, 3072, 4096, 5120, 6144, 7168, 8192};
        for (int i = 0; i < c.option; ++i)
            EXPECT_EQ(d.ZoomControl.button(i)->text(), QString::number(steps[i])) << i;
        EXPECT_EQ(d.HScroll1->Max(), c.lastIndex);
        EXPECT_EQ(d.HScroll1->Value(), 0);
        EXPECT_EQ(Panel.CoefMarkerColumn, c.markerColumn);
        EXPECT_EQ(Panel.CoefWindowStart, 0);
        EXPECT_EQ(d.VScaleControl.selected(), 0);
        EXPECT_EQ(d.VerticalScale, 1);
        // Coefficients per column is taps over the 512 columns, for example 50 / 512 for lastIndex
        // 49.
        EXPECT_EQ(d.CoefsPerColumn, (c.lastIndex + 1) / 512.0);
        EXPECT_TRUE(std::all_of(LiveData.CoefBuffer.begin(), LiveData.CoefBuffer.end(), [](int32_t v) { return v == 0; }));
    }
}

TEST_F(CoefDispTest, RebuildWidthsAreThe855And2000UnitsOfTheScale)
{
    // Loaded hidden, the window still has its design scale: units are twips.
    CoefDisp& d = rebuiltFor(1023);
    // 855 twips at 15 twips per pixel is 57 pixels; the "All" option gets 2000 twips, 133 pixels
    // after truncation.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(d.ZoomControl.button(i)->width(), 57) << i;  // 855 twips
    EXPECT_EQ(d.ZoomControl.button(5)->width(), 133);          // 2000 twips
}

TEST_F(CoefDispTest, WhileMinimizedOnlyTheChoiceOfFilterIsStored)
{
    CoefDisp& d = shown(1023);
    d.showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(d.isMinimized());
    LiveData.CoefBuffer.fill(77);
    Device.StageFilterLength(3) = 49;
    // Option 2 takes its length from stage 3, which is why the restore below rebuilds with Max 49;
    // while minimized the zoom, scroll range and buffer keep their old values.
    d.FilterSelectControl().select(2);
    EXPECT_EQ(Panel.CoefFilterSelect, 2);
    EXPECT_EQ(Panel.CoefZoomIndex, 5);
    EXPECT_EQ(d.HScroll1->Max(), 1023);
    EXPECT_EQ(LiveData.CoefBuffer[100], 77);
    // LastWindowState is 1 while minimized and back to 0 after the restore.
    EXPECT_EQ(d.LastWindowState, 1);

    // Restored, the pass rebuilds for the filter chosen meanwhile.
    d.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(d.LastWindowState, 0);
    EXPECT_EQ(d.HScroll1->Max(), 49);
    EXPECT_EQ(d.ZoomControl.button(1)->text(), "All 50");
    EXPECT_EQ(LiveData.CoefBuffer[100], 0);
}

TEST_F(CoefDispTest, ZoomAndMarkerMoveTheWindow)
{
    struct Step {
        const char* what;
        int zoom;    // -1: the marker moves
        int marker;
        int start;
        int column;
    };
    // At zoom 512 a 1024-tap filter has one coefficient per column, so the marker column is
    // (marker - start) + 0.5, rounded to even; at zoom 32 each coefficient spans 16 columns, so
    // 300 with start 284 gives 16 x 16 + 8 = 264; at zoom 1024 two coefficients share a column, 10
    // x 0.5 + 0.25 rounds to 5.
    const Step steps[] = {
        {"zoom 512 with the marker on 1000", 4, 1000, 511, 490},  // 489.5 to even
        {"the marker to the last tap", -1, 1023, 512, 511},      // 511.5, limited
        {"back left of the window", -1, 300, 300, 0},             // 0.5 to even
        {"zoom 32 centres on the marker", 0, 300, 284, 264},      // (300 - 284) x 16 + 8
        {"zoom 32 at the start", 0, 10, 0, 168},
        {"zoom 1024: the whole filter", 5, 10, 0, 5},             // 10 x 0.5 + 0.25
        {"zoom 8192 on a shorter filter", 12, 1023, 0, 511},
    };
    // Steps run in order on one display: each step's window start depends on where the previous
    // step left it.
    CoefDisp& d = rebuiltFor(1023);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.zoom >= 0) {
            d.HScroll1->setValue(s.marker);
            d.ZoomControl.clearAll();
            d.ZoomControl.select(s.zoom);
        } else {
            d.HScroll1->setValue(s.marker);
        }
        EXPECT_EQ(Panel.CoefWindowStart, s.start);
        EXPECT_EQ(Panel.CoefMarkerColumn, s.column);
    }
}

TEST_F(CoefDispTest, LabelsReadTimesIndexAndValue)
{
    CoefDisp& d = rebuiltFor(1023);
    // 8388607 is the largest 24-bit value and reads 1.0000 to four places; -4194304 is exactly
    // half of negative full scale and reads -0.5000.
    LiveData.CoefBuffer[0] = 8388607;
    LiveData.CoefBuffer[72] = -4194304;
    d.HScroll1_Change();
    EXPECT_EQ(d.MarkerXLabel->text(), "0.000");
    EXPECT_EQ(d.CoefNumberLabel->text(), " 0");
    EXPECT_EQ(d.MarkerYLabel->text(), "1.0000");
    EXPECT_EQ(d.XAxisMinLabel->text(), "0.000");
    // The coefficient number carries a leading space, and both time labels are in milliseconds: 72
    // taps / 7200 Hz is 10.000.
    EXPECT_EQ(d.XAxisMaxLabel->text(), "142.222");  // 1024 / 7200 s
    d.HScroll1->setValue(72);
    EXPECT_EQ(d.MarkerXLabel->text(), "10.000");
    EXPECT_EQ(d.CoefNumberLabel->text(), " 72");
    EXPECT_EQ(d.MarkerYLabel->text(), "-0.5000");
    EXPECT_TRUE(d.ScaleMessage->text().isEmpty());

    struct Scale {
        int index;
        double scale;
        const char *top, *bottom;
    };
    // The axis labels are one over the scale: 20 gives 0.05 and 200 gives 0.005; indexes 9 and -1
    // are stored as given but fall back to a scale of 1.
    const Scale scales[] = {{0, 1, "+1.0", "-1.0"},       {4, 20, "+0.05", "-0.05"},
                            {7, 200, "+0.005", "-0.005"}, {9, 1, "+1.0", "-1.0"},
                            {-1, 1, "+1.0", "-1.0"}};
    for (const Scale& s : scales) {
        d.VScaleControl_Click(s.index);
        EXPECT_EQ(Panel.CoefScaleIndex, s.index);
        EXPECT_EQ(d.VerticalScale, s.scale) << s.index;
        EXPECT_EQ(d.YAxisMaxLabel->text(), s.top);
        EXPECT_EQ(d.YAxisMinLabel->text(), s.bottom);
    }
}

TEST_F(CoefDispTest, MouseMovesTheMarkerWithTheLeftButtonOnly)
{
    struct Case {
        const char* what;
        bool large;
        int startMarker;  // marker before zoom 1024 is chosen: sets the window start
        int button;
        double x;
        int marker;
    };
    // 2048 taps at zoom 1024: two coefficients per column.
    const Case cases[] = {
        {"one column left of the plot", false, 1500, 1, 637, 986},   // start 988 - 2
        {"left of the plot at the start", false, 0, 1, 637, 0},
        {"far right: the last index", false, 1500, 1, 20000, 2047},
        {"a quarter into column 100 of the large plot", true, 0, 1, (650 + 13 * 100.25) * 1.12, 200},
        {"right button", false, 1500, 2, 3000, 1500},
        {"both buttons", false, 1500, 3, 3000, 1500},
    };
    // x is in design units: the plot starts at 650 and a column is 13 wide, scaled by 1.12 on the
    // large plot. From marker 1500, zoom 1024 starts the window at 988, so 637 is one column
    // before the plot, two coefficients back at 986; a quarter into column 100 picks the first of
    // its two coefficients, 200. Buttons 2 and 3 leave the marker where it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoefDisp& d = rebuiltFor(2047);
        d.HideControls->setChecked(c.large);
        d.HScroll1->setValue(c.startMarker);
        d.ZoomControl.clearAll();
        d.ZoomControl.select(5);
        d.Form_MouseDown(c.button, c.x, 1000);
        EXPECT_EQ(d.HScroll1->Value(), c.marker);
        // The window follows the marker.
        EXPECT_LE(Panel.CoefWindowStart, c.marker);
        EXPECT_GT(Panel.CoefWindowStart + 1024, c.marker);
        d.Form_MouseMove(c.button, c.x + 13 * 10 * (c.large ? 1.12 : 1), 1000);
        d.Form_MouseUp(c.button, c.x, 1000);
        // The display is forgotten between cases so each starts from a fresh rebuild.
        forgetWindows();
    }
}

TEST_F(CoefDispTest, FindPeakTakesTheFirstLargestAndCentresOnIt)
{
    CoefDisp& d = rebuiltFor(1023);
    d.ZoomControl.clearAll();
    d.ZoomControl.select(2);  // 128
    // Peaks are compared by magnitude and the first wins a tie: -5000 at 300 comes before 5000 at
    // 700, and tap 1024 lies past lastIndex 1023 so its 9000 is never read.
    LiveData.CoefBuffer[300] = -5000;
    LiveData.CoefBuffer[700] = 5000;
    LiveData.CoefBuffer[900] = 4999;
    LiveData.CoefBuffer[1024] = 9000;  // beyond the filter
    ui::press(*d.FindPeak);
    EXPECT_EQ(d.HScroll1->Value(), 300);
    EXPECT_EQ(Panel.CoefZoomIndex, 2);
    // At zoom 128 the window is centred, starting half a window, 64 taps, before the peak.
    EXPECT_EQ(Panel.CoefWindowStart, 300 - 64);

    // A flat buffer: coefficient 0.
    LiveData.CoefBuffer.fill(0);
    ui::press(*d.FindPeak);
    EXPECT_EQ(d.HScroll1->Value(), 0);
    EXPECT_EQ(Panel.CoefWindowStart, 0);
}

// The picture's pixel for a tap drawn at column u, as the library computes it.
QPoint tapPixel(const CoefDisp& d, int u, int32_t tap)
{
    // Row 1263 is zero, and full scale at scale 1 is about 1152 units away: 8388607 / 65536 x 9
    // gives 111, clamped to the plot's top at 120, while -8388608 lands exactly on the bottom,
    // 2415.
    double units = 1263.0 - tap * d.VerticalScale / 65536.0 * 9.0;
    units = std::clamp(units, 120.0, 2415.0);
    return QPoint(d.CoefPixelX[static_cast<size_t>(u)], static_cast<int>(std::trunc(units * d.PixelsPerUnitY)));
}

TEST_F(CoefDispTest, KnownTapsLandOnTheirPixels)
{
    for (bool large : {false, true}) {
        SCOPED_TRACE(large ? "large plot" : "normal plot");
        // 512 taps on 512 columns puts each coefficient at its own column's CoefPixelX entry.
        CoefDisp& d = shown(511);  // one coefficient per column
        d.HideControls->setChecked(large);
        const std::pair<int, int32_t> taps[] = {{3, 4194304}, {100, -2097152}, {250, 8388607}, {400, -8388608},
                                                {510, 1000000}};
        for (const auto& [u, tap] : taps)
            LiveData.CoefBuffer[static_cast<size_t>(u)] = tap;
        // Starting the count at 1 makes this tick one that is not a fourth tick, so the trace is
        // drawn without the grid and marker redraw.
        d.RedrawTick = 1;
        d.CoefTimer_Timer();
        const QImage& image = d.PlotPicture->image();
        for (const auto& [u, tap] : taps) {
            const QPoint p = tapPixel(d, u, tap);
            EXPECT_EQ(image.pixel(p), kYellow) << u << " at " << p.x() << "," << p.y();
        }
        forgetWindows();
    }
}

TEST_F(CoefDispTest, At200XTheTraceIsLimitedToThePlot)
{
    CoefDisp& d = shown(511);
    d.VScaleControl.select(7);
    // At scale 200, 41944 x 200 / 65536 x 9 is about 1152 units, so +0.005 reaches the top limit
    // and -0.005 the bottom; full scale is clamped to the same top row.
    LiveData.CoefBuffer[10] = 41944;    // +0.005
    LiveData.CoefBuffer[20] = -41944;   // -0.005
    LiveData.CoefBuffer[30] = 8388607;
    d.RedrawTick = 1;
    d.CoefTimer_Timer();
    EXPECT_EQ(d.CoefTraceY[10], static_cast<int16_t>(std::trunc(120 * d.PixelsPerUnitY)));
    EXPECT_EQ(d.CoefTraceY[20], static_cast<int16_t>(std::trunc(2415 * d.PixelsPerUnitY)));
    EXPECT_EQ(d.CoefTraceY[30], d.CoefTraceY[10]);
    const QImage& image = d.PlotPicture->image();
    EXPECT_EQ(image.pixel(d.CoefPixelX[10], d.CoefTraceY[10]), kYellow);
    EXPECT_EQ(image.pixel(d.CoefPixelX[20], d.CoefTraceY[20]), kYellow);
}

TEST_F(CoefDispTest, NewTapsLeaveNoPixelOfTheOldTrace)
{
    CoefDisp& d = shown(2047);
    for (size_t i = 0; i < 2048; ++i)
        LiveData.CoefBuffer[i] = static_cast<int32_t>(((i * 7919) % 2001) * 4000) - 4000000;
    d.RedrawTick = 1;
    d.CoefTimer_Timer();
    LiveData.CoefBuffer.fill(0);
    // The second tick draws the all-zero trace, which must erase the first by overdrawing its old
    // rows; only the zero row may keep yellow.
    d.CoefTimer_Timer();
    const QImage& image = d.PlotPicture->image();
    const int zeroRow = static_cast<int>(std::trunc(1263 * d.PixelsPerUnitY));
    int yellowOnZeroRow = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kYellow) {
                EXPECT_EQ(y, zeroRow) << "old trace pixel at " << x;
                ++yellowOnZeroRow;
            }
    // With 2048 taps on 512 columns the flat trace still covers well over 300 pixels of its row.
    EXPECT_GT(yellowOnZeroRow, 300);
}

TEST_F(CoefDispTest, GridAndMarkerComeEveryFourthTick)
{
    CoefDisp& d = shown(1023);
    // Converts design units of the 8400 by 6285 client area to picture pixels, 15 twips per pixel.
    const auto pixelOf = [&](double x, double y) {
        return QPoint(static_cast<int>(std::nearbyint(x * d.ClientWidthTwips / (15 * 8400.0))),
                      static_cast<int>(std::nearbyint(y * d.ClientHeightTwips / (15 * 6285.0))));
    };
    const QPoint frameLeft = pixelOf(640, 1000);
    const QPoint gridDot = pixelOf(3978, 2000);  // the middle line, well below the trace
    ASSERT_EQ(d.RedrawTick, 0);
    // Ticks 1 to 3 draw no frame; the fourth, after the clear below, draws the frame, grid and
    // marker and puts the count back to 0.
    for (int tick = 1; tick <= 3; ++tick) {
        d.CoefTimer_Timer();
        EXPECT_NE(d.PlotPicture->image().pixel(frameLeft), kWhite) << tick;
    }
    // Moving the marker draws it at once, without waiting for a fourth tick.
    d.HScroll1->setValue(600);  // the marker drawn now...
    const QPoint marker = pixelOf(d.CoefPointX[static_cast<size_t>(Panel.CoefMarkerColumn)], 2300);
    EXPECT_EQ(d.PlotPicture->image().pixel(marker), kRed);
    d.PlotPicture->clear();     // ...and gone with the picture
    d.CoefTimer_Timer();
    EXPECT_EQ(d.RedrawTick, 0);
    const QImage& image = d.PlotPicture->image();
    EXPECT_EQ(image.pixel(frameLeft), kWhite);
    EXPECT_EQ(image.pixel(marker), kRed);
    // The grid's dots: some pixels of the middle line, not all.
    int dots = 0;
    const QPoint top = pixelOf(3978, 1500);
    // The middle grid line is dotted: of 30 pixels below its top some, but not all, carry its
    // colour.
    for (int y = top.y(); y < top.y() + 30; ++y)
        dots += image.pixel(gridDot.x(), y) == qRgb(128, 128, 0) ? 1 : 0;
    EXPECT_GT(dots, 5);
    EXPECT_LT(dots, 30);
}

TEST_F(CoefDispTest, AHiddenOrMinimizedDisplayOnlyCountsTicks)
{
    CoefDisp& d = rebuiltFor(511);
    LiveData.CoefBuffer[5] = 4194304;
    const std::array<int16_t, 513> before = d.CoefTraceY;
    // Hidden, the counter still wraps after four ticks: 1, 2, 3, 0, 1, while the trace rows stay
    // as they were.
    for (int tick = 1; tick <= 5; ++tick)
        d.CoefTimer_Timer();
    EXPECT_EQ(d.RedrawTick, 1);
    EXPECT_EQ(d.CoefTraceY, before);

    d.show();
    d.showMinimized();
    QApplication::processEvents();
    const std::array<int16_t, 513> minimized = d.CoefTraceY;
    d.CoefTimer_Timer();
    // Minimized, one tick only moves the counter from 1 to 2.
    EXPECT_EQ(d.RedrawTick, 2);
    EXPECT_EQ(d.CoefTraceY, minimized);
}

TEST_F(CoefDispTest, CloseGivesTheMainWindowBackItsDisplaysOffState)
{
    useLaidOutMainWindow();
    RavazaControl& main = *ui::Windows::loadAs<RavazaControl>();
    // Display option 1 opens the coefficient display and sets DisplayMode to 1.
    main.ViewDisplayCom_Click(1);
    CoefDisp& d = display();
    ASSERT_TRUE(d.isVisible());
    ASSERT_EQ(Panel.DisplayMode, 1);
    Panel.SettingsSendCountdown = 0;
    LinkIndicators.IconTimerTag = QStringLiteral("4");

    // Close hides the window but keeps it loaded, checks the displays-off option 3, marks the port
    // closed on the status icon and restarts the settings send countdown at 5.
    ui::press(*d.CloseButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Panel.DisplayMode, 0);
    EXPECT_TRUE(main.ViewDisplayCom(3)->isChecked());
    EXPECT_FALSE(main.ViewDisplayCom(1)->isChecked());
    EXPECT_EQ(LinkIndicators.IconTimerTag, kStatusPortClosed);
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    EXPECT_TRUE(ui::Windows::isLoaded(CoefDisp::kFormName));
}

TEST_F(CoefDispTest, TitleBarCloseIsRefusedWhileCloseIsDisabled)
{
    CoefDisp& d = shown(1023);
    Panel.DisplayMode = 1;
    // Disabling Close disables Print with it; a title bar close then gets an information box and
    // leaves the window loaded and DisplayMode unchanged.
    d.setCloseAndPrintEnabled(false);
    EXPECT_FALSE(d.PrintButton->isEnabled());
    d.close();
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    const ui::MessageBoxRequest box = script.messageBoxes()[0];
    EXPECT_EQ(box.title, "Closing the Coefficient Display");
    EXPECT_EQ(box.text, "You must first close the filter control window before closing the Coefficient Display.");
    EXPECT_EQ(box.icon, ui::MessageIcon::Information);
    EXPECT_EQ(box.buttons, ui::MessageButtons::Ok);
    EXPECT_TRUE(ui::Windows::isLoaded(CoefDisp::kFormName));
    EXPECT_EQ(Panel.DisplayMode, 1);

    // Enabled again, the title bar closes it with Close's steps.
    d.setCloseAndPrintEnabled(true);
    // Unlike the Close button, an allowed title bar close unloads the window, while still
    // resetting DisplayMode and the countdown; no second message box appears.
    d.close();
    EXPECT_FALSE(ui::Windows::isLoaded(CoefDisp::kFormName));
    EXPECT_EQ(Panel.DisplayMode, 0);
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    EXPECT_EQ(script.messageBoxes().size(), 1u);
}

TEST_F(CoefDispTest, HideControlsMovesThePlotLabelsAndHidesTheFrames)
{
    CoefDisp& d = shown(1023);
    const QFont fontBefore = d.AxesLabel(2)->font();
    const QRect closeBefore = d.CloseButton->geometry();
    const int labelTop = d.XAxisMinLabel->y();
    d.HScroll1->setValue(500);
    // The large plot hides the three frames, moves the axis labels down, keeps Close and the label
    // fonts as they were, and stretches rows by 1.72.
    d.HideControls->setChecked(true);
    for (QGroupBox* frame : {d.Frame1, d.Frame2, d.Frame3})
        EXPECT_TRUE(frame->isHidden());
    EXPECT_FALSE(d.XAxisMinLabel->isHidden());
    EXPECT_GT(d.XAxisMinLabel->y(), labelTop * 3 / 2);
    EXPECT_EQ(d.CloseButton->geometry(), closeBefore);
    EXPECT_EQ(d.AxesLabel(2)->font(), fontBefore);
    EXPECT_EQ(Panel.CoefMarkerColumn, 0);
    EXPECT_DOUBLE_EQ(d.PixelsPerUnitY, d.ClientHeightTwips * 1.72 / (15 * 6285.0));
    d.HideControls->setChecked(false);
    for (QGroupBox* frame : {d.Frame1, d.Frame2, d.Frame3})
        EXPECT_FALSE(frame->isHidden());
    EXPECT_EQ(d.XAxisMinLabel->y(), labelTop);
}

TEST_F(CoefDispTest, TheRealWindowKeepsItsMinimumAndProportion)
{
    CoefDisp& d = shown(1023);
    // Minimum and proportion are outer sizes; the offscreen platform may add a frame.
    const QSize frame = d.frameGeometry().size() - d.size();
    // 8760 by 6720 twips at 15 twips per pixel is 584 by 448 pixels of outer size.
    EXPECT_EQ(d.minimumSize(), QSize(584, 448) - frame);  // 8760 x 6720 twips
    EXPECT_EQ(d.ClientWidthTwips, d.width() * 15);
    EXPECT_EQ(d.ClientHeightTwips, d.height() * 15);

    // Taller than the proportion: widened to whole pixels, and laid out at the new width.
    d.resize(600, 600);
    QApplication::processEvents();
    const int outerHeight = 600 + frame.height();
    // The width follows the 8760:6720 proportion of the outer height, rounded up to a whole pixel,
    // less the frame.
    const int widened = static_cast<int>(std::ceil(outerHeight * 8760.0 / 6720)) - frame.width();
    EXPECT_EQ(d.size(), QSize(widened, 600));
    EXPECT_EQ(d.ClientWidthTwips, widened * 15);
    EXPECT_EQ(d.ClientHeightTwips, 600 * 15);
    // A zoom option after a layout pass: 1015 units wide.
    EXPECT_EQ(d.ZoomControl.button(0)->width(),
              static_cast<int>(std::nearbyint(std::nearbyint(1015 * widened * 15 / 8400.0) / 15)));

    // Wider stretches.
    d.resize(1000, 500);
    QApplication::processEvents();
    EXPECT_EQ(d.size(), QSize(1000, 500));
    EXPECT_EQ(d.ClientWidthTwips, 15000);
    // The font follows the outer height: about 500 px is 7500 twips, q 1.19.
    EXPECT_EQ(d.CloseButton->font().pointSizeF(), 8.25);
    // The font steps with the outer height: about 500 pixels gives 8.25 points, about 700 gives
    // 12, for buttons and zoom options alike.
    d.resize(1000, 700);  // about 10500 twips: q 1.67
    QApplication::processEvents();
    EXPECT_EQ(d.CloseButton->font().pointSizeF(), 12);
    EXPECT_EQ(d.ZoomControl.button(3)->font().pointSizeF(), 12);
    // The scroll bars are not in the font list: they keep the window face's size.
    EXPECT_EQ(d.HScroll1->font().pixelSize(), ui::kWindowFontPixels);

    // An ordinary resize does not rebuild; a restore from minimized does.
    LiveData.CoefBuffer[10] = 99;
    // A plain resize keeps the buffer's 99; only the restore below rebuilds and clears it.
    d.resize(1100, 700);
    QApplication::processEvents();
    EXPECT_EQ(LiveData.CoefBuffer[10], 99);
    d.showMinimized();
    QApplication::processEvents();
    d.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(LiveData.CoefBuffer[10], 0);
    // After the restore the rebuild's widths hold.
    EXPECT_EQ(d.ZoomControl.button(0)->width(),
              static_cast<int>(std::nearbyint(std::nearbyint(855 * 1100 * 15 / 8400.0) / 15)));
}

TEST_F(CoefDispTest, AWindowSystemThatRefusesTheWideningGetsTheWindowLaidOutAsItIs)
{
    CoefDisp& d = shown(1023);
    // A window system that gives at most 650 pixels across.
    d.setMaximumSize(650, 2000);
    // Widening 700 pixels of height to the proportion would pass the 650 maximum; the window keeps
    // 650 and the layout scales to it, so the 7306-unit point of column 512 lands at 7306 x 650 /
    // 8400 pixels.
    d.resize(640, 700);
    QApplication::processEvents();
    EXPECT_EQ(d.size(), QSize(650, 700));
    EXPECT_EQ(d.ClientWidthTwips, 650 * 15);
    EXPECT_EQ(d.ClientHeightTwips, 700 * 15);
    EXPECT_EQ(d.CoefPixelX[512], static_cast<int16_t>(std::nearbyint(7306.0 * 650 * 15 / (15 * 8400.0))));
}

TEST_F(CoefDispTest, ShowingTheStageOfAnActiveWindowRebuildsForIt)
{
    CoefDisp& d = shown(1023);
    Device.StageFilterLength(2) = 49;
    Panel.CurrentStage = 2;
    // The filter choice is reached through the labelling base; with stage 2 current, option 1
    // rebuilds for stage 2's 50 taps.
    CoefDisplayLabelling& labelling = d;
    labelling.FilterSelectControl().clearAll();
    labelling.FilterSelectControl().select(1);
    EXPECT_EQ(Panel.CoefFilterSelect, 1);
    EXPECT_EQ(d.HScroll1->Max(), 49);
    EXPECT_EQ(d.ZoomControl.button(1)->text(), "All 50");
}

} // namespace
