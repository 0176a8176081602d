// The setup report on the page printer: a 4-line header on every page, the
// text lines as they stand in the report string, a new page where the report
// asks for one or the page is full, and the graphs where the report holds
// their tokens. The page count is worked out first, so every header can say
// "Page n of N"; the count follows the printing step for step.
#ifndef PANEL_REPORTS_REPORT_PRINTING_H
#define PANEL_REPORTS_REPORT_PRINTING_H

#include "reports/page_printer.h"

#include <QDate>
#include <QString>

#include <functional>

namespace reports {

// The graph printouts the report embeds, each drawing from the print position
// and leaving it below the graph; true on success. An empty entry reserves the
// graph's lines and draws nothing.
struct ReportGraphs {
    std::function<bool(PagePrinter&)> spectrumAnalyzer;
    std::function<bool(PagePrinter&)> coefficientDisplay;
    std::function<bool(PagePrinter&, int stage)> inverseFilterResponse;
    std::function<bool(PagePrinter&, int curveIndex, bool isEqualizer)> graphicFilterResponse;
};

// What the report needs around it: the graphs, the stage the coefficient
// display shows while it is visible (1..4; 0 while it is not), the description
// whose first line heads every page, and the date printed.
struct ReportPrintContext {
    ReportGraphs graphs;
    int coefficientStage = 0;
    QString description;
    QDate date;
};
// The context of the running panel: the graph printouts, the coefficient
// display's state and the description, dated today.
ReportPrintContext currentPrintContext();

// Tests of the printing dialog that need a graph to fail stand in for a
// printout here; empty members leave the real printout in the context. The
// program never sets them.
ReportGraphs& reportGraphsStandInForTests();

// Lines of the current font on a page, less 2; lines a graph takes (3200 twips
// of it, plus 1). 0 when the font cannot be measured.
int CalculateLinesPerPage(const PagePrinter& printer);
int CalculateLinesPerGraph(const PagePrinter& printer);

// The pages PrintReport prints for report with these measures.
int CountReportPages(const QString& report, bool doubleSpacing, int linesPerPage, int linesPerGraph,
                     int coefficientStage);

// The 4 header lines of the current page.
bool PrintPageHeader(PagePrinter& printer, int totalPages, const QString& description, const QDate& date);

// Prints report in the report font at 9 points and ends the document, also
// after a failure. False when a graph failed, the device refused a page, or a
// page holds too few lines to print on (fewer than 5, or none measured).
bool PrintReport(PagePrinter& printer, const QString& report, bool doubleSpacing, const ReportPrintContext& context);
bool PrintReport(PagePrinter& printer, const QString& report, bool doubleSpacing);

} // namespace reports

#endif
