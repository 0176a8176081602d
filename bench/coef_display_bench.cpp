// The coefficient display's hot paths: one redraw tick of its 100 ms timer at
// the widest zoom (8192 taps, 16 per column, the largest-magnitude search in
// every column), on the window at its design size and at 1920 x 1080 pixels,
// both the plain tick (trace only) and the fourth tick (grid, marker, labels
// and the trace); and one layout pass of the window (a resize by the
// operator), with and without a change of font step.
//
// Goals: a tick well under 1 ms of CPU; a pass under 5 ms. Run on the
// offscreen platform (set here when QT_QPA_PLATFORM is not).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "displays/coef_disp.h"
#include "link/polls.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "ui/form.h"
#include "ui/ui_script.h"

#include <QCoreApplication>

#include <random>

namespace {

// The display shown at the given client size with a full 8192-tap filter of
// noise in the buffer.
CoefDisp& preparedDisplay(QSize client)
{
    ui::Windows::resetForTests();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    InitSettings();
    Settings.DspStageCount = 4;
    Settings.SampleFrequency = 36000;
    SynthesizeChangedStages();
    Device.StageFilterLength(1) = 8191;
    ui::Windows::registerWindow(CoefDisp::kFormName, [] { return new CoefDisp; });
    CoefDisp& display = *ui::Windows::loadAs<CoefDisp>();
    display.show();
    display.resize(client);
    QCoreApplication::processEvents();
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> tap(-8388608, 8388607);
    for (size_t i = 0; i < 8192; ++i)
        LiveData.CoefBuffer[i] = tap(random);
    LiveData.CoefBuffer[8192] = LiveData.CoefBuffer[8191];
    display.HScroll1->setValue(3000);
    return display;
}

QSize clientFor(int64_t which)
{
    // The design client area (8610 x 6285 twips) or a full HD screen.
    return which == 0 ? QSize(574, 419) : QSize(1920, 1080);
}

void tick(benchmark::State& state, bool fourth)
{
    ui::UiScript script;
    CoefDisp& display = preparedDisplay(clientFor(state.range(0)));
    for (auto _ : state) {
        // The tick before the fourth leaves RedrawTick at 3.
        display.RedrawTick = fourth ? 3 : 0;
        display.CoefTimer_Timer();
        // What the window system would paint from the retained image.
        benchmark::DoNotOptimize(display.PlotPicture->image().constBits());
    }
    state.counters["width"] = display.width();
    state.counters["zoom_taps"] = display.CoefsPerColumn * 512;
}

void traceTick(benchmark::State& state)
{
    tick(state, false);
}

void fourthTick(benchmark::State& state)
{
    tick(state, true);
}

void layoutPass(benchmark::State& state, QSize a, QSize b)
{
    ui::UiScript script;
    CoefDisp& display = preparedDisplay(a);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        display.resize(flip ? b : a);
    }
    // The pass runs inside resize(): the window system is told afterwards.
    if (display.ClientWidthTwips != display.width() * 15)
        state.SkipWithError("the resize ran no layout pass");
    state.counters["font"] = display.CloseButton->font().pointSizeF();
}

void resizePass(benchmark::State& state)
{
    layoutPass(state, QSize(900, 600), QSize(910, 604));
}

void resizePassWithFontStep(benchmark::State& state)
{
    // 600 and 700 pixels high: 9000 and 10500 twips, fonts 9.75 and 12 points.
    layoutPass(state, QSize(1000, 600), QSize(1000, 700));
}

BENCHMARK(traceTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(fourthTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(resizePass)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(resizePassWithFontStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, ui::Windows::resetForTests);
}
