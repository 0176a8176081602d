// The report module made known to the rest of the panel: its writer of the
// report text and text file, behind the main window's report interface, and
// its Check Printer dialog.
#ifndef PANEL_REPORTS_REPORT_WINDOWS_H
#define PANEL_REPORTS_REPORT_WINDOWS_H

void registerReportWindows();

#endif
