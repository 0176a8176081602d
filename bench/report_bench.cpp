// The setup report of the largest setup (stereo, four stages of the types with
// the most lines, two 20-band equalizers): the report text built from the
// settings and the main window (it runs under the busy pointer when a report
// is asked for, goal about 5 ms), and the whole report printed to a PDF file
// with its graphs (goal about half a second). The graphs are stand-ins that
// draw what a curve printout draws: a frame and a 460-point polyline. The
// reference is the same report written as a text file, which does no layout.
//
// Run on the offscreen platform (set here when QT_QPA_PLATFORM is not).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "laid_out_main_window.h"
#include "link/update_driver.h"
#include "main/apply_dsp_setup.h"
#include "main/ravaza_control.h"
#include "panel_state.h"
#include "reports/page_printer.h"
#include "reports/report_file.h"
#include "reports/report_printing.h"
#include "reports/setup_report.h"
#include "settings/settings.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <cmath>

namespace {

void prepareLargestSetup()
{
    resetPanelState();
    useLaidOutMainWindow();
    updateRunStandInForTests().UpdateProcessor = [](int16_t) {};
    SettingsModel& S = Settings;
    S.ChannelConfiguration = 2;
    S.DspStageCount = 4;
    S.StageFilterType(1) = 8;   // multiple notch: 32 lines
    S.StageFilterType(2) = 10;  // multiple slot: 32 lines
    S.StageFilterType(3) = 13;  // 20-band graphic filter
    S.StageFilterType(4) = 12;  // Hi-Res graphic: a graph
    S.EqualizerType(1) = 0;
    S.EqualizerType(2) = 0;
    S.SetupDescriptionText = QStringLiteral("Largest setup\nfor the report benchmark");
    ui::Windows::get<RavazaControl>();
    ApplyDSPSetup(1);
}

bool curveGraph(reports::PagePrinter& printer)
{
    const double x0 = 500;
    const double y0 = printer.currentY();
    printer.drawLine({x0, y0}, {x0 + 6900, y0});
    printer.drawLine({x0, y0 + 2865}, {x0 + 6900, y0 + 2865});
    printer.setCurrentX(x0);
    printer.setCurrentY(y0 + 1400);
    for (int i = 1; i < 460; ++i)
        printer.lineTo({x0 + i * 15.0, y0 + 1400 + 600 * std::sin(i / 23.0)});
    printer.setCurrentX(0);
    printer.setCurrentY(y0 + 3200);
    return true;
}

// The running panel's print context with the curve graphs drawn as above.
reports::ReportPrintContext printContext()
{
    reports::ReportPrintContext context = reports::currentPrintContext();
    context.graphs.graphicFilterResponse = [](reports::PagePrinter& p, int, bool) { return curveGraph(p); };
    context.graphs.inverseFilterResponse = [](reports::PagePrinter& p, int) { return curveGraph(p); };
    return context;
}

QString largestReport()
{
    QString report;
    reports::BuildSetupReport(report);
    return report;
}

void buildReport(benchmark::State& state)
{
    prepareLargestSetup();
    for (auto _ : state) {
        QString report;
        if (!reports::BuildSetupReport(report))
            state.SkipWithError("the report could not be built");
        benchmark::DoNotOptimize(report);
    }
    state.counters["lines"] = static_cast<double>(largestReport().count(QLatin1Char('\r')));
}

void printReportToPdf(benchmark::State& state)
{
    prepareLargestSetup();
    const QString report = largestReport();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("REPORT.PDF"));
    for (auto _ : state) {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(path);
        reports::PainterPagePrinter printer(&pdf);
        if (!reports::PrintReport(printer, report, false, printContext()))
            state.SkipWithError("the report could not be printed");
    }
}

void writeReportFile(benchmark::State& state)
{
    prepareLargestSetup();
    const QString report = largestReport();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("REPORT.TXT"));
    for (auto _ : state) {
        if (!reports::WriteReportToFile(report, path, false, false))
            state.SkipWithError("the report file could not be written");
    }
}

} // namespace

BENCHMARK(buildReport)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(printReportToPdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(writeReportFile)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, [] { resetPanelState(); });
}
