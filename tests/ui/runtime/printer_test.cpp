// The printer seam: the installed printers and the printer dialog through the
// script, the one printer of the run, and the real dialog played by a timer.
#include "ui/printer.h"
#include "ui/ui_script.h"

#include "core/process_state.h"

#include "../../core/qstring_print.h"

#include <gtest/gtest.h>

#include <QPrintDialog>
#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QTimer>

#include <optional>

namespace {

TEST(ScriptedPrinters, TheListIsTheScriptsAndDefaultsToTheFileEntryOnly)
{
    const struct {
        const char* name;
        std::optional<QStringList> scripted;
        QStringList expected;
    } cases[] = {
        {"nothing scripted: a machine without printers", std::nullopt, {"PDF File"}},
        {"two printers, in the given order", QStringList{"Office Laser", "Lab Inkjet"}, {"Office Laser", "Lab Inkjet"}},
        {"nothing at all to print on", QStringList{}, {}},
    };
    for (const auto& c : cases) {
        ui::UiScript script;
        if (c.scripted)
            script.installPrinters(*c.scripted);
        EXPECT_EQ(ui::installedPrinters(), c.expected) << c.name;
        ASSERT_EQ(script.log().size(), 1u) << c.name;
        EXPECT_EQ(script.log()[0].kind, ui::InteractionKind::PrinterList) << c.name;
        EXPECT_EQ(script.log()[0].printers, c.expected) << c.name;
        EXPECT_EQ(script.unscripted(), 0) << c.name;
    }
}

TEST(ScriptedPrinters, TheDialogTakesItsAnswersInOrderAndAnUnansweredOneIsCancelledAndCounted)
{
    core::resetProcessState();
    ui::UiScript script;
    script.acceptPrintDialog().cancelPrintDialog();
    EXPECT_TRUE(ui::showPrinterDialog("ONE.PDF"));
    ui::selectPrinter("Office Laser");
    EXPECT_FALSE(ui::showPrinterDialog("TWO.PDF"));
    EXPECT_FALSE(ui::showPrinterDialog("THREE.PDF"));

    const std::vector<ui::Interaction> dialogs = script.printDialogs();
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0].printDialog.printerName, "PDF File");
    EXPECT_TRUE(dialogs[0].printAccepted);
    EXPECT_EQ(dialogs[1].printDialog.printerName, "Office Laser");
    EXPECT_TRUE(dialogs[1].scripted);
    EXPECT_FALSE(dialogs[2].scripted);
    EXPECT_EQ(script.unscripted(), 1);
    core::resetProcessState();
}

// A printout to a PDF file proposes its own name in the current folder,
// whatever file the last job wrote; a name typed in the dialog is taken.
TEST(ScriptedPrinters, EachPdfPrintoutProposesItsOwnFileInTheCurrentFolder)
{
    core::resetProcessState();
    ui::UiScript script;
    ui::selectPrinter("PDF File");
    QPrinter& printer = ui::currentPrinter();
    printer.setOutputFileName(QDir::current().absoluteFilePath("REPORT.PDF"));
    struct Case {
        const char* proposed;
        const char* typed;  // in the dialog before Print; "" none
        QString printsTo;
    };
    const Case cases[] = {
        {"SPECTRUM.PDF", "", QDir::current().absoluteFilePath("SPECTRUM.PDF")},
        {"COEFFICIENTS.PDF", "", QDir::current().absoluteFilePath("COEFFICIENTS.PDF")},
        {"SPECTRUM.PDF", "/tmp/elsewhere.pdf", "/tmp/elsewhere.pdf"},
        {"COEFFICIENTS.PDF", "", QDir::current().absoluteFilePath("COEFFICIENTS.PDF")},
    };
    for (const Case& c : cases) {
        script.clear();
        script.acceptPrintDialog(QString::fromLatin1(c.typed));
        EXPECT_TRUE(ui::showPrinterDialog(QString::fromLatin1(c.proposed))) << c.proposed;
        ASSERT_EQ(script.printDialogs().size(), 1u);
        EXPECT_EQ(script.printDialogs()[0].printDialog.outputFile,
                  QDir::current().absoluteFilePath(QString::fromLatin1(c.proposed)));
        EXPECT_EQ(printer.outputFileName(), c.printsTo) << c.proposed;
    }
    core::resetProcessState();
}

// One printer serves the whole run: a choice stays until the next one, and a
// fresh start forgets it with the printer's settings.
TEST(CurrentPrinter, IsOnePrinterThatKeepsTheChoiceUntilAFreshStart)
{
    core::resetProcessState();
    ui::UiScript script;
    EXPECT_EQ(ui::currentPrinterName(), "PDF File");

    ui::selectPrinter("PDF File");
    QPrinter& printer = ui::currentPrinter();
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    printer.setOutputFileName("/tmp/kept.pdf");
    EXPECT_EQ(&ui::currentPrinter(), &printer);
    EXPECT_EQ(ui::currentPrinter().outputFileName(), "/tmp/kept.pdf");

    ui::selectPrinter("Office Laser");
    EXPECT_EQ(ui::currentPrinterName(), "Office Laser");
    // A named printer prints to it, not to the file of an earlier PDF choice.
    EXPECT_TRUE(ui::currentPrinter().outputFileName().isEmpty());

    core::resetProcessState();
    EXPECT_EQ(ui::currentPrinterName(), "PDF File");
    EXPECT_TRUE(ui::currentPrinter().outputFileName().isEmpty());
}

// Without a script the dialog is Qt's printer dialog on the current printer,
// offering no page range and no selection.
TEST(RealPrinterDialog, OffersNeitherPageRangeNorSelectionAndReturnsTheChoice)
{
    ASSERT_EQ(ui::UiScript::active(), nullptr);
    for (const bool accept : {false, true}) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no printer dialog shown";
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* open = qobject_cast<QDialog*>(w))
                        open->reject();
                return;
            }
            seen = true;
            EXPECT_EQ(dialog->printer(), &ui::currentPrinter());
            EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
            EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
            if (dialog->printer()->outputFormat() == QPrinter::PdfFormat) {
                EXPECT_EQ(dialog->printer()->outputFileName(), QDir::current().absoluteFilePath("DIALOG.PDF"));
            }
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        EXPECT_EQ(ui::showPrinterDialog(QStringLiteral("DIALOG.PDF")), accept);
        EXPECT_TRUE(seen);
    }
    core::resetProcessState();
}

} // namespace
