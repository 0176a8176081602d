// A standalone spectrum analyzer printout with both traces ("Both": two graphs
// of 920 points each, heading and page header) written to a PDF file through
// the painter back end, against the same printout on the recording printer
// (the printout's own work without the PDF engine). Reported as medians; the
// ratio shows what the PDF engine costs.
//
// Goal: the PDF printout under 200 ms. Run on the offscreen platform (set here
// when QT_QPA_PLATFORM is not).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "link/polls.h"
#include "recording_page_printer.h"
#include "reports/graph_printouts.h"
#include "settings/settings.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <random>

namespace {

reports::AnalyzerPrintState bothTraces()
{
    reports::AnalyzerPrintState state;
    state.traceOption = 2;
    state.markerPoint = 460;
    state.bandwidth = QStringLiteral("16172");
    state.blueSignal = QStringLiteral("Input 1");
    state.yellowSignal = QStringLiteral("Output 1");
    state.blueGain = QStringLiteral(" 0dB");
    state.yellowGain = QStringLiteral(" 0dB");
    state.markerFrequency = QStringLiteral(" 8096");
    state.blueMarker = QStringLiteral("-31.2");
    state.yellowMarker = QStringLiteral("-44.0");
    state.averagerMode = QStringLiteral("Exponential");
    state.numAverages = QStringLiteral(" 16");
    return state;
}

reports::PrintoutHeading heading()
{
    return {QStringLiteral("Benchmark setup with a description of some length"), QDateTime::currentDateTime(),
            QStringLiteral("16 kHz"), QStringLiteral("Mono"), QStringLiteral("2")};
}

void noisyFrames()
{
    InitSettings();
    Settings.SampleFrequency = 36000;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> level(40, 200);
    for (auto& byte : LiveData.SpectrumBufferA)
        byte = static_cast<uint8_t>(level(random));
    for (auto& byte : LiveData.SpectrumBufferB)
        byte = static_cast<uint8_t>(level(random));
}

void bothToPdf(benchmark::State& state)
{
    noisyFrames();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ANALYZER.PDF"));
    for (auto _ : state) {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(path);
        reports::PainterPagePrinter printer(&pdf);
        if (!reports::PrintSpectrumAnalyzer(printer, true, bothTraces(), heading()))
            state.SkipWithError("the printout failed");
    }
}

void bothRecorded(benchmark::State& state)
{
    noisyFrames();
    for (auto _ : state) {
        RecordingPagePrinter printer;
        if (!reports::PrintSpectrumAnalyzer(printer, true, bothTraces(), heading()))
            state.SkipWithError("the printout failed");
        benchmark::DoNotOptimize(printer.items().size());
    }
}

BENCHMARK(bothToPdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(bothRecorded)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
