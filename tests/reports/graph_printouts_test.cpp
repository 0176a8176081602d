// The graph printouts on the recording page printer (fixed metrics: 240 twips
// a line, 120 a column), so every element is checked in exact twips: frame,
// grid and its style, labels and their places, the polyline's points and the
// marker. The printout starts at the top of the page, so its origin after two
// empty lines and column 15 is (1680, 480); the response printouts take it
// without empty lines, at (1680, 0).
#include "reports/graph_printouts.h"

#include "reports/report_printing.h"

#include "adaptive/sif_window.h"
#include "equalizers/curve_drawn_window.h"
#include "link/polls.h"
#include "main/program_identity.h"
#include "core/program_info.h"
#include "panel_state.h"
#include "recording_page_printer.h"
#include "settings/scales.h"
#include "settings/settings.h"
#include "settings/panel_state.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "ui/form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

using reports::AnalyzerPrintState;
using reports::CoefDisplayPrintState;
using reports::LineStyle;

// Fixed recording metrics in twips: 240 a line, 120 a column; the fourth field is the page height,
// which the page checks below read as kMetrics.pageHeight.
constexpr PrinterMetrics kMetrics{240, 120, 11520, 15840};
// Column 15 lies 14 columns of 120 twips from the left, 1680; two empty lines of 240 put the
// analyzer origin at 480.
constexpr double kX0 = 14 * 120;
constexpr double kY0 = 2 * 240;

// One recorded line, from its two ends and its style.
struct Segment {
    QPointF from;
    QPointF to;
    LineStyle style = LineStyle::Solid;
};

class GraphPrintouts : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPanelState();
        // Sample frequency 7200 with bandwidth index 0 gives the upper frequency label "3234 Hz"
        // that the graph tests expect.
        Settings.SampleFrequency = 7200;
        Settings.BandwidthIndex = 0;
    }
    void TearDown() override { forgetWindows(); }

    // Lines in the order they were drawn; the tests index into this order, so the frame, grid,
    // trace and marker must keep it.
    std::vector<Segment> lines() const
    {
        std::vector<Segment> found;
        for (const PrintedItem& item : printer->items())
            if (item.kind == PrintedItem::Kind::Line)
                found.push_back({item.at, item.to, item.style});
        return found;
    }
    // The place of the first text item that equals text, or (-1, -1).
    QPointF textPlace(const QString& text) const
    {
        for (const PrintedItem& item : printer->items())
            if (item.kind == PrintedItem::Kind::Text && item.text == text)
                return item.at;
        return QPointF(-1, -1);
    }
    QStringList texts() const
    {
        QStringList found;
        for (const PrintedItem& item : printer->items())
            if (item.kind == PrintedItem::Kind::Text)
                found << item.text;
        return found;
    }
    // Only text and line items count: a started page or other recorded items still leave this
    // true.
    bool nothingPrinted() const
    {
        for (const PrintedItem& item : printer->items())
            if (item.kind == PrintedItem::Kind::Text || item.kind == PrintedItem::Kind::Line)
                return false;
        return true;
    }

    static AnalyzerPrintState analyzer(int traceOption)
    {
        AnalyzerPrintState state;
        state.traceOption = traceOption;
        // Point 100 puts the marker at 500 + 7 · 100 = 1200 twips from the origin.
        state.markerPoint = 100;
        state.bandwidth = QStringLiteral("3234");
        state.blueSignal = QStringLiteral("Input 1");
        state.yellowSignal = QStringLiteral("Output 1");
        // The leading blank in a gain reaches the caption, so it reads "Gain:  10dB" with two
        // blanks.
        state.blueGain = QStringLiteral(" 10dB");
        state.yellowGain = QStringLiteral(" 0dB");
        state.markerFrequency = QStringLiteral(" 355");
        state.blueMarker = QStringLiteral("-12.5");
        state.yellowMarker = QStringLiteral("-40.1");
        state.averagerMode = QStringLiteral("Peak Hold");
        state.numAverages = QStringLiteral(" 2");
        return state;
    }
    static reports::PrintoutHeading heading()
    {
        return {QStringLiteral("Tower site"), QDateTime(QDate(2026, 3, 7), QTime(14, 5)), QStringLiteral("3.2 kHz"),
                QStringLiteral("Mono"), QStringLiteral("2")};
    }
    // n coefficients from start on the 1X scale, with the marker on marker.
    static CoefDisplayPrintState coefficients(int start, const QString& zoom, int marker)
    {
        CoefDisplayPrintState state;
        state.windowStart = start;
        state.filterSelect = 0;
        state.scaleOption = 0;
        state.zoomSelected = true;
        state.zoomCaption = zoom;
        state.filterCaption = QStringLiteral("Filter  1");
        state.xAxisMin = QStringLiteral("0.000");
        state.xAxisMax = QStringLiteral("4.444");
        state.markerX = QStringLiteral("1.111");
        // The leading blank gives the readout "(Coef #  5)".
        state.coefNumber = QStringLiteral(" ") + QString::number(marker);
        state.markerY = QStringLiteral("0.2500");
        return state;
    }

    // Tests replace the printer whenever a case needs a recording of its own.
    std::unique_ptr<RecordingPagePrinter> printer = std::make_unique<RecordingPagePrinter>(kMetrics);
};

// ---------------------------------------------------------------- analyzer

TEST_F(GraphPrintouts, AnalyzerFrameGridAndLabelsInTheirPlaces)
{
    ASSERT_TRUE(reports::PrintSpectrumAnalyzer(*printer, false, analyzer(0), std::nullopt));
    const std::vector<Segment> found = lines();
    // Four frame lines, six dotted rows and seven dotted columns come first: 17 lines.
    ASSERT_GE(found.size(), 17u);
    const auto at = [](double dx, double dy) { return QPointF(kX0 + dx, kY0 + dy); };
    // The frame runs from the top-left corner clockwise back to it, one twip outside the grid's
    // 500..6938 span.
    std::vector<Segment> expected = {
        {at(499, 90), at(499, 2865)},
        {at(499, 2865), at(6939, 2865)},
        {at(6939, 2865), at(6939, 90)},
        {at(6939, 90), at(499, 90)},
    };
    // Dotted rows 395 twips apart from 495 down to 2470, the -10 to -60 dB rows; 0 dB lies at 100
    // and -70 dB at 2865.
    for (int y : {495, 890, 1285, 1680, 2075, 2470})
        expected.push_back({at(500, y), at(6938, y), LineStyle::Dotted});
    // Dotted columns every 805 twips from 1305 to 6135, dividing the 920 points of 7 twips each
    // into eight parts.
    for (int x : {1305, 2110, 2915, 3720, 4525, 5330, 6135})
        expected.push_back({at(x, 100), at(x, 2865), LineStyle::Dotted});
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found[i].from, expected[i].from) << i;
        EXPECT_EQ(found[i].to, expected[i].to) << i;
        EXPECT_EQ(found[i].style, expected[i].style) << i;
    }
    // The trace and the marker are solid again.
    EXPECT_EQ(found[17].style, LineStyle::Solid);
    EXPECT_EQ(found.back().style, LineStyle::Solid);

    const QStringList dbLabels = {"0dB", "-10", "-20", "-30", "-40", "-50", "-60", "-70"};
    // The eight dB labels stand at the origin's column, 395 twips apart.
    for (int k = 0; k < dbLabels.size(); ++k)
        EXPECT_EQ(textPlace(dbLabels[k]), at(0, 395 * k)) << k;
    EXPECT_EQ(textPlace(QStringLiteral("0")), at(480, 3035));
    EXPECT_EQ(textPlace(QStringLiteral("3234 Hz")), at(6500, 3035));
    EXPECT_EQ(textPlace(QStringLiteral("Blue Trace: Input 1   Gain:  10dB")), at(500, -200));
    EXPECT_EQ(textPlace(QStringLiteral("Freq:  355 Hz    Mag: -12.5 dB")), at(1000, 3000));
    EXPECT_EQ(textPlace(QStringLiteral("Averager Mode:Peak Hold")), at(0, 3500));
    // The order: frame, grid, labels, trace; the trace's labels after it.
    const QStringList order = texts();
    // The dB labels open the text; "3234 Hz" is tenth, after the eight dB labels and "0".
    EXPECT_EQ(order.first(), QStringLiteral("0dB"));
    EXPECT_EQ(order.indexOf(QStringLiteral("3234 Hz")), 9);
}

TEST_F(GraphPrintouts, AnalyzerTraceLiesOnItsOwnGrid)
{
    // Level 192 is 0 dB, on the grid's 0 dB row; one level is 70/185 dB; the
    // trace stays inside the frame.
    struct LevelCase {
        int point;
        uint8_t level;
        double y;
    };
    // A level maps to 100 + (192 - level) · 2765 / 185, held to 100..2865: 255 would be above the
    // frame and is held at 100, and 0 gives about 2869.6, held at 2865.
    const LevelCase cases[] = {
        {0, 255, 100},
        {1, 192, 100},
        {2, 186, 100 + 6 * 2765.0 / 185},
        {450, 100, 100 + 92 * 2765.0 / 185},
        {919, 0, 2865},
    };
    LiveData.SpectrumBufferA.fill(192);
    for (const LevelCase& c : cases)
        LiveData.SpectrumBufferA[static_cast<std::size_t>(c.point)] = c.level;
    ASSERT_TRUE(reports::PrintSpectrumAnalyzer(*printer, false, analyzer(0), std::nullopt));
    const std::vector<Segment> found = lines();
    // 17 grid lines, one trace segment for each of the 920 points, and the marker.
    ASSERT_EQ(found.size(), 17u + 920u + 1u);
    // The first segment runs from the plot's bottom-left corner.
    EXPECT_EQ(found[17].from, QPointF(kX0 + 500, kY0 + 2865));
    for (const LevelCase& c : cases) {
        // Point p ends the segment at index 17 + p, at x = 500 + 7p from the origin.
        const Segment& s = found[17 + static_cast<std::size_t>(c.point)];
        EXPECT_DOUBLE_EQ(s.to.x(), kX0 + 500 + 7 * c.point) << int(c.level);
        EXPECT_NEAR(s.to.y(), kY0 + c.y, 1e-9) << int(c.level);
    }
    // The marker at point 100.
    const Segment& marker = found.back();
    // The marker stops one twip short of the bottom edge, at 2864.
    EXPECT_EQ(marker.from, QPointF(kX0 + 500 + 700, kY0 + 100));
    EXPECT_EQ(marker.to, QPointF(kX0 + 500 + 700, kY0 + 2864));
}

TEST_F(GraphPrintouts, AnalyzerTraceChoices)
{
    LiveData.SpectrumBufferA.fill(192);  // blue on the 0 dB row
    LiveData.SpectrumBufferB.fill(0);    // yellow on the bottom edge
    struct TraceCase {
        const char* name;
        int option;
        QStringList traceLabels;
        std::vector<double> traceY;  // y of point 0 per graph, from that graph's origin
    };
    const TraceCase cases[] = {
        {"blue", 0, {"Blue Trace: Input 1   Gain:  10dB"}, {100}},
        {"yellow", 1, {"Yellow Trace: Output 1   Gain:  0dB"}, {2865}},
        {"both: blue first", 2, {"Blue Trace: Input 1   Gain:  10dB", "Yellow Trace: Output 1   Gain:  0dB"}, {100, 2865}},
        {"none: the frame alone", -1, {}, {}},
    };
    for (const TraceCase& c : cases) {
        printer = std::make_unique<RecordingPagePrinter>(kMetrics);
        ASSERT_TRUE(reports::PrintSpectrumAnalyzer(*printer, false, analyzer(c.option), std::nullopt)) << c.name;
        QStringList traceLabels;
        for (const QString& text : texts())
            if (text.contains(QStringLiteral(" Trace: ")))
                traceLabels << text;
        EXPECT_EQ(traceLabels, c.traceLabels) << c.name;
        // The averager line comes once per graph; the dB labels appear even for the frame alone,
        // so "-70" is counted at least once.
        EXPECT_EQ(texts().count(QStringLiteral("Averager Mode:Peak Hold")), c.traceLabels.size()) << c.name;
        EXPECT_EQ(texts().count(QStringLiteral("-70")), std::max<qsizetype>(c.traceLabels.size(), 1)) << c.name;
        const std::vector<Segment> found = lines();
        const std::size_t graphLines = 17 + 920 + 1;
        // With no trace only the 17 frame and grid lines are drawn; otherwise each graph adds 938
        // lines.
        ASSERT_EQ(found.size(), c.traceY.empty() ? 17u : graphLines * c.traceY.size()) << c.name;
        for (std::size_t g = 0; g < c.traceY.size(); ++g) {
            // Each graph's origin is found from its frame's left edge, which starts 90 twips below
            // it.
            const Segment& frameLeft = found[g * graphLines];
            const double y0 = frameLeft.from.y() - 90;
            // Blue at level 192 sits on the 0 dB row, 100; yellow at level 0 is held at the bottom
            // edge, 2865.
            EXPECT_DOUBLE_EQ(found[g * graphLines + 17].to.y(), y0 + c.traceY[g]) << c.name << g;
        }
    }
    // "Both": the second graph follows the first's averager line (a line end),
    // four empty lines and column 15.
    printer = std::make_unique<RecordingPagePrinter>(kMetrics);
    ASSERT_TRUE(reports::PrintSpectrumAnalyzer(*printer, false, analyzer(2), std::nullopt));
    const std::vector<Segment> found = lines();
    EXPECT_EQ(found[938].from, QPointF(kX0 + 499, kY0 + 3500 + 5 * 240 + 90));
}

TEST_F(GraphPrintouts, AnalyzerAveragerLine)
{
    struct AveragerCase {
        QString mode;
        QStringList expected;
    };
    const AveragerCase cases[] = {
        {QStringLiteral("Peak Hold"), {"Averager Mode:Peak Hold"}},
        {QStringLiteral("No Average"), {"Averager Mode:No Average"}},
        {QStringLiteral("Exponential"), {"Averager Mode:Exponential", "  (Num. Avgs = 2)"}},
    };
    for (const AveragerCase& c : cases) {
        printer = std::make_unique<RecordingPagePrinter>(kMetrics);
        AnalyzerPrintState state = analyzer(0);
        state.averagerMode = c.mode;
        ASSERT_TRUE(reports::PrintSpectrumAnalyzer(*printer, false, state, std::nullopt));
        const QStringList all = texts();
        // The last texts of the printout are the averager line, which Exponential splits into two
        // texts.
        const QStringList tail = all.mid(all.size() - c.expected.size());
        EXPECT_EQ(tail, c.expected) << c.mode.toStdString();
        // The count follows on the same line, the next text goes below it.
        if (c.expected.size() == 2) {
            // The count is printed 25 columns right of the origin on the averager's own line.
            EXPECT_EQ(textPlace(c.expected[1]), QPointF(kX0 + 25 * 120, kY0 + 3500));
        }
        // One line end after the averager line, then one empty line.
        EXPECT_DOUBLE_EQ(printer->currentY(), kY0 + 3500 + 2 * 240) << c.mode.toStdString();
    }
}

TEST_F(GraphPrintouts, AnalyzerInTheReportKeepsTheFontButSetsItsSizeAndChecksThePage)
{
    QFont font(QStringLiteral("Serif"));
    font.setPointSize(12);
    printer->setFont(font);
    // More than 4500 twips above the bottom: the graph follows on the page.
    printer->setCurrentY(kMetrics.pageHeight - 4600);
    ASSERT_TRUE(reports::PrintSpectrumAnalyzer(*printer, false, analyzer(0), std::nullopt));
    EXPECT_EQ(printer->pagesStarted(), 1);
    // The origin lies two empty lines below the starting position, and the frame's left edge 90
    // twips below that.
    EXPECT_EQ(lines().front().from, QPointF(kX0 + 499, kMetrics.pageHeight - 4600 + 480 + 90));
    EXPECT_EQ(printer->font().family(), QStringLiteral("Serif"));
    // The family set before the call is kept; only the size becomes 9 points.
    EXPECT_DOUBLE_EQ(printer->font().pointSizeF(), 9);
    EXPECT_FALSE(printer->ended());
    // In a report the analyzer prints no page header and does not end the document.
    EXPECT_FALSE(texts().join(QString()).contains(QStringLiteral("Page ")));

    // Less than that: a new page first, the graph at its top.
    printer = std::make_unique<RecordingPagePrinter>(kMetrics);
    printer->setCurrentY(kMetrics.pageHeight - 4400);
    ASSERT_TRUE(reports::PrintSpectrumAnalyzer(*printer, false, analyzer(0), std::nullopt));
    // With 4400 twips left, less than the 4500 needed, a new page comes first and the graph starts
    // from its top, at the usual origin.
    EXPECT_EQ(printer->items().front().kind, PrintedItem::Kind::NewPage);
    EXPECT_EQ(lines().front().from, QPointF(kX0 + 499, kY0 + 90));
    EXPECT_EQ(lines().front().to.y(), kY0 + 2865);
}

TEST_F(GraphPrintouts, StandaloneAnalyzerIsOnePageWithItsHeading)
{
    // These settings give the "Adaptation: Enabled" and "Processor: Out" lines below.
    Settings.AdaptEnabled = 1;
    Settings.ProcessorIn = 0;
    ASSERT_TRUE(reports::PrintSpectrumAnalyzer(*printer, true, analyzer(2), heading()));
    EXPECT_EQ(printer->pagesStarted(), 1);
    EXPECT_TRUE(printer->ended());
    const QLocale locale = QLocale::system();
    const QDateTime printed = heading().printed;
    // Each text line of page 1 is prefixed with its line number; lines that are absent from the
    // list held nothing.
    const QStringList page = printer->textLines(1);
    // The description and the date are padded to 65 columns, then three blanks lead to the page
    // number and Initials:.
    const QStringList expectedTop = {
        "0:" + QStringLiteral("Tower site").leftJustified(65) + "   Page 1 of 1",
        "1:" + (QStringLiteral("Date Printed: ") + QLocale().toString(printed.date(), QLocale::ShortFormat)).leftJustified(65) +
            "   Initials:",
        "2:" + QString(90, QLatin1Char('_')),
        "5:Spectrum Analyzer Data",
        "7:" + program::title() + " Ravaza Control Version " + QString::number(program::versionMajor()) + "." +
            QString::number(program::versionMinor()),
        "8:Setup Report for " + locale.toString(printed.date(), QLocale::ShortFormat) + " " +
            locale.toString(printed.time(), QLocale::ShortFormat),
        "9:Description:",
        "10:Tower site",
        "12:System Settings:",
        "13:Bandwidth: 3.2 kHz",
        "14:Sample Frequency: 7.2000 kHz",
        "15:Configuration: Mono",
        "16:Number DSP Stages: 2",
        "17:Adaptation: Enabled",
        "18:Processor: Out",
    };
    ASSERT_GE(page.size(), expectedTop.size());
    EXPECT_EQ(page.mid(0, expectedTop.size()), expectedTop);
    // Heading columns 10, description and settings at 15.
    EXPECT_EQ(textPlace(QStringLiteral("Spectrum Analyzer Data")).x(), 9 * 120);
    EXPECT_EQ(textPlace(QStringLiteral("Processor: Out")).x(), 14 * 120);
    // The heading's 19 lines, two empty ones: the origin.
    EXPECT_EQ(lines().front().from, QPointF(kX0 + 499, 21 * 240 + 90));
    // Both graphs printed on the one page.
    EXPECT_EQ(texts().count(QStringLiteral("Averager Mode:Peak Hold")), 2);

    // Without a heading to print there is nothing standalone to print.
    printer = std::make_unique<RecordingPagePrinter>(kMetrics);
    // Standalone printing needs a heading; without one the call fails before drawing anything.
    EXPECT_FALSE(reports::PrintSpectrumAnalyzer(*printer, true, analyzer(0), std::nullopt));
    EXPECT_TRUE(nothingPrinted());
}

TEST_F(GraphPrintouts, StandaloneDescriptionWrapsAsInTheReport)
{
    reports::PrintoutHeading h = heading();
    const QString sixty(60, QLatin1Char('a'));
    // Sixty letters, a blank, a second word and a line break at the very end.
    h.description = sixty + QStringLiteral(" second\r\n");
    ASSERT_TRUE(reports::PrintSpectrumAnalyzer(*printer, true, analyzer(0), h));
    const QStringList page = printer->textLines(1);
    const qsizetype at = page.indexOf(QStringLiteral("9:Description:"));
    ASSERT_GE(at, 0);
    // The break at the very end leaves an empty line (nothing drawn on it)
    // before the blank line above "System Settings:".
    EXPECT_EQ(page.mid(at + 1, 3), (QStringList{"10:" + sixty + " ", "11:second", "14:System Settings:"}));
    // The continued line starts at column 15, like the description's first line.
    EXPECT_EQ(textPlace(QStringLiteral("second")).x(), 14 * 120);
}

TEST_F(GraphPrintouts, AnalyzerHiddenOrNotLoadedPrintsNothing)
{
    // With no state given the printout reads the analyzer window, and while it is not loaded both
    // forms fail.
    EXPECT_FALSE(reports::PrintSpectrumAnalyzer(*printer, true));
    EXPECT_FALSE(reports::PrintSpectrumAnalyzer(*printer, false));
    // Never loaded to find out.
    EXPECT_EQ(ui::Windows::find("SpecDisp"), nullptr);
    ASSERT_NE(ui::Windows::load("SpecDisp"), nullptr);  // loaded hidden
    // Loaded but hidden still fails, and nothing at all is recorded.
    EXPECT_FALSE(reports::PrintSpectrumAnalyzer(*printer, false));
    EXPECT_TRUE(printer->items().empty());
}

TEST_F(GraphPrintouts, GraphBeyondTheSixteenBitPositionsFails)
{
    // A page height of 40000 leaves room for the graph, so only the 16-bit limit can fail it.
    printer = std::make_unique<RecordingPagePrinter>(PrinterMetrics{240, 120, 11520, 40000});
    // The graph's lowest text lies 480 + 3500 twips below the start; starting here puts it at
    // 32768, one past 32767, and starting a twip higher fits.
    printer->setCurrentY(32767 - 3500 - 480 + 1);
    EXPECT_FALSE(reports::PrintSpectrumAnalyzer(*printer, false, analyzer(0), std::nullopt));
    EXPECT_TRUE(nothingPrinted());

    printer = std::make_unique<RecordingPagePrinter>(PrinterMetrics{240, 120, 11520, 40000});
    printer->setCurrentY(32767 - 3500 - 480);
    EXPECT_TRUE(reports::PrintSpectrumAnalyzer(*printer, false, analyzer(0), std::nullopt));
}

TEST_F(GraphPrintouts, RefusedPageOrDocumentFails)
{
    printer->failNewPage(true);
    // At the page's bottom a new page is needed; refusing it fails the printout before anything is
    // drawn.
    printer->setCurrentY(kMetrics.pageHeight);
    EXPECT_FALSE(reports::PrintSpectrumAnalyzer(*printer, false, analyzer(0), std::nullopt));
    EXPECT_TRUE(nothingPrinted());
}

// ---------------------------------------------------------- coefficients

TEST_F(GraphPrintouts, CoefficientFrameGridLabelsAndReadings)
{
    ASSERT_TRUE(reports::PrintCoefficientDisplay(*printer, false, coefficients(0, QStringLiteral("32"), 5), std::nullopt));
    const std::vector<Segment> found = lines();
    const auto at = [](double dx, double dy) { return QPointF(kX0 + dx, kY0 + dy); };
    // The coefficient graph's frame starts at the origin itself, 6669 by 2303 twips.
    std::vector<Segment> expected = {
        {at(0, 0), at(0, 2303)},
        {at(0, 2303), at(6669, 2303)},
        {at(6669, 2303), at(6669, 0)},
        {at(6669, 0), at(0, 0)},
    };
    // Nine dotted rows cut the height into ten bands; their places match 230.4 · k rounded, e.g. k
    // = 4 gives 921.6, printed at 922.
    for (int y : {230, 461, 691, 922, 1152, 1382, 1613, 1843, 2074})
        expected.push_back({at(10, y), at(6665, y), LineStyle::Dotted});
    // One dotted vertical line splits the frame.
    expected.push_back({at(3338, 0), at(3338, 2303), LineStyle::Dotted});
    ASSERT_GT(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found[i].from, expected[i].from) << i;
        EXPECT_EQ(found[i].to, expected[i].to) << i;
        EXPECT_EQ(found[i].style, expected[i].style) << i;
    }
    // Four frame lines, nine rows and the one vertical make 14 grid lines; the curve after them is
    // solid.
    EXPECT_EQ(found[14].style, LineStyle::Solid);
    EXPECT_EQ(textPlace(QStringLiteral("0")), at(-300, 1050));
    EXPECT_EQ(textPlace(QStringLiteral("+1.0")), at(-600, 0));
    EXPECT_EQ(textPlace(QStringLiteral("-1.0")), at(-600, 2100));
    EXPECT_EQ(textPlace(QStringLiteral("0.000 msec")), at(0, 2400));
    EXPECT_EQ(textPlace(QStringLiteral("4.444 msec")), at(6200, 2400));
    EXPECT_EQ(textPlace(QStringLiteral("Time: 1.111 msec  (Coef #  5)  Value: 0.2500")), at(900, 2700));
    EXPECT_EQ(textPlace(QStringLiteral("Filter  1")), at(0, -200));
    EXPECT_EQ(textPlace(QStringLiteral("# of Coefs Displayed: 32")), at(3000, -200));
    // 33 coefficients: 32 steps and the last one's vertical line, then the marker.
    EXPECT_EQ(found.size(), 14u + 65u + 1u);
    // The curve starts on the zero line, 1152 twips down.
    EXPECT_EQ(found[14].from, at(0, 1152));
    EXPECT_FALSE(printer->ended());
}

TEST_F(GraphPrintouts, CoefficientLevelsOnTheirScale)
{
    struct TapCase {
        const char* name;
        int scaleOption;
        int32_t tap;
        double y;
    };
    // 2^23, the tap value read as 1.0.
    const double full = 8388608;
    // A tap is drawn at 1152 - tap · gain / 65536 · 9, held to 20..2283, with gain 1 for 1X and
    // 200 for 200X: 4194304 at 1X gives 1152 - 576 = 576, and -0.0025 at 200X gives about 1152 +
    // 576.
    const TapCase cases[] = {
        {"1X, +1.0 at the top limit", 0, 8388608, 20},
        {"1X, -1.0 at the bottom limit", 0, -8388608, 2283},
        {"1X, +0.5", 0, 4194304, 576},
        {"200X, +0.005 reaches the top", 7, static_cast<int32_t>(std::lround(0.005 * full)), 20},
        {"200X, -0.0025 half way down", 7, static_cast<int32_t>(std::lround(-0.0025 * full)),
         1152 + std::lround(0.0025 * full) * 200.0 / 65536 * 9},
        {"200X, -0.01 held at the bottom", 7, static_cast<int32_t>(std::lround(-0.01 * full)), 2283},
        {"no scale: every tap on the zero line", -1, 8388608, 1152},
    };
    for (const TapCase& c : cases) {
        printer = std::make_unique<RecordingPagePrinter>(kMetrics);
        LiveData.CoefBuffer.fill(0);
        LiveData.CoefBuffer[10] = c.tap;
        CoefDisplayPrintState state = coefficients(10, QStringLiteral("32"), 10);
        state.scaleOption = c.scaleOption;
        ASSERT_TRUE(reports::PrintCoefficientDisplay(*printer, false, state, std::nullopt)) << c.name;
        const std::vector<Segment> found = lines();
        // Coefficient 10 is the first: its jump from the zero line, then its step.
        EXPECT_EQ(found[14].to, QPointF(kX0, kY0 + c.y)) << c.name;
        EXPECT_EQ(found[15].to, QPointF(kX0 + 6669.0 / 32, kY0 + c.y)) << c.name;
    }
}

TEST_F(GraphPrintouts, CoefficientScaleLabels)
{
    const char* const tops[] = {"+1.0", "+0.5", "+0.2", "+0.1", "+0.05", "+0.02", "+0.01", "+0.005"};
    const char* const bottoms[] = {"-1.0", "-0.5", "-0.2", "-0.1", "-0.05", "-0.02", "-0.01", "-0.005"};
    // Each scale option from 0 to 7 prints its own top and bottom labels and no others; option -1
    // prints none of them.
    for (int k = -1; k < 8; ++k) {
        printer = std::make_unique<RecordingPagePrinter>(kMetrics);
        CoefDisplayPrintState state = coefficients(0, QStringLiteral("32"), 0);
        state.scaleOption = k;
        ASSERT_TRUE(reports::PrintCoefficientDisplay(*printer, false, state, std::nullopt));
        const QStringList printed = texts();
        for (int j = 0; j < 8; ++j) {
            EXPECT_EQ(printed.contains(QLatin1String(tops[j])), j == k) << k << " " << j;
            EXPECT_EQ(printed.contains(QLatin1String(bottoms[j])), j == k) << k << " " << j;
        }
    }
}

TEST_F(GraphPrintouts, CoefficientWindowAllAndZoom)
{
    // "All" on a filter of 1024 taps from 0: 1025 values, the last only a
    // vertical line at the right edge.
    Device.StageFilterLength(2) = 1023;
    // Alternating +0.5 and -0.5, so an even coefficient such as 1024 ends at 576.
    for (int i = 0; i <= 1024; ++i)
        LiveData.CoefBuffer[static_cast<std::size_t>(i)] = (i % 2 == 0 ? 1 : -1) * 4194304;
    CoefDisplayPrintState state = coefficients(0, QStringLiteral("All 1024"), 0);
    state.zoomIsAll = true;
    state.filterSelect = 1;
    ASSERT_TRUE(reports::PrintCoefficientDisplay(*printer, false, state, std::nullopt));
    std::vector<Segment> found = lines();
    // 14 grid lines, a jump and a step for each of 1024 coefficients, the closing vertical line at
    // the right edge, and the marker.
    ASSERT_EQ(found.size(), 14u + 1024u * 2 + 1 + 1);
    // The line before the marker is the closing vertical line.
    const Segment& last = found[found.size() - 2];
    EXPECT_DOUBLE_EQ(last.to.x(), kX0 + 6669);
    EXPECT_DOUBLE_EQ(last.from.x(), kX0 + 6669);
    EXPECT_DOUBLE_EQ(last.to.y(), kY0 + 576);  // coefficient 1024, +0.5
    EXPECT_TRUE(texts().contains(QStringLiteral("# of Coefs Displayed: All 1024")));

    // Zoom 256 from 300 with the marker on 400: the middle of its step.
    printer = std::make_unique<RecordingPagePrinter>(kMetrics);
    ASSERT_TRUE(reports::PrintCoefficientDisplay(*printer, false, coefficients(300, QStringLiteral("256"), 400), std::nullopt));
    found = lines();
    // 256 coefficients from 300 are drawn the same way: 512 jumps and steps, the closing line and
    // the marker.
    ASSERT_EQ(found.size(), 14u + 256u * 2 + 1 + 1);
    const Segment& marker = found.back();
    // Coefficient 400 is the 100th of the window, and the marker stands in the middle of its step,
    // 100.5 widths from the left edge.
    EXPECT_DOUBLE_EQ(marker.from.x(), kX0 + 6669.0 / 256 * 100.5);
    EXPECT_DOUBLE_EQ(marker.from.y(), kY0);
    EXPECT_DOUBLE_EQ(marker.to.y(), kY0 + 2303);
}

TEST_F(GraphPrintouts, CoefficientFailuresPrintNothing)
{
    struct FailCase {
        const char* name;
        CoefDisplayPrintState state;
    };
    CoefDisplayPrintState noZoom = coefficients(0, QString(), 0);
    noZoom.zoomSelected = false;
    // A start of 8192 - 255 with 256 coefficients runs past 8192, while 8192 - 256 is the last
    // start that fits.
    CoefDisplayPrintState pastTheEnd = coefficients(8192 - 255, QStringLiteral("256"), 8000);
    CoefDisplayPrintState allOfNoFilter = coefficients(0, QStringLiteral("All 1024"), 0);
    allOfNoFilter.zoomIsAll = true;
    allOfNoFilter.filterSelect = 4;
    const FailCase cases[] = {
        {"no zoom option: n = 0", noZoom},
        {"a caption reading 0", coefficients(0, QStringLiteral("0"), 0)},
        {"start + n past 8192", pastTheEnd},
        {"All with a filter outside 1..4", allOfNoFilter},
    };
    for (const FailCase& c : cases) {
        printer = std::make_unique<RecordingPagePrinter>(kMetrics);
        // Even standalone with a heading, a failing window prints no heading or anything else.
        EXPECT_FALSE(reports::PrintCoefficientDisplay(*printer, true, c.state, heading())) << c.name;
        EXPECT_TRUE(nothingPrinted()) << c.name;
    }
    // The last window that fits.
    printer = std::make_unique<RecordingPagePrinter>(kMetrics);
    EXPECT_TRUE(reports::PrintCoefficientDisplay(*printer, false, coefficients(8192 - 256, QStringLiteral("256"), 8000),
                                                 std::nullopt));
}

TEST_F(GraphPrintouts, CoefficientReportAndStandaloneForms)
{
    // In the report: no heading, no font change, no page check, no end.
    QFont font(QStringLiteral("Serif"));
    font.setPointSize(12);
    printer->setFont(font);
    // Only 3000 twips are left, yet no new page is started: in a report the coefficient graph
    // makes no page check.
    printer->setCurrentY(kMetrics.pageHeight - 3000);
    ASSERT_TRUE(reports::PrintCoefficientDisplay(*printer, false, coefficients(0, QStringLiteral("32"), 0), std::nullopt));
    EXPECT_EQ(printer->pagesStarted(), 1);
    EXPECT_DOUBLE_EQ(printer->font().pointSizeF(), 12);
    EXPECT_FALSE(printer->ended());
    EXPECT_EQ(lines().front().from.y(), kMetrics.pageHeight - 3000 + 480);
    // The print position below the graph: (x0, y0 + 2500) and two empty lines.
    EXPECT_DOUBLE_EQ(printer->currentY(), kMetrics.pageHeight - 3000 + 480 + 2500 + 480);

    // Standalone: two empty lines before the title, one page, ended.
    printer = std::make_unique<RecordingPagePrinter>(kMetrics);
    ASSERT_TRUE(reports::PrintCoefficientDisplay(*printer, true, coefficients(0, QStringLiteral("32"), 0), heading()));
    EXPECT_TRUE(printer->ended());
    EXPECT_EQ(printer->pagesStarted(), 1);
    EXPECT_TRUE(printer->textLines(1).contains(QStringLiteral("6:Coefficient Display Data")));
    EXPECT_TRUE(printer->textLines(1).first().endsWith(QStringLiteral("   Page 1 of 1")));
}

TEST_F(GraphPrintouts, CoefficientDisplayHiddenPrintsNothing)
{
    Settings.DspStageCount = 4;
    SynthesizeChangedStages();
    EXPECT_FALSE(reports::PrintCoefficientDisplay(*printer, false));
    EXPECT_EQ(ui::Windows::find("CoefDisp"), nullptr);
    ASSERT_NE(ui::Windows::load("CoefDisp"), nullptr);
    EXPECT_FALSE(reports::PrintCoefficientDisplay(*printer, true));
    EXPECT_TRUE(printer->items().empty());
}

// ---------------------------------------------------------- response curves

TEST_F(GraphPrintouts, GraphicResponseFrameAndCurve)
{
    // A response curve has 460 points; -60 dB lies on the bottom edge at 2470.
    for (int i = 0; i <= 459; ++i)
        Settings.HiResCurve(3, i) = -60.0f;
    // A value of 9999 is drawn on the 0 dB row at 100.
    Settings.HiResCurve(3, 7) = 9999.0f;  // never set: on the 0 dB row
    ASSERT_TRUE(reports::PrintGraphicFilterResponse(*printer, false, 3, false));
    const std::vector<Segment> found = lines();
    // The response printouts take no empty lines, so y is measured from the page's top.
    const auto at = [](double dx, double dy) { return QPointF(kX0 + dx, dy); };
    // Its frame is shorter than the analyzer's, ending at 2470, and narrower, ending at 6901.
    std::vector<Segment> expected = {
        {at(499, 90), at(499, 2470)},
        {at(499, 2470), at(6901, 2470)},
        {at(6901, 2470), at(6901, 90)},
        {at(6901, 90), at(499, 90)},
    };
    // Five dotted rows, -10 to -50 dB; -60 dB is the bottom edge.
    for (int y : {495, 890, 1285, 1680, 2075})
        expected.push_back({at(500, y), at(6900, y), LineStyle::Dotted});
    // Dotted columns every 800 twips from 1300 to 6100.
    for (int x : {1300, 2100, 2900, 3700, 4500, 5300, 6100})
        expected.push_back({at(x, 100), at(x, 2470), LineStyle::Dotted});
    // 459 curve segments join the 460 points.
    ASSERT_EQ(found.size(), expected.size() + 459);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found[i].from, expected[i].from) << i;
        EXPECT_EQ(found[i].to, expected[i].to) << i;
        EXPECT_EQ(found[i].style, expected[i].style) << i;
    }
    // The polyline starts at point 0 itself.
    const std::size_t curve = expected.size();
    EXPECT_EQ(found[curve].from, at(Settings.HiResPointX(0), 2470));
    for (int i = 1; i <= 459; ++i) {
        EXPECT_EQ(found[curve + static_cast<std::size_t>(i) - 1].to,
                  at(Settings.HiResPointX(i), i == 7 ? 100 : 2470))
            << i;
        EXPECT_EQ(found[curve + static_cast<std::size_t>(i) - 1].style, LineStyle::Solid);
    }
    const QStringList dbLabels = {"0dB", "-10", "-20", "-30", "-40", "-50", "-60"};
    for (int k = 0; k < dbLabels.size(); ++k)
        EXPECT_EQ(textPlace(dbLabels[k]), at(0, 395 * k)) << k;
    // The labels stop at -60 dB.
    EXPECT_FALSE(texts().contains(QStringLiteral("-70")));
    EXPECT_EQ(textPlace(QStringLiteral("0")), at(480, 2640));
    EXPECT_EQ(textPlace(QStringLiteral("3234 Hz")), at(6500, 2640));
    EXPECT_EQ(texts().count(QStringLiteral("3234 Hz")), 1);
    // The print position after the graph: 2670 and one line.
    EXPECT_DOUBLE_EQ(printer->currentY(), 2670 + 240);
    EXPECT_FALSE(printer->ended());
}

TEST_F(GraphPrintouts, EachSpectralGraphicEqualizerItsOwnCurve)
{
    // A spectral graphic curve has 115 points; -10 dB lies at 495 and -30 dB at 1285.
    for (int i = 0; i <= 114; ++i) {
        Settings.SpectralGraphicCurve(1, i) = -10.0f;
        Settings.SpectralGraphicCurve(2, i) = -30.0f;
    }
    for (int equalizer : {1, 2}) {
        printer = std::make_unique<RecordingPagePrinter>(kMetrics);
        // Standalone ends the document, but no heading is printed.
        ASSERT_TRUE(reports::PrintGraphicFilterResponse(*printer, true, equalizer, true));
        EXPECT_TRUE(printer->ended());
        const std::vector<Segment> found = lines();
        // 16 frame and grid lines and 114 segments for 115 points.
        ASSERT_EQ(found.size(), 16u + 114u);
        const double y = equalizer == 1 ? 495 : 1285;
        EXPECT_EQ(found[16].from, QPointF(kX0 + Settings.EdgePointX(0), y)) << equalizer;
        EXPECT_EQ(found.back().to, QPointF(kX0 + Settings.EdgePointX(114), y)) << equalizer;
        // No heading even standalone.
        EXPECT_FALSE(texts().join(QString()).contains(QStringLiteral("Page ")));
    }
}

TEST_F(GraphPrintouts, InverseResponseGainLabelsFrameAndSharedFirstX)
{
    struct GainCase {
        int16_t gain;
        QStringList labels;
    };
    // The eight labels start at the gain and fall 10 dB apart.
    const GainCase cases[] = {
        {20, {" 20", " 10", " 0", "-10", "-20", "-30", "-40", "-50"}},
        {0, {" 0", "-10", "-20", "-30", "-40", "-50", "-60", "-70"}},
    };
    for (const GainCase& c : cases) {
        printer = std::make_unique<RecordingPagePrinter>(kMetrics);
        Settings.SifGain(2) = c.gain;
        for (int i = 0; i <= 459; ++i)
            Settings.SifShape(2, i) = -20.0f;
        Settings.SifShape(2, 0) = 0.0f;
        ASSERT_TRUE(reports::PrintInverseFilterResponse(*printer, false, 2));
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(textPlace(c.labels[k]), QPointF(kX0, 395 * k)) << c.gain << " " << k;
        EXPECT_EQ(textPlace(QStringLiteral("0")), QPointF(kX0 + 480, 3035));
        EXPECT_EQ(textPlace(QStringLiteral("3234 Hz")), QPointF(kX0 + 6500, 3035));
        const std::vector<Segment> found = lines();
        // The inverse frame reaches 2865 like the analyzer's, with six dotted rows: 17 lines
        // before the curve.
        ASSERT_EQ(found.size(), 17u + 459u);
        EXPECT_EQ(found[0].to, QPointF(kX0 + 499, 2865));
        EXPECT_EQ(found[9].from, QPointF(kX0 + 500, 2470));  // the sixth grid row
        // Points 0 and 1 share x: the curve begins with a vertical step.
        EXPECT_EQ(Settings.SIFPointX(0), Settings.SIFPointX(1));
        // Point 0 at 0 dB is drawn at 100 for either gain, so the curve follows the shape alone
        // while only the labels shift.
        EXPECT_EQ(found[17].from, QPointF(kX0 + Settings.SIFPointX(0), 100));
        EXPECT_EQ(found[17].to, QPointF(kX0 + Settings.SIFPointX(0), DbToGraphY(-20.0f)));
        // The print position after the graph: 3065 and one line.
        EXPECT_DOUBLE_EQ(printer->currentY(), 3065 + 240);
    }
}

TEST_F(GraphPrintouts, UpperFrequencyLabelFollowsTheBandwidth)
{
    struct BandCase {
        int16_t index;
        float sampleFrequency;
        const char* label;
    };
    const BandCase cases[] = {{0, 7200, "3234 Hz"}, {3, 18000, "8086 Hz"}, {5, 36000, "16172 Hz"}};
    for (const BandCase& c : cases) {
        Settings.BandwidthIndex = c.index;
        Settings.SampleFrequency = c.sampleFrequency;
        printer = std::make_unique<RecordingPagePrinter>(kMetrics);
        ASSERT_TRUE(reports::PrintGraphicFilterResponse(*printer, false, 1, false));
        ASSERT_TRUE(reports::PrintGraphicFilterResponse(*printer, false, 1, true));
        ASSERT_TRUE(reports::PrintInverseFilterResponse(*printer, false, 1));
        // All three printouts read the same upper frequency label.
        EXPECT_EQ(texts().count(QLatin1String(c.label)), 3) << c.label;
    }
}

// The report's graph tokens reach the printouts through the graph table the
// fresh start fills: each digit its own stage or equalizer.
TEST_F(GraphPrintouts, ReportTokensPrintTheirOwnCurves)
{
    for (int i = 0; i <= 114; ++i) {
        Settings.SpectralGraphicCurve(1, i) = -10.0f;
        Settings.SpectralGraphicCurve(2, i) = -30.0f;
    }
    for (int i = 0; i <= 459; ++i) {
        Settings.HiResCurve(3, i) = -50.0f;
        Settings.SifShape(4, i) = -40.0f;
    }
    Settings.SifGain(4) = 10;
    // Tokens separated by carriage returns: spectral graphic equalizers 1 and 2, the Hi-Res curve
    // of stage 3 and the inverse shape of stage 4.
    ASSERT_TRUE(reports::PrintReport(*printer, QStringLiteral("%EG1\r%EG2\r%SG3\r%SI4\r"), false));
    // Each graph begins with its frame's left edge at (x0 + 499, y0 + 90);
    // its curve follows its frame and grid (16 lines, 17 for the inverse).
    const std::vector<Segment> found = lines();
    std::vector<std::size_t> starts;
    // A line running down at x0 + 499 marks a frame's left edge, where each graph begins.
    for (std::size_t i = 0; i < found.size(); ++i)
        if (found[i].from.x() == kX0 + 499 && found[i].to.x() == kX0 + 499 && found[i].to.y() > found[i].from.y())
            starts.push_back(i);
    ASSERT_EQ(starts.size(), 4u);
    starts.push_back(found.size());
    struct GraphCase {
        std::size_t frameLines;
        std::size_t curveLines;
        double y;  // of the curve, from the graph's origin
    };
    // The curves' levels follow 395 twips per 10 dB: -10 at 495, -30 at 1285, -50 at 2075, and the
    // inverse shape's -40 at 1680, with the gain not added.
    const GraphCase cases[] = {{16, 114, 495}, {16, 114, 1285}, {16, 459, 2075}, {17, 459, 1680}};
    for (std::size_t g = 0; g < 4; ++g) {
        const double y0 = found[starts[g]].from.y() - 90;
        EXPECT_EQ(starts[g + 1] - starts[g], cases[g].frameLines + cases[g].curveLines) << g;
        // Each graph's last line is its curve's end, at the level set for it.
        EXPECT_DOUBLE_EQ(found[starts[g + 1] - 1].to.y(), y0 + cases[g].y) << g;
    }
    // The inverse graph's labels read the shape plus the gain.
    EXPECT_TRUE(texts().contains(QStringLiteral(" 10")));
    EXPECT_TRUE(printer->ended());
}

// The upper frequency label comes from the windows' own label functions: the
// same text the window's label shows once loaded, without loading it.
TEST_F(GraphPrintouts, BandwidthLabelIsTheWindowsWithoutLoadingThem)
{
    struct WindowCase {
        const char* window;
        int kind;  // 0 Hi-Res, 1 spectral graphic, 2 inverse
    };
    const WindowCase windows[] = {{"CtlHiRes", 0}, {"CtlEDGE", 1}, {"CtlSIF", 2}};
    for (const auto& [index, sampleFrequency] : {std::pair<int16_t, float>{0, 7200}, {4, 24000}}) {
        Settings.BandwidthIndex = index;
        Settings.SampleFrequency = sampleFrequency;
        for (const WindowCase& w : windows) {
            printer = std::make_unique<RecordingPagePrinter>(kMetrics);
            ASSERT_TRUE(w.kind == 2 ? reports::PrintInverseFilterResponse(*printer, false, 1)
                                    : reports::PrintGraphicFilterResponse(*printer, false, 1, w.kind == 1));
            // Printing did not load the window.
            EXPECT_EQ(ui::Windows::find(w.window), nullptr) << w.window;
            const QString printed = texts().last();
            // Set to 1, like the printouts' index, before the window is loaded for comparison.
            Panel.CurrentStage = 1;
            Panel.CurrentEqualizer = 1;
            ui::Form* form = ui::Windows::load(w.window);
            ASSERT_NE(form, nullptr) << w.window;
            const QLabel* label = w.kind == 2 ? static_cast<CtlSIF*>(form)->AnalyzerBandwidth
                                              : static_cast<CurveDrawnWindow*>(form)->Bandwidth;
            EXPECT_EQ(printed, label->text() + QStringLiteral(" Hz")) << w.window << " " << index;
            // Unloaded so the next pass can check again that printing does not load it.
            ui::Windows::unload(w.window);
        }
    }
}

TEST_F(GraphPrintouts, ResponseIndexOutsideItsTablePrintsNothing)
{
    struct IndexCase {
        const char* name;
        int index;
        int kind;  // 0 Hi-Res, 1 spectral graphic, 2 inverse
    };
    // Hi-Res and inverse stages outside 1..4 and equalizers outside 1..2 are rejected.
    const IndexCase cases[] = {
        {"Hi-Res stage 0", 0, 0}, {"Hi-Res stage 5", 5, 0},  {"equalizer 0", 0, 1},
        {"equalizer 3", 3, 1},    {"inverse stage 0", 0, 2}, {"inverse stage 5", 5, 2},
    };
    for (const IndexCase& c : cases) {
        printer = std::make_unique<RecordingPagePrinter>(kMetrics);
        const bool printed = c.kind == 2 ? reports::PrintInverseFilterResponse(*printer, false, c.index)
                                         : reports::PrintGraphicFilterResponse(*printer, false, c.index, c.kind == 1);
        EXPECT_FALSE(printed) << c.name;
        EXPECT_TRUE(nothingPrinted()) << c.name;
    }
}

} // namespace
