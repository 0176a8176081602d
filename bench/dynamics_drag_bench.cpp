// One step of a drag on the compressor/expander window's transfer curve: the
// mouse moves with the left button held, the compression threshold's spin
// control follows, its handler redraws the curve (erasing the old one and
// repairing the grid) and the threshold markers, and stores the six values.
// Each step moves the knee by 10 dB, so every step changes the value and does
// all of it. A drag must keep up with the mouse: far below a millisecond.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "equalizers/dynamics_window.h"
#include "laid_out_main_window.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/picture.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

void sendMove(DynamicsWindow& w, double x, double y)
{
    const QPointF at = w.Picture1->widgetPointAt(x, y);
    QMouseEvent move(QEvent::MouseMove, at, w.Picture1->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w.Picture1, &move);
}

void dragStep(benchmark::State& state)
{
    resetPanelState();
    useLaidOutMainWindow();
    Settings.LceEqLimitThreshold(9) = -10;
    Settings.LceEqCompThreshold(9) = -40;
    Settings.LceEqCompRatio(9) = 2;
    Settings.LceEqExpRatio(9) = 2;
    Panel.CurrentEqualizer = 1;
    CtlLCE_EQ& w = *ui::Windows::loadAs<CtlLCE_EQ>();
    w.resize(w.size());
    w.Form_Activate();
    // Take hold of the compression knee.
    const QPointF at = w.Picture1->widgetPointAt(3600, 4000);
    QMouseEvent press(QEvent::MouseButtonPress, at, w.Picture1->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w.Picture1, &press);
    if (w.DragCompKnee == 0) {
        state.SkipWithError("the press did not take hold of the compression knee");
        return;
    }
    bool left = true;
    for (auto _ : state) {
        sendMove(w, left ? 3030 : 3630, 4000);
        left = !left;
    }
    if (w.CompThreshold != (left ? -39 : -49)) // left: the last move went right
        state.SkipWithError("the moves did not reach the window");
    forgetWindows();
}

BENCHMARK(dragStep)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
