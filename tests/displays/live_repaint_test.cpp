// What the live pictures repaint, counted from the paint events of every
// widget of the window: a tick that draws what is already there repaints
// nothing, a new frame repaints the plot's rectangle alone (the plot over the
// window's background), and the grid, marker and readouts of every fourth
// tick add only their own rectangles. The same for the meters. And a display
// loaded hidden keeps no plot image until it is first shown.
#include <gtest/gtest.h>

#include "displays/coef_disp.h"
#include "displays/spectrum_analyzer.h"
#include "laid_out_main_window.h"
#include "link/link_indicators.h"
#include "link/polls.h"
#include "link/unit_status.h"
#include "main/level_meters.h"
#include "paint_recorder.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "ui/ui_script.h"

#include <QApplication>
#include <QLabel>

#include <cmath>
#include <set>
#include <vector>

namespace {

// The plot's frame in window pixels: its corners in display units.
QRect framePixels(const displaylayout::LiveDisplayWindow& window, double left, double top, double right, double bottom)
{
    const auto pixel = [&](double x, double y) {
        return QPoint(static_cast<int>(std::lround(x * window.ClientWidthTwips / (15 * window.scaleWidth()))),
                      static_cast<int>(std::lround(y * window.ClientHeightTwips / (15 * window.scaleHeight()))));
    };
    return QRect(pixel(left, top), pixel(right, bottom)).adjusted(-1, -1, 1, 1);
}

class LiveRepaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPanelState();
        Settings.DspStageCount = 4;
        SynthesizeChangedStages();
        Settings.SampleFrequency = 7200;
        Settings.BandwidthIndex = 0;
    }
    void TearDown() override { forgetWindows(); }

    ui::UiScript script;
};

void fillSpectrum(int shift)
{
    for (size_t i = 0; i < LiveData.SpectrumBufferA.size(); ++i) {
        LiveData.SpectrumBufferA[i] = static_cast<uint8_t>(120 + (i * 7 + static_cast<size_t>(shift)) % 40);
        LiveData.SpectrumBufferB[i] = static_cast<uint8_t>(60 + (i * 3 + static_cast<size_t>(shift)) % 50);
    }
}

TEST_F(LiveRepaintTest, TheAnalyzerRepaintsOnlyWhatATickChanged)
{
    SpecDisp& d = *ui::Windows::loadAs<SpecDisp>();
    d.SpecTimer->stop(); // the ticks are the test's
    d.show();
    Settings.TraceSelect = 2;
    d.DisplayTraceControl.select(2);
    d.HScroll1->setValue(300);
    PaintRecorder recorder(d);
    PaintRecorder::settle();
    const QRect frame = framePixels(d, 499, 90, 6901, 2875);

    // A frame, and two rounds of four ticks on it: the picture no longer changes.
    fillSpectrum(0);
    for (int tick = 0; tick < 8; ++tick) {
        d.SpecTimer_Timer();
        PaintRecorder::settle();
    }
    recorder.clear();
    for (int tick = 0; tick < 4; ++tick) {
        d.SpecTimer_Timer();
        PaintRecorder::settle();
    }
    EXPECT_TRUE(recorder.painted().empty()) << describeWidgets(recorder.painted());

    // New frames on ticks without the grid: the plot alone, inside its frame.
    for (int shift = 1; shift <= 3; ++shift) {
        SCOPED_TRACE(shift);
        fillSpectrum(shift);
        d.RedrawTick = 1;
        recorder.clear();
        d.SpecTimer_Timer();
        PaintRecorder::settle();
        // The plot is painted over the window's background.
        EXPECT_EQ(recorder.painted(), (std::set<const QWidget*>{&d, d.PlotPicture})) << describeWidgets(recorder.painted());
        EXPECT_TRUE(frame.contains(recorder.region().boundingRect()))
            << recorder.region().boundingRect().x() << "," << recorder.region().boundingRect().y() << " "
            << recorder.region().boundingRect().width() << "x" << recorder.region().boundingRect().height();
    }

    // The fourth tick with a new frame: the plot, and the readouts whose
    // levels changed, each in its own rectangle.
    fillSpectrum(20);
    d.RedrawTick = 3;
    recorder.clear();
    d.SpecTimer_Timer();
    PaintRecorder::settle();
    const std::set<const QWidget*> readouts = {&d, d.PlotPicture, d.YellowMarkerLabel, d.BlueMarkerLabel};
    EXPECT_EQ(recorder.painted().count(d.PlotPicture), 1u) << describeWidgets(recorder.painted());
    for (const QWidget* widget : recorder.painted())
        EXPECT_EQ(readouts.count(widget), 1u) << describeWidgets({widget});
    const QRegion allowed = QRegion(frame) + geometryInWindow(*d.YellowMarkerLabel) + geometryInWindow(*d.BlueMarkerLabel);
    EXPECT_TRUE((recorder.region() - allowed).isEmpty());
}

// A tick given the same frames as the last, on a picture nothing else drew on
// since, leaves the traces alone: the picture is what drawing them again
// would have left, tick by tick, grid ticks, new frames and a moved marker
// included.
TEST_F(LiveRepaintTest, AnAnalyzerTickThatLeavesTheTracesAloneLeavesTheSamePixels)
{
    const auto run = [this](bool drawEveryTick) {
        SetUp();
        std::vector<QImage> pictures;
        SpecDisp& d = *ui::Windows::loadAs<SpecDisp>();
        d.SpecTimer->stop();
        d.show();
        QApplication::processEvents();
        Settings.TraceSelect = 2;
        d.DisplayTraceControl.select(2);
        d.RedrawTick = 0;
        for (int tick = 1; tick <= 12; ++tick) {
            if (tick == 1 || tick == 7)
                fillSpectrum(tick);
            if (tick == 9)
                d.HScroll1->setValue(450);
            // A column entry past the drawn points: an input that differs
            // makes the tick draw, and this one changes nothing drawn.
            if (drawEveryTick)
                d.TracePixelX[SpecDisp::kLastTableEntry] = static_cast<int16_t>(tick);
            d.SpecTimer_Timer();
            pictures.push_back(d.PlotPicture->image().copy());
        }
        forgetWindows();
        return pictures;
    };
    const std::vector<QImage> skipping = run(false);
    const std::vector<QImage> drawing = run(true);
    ASSERT_EQ(skipping.size(), drawing.size());
    for (size_t tick = 0; tick < skipping.size(); ++tick)
        EXPECT_TRUE(skipping[tick] == drawing[tick]) << "tick " << tick + 1;
}

TEST_F(LiveRepaintTest, TheCoefficientDisplayRepaintsOnlyWhatATickChanged)
{
    Device.StageFilterLength(1) = 255;
    CoefDisp& d = *ui::Windows::loadAs<CoefDisp>();
    d.CoefTimer->stop(); // the ticks are the test's
    d.pressDisplayInit();
    d.show();
    PaintRecorder recorder(d);
    PaintRecorder::settle();
    const QRect frame = framePixels(d, 640, 120, 7309, 2423);

    for (size_t i = 0; i < 256; ++i)
        LiveData.CoefBuffer[i] = static_cast<int32_t>((i * 37) % 200) * 20000 - 2000000;
    for (int tick = 0; tick < 8; ++tick) {
        d.CoefTimer_Timer();
        PaintRecorder::settle();
    }
    recorder.clear();
    for (int tick = 0; tick < 4; ++tick) {
        d.CoefTimer_Timer();
        PaintRecorder::settle();
    }
    EXPECT_TRUE(recorder.painted().empty()) << describeWidgets(recorder.painted());

    // Another block of taps on a tick without the grid: the plot alone.
    for (size_t i = 0; i < 256; ++i)
        LiveData.CoefBuffer[i] = static_cast<int32_t>((i * 11) % 150) * 30000 - 2000000;
    d.RedrawTick = 1;
    recorder.clear();
    d.CoefTimer_Timer();
    PaintRecorder::settle();
    EXPECT_EQ(recorder.painted(), (std::set<const QWidget*>{&d, d.PlotPicture})) << describeWidgets(recorder.painted());
    EXPECT_TRUE(frame.contains(recorder.region().boundingRect()));
}

TEST_F(LiveRepaintTest, AMeterRepaintsOnlyWhenItsBarChanges)
{
    useLaidOutMainWindow();
    RavazaControl& main = *ui::Windows::loadAs<RavazaControl>();
    main.show();
    Link.PortOpen = -1;
    for (int k = 1; k <= 6; ++k)
        Unit.MeterLevels(k) = 2000;
    ShowLevelReadouts(main);
    PaintRecorder recorder(main);
    PaintRecorder::settle();

    recorder.clear();
    for (int tick = 0; tick < 3; ++tick) {
        ShowLevelReadouts(main);
        PaintRecorder::settle();
    }
    EXPECT_TRUE(recorder.painted().empty()) << describeWidgets(recorder.painted());

    // Level word 1 feeds the first bar: that bar alone repaints.
    Unit.MeterLevels(1) = 20000;
    recorder.clear();
    ShowLevelReadouts(main);
    PaintRecorder::settle();
    EXPECT_EQ(recorder.painted(), std::set<const QWidget*>{main.Bargraph1}) << describeWidgets(recorder.painted());
    EXPECT_TRUE(geometryInWindow(*main.Bargraph1).contains(recorder.region().boundingRect()));
}

// Loaded hidden, the display sizes no plot image; its first showing starts the
// plot blank at its size, as the first layout pass always did.
TEST_F(LiveRepaintTest, AHiddenDisplayKeepsNoPlotImageUntilShown)
{
    struct Case {
        const char* name;
        displaylayout::LiveDisplayWindow* (*load)();
    };
    const Case cases[] = {
        {"analyzer", [] { return static_cast<displaylayout::LiveDisplayWindow*>(ui::Windows::loadAs<SpecDisp>()); }},
        {"coefficient display",
         [] { return static_cast<displaylayout::LiveDisplayWindow*>(ui::Windows::loadAs<CoefDisp>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        displaylayout::LiveDisplayWindow& d = *c.load();
        EXPECT_LE(d.PlotPicture->image().width() * d.PlotPicture->image().height(), 1);
        d.show();
        QApplication::processEvents();
        const QImage& image = d.PlotPicture->image();
        EXPECT_EQ(image.size(), d.PlotPicture->size());
        int lit = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                lit += image.pixel(x, y) != qRgb(0, 0, 0) ? 1 : 0;
        EXPECT_EQ(lit, 0);
        // Hidden again, it keeps its image.
        d.hide();
        EXPECT_EQ(d.PlotPicture->image().size(), d.PlotPicture->size());
        forgetWindows();
    }
}

} // namespace
