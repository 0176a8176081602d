// The Check Printer dialog end to end, from the main window's command: the
// printer list and its choice, the PDF File entry with its save dialog, and
// the boxes of a report that cannot be built or printed. The PDF it prints is
// read back with poppler's pdfinfo and pdftotext.
#include "reports/chk_printer_form.h"
#include "reports/report_printing.h"

#include "laid_out_main_window.h"
#include "link/update_driver.h"
#include "main/apply_dsp_setup.h"
#include "main/ravaza_control.h"
#include "panel_state.h"
#include "settings/settings.h"
#include "ui/beep.h"
#include "ui/busy.h"
#include "ui/form.h"
#include "ui/printer.h"
#include "ui/ui_script.h"

#include "../core/qstring_print.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace {

// A poppler tool's standard output; a tool that cannot run fails the test.
QString runPoppler(const QString& tool, const QStringList& arguments)
{
    // Runs the tool by name, so it must be found on the search path; a tool that does not finish
    // within 30 seconds, crashes or exits nonzero adds a non-fatal failure and yields an empty
    // string, so the caller goes on with no text rather than stopping.
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << qPrintable(tool) << " did not run (poppler-utils installed?): "
                      << qPrintable(QString::fromUtf8(process.readAllStandardError()));
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page count comes from pdfinfo's "Pages:" line; MultilineOption lets ^ and $ anchor at each
// line of its output. A failed tool or a missing line gives -1, which the callers'
// ASSERT_GE(pages, 1) rejects.
int pdfPages(const QString& path)
{
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
            .match(runPoppler(QStringLiteral("pdfinfo"), {path}));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// Page numbers are 1-based; -f and -l both set to page restrict the text to that one page, -layout
// keeps columns apart by blanks, and "-" sends the text to standard output.
QString pdfPageText(const QString& path, int page)
{
    return runPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"),
                                                    QString::number(page), QStringLiteral("-l"),
                                                    QString::number(page), path, QStringLiteral("-")});
}

// One word of the -bbox output: its horizontal extent in PDF points and its text; the vertical
// bounds are matched but dropped, since only columns are checked.
struct PdfWord {
    double xMin = 0;
    double xMax = 0;
    QString text;
};

// The words of the first page with their left and right edges in points.
std::vector<PdfWord> pdfWords(const QString& path)
{
    // With -bbox pdftotext writes an XHTML page of word elements carrying their coordinates; only
    // page 1 is asked for.
    const QString html = runPoppler(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")});
    std::vector<PdfWord> words;
    // Compiled once for every call; it needs the four attributes in exactly this order, and the
    // captured text is taken as written, with any markup entities left escaped.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    for (const QRegularExpressionMatch& m : word.globalMatch(html))
        words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    return words;
}

// The press goes straight to the widget through sendEvent, with no focus change, no event queue
// and no matching release.
void keyPress(QWidget& widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
}

// Each test gets a fresh panel, a laid-out main window, the C locale and a temporary current
// folder; the scripted UI answers file dialogs, message boxes and printer lists.
class ChkPrinter : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPanelState();
        useLaidOutMainWindow();
        // The update run's processor hook is replaced by a no-op for the whole test and emptied
        // again in TearDown.
        updateRunStandInForTests().UpdateProcessor = [](int16_t) {};
        // Numbers and dates format predictably; the date checks use QLocale(), which follows this
        // default.
        QLocale::setDefault(QLocale::c());
        previousFolder = QDir::currentPath();
        // The save dialog is expected to open in this folder, and the cancel test checks that
        // nothing lands in it.
        QDir::setCurrent(dir.path());
        // Two lines, so the page header test can show that only the first one is printed there.
        Settings.SetupDescriptionText = QStringLiteral("Tower site\nsecond line");
        showSettings();
    }
    // Undoes SetUp in reverse order; the busy pointer is cleared too, so a case that fails midway
    // does not leave it set for the next test.
    void TearDown() override
    {
        QDir::setCurrent(previousFolder);
        QLocale::setDefault(QLocale::system());
        forgetWindows();
        updateRunStandInForTests() = {};
        ui::setBusyPointer(false);
    }

    // Fetches the main window and applies DSP setup 1; it is called again when a case changes a
    // setting (the stage filter type).
    static void showSettings()
    {
        ui::Windows::get<RavazaControl>();
        ApplyDSPSetup(1);
    }

    // The main window's "Print Report To Printer" with the operator's part
    // played by operate.
    void printReportToPrinter(std::function<void(ChkPrinterForm&)> operate)
    {
        // Counts modal runs: every form shown modally while the command runs goes to this runner,
        // and exactly one, the Check Printer dialog, is expected.
        int runs = 0;
        ui::setModalRunner([&](ui::Form& form) {
            ++runs;
            auto* dialog = dynamic_cast<ChkPrinterForm*>(&form);
            // An ASSERT inside the lambda returns only from the lambda, so operate is skipped but
            // the test continues, and the run is still counted.
            ASSERT_NE(dialog, nullptr);
            operate(*dialog);
        });
        // Triggering the main window's print command is the only way these tests open the dialog
        // through the main window.
        ui::Windows::get<RavazaControl>().PrinterPrintCom->trigger();
        EXPECT_EQ(runs, 1);
    }

    QString path(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }

    // A member, so the folder exists before SetUp switches into it; it is removed with the
    // fixture.
    QTemporaryDir dir;
    QString previousFolder;
    ui::UiScript script;
};

TEST_F(ChkPrinter, WithoutPrintersThePdfFileEntryPrintsTheReportToTheFileNamed)
{
    // Keeps the single-spaced page count for the double-spaced pass; the loop's order false, true
    // is what makes the comparison possible.
    int singlePages = 0;
    for (const bool doubleSpaced : {false, true}) {
        SCOPED_TRACE(doubleSpaced ? "double spaced" : "single spaced");
        // Each pass writes its own file, yet the dialog offers REPORT.PDF both times, so the
        // suggested name does not follow the file chosen before.
        const QString file = path(doubleSpaced ? "DOUBLE.PDF" : "REPORT.PDF");
        // Cleared so the second pass sees only its own file dialog and boxes.
        script.clear();
        script.chooseFile(file);
        // The pointer state before printing; it must be the same afterwards.
        const bool busyBefore = ui::busyPointer();
        printReportToPrinter([&](ChkPrinterForm& d) {
            EXPECT_EQ(d.windowTitle(), "Check Printer");
            // No printers are installed here, so the list holds only the PDF File entry, which is
            // preselected.
            ASSERT_EQ(d.PrintersCombo->count(), 1);
            EXPECT_EQ(d.PrintersCombo->itemText(0), "PDF File");
            EXPECT_EQ(d.PrintersCombo->currentIndex(), 0);
            EXPECT_TRUE(d.Option1->isChecked());
            EXPECT_EQ(d.defaultButton(), d.Command1);
            EXPECT_EQ(d.cancelButton(), d.Command2);
            // Two ways to confirm: pressing Command1 with Option2 chosen for double spacing, or
            // Return, which must reach the default button.
            if (doubleSpaced) {
                d.Option2->setChecked(true);
                ui::press(*d.Command1);
            } else {
                keyPress(d, Qt::Key_Return);
            }
        });
        EXPECT_FALSE(ui::Windows::isLoaded(ChkPrinterForm::kFormName));
        EXPECT_TRUE(script.messageBoxes().empty());
        EXPECT_EQ(script.unscripted(), 0);
        EXPECT_EQ(ui::busyPointer(), busyBefore);

        // Exactly one save dialog per print, titled for PDF output, offering REPORT.PDF in the
        // current folder and asking before overwriting.
        const std::vector<ui::Interaction> dialogs = script.fileDialogs();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].fileDialog.title, "Print Report To PDF File");
        EXPECT_EQ(dialogs[0].fileDialog.fileName, "REPORT.PDF");
        EXPECT_EQ(QDir(dialogs[0].fileDialog.folder), QDir(dir.path()));
        EXPECT_TRUE(dialogs[0].fileDialog.promptOverwrite);

        // Every page's header counts the pages the PDF holds.
        const int pages = pdfPages(file);
        ASSERT_GE(pages, 1);
        for (int page = 1; page <= pages; ++page) {
            const QString text = pdfPageText(file, page);
            // Only the description's first line heads the page.
            EXPECT_TRUE(text.contains(QRegularExpression(
                QStringLiteral("Tower site +Page %1 of %2\n").arg(page).arg(pages))))
                << qPrintable(text);
            EXPECT_TRUE(text.contains(QStringLiteral("Date Printed: ") +
                                      QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)));
            // The header's rule is 90 underscores.
            EXPECT_TRUE(text.contains(QString(90, QLatin1Char('_'))));
        }
        EXPECT_TRUE(pdfPageText(file, 1).contains(QStringLiteral("Setup Report for")));
        // Double spacing must spread the same report over more pages than single spacing.
        if (doubleSpaced)
            EXPECT_GT(pages, singlePages);
        else
            singlePages = pages;
    }
}

// Columns as the header puts them: the description at column 10, the rule
// at column 5, in steps of the fixed-pitch advance.
TEST_F(ChkPrinter, ThePrintedHeaderKeepsItsColumns)
{
    const QString file = path("REPORT.PDF");
    script.chooseFile(file);
    printReportToPrinter([](ChkPrinterForm& d) { ui::press(*d.Command1); });
    const std::vector<PdfWord> words = pdfWords(file);
    // Returns the first word with exactly this text; a missing one adds a failure and returns a
    // zeroed word, so the distance checks below fail without crashing.
    const auto find = [&words](const QString& text) {
        for (const PdfWord& w : words)
            if (w.text == text)
                return w;
        ADD_FAILURE() << "no word " << qPrintable(text);
        return PdfWord{};
    };
    const PdfWord rule = find(QString(90, QLatin1Char('_')));
    // One fixed-pitch column in points: the rule is 90 characters wide, so a rule spanning 486
    // points gives an advance of 5.4.
    const double advance = (rule.xMax - rule.xMin) / 90;
    ASSERT_GT(advance, 0);
    EXPECT_NEAR(find(QStringLiteral("Tower")).xMin - rule.xMin, 5 * advance, 0.5);
    EXPECT_NEAR(find(QStringLiteral("Date")).xMin - rule.xMin, 5 * advance, 0.5);
    // Initials: follows the description padded to 65 columns and three blanks, from column 10, so
    // it sits 10 + 65 + 3 - 5 = 73 columns right of the rule; every distance is allowed half a
    // point.
    EXPECT_NEAR(find(QStringLiteral("Initials:")).xMin - rule.xMin, (10 + 65 + 3 - 5) * advance, 0.5);
}

TEST_F(ChkPrinter, CancellingTheFileLeavesTheFormOpenAndEscCancelsIt)
{
    // The save dialog is answered with Cancel.
    script.cancelFileDialog();
    printReportToPrinter([](ChkPrinterForm& d) {
        // Cancelling the save dialog leaves the dialog loaded, shown and usable, and Esc then
        // closes it through its cancel button.
        ui::press(*d.Command1);
        EXPECT_TRUE(ui::Windows::isLoaded(ChkPrinterForm::kFormName));
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.isEnabled());
        keyPress(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(ui::Windows::isLoaded(ChkPrinterForm::kFormName));
    EXPECT_EQ(script.fileDialogs().size(), 1u);
    EXPECT_TRUE(script.messageBoxes().empty());
    // Nothing was written to the folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ChkPrinter, NothingToPrintOnSaysSoAndTheFormStays)
{
    // An explicitly empty printer list leaves the combo with no entry at all, not even PDF File.
    script.installPrinters({});
    printReportToPrinter([](ChkPrinterForm& d) {
        EXPECT_EQ(d.PrintersCombo->count(), 0);
        EXPECT_FALSE(d.PrintersAvailable);
        // Confirming with nothing to print on raises the warning box; the dialog stays open until
        // Command2 closes it.
        ui::press(*d.Command1);
        EXPECT_TRUE(ui::Windows::isLoaded(ChkPrinterForm::kFormName));
        EXPECT_TRUE(d.isVisible());
        ui::press(*d.Command2);
    });
    EXPECT_EQ(script.messageBoxes(), (std::vector<ui::MessageBoxRequest>{
                                         {"No Printers", "No Printers Available!", ui::MessageButtons::Ok,
                                          ui::MessageIcon::Warning, 0}}));
    EXPECT_TRUE(script.fileDialogs().empty());
    EXPECT_FALSE(ui::Windows::isLoaded(ChkPrinterForm::kFormName));
}

// The current printer is preselected (of equal names the last); a choice in
// the list stays the printer of the run after the dialog is gone.
TEST_F(ChkPrinter, TheCurrentPrinterIsPreselectedAndAChoiceStays)
{
    // Two printers share a name, so the preselection rule for duplicates can be seen.
    const QStringList installed{"Office Laser", "Lab Inkjet", "Office Laser"};
    const struct {
        const char* current;
        int preselected;
    } cases[] = {{"Office Laser", 2}, {"Lab Inkjet", 1}, {"Removed Printer", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        // Installed again for each case, before the current printer is chosen.
        script.installPrinters(installed);
        ui::selectPrinter(QString::fromLatin1(c.current));
        printReportToPrinter([&](ChkPrinterForm& d) {
            EXPECT_EQ(d.PrintersCombo->count(), 3);
            EXPECT_EQ(d.PrintersCombo->currentIndex(), c.preselected);
            EXPECT_EQ(ui::currentPrinterName(), c.current);
            // setCurrentIndex alone does not emit activated, so the signal an operator's choice
            // would send is emitted by hand.
            d.PrintersCombo->setCurrentIndex(1);
            emit d.PrintersCombo->activated(1);
            // The dialog is cancelled, yet the choice made in the list remains the current
            // printer.
            ui::press(*d.Command2);
        });
        EXPECT_EQ(ui::currentPrinterName(), "Lab Inkjet");
        EXPECT_FALSE(ui::Windows::isLoaded(ChkPrinterForm::kFormName));
    }
    EXPECT_TRUE(script.messageBoxes().empty());
}

// A report that cannot be built prints nothing; one that fails while printing
// beeps. Either box comes while the dialog is disabled under the busy
// pointer, and the pointer is back as it was afterwards.
TEST_F(ChkPrinter, BuildAndPrintFailuresAreReportedAndThePointerRestored)
{
    const struct {
        const char* name;
        std::function<void()> arrange;
        ui::MessageBoxRequest box;
        int beeps;
        bool fileWritten;
    } cases[] = {
        {"no main window to read: the report cannot be built",
         [] { forgetWindows(); },
         {"Error!",
          "Error generating report.  There may not be enough free memory available. Close any open applications "
          "and repeat the operation.  If this problem persists contact ZRD.",
          ui::MessageButtons::Ok, ui::MessageIcon::Critical, 0},
         0, false},
        {"a graph printout fails",
         [] {
             Settings.StageFilterType(1) = 12;
             showSettings();
             reports::reportGraphsStandInForTests().graphicFilterResponse = [](reports::PagePrinter&, int, bool) {
                 return false;
             };
         },
         {"Unable to Print", "Printer not ready.  Please check printer and/or printer driver.",
          ui::MessageButtons::Ok, ui::MessageIcon::Warning, 0},
         1, true},
    };
    // Each case runs with the pointer idle and with it already busy, to show the earlier state is
    // restored either way.
    for (const bool busyBefore : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // SetUp is run again for each case and TearDown after it, since a case's arrange step
            // changes windows and settings that the next case must not see.
            SetUp();
            c.arrange();
            ui::setBusyPointer(busyBefore);
            script.clear();
            const QString file = path("REPORT.PDF");
            // Removed first, so the file's existence reflects this case alone.
            QFile::remove(file);
            script.chooseFile(file);
            const int beeps = ui::beepCount();
            bool busyAtBox = false;
            bool enabledAtBox = true;
            // Runs when a box is raised, noting the pointer and whether the dialog, if loaded, was
            // still enabled at that moment.
            script.onBox = [&](const ui::MessageBoxRequest&) {
                busyAtBox = ui::busyPointer();
                if (ChkPrinterForm* d = ui::Windows::findAs<ChkPrinterForm>())
                    enabledAtBox = d->isEnabled();
            };
            // Loaded and shown modally directly, not through the main window's command, so the
            // forgotten main window in the first case does not stop the dialog from opening.
            ChkPrinterForm& form = *ui::Windows::loadAs<ChkPrinterForm>();
            ui::setModalRunner([](ui::Form& d) { ui::press(*static_cast<ChkPrinterForm&>(d).Command1); });
            form.showModal();
            // Cleared because the callback refers to locals of this loop pass.
            script.onBox = nullptr;

            EXPECT_EQ(script.messageBoxes(), std::vector<ui::MessageBoxRequest>{c.box});
            EXPECT_EQ(ui::beepCount() - beeps, c.beeps);
            EXPECT_TRUE(busyAtBox);
            EXPECT_FALSE(enabledAtBox);
            EXPECT_EQ(ui::busyPointer(), busyBefore);
            EXPECT_FALSE(ui::Windows::isLoaded(ChkPrinterForm::kFormName));
            EXPECT_EQ(QFile::exists(file), c.fileWritten);
            TearDown();
        }
    }
}

} // namespace
