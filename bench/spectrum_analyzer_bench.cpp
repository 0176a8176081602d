// The spectrum analyzer's hot path: one redraw tick of its 100 ms timer with
// both traces shown, on the window at its design size and at 1920 x 1080
// pixels. Two frames alternate, so every tick erases one trace and draws
// another: a realistic spectrum (a smooth curve with a few levels of noise)
// and the worst case of random levels, where every segment is long. Every
// fourth tick also draws the grid, the marker and the readouts.
//
// Goal: a tick at most 2 ms of CPU. Run on the offscreen platform (set here
// when QT_QPA_PLATFORM is not).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "displays/spectrum_analyzer.h"
#include "link/polls.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/form.h"
#include "ui/ui_script.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace {

using Frame = std::array<uint8_t, 1104>;

SpecDisp& preparedAnalyzer(QSize client)
{
    ui::Windows::resetForTests();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    InitSettings();
    Settings.DspStageCount = 4;
    Settings.SampleFrequency = 36000;
    Settings.TraceSelect = 2;
    ui::Windows::registerWindow(SpecDisp::kFormName, [] { return new SpecDisp; });
    SpecDisp& analyzer = *ui::Windows::loadAs<SpecDisp>();
    analyzer.show();
    analyzer.resize(client);
    QCoreApplication::processEvents();
    return analyzer;
}

// A smooth spectrum falling across the band with a few levels of noise on it.
Frame realisticFrame(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-3, 3);
    Frame frame{};
    for (size_t i = 0; i < frame.size(); ++i) {
        const double curve = 170 - 60.0 * static_cast<double>(i) / 1104 + 12 * std::sin(static_cast<double>(i) / 40);
        frame[i] = static_cast<uint8_t>(std::clamp(static_cast<int>(curve) + noise(random), 0, 255));
    }
    return frame;
}

Frame randomFrame(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> level(0, 255);
    Frame frame{};
    for (uint8_t& byte : frame)
        byte = static_cast<uint8_t>(level(random));
    return frame;
}

QSize clientFor(int64_t which)
{
    // The design client area (7425 x 5895 twips) or a full HD screen.
    return which == 0 ? QSize(495, 393) : QSize(1920, 1080);
}

void tick(benchmark::State& state, Frame (*make)(unsigned), int16_t redrawTickBefore = 0)
{
    ui::UiScript script;
    SpecDisp& analyzer = preparedAnalyzer(clientFor(state.range(0)));
    const std::array<Frame, 2> blue = {make(1), make(2)};
    const std::array<Frame, 2> yellow = {make(3), make(4)};
    size_t turn = 0;
    for (auto _ : state) {
        turn ^= 1;
        LiveData.SpectrumBufferA = blue[turn];
        LiveData.SpectrumBufferB = yellow[turn];
        // 0: a plain tick (traces and overload labels); 3: the fourth tick,
        // which also draws the grid, the marker and its readouts.
        analyzer.RedrawTick = redrawTickBefore;
        analyzer.SpecTimer_Timer();
        benchmark::DoNotOptimize(analyzer.PlotPicture->image().constBits());
    }
    state.counters["width"] = analyzer.width();
}

void realisticTick(benchmark::State& state)
{
    tick(state, realisticFrame);
}

void randomTick(benchmark::State& state)
{
    tick(state, randomFrame);
}

void realisticGridTick(benchmark::State& state)
{
    tick(state, realisticFrame, 3);
}

BENCHMARK(realisticTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(randomTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(realisticGridTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, [] { ui::Windows::resetForTests(); });
}
