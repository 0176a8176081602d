// One tick of the parametric windows' meter (overload display and a 42-cell
// bargraph) and one tick of the compressor/expander windows' meters (the five
// routines: levels, both bars with their knee lines, the gain line and the
// marker), each on the pictures the windows give them, at the sizes of the
// windows. A tick has to stay far below its timer's 100 ms and 50 ms.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "equalizers/dynamics_meter.h"
#include "equalizers/parametric_meter.h"
#include "link/unit_status.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/make_control.h"
#include "ui/picture.h"

#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace {

void parametricTick(benchmark::State& state)
{
    QWidget frame;
    QVector<QLineEdit*> boxes;
    for (int i = 0; i < 4; ++i)
        boxes.push_back(ui::make<QLineEdit>(&frame, QStringLiteral("BoostText%1").arg(i), 0, 0, 975, 375));
    ParametricMeter meter(ParametricWindowKind::TriParametric, frame, boxes);
    meter.takeColours();
    meter.serve(1);
    Settings.ChannelConfiguration = 0;
    Unit.LevelArray(1) = 20675;
    int16_t nibble = 0;
    for (auto _ : state) {
        // The overload changes every tick, so every box colour is written.
        Unit.SlotOverloadBits(1) = nibble;
        nibble = static_cast<int16_t>(nibble == 0 ? 8 : 0);
        meter.tick();
    }
}

struct TransferWindow : DynamicsMeterWindow {
    QWidget form;
    QWidget gainFrame{&form};
    ui::Picture* picture = ui::make<ui::Picture>(&form, QStringLiteral("Picture1"), 1200, 180, 5250, 5250);
    int16_t meterSlot() const override { return 1; }
    int16_t compThreshold() const override { return -40; }
    int16_t limitThreshold() const override { return -10; }
    int32_t kneeBY() const override { return 600; }
    int32_t kneeCY() const override { return 1500; }
    ui::Picture& transferPicture() override { return *picture; }
};

void dynamicsTick(benchmark::State& state)
{
    TransferWindow window;
    window.picture->setScale(0, 0, 6000, 6000);
    ui::placeTwips(window.gainFrame, 6600, 3000, 2300, 1800);
    DynamicsMeter meter(window, window.form, window.gainFrame, 240);
    Link.PortOpen = -1;
    int32_t word = 120;
    for (auto _ : state) {
        // Level and gain move every tick, so the gain line is redrawn too.
        Unit.LevelArray(1) = word;
        word = word == 120 ? 63608 : 120;
        meter.LCE_Timer_Timer();
    }
    meter.LCE_Timer->stop();
    Link.PortOpen = 0;
}

BENCHMARK(parametricTick)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(dynamicsTick)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
