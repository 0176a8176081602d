// One tick of an adaptive window's level meter: the stage's level word read,
// the 42 cells drawn on the meter's retained image. Every loaded adaptive
// window runs it ten times a second, also while hidden, on the thread that
// serves the 50 ms poll step, so it must stay far below a millisecond. The
// reference is one bar of the main window's meters (DrawBargraph), which the
// poll step redraws six times per tick.
//
// Run on the offscreen platform (set here when QT_QPA_PLATFORM is not).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "adaptive/adaptive_window.h"
#include "laid_out_main_window.h"
#include "link/unit_status.h"
#include "link/update_driver.h"
#include "main/apply_dsp_setup.h"
#include "main/level_meters.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"


#include <array>

namespace {

// Level words that move the meter between quiet, 0 dB and overload.
constexpr std::array<int32_t, 4> kWords = {20, 20675, 3000, 32767};

void preparePanel()
{
    resetPanelState();
    useLaidOutMainWindow();
    updateRunStandInForTests().UpdateProcessor = [](int16_t) {};
    Settings.BandwidthIndex = 0;
    Settings.DspStageCount = 1;
    Settings.StageFilterType(1) = 1;
    ui::Windows::get<RavazaControl>();
    ApplyDSPSetup(1);
}

void adaptiveMeterTick(benchmark::State& state)
{
    preparePanel();
    Panel.CurrentStage = 1;
    Ctl1CH& window = ui::Windows::get<Ctl1CH>();
    window.Timer1->stop();
    size_t i = 0;
    for (auto _ : state) {
        Unit.LevelArray(1) = kWords[i++ % kWords.size()];
        window.Timer1_Timer();
    }
    ui::Windows::unload(Ctl1CH::kFormName);
}

void mainWindowBar(benchmark::State& state)
{
    preparePanel();
    RavazaControl& main = ui::Windows::get<RavazaControl>();
    size_t i = 0;
    for (auto _ : state) {
        const auto dark = static_cast<int16_t>((i++ * 13) % 43);
        DrawBargraph(main, dark, 1);
    }
}

} // namespace

BENCHMARK(adaptiveMeterTick)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(mainWindowBar)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, resetPanelState);
}
