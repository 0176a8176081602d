// The setup report as a text file: lines ended by carriage return and line
// feed, UTF-8. Page tokens leave nothing; each graph token becomes a two-line
// notice that the graph prints only from the panel.
#ifndef PANEL_REPORTS_REPORT_FILE_H
#define PANEL_REPORTS_REPORT_FILE_H

#include <QByteArray>
#include <QString>

namespace reports {

// The file's text for a report string. Double spacing puts an empty line after
// each text line; a line followed by a blank line of the report gets that one
// empty line only, in either spacing.
QByteArray reportFileText(const QString& report, bool doubleSpaced);

// Writes the report to path, after the file's present contents when append
// (creating the file when missing), else replacing it. The file is replaced
// whole, so a write that fails part way leaves the old file as it was. False
// on any failure; it shows no message itself.
bool WriteReportToFile(const QString& report, const QString& path, bool append, bool doubleSpaced);

} // namespace reports

#endif
