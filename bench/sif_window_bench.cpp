// The spectral inverse filter window's two costs that the operator feels.
//
// sifPollTickDrawing: one tick of the 50 ms poll step while the window is
// open (no link, so no request): the six level bars, the picture's frame and
// grid, the band markers and labels, one eighth of both traces erased and
// redrawn. It runs inside the step, so it should stay under 2 ms.
//
// sifBuildOnThePacedLine: Build to the last acknowledge (the shape computed,
// the 1024 taps designed, 64 data packets and 4 store commands, each
// acknowledged before the next goes out) against the simulated unit pacing
// the line at the speed the panel set, with no poll reply outstanding. Its
// time is given against the wire time of the bytes exchanged both ways (10
// bits a byte): about 3,624 bytes, 3.78 s at 9600 baud and 0.94 s at 38400.
// The goal is a ratio within 1.05.
//
// Run on the offscreen platform (set here when QT_QPA_PLATFORM is not).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "adaptive/sif_window.h"
#include "core/library.h"
#include "laid_out_main_window.h"
#include "link/exchange.h"
#include "link/update_driver.h"
#include "main/apply_dsp_setup.h"
#include "main/poll_step.h"
#include "main/ravaza_control.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/scales.h"
#include "settings/settings.h"
#include "settings/type_table.h"
#include "sim_unit.h"
#include "standard_setup.h"
#include "ui/form.h"
#include "ui/ui_script.h"


#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kBitsPerByte = 10.0;
constexpr double kAcknowledgeBytes = 3.0;

void sifPollTickDrawing(benchmark::State& state)
{
    resetPanelState();
    useLaidOutMainWindow();
    updateRunStandInForTests().UpdateProcessor = [](int16_t) { Panel.SettingsSendCountdown = 0; };
    Settings.BandwidthIndex = 0;
    Settings.DspStageCount = 1;
    Settings.StageFilterType(1) = typeCode(FilterType::SpectralInverse);
    RavazaControl& main = ui::Windows::get<RavazaControl>();
    ApplyDSPSetup(1);
    main.show();

    Panel.CurrentStage = 1;
    CtlSIF& window = ui::Windows::get<CtlSIF>();
    window.show();
    window.Form_Activate();
    // A spectrum and a shape that move every point, so that every segment
    // erases and draws a full polyline.
    for (int p = 0; p <= 512; ++p) {
        Settings.SIFSpectrumY(p) = DbToGraphY(static_cast<float>(-35.0 + 25.0 * std::sin(p / 11.0)));
        Settings.SIFShapeTraceY(p) = DbToGraphY(static_cast<float>(-20.0 + 15.0 * std::cos(p / 23.0)));
    }
    Panel.SettingsSendCountdown = 0;
    Settings.SIFDisplayCountdown = static_cast<int16_t>(state.range(0));
    for (auto _ : state) {
        PollDeviceData(main);
        if (state.range(0) != 0)
            Settings.SIFDisplayCountdown = static_cast<int16_t>(state.range(0));
    }
    state.SetLabel(state.range(0) == 0 ? "traces drawn" : "traces erased only");
    ui::Windows::unload(CtlSIF::kFormName);
    forgetWindows();
    updateRunStandInForTests() = {};
}
BENCHMARK(sifPollTickDrawing)
    ->Arg(0)
    ->Arg(16)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void sifBuildOnThePacedLine(benchmark::State& state)
{
    const auto baud = static_cast<uint32_t>(state.range(0));
    sim::SimUnit unit;
    ui::UiScript script;
    resetPanelState();
    useLaidOutMainWindow();
    useStandardSetup();
    Settings.StageFilterType(1) = typeCode(FilterType::SpectralInverse);
    Settings.LocalBaudIndex = baud == 9600 ? int16_t{0} : int16_t{3};

    setenv("COM2", unit.devicePath().c_str(), 1);
    Settings.LocalPortIndex = 2;
    Link.PortId = velq::lib().OpenComm("COM2", 4096, 4096);
    int16_t dtrOn = -1;
    if (Link.PortId < 0 || SetComPortState(dtrOn) != -1 || unit.lineBaud() != baud) {
        state.SkipWithError("cannot open the simulated unit's line at that speed");
        return;
    }
    exchange::clearQueues();
    Link.PortOpen = -1;
    UpdateProcessor(1);
    UpdateProcessor(0);

    Panel.CurrentStage = 1;
    CtlSIF& window = ui::Windows::get<CtlSIF>();
    // What the window's load changed in the analyzer goes out now, so that a
    // Build sends only its taps.
    UpdateProcessor(0);
    for (int p = 0; p <= 512; ++p)
        Settings.SIFSpectrumY(p) = DbToGraphY(static_cast<float>(-35.0 + 25.0 * std::sin(p / 11.0)));
    unit.clearLog();
    unit.setLinePaced(true);

    size_t bytes = 0;
    size_t packets = 0;
    std::chrono::steady_clock::duration buildTime{};
    for (auto _ : state) {
        if (Link.PollReplyPending != 0) {
            state.SkipWithError("a poll reply is outstanding");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        window.Command2_Click();
        buildTime += std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        bytes += unit.received().size();
        packets += unit.traffic().size();
        unit.clearLog();
        state.ResumeTiming();
    }
    if (Link.PortOpen != -1 || !script.messageBoxes().empty())
        state.SkipWithError("the link failed during a Build");
    const double builds = static_cast<double>(state.iterations());
    const double exchanged = static_cast<double>(bytes) + kAcknowledgeBytes * static_cast<double>(packets);
    state.counters["bytes_exchanged_per_build"] = benchmark::Counter(exchanged / builds);
    state.counters["packets_per_build"] = benchmark::Counter(static_cast<double>(packets) / builds);
    const double wireSeconds = exchanged * kBitsPerByte / static_cast<double>(baud);
    state.counters["wire_seconds_per_build"] = benchmark::Counter(wireSeconds / builds);
    if (wireSeconds > 0)
        state.counters["build_time_per_wire_time"] =
            benchmark::Counter(std::chrono::duration<double>(buildTime).count() / wireSeconds);

    unit.setLinePaced(false);
    ui::Windows::unload(CtlSIF::kFormName);
    DisconnectVELQ();
    unsetenv("COM2");
    forgetWindows();
}
BENCHMARK(sifBuildOnThePacedLine)
    ->Arg(9600)
    ->Arg(38400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
