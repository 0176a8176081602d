// The setup report as the main window's Report-Generator menu uses it: the
// builder of the report text and its text-file writer belong to the report
// module, which registers them at start-up. A build without the report module
// has none: then "Print Report To File" and "Append Report To File" end after
// their file dialog. "Print Report To Printer" opens the report module's
// printer dialog by its window name, and does nothing while no such window is
// registered.
#ifndef PANEL_MAIN_REPORT_WRITER_H
#define PANEL_MAIN_REPORT_WRITER_H

#include <QString>

class SetupReportWriter {
public:
    virtual ~SetupReportWriter() = default;
    // Appends the whole setup report to report (lines ended by carriage
    // returns, with page and graph tokens); false when building it failed.
    virtual bool BuildSetupReport(QString& report) = 0;
    // Writes the report to the file at path, appended to it or replacing it,
    // with an empty line after each line when doubleSpaced; false on any file
    // error, which it does not report itself.
    virtual bool WriteReportToFile(const QString& report, const QString& path, bool append, bool doubleSpaced) = 0;
};

// The report module's writer (it stays the module's); nullptr takes it away.
void registerSetupReportWriter(SetupReportWriter* writer);
// The registered writer, or nullptr.
SetupReportWriter* setupReportWriter();

// The "Check Printer" dialog.
inline constexpr char kPrinterDialogWindow[] = "ChkPrinterForm";

#endif
