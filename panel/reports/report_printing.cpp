/*
 * Lays the setup report out on a PagePrinter in two passes. CountReportPages walks the report with
 * the same line accounting that PrintReport uses, so the page total is known before the first
 * header prints. Both passes use tokenLineAt for control lines, the 4 header lines, linesPerPage
 * taken from the font, and linesPerGraph taken from a fixed graph height. currentPrintContext
 * gathers the graph printouts, any test overrides, the coefficient display's stage, the
 * description and today's date. PrintReport ends the document on each of its exits, whether it
 * succeeded or failed.
 */
#include "reports/report_printing.h"

#include "core/numbers.h"
#include "core/process_state.h"
#include "link/display_windows.h"
#include "reports/graph_printouts.h"
#include "reports/report_tokens.h"
#include "settings/settings.h"
#include "ui/controls.h"
#include "ui/form.h"

#include <QLocale>

#include <cmath>

namespace reports {

namespace {

constexpr double kReportPointSize = 9;
constexpr int kHeaderLines = 4;
// The graph height in twips; dividing it by the height of one text line gives the graph's line
// count.
constexpr double kGraphHeightTwips = 3200;
// Fewer lines than a header and one line of text leave nothing to print.
constexpr int kFewestLinesPerPage = kHeaderLines + 1;
constexpr int kHeaderTextWidth = 65;

// Rounds to the nearest integer, with ties to even in the default rounding mode. A zero, negative
// or NaN divisor gives 0, which callers treat as a font that cannot be measured.
int roundedQuotient(double dividend, double divisor)
{
    if (!(divisor > 0))
        return 0;
    return static_cast<int>(std::nearbyint(dividend / divisor));
}

// Whether the graph token of this kind and digit prints a graph: a
// coefficient graph only for the stage the open coefficient display shows,
// and never for stage 4.
bool graphPrinted(const ReportToken& token, int coefficientStage)
{
    if (token.kind != TokenKind::Coefficients)
        return true;
    // Suppose stage 2 is shown: "%CO2" prints, while "%CO1" and "%CO4" do not. With a stage of 0
    // (display hidden), no coefficient graph prints. Every other graph kind prints.
    return coefficientStage >= 1 && coefficientStage <= 3 && token.digit == coefficientStage;
}

QString firstDescriptionLine(const QString& description)
{
    qsizetype end = description.size();
    for (qsizetype i = 0; i < description.size(); ++i) {
        if (description.at(i) == QLatin1Char('\r') || description.at(i) == QLatin1Char('\n')) {
            end = i;
            break;
        }
    }
    // Cuts at the first CR or LF, then at 65 characters, so the text fits its header column. A
    // single 100-character line keeps its first 65.
    return description.left(std::min<qsizetype>(end, kHeaderTextWidth));
}

} // namespace

// A function-local static, so it exists on first use; the reset registration below returns it to
// all-empty members.
ReportGraphs& reportGraphsStandInForTests()
{
    static ReportGraphs standIn;
    return standIn;
}

namespace {
const core::ResetRegistration reportGraphsStandInReset{"reports::reportGraphsStandInForTests",
                                                       [] { reportGraphsStandInForTests() = {}; }};

// Replaces the real printout only when the override's std::function holds a target.
template <typename Graph>
void standInFor(Graph& graph, const Graph& standIn)
{
    if (standIn)
        graph = standIn;
}
} // namespace

ReportPrintContext currentPrintContext()
{
    ReportPrintContext context;
    context.graphs = graphPrintouts();
    const ReportGraphs& standIn = reportGraphsStandInForTests();
    standInFor(context.graphs.spectrumAnalyzer, standIn.spectrumAnalyzer);
    standInFor(context.graphs.coefficientDisplay, standIn.coefficientDisplay);
    standInFor(context.graphs.inverseFilterResponse, standIn.inverseFilterResponse);
    standInFor(context.graphs.graphicFilterResponse, standIn.graphicFilterResponse);
    const ui::Form* display = ui::Windows::find(kCoefDisplayWindow);
    auto* labelling = ui::Windows::findInterface<CoefDisplayLabelling>(kCoefDisplayWindow);
    if (display != nullptr && labelling != nullptr && display->isVisible())
        context.coefficientStage = labelling->FilterSelectControl().selected() + 1;
    context.description = Settings.SetupDescriptionText;
    context.date = QDate::currentDate();
    return context;
}

int CalculateLinesPerPage(const PagePrinter& printer)
{
    // Counts how many rows of the letter-A height fit the page, then subtracts 2; a page 66 rows
    // high gives 64.
    const int lines = roundedQuotient(printer.pageHeight(), printer.textHeight(QStringLiteral("A")));
    return lines > 0 ? lines - 2 : 0;
}

int CalculateLinesPerGraph(const PagePrinter& printer)
{
    const int lines = roundedQuotient(kGraphHeightTwips, printer.textHeight(QStringLiteral("A")));
    return lines > 0 ? lines + 1 : 0;
}

int CountReportPages(const QString& report, bool doubleSpacing, int linesPerPage, int linesPerGraph,
                     int coefficientStage)
{
    int pages = 1;
    int lines = kHeaderLines;
    for (qsizetype i = 0; i < report.size(); ++i) {
        // lines follows PrintReport's count. A value of 0 marks a new page whose header is not yet
        // counted, so the header's 4 lines are added before the next character.
        if (lines == 0)
            lines = kHeaderLines;
        const ReportToken token = tokenLineAt(report, i);
        if (token.kind == TokenKind::NewPage) {
            i += token.length;
            lines = 0;
            ++pages;
        } else if (token.kind == TokenKind::Analyzer) {
            i += token.length;
            // The analyzer gets a page of its own unless the page holds only
            // its header, and the report goes on on a new page after it.
            pages += lines < kFewestLinesPerPage ? 1 : 2;
            lines = 0;
        } else if (token.isGraph()) {
            i += token.length;
            if (graphPrinted(token, coefficientStage)) {
                // A graph that does not fit in the rest of the page starts a new page holding the
                // header and the graph. A coefficient graph that is not printed adds no lines.
                if (linesPerPage - lines < linesPerGraph) {
                    lines = linesPerGraph + kHeaderLines;
                    ++pages;
                } else {
                    lines += linesPerGraph;
                }
            }
        } else if (report.at(i) == QLatin1Char('\r')) {
            // A doubled carriage return counts 2 lines in either spacing, as it prints.
            if (i + 1 < report.size() && report.at(i + 1) == QLatin1Char('\r')) {
                lines += 2;
                ++i;
            } else {
                lines += doubleSpacing ? 2 : 1;
            }
        }
        // A page breaks when the count goes past linesPerPage, not when it reaches it. With 64
        // lines per page, the 65th counted line starts the next page.
        if (lines > linesPerPage) {
            lines = 0;
            ++pages;
        }
    }
    return pages;
}

// Prints four header lines: the description with "Page n of N", the date with an Initials field, a
// 90-character rule, and an empty line. The page number comes from the printer, so the header must
// come after its page starts. The function returns true in every case.
bool PrintPageHeader(PagePrinter& printer, int totalPages, const QString& description, const QDate& date)
{
    const QString dateLine = QStringLiteral("Date Printed: ") + QLocale().toString(date, QLocale::ShortFormat);
    printer.printText(firstDescriptionLine(description).leftJustified(kHeaderTextWidth) + QStringLiteral("   Page ") +
                          QString::number(printer.pageNumber()) + QStringLiteral(" of ") + QString::number(totalPages),
                      10, true);
    printer.printText(dateLine.leftJustified(kHeaderTextWidth) + QStringLiteral("   Initials:"), 10, true);
    printer.printText(QString(90, QLatin1Char('_')), 5, true);
    printer.printEmptyLine();
    return true;
}

bool PrintReport(PagePrinter& printer, const QString& report, bool doubleSpacing, const ReportPrintContext& context)
{
    // The font is set before measuring, because both line counts depend on it.
    printer.setFont(reportFont(kReportPointSize));
    const int linesPerPage = CalculateLinesPerPage(printer);
    const int linesPerGraph = CalculateLinesPerGraph(printer);
    // A page under 5 lines cannot hold a header plus one text line. The document is ended here as
    // well.
    if (linesPerPage < kFewestLinesPerPage || linesPerGraph <= 0) {
        printer.endDocument();
        return false;
    }
    const int totalPages =
        CountReportPages(report, doubleSpacing, linesPerPage, linesPerGraph, context.coefficientStage);

    bool result = true;
    int count = 0;
    QString line;
    // A refused page marks the result as failed, and the loop stops at its next check. The report
    // font size is applied again on each new page.
    const auto newPage = [&printer, &result] {
        if (!printer.newPage())
            result = false;
        printer.setFontSize(kReportPointSize);
    };
    const auto header = [&] { PrintPageHeader(printer, totalPages, context.description, context.date); };
    const auto callGraph = [&](const ReportToken& token) {
        switch (token.kind) {
        case TokenKind::Coefficients:
            return context.graphs.coefficientDisplay ? context.graphs.coefficientDisplay(printer) : true;
        case TokenKind::InverseFilter:
            return context.graphs.inverseFilterResponse ? context.graphs.inverseFilterResponse(printer, token.digit)
                                                        : true;
        case TokenKind::GraphicFilter:
        case TokenKind::GraphicEqualizer: {
            const bool equalizer = token.kind == TokenKind::GraphicEqualizer;
            return context.graphs.graphicFilterResponse
                       ? context.graphs.graphicFilterResponse(printer, token.digit, equalizer)
                       : true;
        }
        default:
            return true;
        }
    };
    // This is only called for graph tokens, so the default case covers both graphic kinds.
    const auto hasPrintout = [&context](const ReportToken& token) {
        switch (token.kind) {
        case TokenKind::Coefficients:
            return static_cast<bool>(context.graphs.coefficientDisplay);
        case TokenKind::InverseFilter:
            return static_cast<bool>(context.graphs.inverseFilterResponse);
        default:
            return static_cast<bool>(context.graphs.graphicFilterResponse);
        }
    };
    const auto placeGraph = [&](const ReportToken& token) {
        // This follows CountReportPages' graph branch. For example, with 64 lines per page, a
        // count of 50 and a 17-line graph, only 14 lines are left. That starts a new page, and the
        // count becomes 4 + 17 = 21.
        const bool fresh = linesPerPage - count < linesPerGraph;
        if (fresh) {
            newPage();
            header();
        }
        const double top = printer.currentY();
        const bool drawn = hasPrintout(token);
        if (!callGraph(token))
            result = false;
        if (!drawn) {
            // No printout for it yet: the graph's lines stay empty.
            printer.setCurrentX(0);
            // Moves down by the graph's lines times the line height, so the text that follows
            // lands where it would below a drawn graph.
            printer.setCurrentY(top + linesPerGraph * printer.textHeight(QStringLiteral("A")));
        }
        count = fresh ? linesPerGraph + kHeaderLines : count + linesPerGraph;
    };

    for (qsizetype i = 0; i < report.size(); ++i) {
        // A count of 0 means the page's header is still due, including at the start of the
        // document, after %NP and after an overflow break.
        if (count == 0) {
            result = PrintPageHeader(printer, totalPages, context.description, context.date) && result;
            count = kHeaderLines;
        }
        const ReportToken token = tokenLineAt(report, i);
        if (token.kind != TokenKind::None) {
            i += token.length;
            line.clear();
            if (token.kind == TokenKind::NewPage) {
                count = 0;
                newPage();
            } else if (token.kind == TokenKind::Analyzer) {
                // A page holding more than its header is finished first, so the analyzer has its
                // own page. Another page starts after the analyzer, so no text shares that page.
                if (count > kHeaderLines) {
                    newPage();
                    header();
                }
                if (context.graphs.spectrumAnalyzer && !context.graphs.spectrumAnalyzer(printer))
                    result = false;
                newPage();
                count = 0;
            } else if (graphPrinted(token, context.coefficientStage)) {
                placeGraph(token);
            }
        } else if (report.at(i) == QLatin1Char('\r')) {
            // A text line prints when its carriage return is reached; characters before that only
            // collect in line.
            printer.printText(line, 1, true);
            if (i + 1 < report.size() && report.at(i + 1) == QLatin1Char('\r')) {
                printer.printEmptyLine();
                ++i;
                count += 2;
            } else if (doubleSpacing) {
                printer.printEmptyLine();
                count += 2;
            } else {
                count += 1;
            }
            line.clear();
        } else {
            line += report.at(i);
        }
        if (count > linesPerPage) {
            newPage();
            count = 0;
        }
        // Printing stops at the first failure, and the document is still ended below.
        if (!result)
            break;
    }
    const bool ended = printer.endDocument();
    return result && ended;
}

bool PrintReport(PagePrinter& printer, const QString& report, bool doubleSpacing)
{
    return PrintReport(printer, report, doubleSpacing, currentPrintContext());
}

} // namespace reports
