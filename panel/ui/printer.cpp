/*
 * Keeps one printer for the run, created on first use, and the name last chosen, both in a
 * function-local state that the fresh-start hook empties. selectPrinter and the dialog write their
 * choice into that printer and record its name; currentPrinterName reads the record first and
 * otherwise falls back to the platform default or the PDF entry. While a UiScript is active, the
 * printer list and the dialog's answer come from the script, but printing still goes through the
 * same QPrinter.
 */
#include "ui/printer.h"

#include "core/process_state.h"
#include "ui/ui_script.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace ui {
namespace {

// Resetting this to {} destroys the printer, so the next currentPrinter() builds a fresh one with
// default settings.
struct PrinterState {
    std::unique_ptr<QPrinter> printer;
    QString chosenName;  // empty until selectPrinter
};

PrinterState& printerState()
{
    static PrinterState state;
    return state;
}

// A fresh start forgets the printer chosen and its settings.
const core::ResetRegistration printerReset{"ui::currentPrinter", [] { printerState() = {}; }};

// For the PDF entry only the format changes; the file name is set later by the dialog or the
// caller. For a named printer an empty file name turns off printing to a file, so the job goes to
// that printer.
void applyChoice(QPrinter& printer, const QString& name)
{
    if (name == QLatin1String(kPdfFilePrinter)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setOutputFileName({});
        printer.setPrinterName(name);
    }
}

} // namespace

QStringList installedPrinters()
{
    if (UiScript* script = UiScript::active())
        return script->takePrinterList();
    QStringList names = QPrinterInfo::availablePrinterNames();
    // The list is never empty: a machine with no printers still gets the PDF entry to choose.
    if (names.isEmpty())
        names.append(QString::fromLatin1(kPdfFilePrinter));
    return names;
}

QPrinter& currentPrinter()
{
    PrinterState& state = printerState();
    if (!state.printer) {
        state.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Starts in PDF format when nothing is installed, so that it matches the only entry
        // installedPrinters() lists.
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            state.printer->setOutputFormat(QPrinter::PdfFormat);
    }
    return *state.printer;
}

QString currentPrinterName()
{
    const PrinterState& state = printerState();
    if (!state.chosenName.isEmpty())
        return state.chosenName;
    // Under a script the default does not depend on the printers of the machine running it.
    if (UiScript::active() != nullptr)
        return QString::fromLatin1(kPdfFilePrinter);
    const QString platformDefault = QPrinterInfo::defaultPrinterName();
    return platformDefault.isEmpty() ? QString::fromLatin1(kPdfFilePrinter) : platformDefault;
}

void selectPrinter(const QString& name)
{
    applyChoice(currentPrinter(), name);
    printerState().chosenName = name;
}

bool showPrinterDialog(const QString& pdfFileName, QWidget* parent)
{
    QPrinter& proposed = currentPrinter();
    // Only PDF output gets a file proposed, made absolute in the current folder: "job7.pdf" with
    // the current folder /work becomes /work/job7.pdf.
    if (proposed.outputFormat() == QPrinter::PdfFormat)
        proposed.setOutputFileName(QDir::current().absoluteFilePath(pdfFileName));
    const QString outputFile =
        proposed.outputFormat() == QPrinter::PdfFormat ? proposed.outputFileName() : QString();

    if (UiScript* script = UiScript::active()) {
        // No answer means Cancel; an empty answer keeps the proposed file.
        const std::optional<QString> answer = script->takePrintDialog({currentPrinterName(), outputFile});
        if (!answer)
            return false;
        // The operator typed another file name in the dialog.
        if (!answer->isEmpty())
            proposed.setOutputFileName(*answer);
        return true;
    }

    QPrintDialog dialog(&proposed, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The operator may have chosen another printer, or a file, in the dialog.
    QPrinter& printer = currentPrinter();
    // The dialog wrote its settings into the same printer, so the name recorded here is read back
    // from it.
    printerState().chosenName = printer.outputFormat() == QPrinter::PdfFormat ? QString::fromLatin1(kPdfFilePrinter)
                                                                               : printer.printerName();
    return true;
}

} // namespace ui
