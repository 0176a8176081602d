/*
 * Connects the report module to the panel when it is registered. A single static ReportModule
 * forwards the main window's report interface calls to the functions in reports. The Check Printer
 * form is registered by name, with a factory that creates it when it is asked for.
 */
#include "reports/report_windows.h"

#include "main/report_writer.h"
#include "reports/chk_printer_form.h"
#include "reports/report_file.h"
#include "reports/setup_report.h"

namespace {

class ReportModule : public SetupReportWriter {
public:
    bool BuildSetupReport(QString& report) override { return reports::BuildSetupReport(report); }
    bool WriteReportToFile(const QString& report, const QString& path, bool append, bool doubleSpaced) override
    {
        return reports::WriteReportToFile(report, path, append, doubleSpaced);
    }
};

} // namespace

void registerReportWindows()
{
    static ReportModule module;
    registerSetupReportWriter(&module);
    ui::Windows::registerWindow(ChkPrinterForm::kFormName, [] { return new ChkPrinterForm(); });
}
