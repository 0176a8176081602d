/*
 * Runs the Check Printer dialog. The constructor lays out the controls and sets single spacing as
 * the default. Form_Load fills the combo with the installed printers and preselects the current
 * one. A choice in the combo makes that printer current. OK first checks that a printer exists
 * and, for the PDF File entry, asks for the file. It then disables the dialog, shows the busy
 * pointer, builds the setup report and prints it, reports any failure and unloads. Cancel only
 * unloads.
 */
#include "reports/chk_printer_form.h"

#include "reports/page_printer.h"
#include "reports/report_printing.h"
#include "reports/setup_report.h"
#include "ui/beep.h"
#include "ui/busy.h"
#include "ui/controls.h"
#include "ui/dialog_frame.h"
#include "ui/file_dialog.h"
#include "ui/make_control.h"
#include "ui/message_box.h"
#include "ui/printer.h"
#include "ui/trapped_connection.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

namespace {

// The PDF File entry prints to a file the operator names now; nothing when
// the operator cancelled.
std::optional<QString> choosePdfFile()
{
    // The save dialog opens in the current folder, proposes REPORT.PDF and asks before overwriting
    // an existing file.
    ui::FileDialogRequest request;
    request.title = QStringLiteral("Print Report To PDF File");
    request.folder = QDir::currentPath();
    request.fileName = QStringLiteral("REPORT.PDF");
    request.pathMustExist = true;
    request.noReadOnly = true;
    request.promptOverwrite = true;
    return ui::showSaveFileDialog(request);
}

bool printOnCurrentPrinter(const QString& report, bool doubleSpaced)
{
    // The page printer wraps the shared current printer. When it could not become active, the
    // report is not printed and the caller gets false, which leads to the "Printer not ready" box.
    reports::PainterPagePrinter printer(&ui::currentPrinter());
    if (!printer.active())
        return false;
    return reports::PrintReport(printer, report, doubleSpaced);
}

} // namespace

ChkPrinterForm::ChkPrinterForm() : ui::Form(kFormName)
{
    setWindowTitle(QStringLiteral("Check Printer"));
    dialogframe::setClientTwips(*this, 4680, 2880);
    Label1 = ui::make<QLabel>(this, "Label1",
                              QStringLiteral("Please select the appropriate printer and line spacing, then press OK "
                                             "when you are ready to print the report."),
                              120, 120, 4440, 735);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PrintersCombo = ui::make<QComboBox>(this, "PrintersCombo", 120, 960, 4440, 315);
    Option1 = ui::make<QRadioButton>(this, "Option1", QStringLiteral("Single Spaced"), 360, 1440, 1935, 255);
    Option2 = ui::make<QRadioButton>(this, "Option2", QStringLiteral("Double Spaced"), 2520, 1440, 1935, 255);
    Command1 = ui::make<QPushButton>(this, "Command1", QStringLiteral("OK"), 600, 2160, 1455, 435);
    Command2 = ui::make<QPushButton>(this, "Command2", QStringLiteral("Cancel"), 2640, 2160, 1455, 435);
    // Group value 0 is Option1 (single) and 1 is Option2 (double). Selecting 0 makes single
    // spacing the default.
    LineSpacing.add(0, Option1);
    LineSpacing.add(1, Option2);
    LineSpacing.select(0);
    setDefaultButton(Command1);
    setCancelButton(Command2);

    // QComboBox::activated fires only on a choice by the operator, not on setCurrentIndex, so
    // Form_Load calls PrintersCombo_Click itself after preselecting.
    UI_CONNECT_TRAPPED(PrintersCombo, &QComboBox::activated, this, PrintersCombo_Click);
    UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
    UI_CONNECT_TRAPPED(Command2, &QPushButton::clicked, this, Command2_Click);
}

void ChkPrinterForm::Form_Load()
{
    // The flag stays false while the list is refilled and turns true only when at least one
    // printer is installed.
    PrintersAvailable = false;
    const QStringList printers = ui::installedPrinters();
    ui::refill(*PrintersCombo, printers);
    PrintersAvailable = !printers.isEmpty();
    if (PrintersAvailable) {
        // The current printer is preselected; of equal names the last wins.
        const QString current = ui::currentPrinterName();
        for (int i = 0; i < printers.size(); ++i) {
            if (printers.at(i) == current) {
                PrintersCombo->setCurrentIndex(i);
                // Each matching name selects its printer again, so when names repeat the last
                // match ends up current.
                PrintersCombo_Click();
            }
        }
    }
    dialogframe::centreOnScreen(*this);
}

void ChkPrinterForm::PrintersCombo_Click()
{
    const int index = PrintersCombo->currentIndex();
    // The index is read against a fresh installed-printer list, so it only names the right printer
    // while that list matches the one shown. An index outside it selects nothing.
    const QStringList printers = ui::installedPrinters();
    if (index >= 0 && index < printers.size())
        ui::selectPrinter(printers.at(index));
}

void ChkPrinterForm::Command1_Click()
{
    if (!PrintersAvailable) {
        ui::messageBox(QStringLiteral("No Printers"), QStringLiteral("No Printers Available!"), ui::MessageButtons::Ok,
                       ui::MessageIcon::Warning);
        return;
    }
    // For the PDF File entry the file must be known before any output. A cancelled file dialog
    // leaves the dialog open without printing.
    if (ui::currentPrinterName() == QLatin1String(ui::kPdfFilePrinter)) {
        const std::optional<QString> file = choosePdfFile();
        if (!file)
            return;
        QPrinter& printer = ui::currentPrinter();
        // These settings go on the shared current printer object, which is the one the page
        // printer wraps below.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*file);
    }

    // The dialog stays disabled for the whole build and print, so OK cannot be pressed a second
    // time. The pointer object restores the mouse pointer when the block ends.
    setEnabled(false);
    {
        const ui::PointerRestore pointer;
        ui::setBusyPointer(true);
        QString report;
        if (reports::BuildSetupReport(report)) {
            // The double-spaced option being checked selects double line spacing. Otherwise the
            // report is single spaced.
            if (!printOnCurrentPrinter(report, Option2->isChecked())) {
                ui::beep();
                ui::messageBox(QStringLiteral("Unable to Print"),
                               QStringLiteral("Printer not ready.  Please check printer and/or printer driver."),
                               ui::MessageButtons::Ok, ui::MessageIcon::Warning);
            }
        } else {
            ui::messageBox(QStringLiteral("Error!"),
                           QStringLiteral("Error generating report.  There may not be enough free memory available. "
                                          "Close any open applications and repeat the operation.  If this problem "
                                          "persists contact ZRD."),
                           ui::MessageButtons::Ok, ui::MessageIcon::Critical);
        }
    }
    // Reached after success and after either failure box alike. Only the no-printer warning and a
    // cancelled PDF file leave the dialog open.
    ui::Windows::unload(kFormName);
}

void ChkPrinterForm::Command2_Click()
{
    ui::Windows::unload(kFormName);
}
