// The printed report on the recording page printer with fixed metrics: 800
// twips a line on a page of 17600 twips gives 20 lines a page and 5 a graph.
#include "reports/report_printing.h"

#include "recording_page_printer.h"

#include "link/display_windows.h"
#include "panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/ui_script.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRandomGenerator>

#include <memory>

namespace {

using reports::CountReportPages;
using reports::PrintReport;
using reports::ReportPrintContext;

// lineHeight is 800 and columnWidth is 120; the printing code places rows and columns by these.
constexpr PrinterMetrics kMetrics{800, 120, 11520, 17600};
// Rows per page, header included. Report lines start at row 4 and the last one that fits is on row
// 19, so a page holds 16 report lines.
constexpr int kLinesPerPage = 20;
constexpr int kLinesPerGraph = 5;

// Builds n numbered lines, "line1\r" to "linen\r", so that each printed row can be identified.
QString textLines(int n, const QString& stem = QStringLiteral("line"))
{
    QString report;
    for (int i = 1; i <= n; ++i)
        report += stem + QString::number(i) + QLatin1Char('\r');
    return report;
}

class ReportPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pins the locale so the date string is predictable; TearDown restores the system locale.
        QLocale::setDefault(QLocale::c());
        // Only the first line of this description reaches the header.
        context.description = QStringLiteral("Site A\nsecond line");
        context.date = QDate(2026, 3, 7);
        context.graphs.spectrumAnalyzer = [this](reports::PagePrinter& p) { return graph(p, QStringLiteral("SA")); };
        context.graphs.coefficientDisplay = [this](reports::PagePrinter& p) { return graph(p, QStringLiteral("CO")); };
        context.graphs.inverseFilterResponse = [this](reports::PagePrinter& p, int stage) {
            return graph(p, QStringLiteral("SI%1").arg(stage));
        };
        context.graphs.graphicFilterResponse = [this](reports::PagePrinter& p, int index, bool equalizer) {
            return graph(p, (equalizer ? QStringLiteral("EG%1") : QStringLiteral("SG%1")).arg(index));
        };
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // A graph printout stand-in: notes where it was asked to draw and moves
    // the print position below the graph's lines.
    bool graph(reports::PagePrinter& p, const QString& name)
    {
        // Records "name@page:row", where the row is currentY divided by the line height;
        // "SG1@p2:4", for example, is the first report row of page 2.
        graphs << QStringLiteral("%1@p%2:%3").arg(name).arg(p.pageNumber()).arg(p.currentY() / kMetrics.lineHeight);
        p.setCurrentY(p.currentY() + kLinesPerGraph * kMetrics.lineHeight);
        // Returns false for names listed in failingGraphs, so a test can make a chosen graph fail.
        return !failingGraphs.contains(name);
    }

    bool print(const QString& report, bool doubleSpacing)
    {
        const bool printed = PrintReport(*printer, report, doubleSpacing, context);
        // The document must be ended whether printing succeeds or fails.
        EXPECT_TRUE(printer->ended());
        return printed;
    }

    // The header lines' page numbers, "n of N", in page order.
    QStringList pageNumbers() const
    {
        QStringList numbers;
        for (const PrintedItem& item : printer->items()) {
            // The number text follows the 8 characters of "   Page ", e.g. "1 of 2".
            const qsizetype at = item.text.indexOf(QStringLiteral("   Page "));
            if (item.kind == PrintedItem::Kind::Text && at >= 0)
                numbers << item.text.mid(at + 8);
        }
        return numbers;
    }

    // Table tests replace it for each case, so every case starts from an empty recording.
    std::unique_ptr<RecordingPagePrinter> printer = std::make_unique<RecordingPagePrinter>(kMetrics);
    ReportPrintContext context;
    QStringList graphs;
    QStringList failingGraphs;
};

TEST_F(ReportPrinting, HeaderAndLinesOfAOnePageReport)
{
    // The leading blank report line takes row 4, so "Title" lands on row 5; the header fills rows
    // 0 to 2.
    ASSERT_TRUE(print(QStringLiteral("\r          Title\r"), false));
    // The description is padded to 65 columns and followed by the page "n of N".
    const QString first = QStringLiteral("Site A").leftJustified(65) + QStringLiteral("   Page 1 of 1");
    const QString date = QStringLiteral("Date Printed: ") + QLocale::c().toString(QDate(2026, 3, 7), QLocale::ShortFormat);
    EXPECT_EQ(printer->textLines(1), (QStringList{"0:" + first, "1:" + date.leftJustified(65) + "   Initials:",
                                                "2:" + QString(90, QLatin1Char('_')), "5:          Title"}));
    // Header columns 10 and 5; report lines from the left edge.
    EXPECT_EQ(printer->items()[0].at.x(), 9 * kMetrics.columnWidth);
    EXPECT_EQ(printer->items()[2].at.x(), 4 * kMetrics.columnWidth);
    EXPECT_EQ(printer->items()[3].at.x(), 0);
    EXPECT_EQ(printer->pagesStarted(), 1);
    for (const PrintedItem& item : printer->items())
        if (item.kind == PrintedItem::Kind::Text) {
            // Every text item, header included, is printed at 9 points.
            EXPECT_DOUBLE_EQ(item.pointSize, 9);
        }
}

struct LayoutCase {
    const char* name;
    QString report;
    bool doubleSpacing;
    int coefficientStage;
    QStringList graphs;
    int pages;
};

TEST_F(ReportPrinting, PagesAndGraphsFollowTheCount)
{
    // With report lines on rows 4 to 19, 16 lines fit and 17 break. 14 lines end on row 17, so a
    // 5-row graph due at row 18 moves to row 4 of page 2, while after 10 lines a graph at row 14
    // stays. The analyzer needs a page holding only the header, and a new page starts after it, so
    // "text\r%SA\r" takes 3 pages.
    const LayoutCase cases[] = {
        {"a full page breaks after its 20th line", textLines(17), false, 0, {}, 2},
        {"a page of 16 lines and the header stays one", textLines(16), false, 0, {}, 1},
        {"a graph near the bottom goes to a new page", textLines(14) + "%SG1\rafter\r", false, 0, {"SG1@p2:4"}, 2},
        {"a graph that fits stays", textLines(10) + "%SI3\r%EG2\r", false, 0, {"SI3@p1:14", "EG2@p2:4"}, 2},
        {"the analyzer on a header-only page", "%SA\rafter\r", false, 0, {"SA@p1:4"}, 2},
        {"the analyzer after text gets a page of its own", "text\r%SA\r", false, 0, {"SA@p2:4"}, 3},
        {"a following blank line counts two, double spaced or not", textLines(8, "a") + "\r", true, 0, {}, 1},
        {"double spacing", textLines(9), true, 0, {}, 2},
        {"the coefficient display closed", "%CO2\rx\r", false, 0, {}, 1},
        {"the coefficient display on another stage", "%CO2\r", false, 1, {}, 1},
        {"the coefficient display on the stage", "%CO2\r", false, 2, {"CO@p1:4"}, 1},
        {"never for stage 4", "%CO4\r", false, 4, {}, 1},
        {"a page token", "a\r%NP\rb\r", false, 0, {}, 2},
        {"percent in a line prints as text", "50% %SA\r", false, 0, {}, 1},
    };
    // Double spaced, 8 lines take 16 rows and the blank line after the eighth adds none, while 9
    // lines need 18 rows. Coefficient graphs print only for the stage in coefficientStage, and
    // never for stage 4. Each case also checks that CountReportPages predicts the pages actually
    // started.
    for (const LayoutCase& c : cases) {
        printer = std::make_unique<RecordingPagePrinter>(kMetrics);
        graphs.clear();
        context.coefficientStage = c.coefficientStage;
        ASSERT_TRUE(print(c.report, c.doubleSpacing)) << c.name;
        EXPECT_EQ(graphs, c.graphs) << c.name;
        EXPECT_EQ(printer->pagesStarted(), c.pages) << c.name;
        EXPECT_EQ(CountReportPages(c.report, c.doubleSpacing, kLinesPerPage, kLinesPerGraph, c.coefficientStage),
                  c.pages)
            << c.name;
    }
}

TEST_F(ReportPrinting, TextLinesLandWhereTheCountPutsThem)
{
    // line14 on row 17 ends page 1. The graph moves to rows 4 to 8 of page 2, so "after" is on row
    // 9, the blank on row 10 and "last" on row 11.
    ASSERT_TRUE(print(textLines(14) + "%SG1\rafter\r\rlast\r", false));
    const QStringList page2 = printer->textLines(2);
    // Header, the graph's 5 lines, then "after" and the blank line after it.
    ASSERT_EQ(page2.size(), 5) << qPrintable(page2.join(QLatin1Char('\n')));
    EXPECT_EQ(page2[3], QStringLiteral("9:after"));
    EXPECT_EQ(page2[4], QStringLiteral("11:last"));
    EXPECT_EQ(printer->textLines(1).last(), QStringLiteral("17:line14"));
    // Both headers carry the same total, 2.
    EXPECT_EQ(pageNumbers(), (QStringList{"1 of 2", "2 of 2"}));
}

TEST_F(ReportPrinting, AGraphWithoutItsPrintoutKeepsItsLines)
{
    // With no graphic printout registered, the token still reserves its 5 rows: "a" is on row 4,
    // rows 5 to 9 stay empty and "b" is on row 10.
    context.graphs.graphicFilterResponse = {};
    ASSERT_TRUE(print(QStringLiteral("a\r%SG1\rb\r"), false));
    EXPECT_EQ(printer->textLines(1).mid(3), (QStringList{"4:a", "10:b"}));
}

TEST_F(ReportPrinting, AFailedGraphStopsThePrintingAndEndsTheDocument)
{
    failingGraphs << QStringLiteral("SI1");
    // The graph fails after "a" has printed. PrintReport returns false and no later line prints,
    // while print() still checks that the document was ended.
    EXPECT_FALSE(print(QStringLiteral("a\r%SI1\rnever\r"), false));
    for (const PrintedItem& item : printer->items())
        EXPECT_NE(item.text, QStringLiteral("never"));
}

TEST_F(ReportPrinting, TooFewLinesOrNoMeasureStopBeforePrinting)
{
    // A 5200-twip page has less room than the 5600 that gives 5 lines a page, and a zero line
    // height cannot measure rows. Both fail with only one recorded item and no report line
    // printed.
    for (const PrinterMetrics metrics : {PrinterMetrics{800, 120, 11520, 5200}, PrinterMetrics{0, 120, 11520, 17600}}) {
        printer = std::make_unique<RecordingPagePrinter>(metrics);
        EXPECT_FALSE(print(textLines(3), false));
        EXPECT_EQ(printer->items().size(), 1U);
    }
    printer = std::make_unique<RecordingPagePrinter>(PrinterMetrics{800, 120, 11520, 5600});  // 5 lines a page
    EXPECT_TRUE(print(textLines(3), false));
}

TEST_F(ReportPrinting, EveryHeaderCarriesTheCountOfPagesStarted)
{
    // Generated report strings of text, blank lines and every token.
    const QString pieces[] = {"text\r", "\r", "%NP\r", "%SA\r", "%CO1\r", "%CO2\r", "%SI2\r", "%SG3\r", "%EG1\r", "a%SA\r"};
    // A fixed seed makes any failing report reproducible, and the failing report string is printed
    // along with the failure.
    QRandomGenerator random(30);
    for (int run = 0; run < 200; ++run) {
        QString report;
        const int length = static_cast<int>(random.bounded(1, 60));
        for (int k = 0; k < length; ++k)
            report += pieces[random.bounded(static_cast<int>(std::size(pieces)))];
        const bool doubleSpacing = random.bounded(2) == 1;
        // Stages 0 to 4 cover no stage, the stages of both coefficient tokens, and stage 4, which
        // never prints.
        context.coefficientStage = static_cast<int>(random.bounded(0, 5));
        printer = std::make_unique<RecordingPagePrinter>(kMetrics);
        ASSERT_TRUE(print(report, doubleSpacing));
        const int counted =
            CountReportPages(report, doubleSpacing, kLinesPerPage, kLinesPerGraph, context.coefficientStage);
        EXPECT_EQ(printer->pagesStarted(), counted) << qPrintable(report);
        for (const QString& number : pageNumbers())
            EXPECT_TRUE(number.endsWith(QStringLiteral(" of %1").arg(counted))) << qPrintable(report);
        // No page holds more lines than it has room for.
        for (const PrintedItem& item : printer->items())
            if (item.kind == PrintedItem::Kind::Text) {
                // No text row lies past row 21 of its page.
                EXPECT_LE(item.at.y(), (kLinesPerPage + 1) * kMetrics.lineHeight) << qPrintable(report);
            }
    }
}

// The report printed as the Check Printer dialog prints it: the graphs (a
// stand-in here), the description and today's date in the headers, and a
// coefficient graph only for the stage the shown coefficient display shows.
TEST(LivePrintContext, TakesTheRegisteredGraphsTheCoefficientDisplayAndTheDescription)
{
    // The C locale fixes the date format; QLocale() in the date check below is then C as well.
    QLocale::setDefault(QLocale::c());
    const struct {
        const char* name;
        bool loaded;
        bool shown;
        int option;  // FilterSelectControl's selection
        QStringList graphs;
    } cases[] = {
        {"display closed", false, false, 0, {}},
        {"display loaded but hidden", true, false, 1, {}},
        {"display shows stage 2", true, true, 1, {"CO@p1:5"}},
        {"display shows stage 1", true, true, 0, {"CO@p1:5"}},
        {"display shows stage 4, which never prints", true, true, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from cleared state with its own script, and forgetWindows at its end
        // unloads the display.
        resetPanelState();
        ui::UiScript script;
        Settings.SetupDescriptionText = QStringLiteral("Live site\nmore");
        // Stages the display can show.
        Settings.DspStageCount = 4;
        Settings.SampleFrequency = 7200;
        SynthesizeChangedStages();
        QStringList graphs;
        reports::reportGraphsStandInForTests().coefficientDisplay = [&graphs](reports::PagePrinter& p) {
            graphs << QStringLiteral("CO@p%1:%2").arg(p.pageNumber()).arg(p.currentY() / kMetrics.lineHeight);
            return true;
        };
        if (c.loaded) {
            // The display is loaded only in the loaded cases; option 0 shows stage 1, option 1
            // stage 2 and option 3 stage 4.
            ui::Form* display = ui::Windows::load(kCoefDisplayWindow);
            ASSERT_NE(display, nullptr);
            ui::Windows::findInterface<CoefDisplayLabelling>(kCoefDisplayWindow)->FilterSelectControl().select(c.option);
            display->setVisible(c.shown);
            // Loading the display and selecting the option left nothing in the script's log.
            ASSERT_TRUE(script.log().empty());
        }
        // Only the graph of the option shown prints: one of the two tokens.
        const QString report = c.option == 0 ? QStringLiteral("a\r%CO1\r%CO2\r%CO4\r")
                                             : QStringLiteral("a\r%CO%1\r%CO1\r%CO4\r").arg(c.option + 1);
        RecordingPagePrinter printer(kMetrics);
        // Without a context argument, PrintReport takes the registered graphs, the shown display's
        // stage, the settings description and today's date.
        ASSERT_TRUE(PrintReport(printer, report, false));
        // "a" is on row 4, so the one coefficient graph that prints is on row 5.
        EXPECT_EQ(graphs, c.graphs);
        const QStringList page = printer.textLines(1);
        ASSERT_GE(page.size(), 2);
        // The header holds the first description line padded with blanks; "more", from the second
        // line, does not appear.
        EXPECT_TRUE(page[0].contains(QStringLiteral("Live site   ")));
        EXPECT_FALSE(page[0].contains(QStringLiteral("more")));
        EXPECT_TRUE(page[0].endsWith(QStringLiteral("Page 1 of 1")));
        EXPECT_TRUE(page[1].contains(QStringLiteral("Date Printed: ") +
                                     QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)));
        forgetWindows();
    }
    // Leaves the state and the locale as the other tests expect them.
    resetPanelState();
    QLocale::setDefault(QLocale::system());
}

} // namespace
