// The printer: the one way the panel finds the installed printers, lets the
// operator set up a print, and reaches the printer it prints on.
//
// There is one current printer for the whole run: a choice made in the
// report's printer dialog stays the printer of the displays' Print buttons
// too. A machine without installed printers still offers one entry,
// kPdfFilePrinter: the current printer then writes a PDF file (the caller
// asks for the file's name and sets it with QPrinter::setOutputFileName).
//
// While a test script is installed (ui/ui_script.h) the script stands in for
// the platform: it gives the list of installed printers and answers the
// printer dialog, and records both. The current printer itself stays real, so
// what a test prints goes to a PDF file of its choosing.
#ifndef PANEL_UI_PRINTER_H
#define PANEL_UI_PRINTER_H

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace ui {

// The entry of a machine without installed printers.
inline constexpr char kPdfFilePrinter[] = "PDF File";

// The names of the installed printers in the platform's order, or just
// kPdfFilePrinter when there are none.
QStringList installedPrinters();

// The printer of the run. Its output format is native for an installed
// printer and PDF for kPdfFilePrinter.
QPrinter& currentPrinter();
// The name of the current printer as installedPrinters() lists it: the last
// one chosen, or the platform's default printer until one is (kPdfFilePrinter
// when there is none).
QString currentPrinterName();
// Makes the printer of that name the current printer.
void selectPrinter(const QString& name);

struct PrintDialogRequest {
    QString printerName;  // the current printer when the dialog opened
    QString outputFile;   // the PDF file it proposes; empty for a printer

    bool operator==(const PrintDialogRequest&) const = default;
};

// The printer dialog on the current printer, without page range or
// selection (a printout is always all of it): true when the operator pressed
// Print, with the settings taken into the current printer; false on Cancel.
// While the current printer writes a PDF file, the dialog proposes the file
// pdfFileName in the current folder: each printout has a name of its own, so
// that Print never offers to overwrite the file the last job wrote.
bool showPrinterDialog(const QString& pdfFileName, QWidget* parent = nullptr);

} // namespace ui

#endif
