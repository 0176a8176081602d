// The Hi-Res graphic window's two hot paths: the full redraw of its plot
// (frame, grid and the 459 segments of the curve), and one mouse move over
// the plot (the readout and the cursor on the overlay). A move must keep up
// with the mouse, and a redraw follows every finished curve. The redraw is set
// against the same plot drawn one canvas line per segment.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "equalizers/curve_drawn_window.h"
#include "laid_out_main_window.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/scales.h"
#include "settings/settings.h"
#include "settings/type_table.h"
#include "ui/picture.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

CtlHiRes& openHiResWindow()
{
    resetPanelState();
    useLaidOutMainWindow();
    Settings.StageFilterType(1) = typeCode(FilterType::HiResGraphic);
    // A curve with a slope on every segment, so that no line is a point.
    for (int i = 0; i <= 459; ++i)
        Settings.HiResCurve(1, i) = -0.13f * static_cast<float>(i % 400);
    Panel.CurrentStage = 1;
    CtlHiRes& w = *ui::Windows::loadAs<CtlHiRes>();
    w.resize(w.size());
    return w;
}

void fullRedraw(benchmark::State& state)
{
    CtlHiRes& w = openHiResWindow();
    for (auto _ : state) {
        w.DrawCurvePlot(1);
        benchmark::DoNotOptimize(w.FilterDisplay->image().constBits());
    }
    forgetWindows();
}

// For comparison: the same plot with each of the curve's segments drawn as a
// canvas line of its own (a painting begun and ended per segment).
void redrawLineByLine(benchmark::State& state)
{
    CtlHiRes& w = openHiResWindow();
    const ui::Pen cyan{QColor(0, 255, 255), 1, ui::PenStyle::Solid};
    for (auto _ : state) {
        w.DrawCurvePlot(0);
        for (int i = 0; i < 459; ++i)
            w.FilterDisplay->line(w.pointX(i), DbToGraphY(Settings.HiResCurve(1, i)), w.pointX(i + 1),
                                  DbToGraphY(Settings.HiResCurve(1, i + 1)), cyan);
        benchmark::DoNotOptimize(w.FilterDisplay->image().constBits());
    }
    forgetWindows();
}

void mouseMove(benchmark::State& state)
{
    CtlHiRes& w = openHiResWindow();
    bool left = true;
    for (auto _ : state) {
        const QPointF at = w.FilterDisplay->widgetPointAt(left ? 2000 : 5000, left ? 800 : 1600);
        QMouseEvent move(QEvent::MouseMove, at, w.FilterDisplay->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w.FilterDisplay, &move);
        left = !left;
    }
    if (w.MarkerXLabel->text() == QStringLiteral("-----") || w.cursorX() == -999)
        state.SkipWithError("the moves did not reach the window");
    forgetWindows();
}

BENCHMARK(fullRedraw)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(redrawLineByLine)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(mouseMove)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
