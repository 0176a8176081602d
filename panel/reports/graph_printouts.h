// The graph printouts: the spectrum analyzer and the coefficient display as
// their windows show them, and the response curves of the Hi-Res graphic and
// spectral graphic filters and of the spectral inverse filter, drawn on the
// page printer in twips.
//
// Each graph is placed by its origin (x0, y0): the print position, rounded to
// whole twips, right after an empty item at character column 15; every
// coordinate of the graph is the origin plus a constant, and a graph whose
// coordinates would pass 32767 twips is not printed.
//
// Standalone (a display's Print button) a printout is a document of its own:
// the report font, the report's page header "Page 1 of 1", a heading with the
// system settings, the graph, and the end of the document. Inside the printed
// report (standalone false) it draws from the print position, leaves the
// position below the graph and leaves the document to the report.
//
// Every printout returns false, and prints nothing more, at the first thing it
// cannot do: a display that is not shown, an index outside its table, a
// coefficient window past the buffer, a position out of range, a page or a
// document the printer refused. Printouts send nothing to the unit and change
// no setting.
#ifndef PANEL_REPORTS_GRAPH_PRINTOUTS_H
#define PANEL_REPORTS_GRAPH_PRINTOUTS_H

#include "reports/page_printer.h"
#include "reports/print_views.h"
#include "reports/report_printing.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace reports {

// What the standalone heading prints besides the printout's title.
struct PrintoutHeading {
    QString description;    // SetupDescriptionText
    QDateTime printed;      // the date and time of "Setup Report for"
    QString bandwidth;      // the caption of the main window's BWButton(BandwidthIndex)
    QString configuration;  // ConfigButton(ChannelConfiguration)
    QString stages;         // StageButton(DspStageCount - 1)
};
// The heading of the running panel, dated now; nothing without a main window
// or when a setting names no option of it.
std::optional<PrintoutHeading> currentPrintoutHeading();

// The printouts as the Print buttons and the report call them: they read the
// display windows, the live buffers and the settings as they are now.
bool PrintSpectrumAnalyzer(PagePrinter& printer, bool standalone);
bool PrintCoefficientDisplay(PagePrinter& printer, bool standalone);
// isEqualizer: the spectral graphic curve of equalizer curveIndex (1..2);
// otherwise the Hi-Res graphic curve of stage curveIndex (1..4).
bool PrintGraphicFilterResponse(PagePrinter& printer, bool standalone, int curveIndex, bool isEqualizer);
bool PrintInverseFilterResponse(PagePrinter& printer, bool standalone, int stage);

// The two display printouts on a state given rather than read from a window
// (the live buffers and the settings are still read). heading is used only
// standalone, where its absence fails the printout.
bool PrintSpectrumAnalyzer(PagePrinter& printer, bool standalone, const AnalyzerPrintState& state,
                           const std::optional<PrintoutHeading>& heading);
bool PrintCoefficientDisplay(PagePrinter& printer, bool standalone, const CoefDisplayPrintState& state,
                             const std::optional<PrintoutHeading>& heading);

// These printouts as the printed report embeds them (not standalone).
ReportGraphs graphPrintouts();

} // namespace reports

#endif
