// The setup report as text: one string of lines, each ended by a carriage
// return alone, indented with blanks, with the page and graph tokens ("%NP",
// "%SA", "%CO"/"%SI"/"%SG" + stage digit, "%EG" + equalizer digit) as lines of
// their own at depth 0. The printer and the text-file writer turn it into
// output.
//
// Values come from the main window's controls where the operator reads them
// there, and from the settings through the windows' own label functions for
// every stage and equalizer, so the report shows what the windows show without
// loading one: a hidden load would set the send countdown and let the spectral
// inverse window take over the analyzer. The report changes no setting but the
// current stage and equalizer numbers, which it leaves at the last ones
// reported.
#ifndef PANEL_REPORTS_SETUP_REPORT_H
#define PANEL_REPORTS_SETUP_REPORT_H

#include "filters/window_identity.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace reports {

// Appends indent blanks, text and a carriage return to report
// (filters/window_identity.h, where the windows' report details reach it).
using ::AddReportLine;

// Appends the whole report, dated now; false when it could not be built (no
// main window, or a failure part way, whose lines then stay in report).
bool BuildSetupReport(QString& report, const QDateTime& now);
bool BuildSetupReport(QString& report);

// The description broken into lines of about 60 characters at indent 15: a
// line ends at the first blank after its 60th character (the blank stays on
// it), a word longer than that is not split, every line break of the text ends
// a line, and a break at the very end adds an empty line.
void AppendDescriptionLines(const QString& description, QString& report);

// The detail lines of a filter stage (1..4) of the given filter type, and of
// an equalizer (1..2) of the given equalizer type, at indent (nested lines at
// indent + 5, blank lines and tokens at 0). They make the stage or equalizer
// the current one; false after a failure, which ends only these lines.
bool AppendFilterDetails(QString& report, int16_t stage, int16_t filterType, int16_t indent);
bool AppendEqualizerDetails(QString& report, int16_t equalizer, int16_t equalizerType, int16_t indent);

} // namespace reports

#endif
