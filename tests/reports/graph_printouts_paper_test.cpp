// The graph printouts through the painter back end: onto a white image at
// 144 dpi (10 twips a pixel), probed at positions computed from the graph's
// origin, and once to a PDF file, read back with the poppler tools (page
// count, text, and the page rendered at 144 dpi with the same probes).
#include "reports/graph_printouts.h"

#include "link/polls.h"
#include "panel_state.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

namespace {

using reports::AnalyzerPrintState;

// The painter back end, noting the first line it draws (the frame's left
// edge starts at (x0 + 499, y0 + 90)) to find the graph's origin.
class ProbedPainterPrinter : public reports::PainterPagePrinter {
public:
    using reports::PainterPagePrinter::PainterPagePrinter;
    std::optional<QPointF> firstLine;

protected:
    void drawLineSegment(QPointF from, QPointF to, reports::LineStyle style) override
    {
        if (!firstLine)
            firstLine = from;
        reports::PainterPagePrinter::drawLineSegment(from, to, style);
    }
};

AnalyzerPrintState analyzerState(int traceOption)
{
    AnalyzerPrintState state;
    state.traceOption = traceOption;
    state.markerPoint = 600;
    state.bandwidth = QStringLiteral("3234");
    state.blueSignal = QStringLiteral("Input 1");
    state.yellowSignal = QStringLiteral("Output 1");
    state.blueGain = QStringLiteral(" 0dB");
    state.yellowGain = QStringLiteral(" 0dB");
    state.markerFrequency = QStringLiteral(" 2113");
    state.blueMarker = QStringLiteral("-30.2");
    state.yellowMarker = QStringLiteral("-70.0");
    state.averagerMode = QStringLiteral("Exponential");
    state.numAverages = QStringLiteral(" 2");
    return state;
}

reports::PrintoutHeading heading()
{
    return {QStringLiteral("Paper check"), QDateTime(QDate(2026, 3, 7), QTime(9, 30)), QStringLiteral("3.2 kHz"),
            QStringLiteral("Mono"), QStringLiteral("1")};
}

// Blue on the 0 dB row but for points 300..310 at level 100.
void fillBuffers()
{
    LiveData.SpectrumBufferA.fill(192);
    for (std::size_t p = 300; p <= 310; ++p)
        LiveData.SpectrumBufferA[p] = 100;
    LiveData.SpectrumBufferB.fill(0);
}

bool dark(const QImage& image, double xTwips, double yTwips, double twipsPerPixel, QPointF offsetPixels = {})
{
    // One pixel of slack each way: a line a twip off a pixel edge may land
    // on either neighbour.
    const int cx = qRound(xTwips / twipsPerPixel + offsetPixels.x());
    const int cy = qRound(yTwips / twipsPerPixel + offsetPixels.y());
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = cx + dx;
            const int y = cy + dy;
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128)
                return true;
        }
    return false;
}

// Probes of an analyzer graph whose origin is (x0, y0) in twips: corners,
// the dotted -10 dB row with its gaps, the blue trace at point 305 and away
// from it, and the marker at point 600.
void probeAnalyzerGraph(const QImage& image, double x0, double y0, double twipsPerPixel, QPointF offset = {})
{
    EXPECT_TRUE(dark(image, x0 + 499, y0 + 90, twipsPerPixel, offset)) << "top left corner";
    EXPECT_TRUE(dark(image, x0 + 6939, y0 + 2865, twipsPerPixel, offset)) << "bottom right corner";
    EXPECT_FALSE(dark(image, x0 + 300, y0 + 1500, twipsPerPixel, offset)) << "left of the frame";
    int inked = 0;
    int gaps = 0;
    const int row = qRound((y0 + 495) / twipsPerPixel + offset.y());
    for (double x = x0 + 1400; x < x0 + 2000; x += twipsPerPixel) {
        const int column = qRound(x / twipsPerPixel + offset.x());
        int darkest = 255;
        for (int r = row - 1; r <= row + 1; ++r)
            darkest = std::min(darkest, qGray(image.pixel(column, r)));
        (darkest < 128 ? inked : gaps) += 1;
    }
    EXPECT_GT(inked, 5) << "dotted row";
    EXPECT_GT(gaps, 5) << "dotted row";
    const double tracePointX = x0 + 500 + 7 * 305;
    EXPECT_TRUE(dark(image, tracePointX, y0 + 100 + 92 * 2765.0 / 185, twipsPerPixel, offset)) << "trace at level 100";
    EXPECT_FALSE(dark(image, tracePointX, y0 + 2000, twipsPerPixel, offset)) << "below the trace";
    const double markerX = x0 + 500 + 7 * 600;
    EXPECT_TRUE(dark(image, markerX, y0 + 2200, twipsPerPixel, offset)) << "marker";
    EXPECT_FALSE(dark(image, markerX + 4 * twipsPerPixel, y0 + 2200, twipsPerPixel, offset)) << "beside the marker";
}

QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class PrintoutsOnPaper : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPanelState();
        fillBuffers();
    }
    void TearDown() override { forgetWindows(); }
};

TEST_F(PrintoutsOnPaper, AnalyzerOnAnImage)
{
    QImage image(1200, 1600, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(144 / 0.0254));
    image.setDotsPerMeterY(qRound(144 / 0.0254));
    image.fill(Qt::white);
    std::optional<QPointF> frame;
    {
        ProbedPainterPrinter printer(&image);
        ASSERT_TRUE(printer.active());
        printer.setFont(reports::reportFont(9));
        ASSERT_TRUE(reports::PrintSpectrumAnalyzer(printer, false, analyzerState(0), std::nullopt));
        frame = printer.firstLine;
        // The origin: column 15 after two empty lines, in whole twips.
        EXPECT_DOUBLE_EQ(frame->x() - 499, std::nearbyint(14 * printer.columnWidth()));
    }
    ASSERT_TRUE(frame.has_value());
    probeAnalyzerGraph(image, frame->x() - 499, frame->y() - 90, 10);
}

TEST_F(PrintoutsOnPaper, StandaloneBothToPdf)
{
    const QString pdfinfo = tool("pdfinfo");
    const QString pdftotext = tool("pdftotext");
    const QString pdftoppm = tool("pdftoppm");
    if (pdfinfo.isEmpty() || pdftotext.isEmpty() || pdftoppm.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ANALYZER.PDF"));
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    std::optional<QPointF> frame;
    {
        ProbedPainterPrinter printer(&pdf);
        ASSERT_TRUE(printer.active());
        ASSERT_TRUE(reports::PrintSpectrumAnalyzer(printer, true, analyzerState(2), heading()));
        frame = printer.firstLine;
    }
    EXPECT_TRUE(run(pdfinfo, {path}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    // The layout's spacing is the tool's guess: runs of blanks compared as one.
    const QString text = run(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")}).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Spectrum Analyzer Data")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bandwidth: 3.2 kHz")));
    EXPECT_TRUE(text.contains(QStringLiteral("Blue Trace: Input 1 Gain: 0dB")));
    EXPECT_TRUE(text.contains(QStringLiteral("Yellow Trace: Output 1 Gain: 0dB")));
    EXPECT_EQ(text.count(QStringLiteral("Averager Mode:Exponential (Num. Avgs = 2)")), 2);
    EXPECT_EQ(text.count(QStringLiteral("3234 Hz")), 2);

    // The page at 144 dpi: the printable area starts at the page layout's
    // margins, 2 pixels a point.
    ASSERT_EQ(QProcess::execute(pdftoppm, {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"),
                                           QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("page"))}),
              0);
    QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    const QPointF margin = pdf.pageLayout().paintRect(QPageLayout::Point).topLeft() * 2;
    ASSERT_TRUE(frame.has_value());
    probeAnalyzerGraph(page, frame->x() - 499, frame->y() - 90, 10, margin);
}

} // namespace
