// The setup report as the main window's Report-Generator menu uses it: the
// builder of the report text and its text-file writer belong to the report
// module, which installs them here. While they are not installed, "Print Report
// To File" and "Append Report To File" end after their file dialog. "Print
// Report To Printer" opens the report module's printer dialog by its window
// name, and does nothing while no such window is registered.
#ifndef PANEL_MAIN_REPORT_HOOKS_H
#define PANEL_MAIN_REPORT_HOOKS_H

#include "core/process_state.h"

#include <QString>

#include <functional>

struct ReportHooks {
    // Appends the whole setup report to report (lines ended by carriage
    // returns, with page and graph tokens); false when building it failed.
    std::function<bool(QString& report)> BuildSetupReport;
    // Writes the report to the file at path, appended to it or replacing it,
    // with an empty line after each line when doubleSpaced; false on any file
    // error, which it does not report itself.
    std::function<bool(const QString& report, const QString& path, bool append, bool doubleSpaced)>
        WriteReportToFile;
};

inline ReportHooks Reports;
inline const core::ResetRegistration ReportsReset{"Reports", [] { Reports = ReportHooks{}; }};

// The "Check Printer" dialog.
inline constexpr char kPrinterDialogWindow[] = "ChkPrinterForm";

#endif
