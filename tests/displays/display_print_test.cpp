// The displays' printouts as the windows show them, their Print buttons with
// the scripted printer dialog (the current printer writing a PDF file), and
// the printed report's graphs to PDF: every header's page count is the
// file's.
#include <gtest/gtest.h>

#include "displays/coef_disp.h"
#include "displays/spectrum_analyzer.h"
#include "folders.h"
#include "laid_out_main_window.h"
#include "link/polls.h"
#include "panel_state.h"
#include "recording_page_printer.h"
#include "reports/graph_printouts.h"
#include "reports/report_printing.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "ui/printer.h"
#include "ui/ui_script.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Looks the program up on the PATH and returns its standard output as UTF-8. It returns an empty
// string when the program is not found, takes over 30 seconds, or exits with a nonzero code, so
// callers cannot tell a failure from empty output.
QString run(const char* program, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(QLatin1String(program));
    if (path.isEmpty())
        return QString();
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF checks need both tools: pdfinfo for page counts and pdftotext for the text.
bool popplerInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// Reads the number after "Pages:" in pdfinfo's output. If pdfinfo is missing or fails, run gives
// an empty string that cannot match, so the result is -1, which fails any page-count expectation.
int pdfPages(const QString& path)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run("pdfinfo", {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Keeps only the text items, in the order they were printed, so contains() and count() compare
// whole printed strings and never lines.
QStringList texts(const RecordingPagePrinter& printer)
{
    QStringList found;
    for (const PrintedItem& item : printer.items())
        if (item.kind == PrintedItem::Kind::Text)
            found << item.text;
    return found;
}

class DisplayPrinting : public ::testing::Test {
protected:
    // Sets up two stages at a sample frequency of 7200 with bandwidth index 0 and synthesizes them
    // before the main window loads. It then points the current printer at PRINTOUT.PDF in the
    // temporary folder, so a job lands there unless a dialog names another file.
    void SetUp() override
    {
        resetPanelState();
        useLaidOutMainWindow();
        Settings.DspStageCount = 2;
        Settings.SampleFrequency = 7200;
        Settings.BandwidthIndex = 0;
        SynthesizeChangedStages();
        ui::Windows::loadAs<RavazaControl>();
        pdfPath = dir.filePath(QStringLiteral("PRINTOUT.PDF"));
        QPrinter& printer = ui::currentPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
    }
    void TearDown() override { forgetWindows(); }

    // Processing events after show lets the window lay itself out before a test reads its labels
    // and controls.
    static SpecDisp& analyzerShown()
    {
        SpecDisp& d = *ui::Windows::loadAs<SpecDisp>();
        d.show();
        QApplication::processEvents();
        return d;
    }
    // The stage 1 length is set before loading and is the last index, so 255 gives 256 taps and
    // 1023 gives 1024.
    static CoefDisp& coefficientsShown(int16_t lastIndex)
    {
        Device.StageFilterLength(1) = lastIndex;
        CoefDisp& d = *ui::Windows::loadAs<CoefDisp>();
        d.pressDisplayInit();
        d.show();
        QApplication::processEvents();
        return d;
    }

    // Dialog and message box answers are queued here before the click that opens them. The script
    // also records every dialog and box it saw.
    ui::UiScript script;
    // Declared before inDir, so the temporary folder exists when inDir enters it, because members
    // are built in declaration order.
    QTemporaryDir dir;
    // The printouts' own files go to the current folder.
    EnteredFolder inDir{dir.path()};
    // The file the last print job wrote.
    QString pdfPath;
};

TEST_F(DisplayPrinting, AnalyzerPrintoutReadsWhatTheWindowShows)
{
    SpecDisp& d = analyzerShown();
    // Non-default trace, slider and averager settings make the printout's lines differ from a
    // fresh window's.
    d.DisplayTraceControl.select(2);
    d.HScroll1->setValue(300);
    d.AveragerModeButton->setText(QStringLiteral("Exponential"));
    RecordingPagePrinter printer;
    ASSERT_TRUE(reports::PrintSpectrumAnalyzer(printer, false));
    const QStringList printed = texts(printer);
    ASSERT_NE(d.BlueSignalSelectControl->currentItem(), nullptr);
    EXPECT_TRUE(printed.contains(QStringLiteral("Blue Trace: ") + d.BlueSignalSelectControl->currentItem()->text() +
                                 QStringLiteral("   Gain: ") + d.BlueTraceGainDisplay->text()));
    EXPECT_TRUE(printed.contains(QStringLiteral("Yellow Trace: ") + d.YellowSignalSelectControl->currentItem()->text() +
                                 QStringLiteral("   Gain: ") + d.YellowTraceGainDisplay->text()));
    EXPECT_TRUE(printed.contains(QStringLiteral("Freq: ") + d.MarkerXLabel->text() + QStringLiteral(" Hz    Mag: ") +
                                 d.YellowMarkerLabel->text() + QStringLiteral(" dB")));
    // The averages readout and the bandwidth each appear exactly twice among the printed texts.
    EXPECT_EQ(printed.count(QStringLiteral("  (Num. Avgs =") + d.NumAveragesDisplay->text() + QStringLiteral(")")), 2);
    EXPECT_EQ(printed.count(d.AnalyzerBandwidth->text() + QStringLiteral(" Hz")), 2);
    // The marker slider's point.
    bool markerFound = false;
    for (const PrintedItem& item : printer.items())
        if (item.kind == PrintedItem::Kind::Line && item.at.x() == item.to.x() && item.to.y() - item.at.y() == 2764)
            markerFound = markerFound || item.at.x() == 14 * 120 + 500 + 7 * 300;
    EXPECT_TRUE(markerFound);
}

TEST_F(DisplayPrinting, CoefficientPrintoutReadsWhatTheWindowShows)
{
    // 1023 as the last index gives a 1024-tap filter.
    CoefDisp& d = coefficientsShown(1023);
    RecordingPagePrinter printer;
    ASSERT_TRUE(reports::PrintCoefficientDisplay(printer, false));
    QStringList printed = texts(printer);
    // The "All" option of a 1024-tap filter spans it all: 1025 values.
    const int selected = d.ZoomControl.selected();
    ASSERT_GE(selected, 0);
    EXPECT_TRUE(printed.contains(QStringLiteral("# of Coefs Displayed: ") + d.ZoomControl.button(selected)->text()));
    EXPECT_TRUE(d.ZoomControl.button(selected)->text().startsWith(QStringLiteral("All")));
    // Counts every line item. For 1024 taps the expectation is 14 + 2048 + 1 + 1 = 2064.
    int lines = 0;
    for (const PrintedItem& item : printer.items())
        lines += item.kind == PrintedItem::Kind::Line ? 1 : 0;
    EXPECT_EQ(lines, 14 + 1024 * 2 + 1 + 1);
    EXPECT_TRUE(printed.contains(d.FilterSelectControl().button(0)->text()));
    EXPECT_TRUE(printed.contains(QStringLiteral("+1.0")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Time: ") + d.MarkerXLabel->text() + QStringLiteral(" msec  (Coef # ") +
                                 d.CoefNumberLabel->text() + QStringLiteral(")  Value: ") + d.MarkerYLabel->text()));

    // A zoom option that is not the last one spans its own number.
    d.ZoomControl.select(1);
    // Option 1's label is read as a number n. A label of 128 would expect 14 + 256 + 2 = 272
    // lines, and a label that is not a number reads as 0, expecting 16.
    RecordingPagePrinter zoomed;
    ASSERT_TRUE(reports::PrintCoefficientDisplay(zoomed, false));
    lines = 0;
    for (const PrintedItem& item : zoomed.items())
        lines += item.kind == PrintedItem::Kind::Line ? 1 : 0;
    const int n = d.ZoomControl.button(1)->text().toInt();
    EXPECT_EQ(lines, 14 + n * 2 + 1 + 1);
}

// The name only labels failure messages; analyzer chooses which display's Print button is clicked.
struct PrintButtonCase {
    const char* name;
    bool analyzer;
};

// Each Print button proposes a PDF file of its own in the current folder,
// never the file the last job wrote (here PRINTOUT.PDF, as a report printed
// to a file leaves it), and prints one page to it.
TEST_F(DisplayPrinting, PrintButtonsPrintAPageOfTheirOwn)
{
    {
        // Leaves known contents in the last job's file so the end of the test can show that
        // neither button wrote to it.
        QFile lastJob(pdfPath);
        ASSERT_TRUE(lastJob.open(QIODevice::WriteOnly));
        lastJob.write("the report");
    }
    const PrintButtonCase cases[] = {{"analyzer", true}, {"coefficient display", false}};
    for (const PrintButtonCase& c : cases) {
        // The file each button is expected to propose, in the same folder as the last job's file.
        const QString ownFile = dir.filePath(c.analyzer ? QStringLiteral("SPECTRUM.PDF") : QStringLiteral("COEFFICIENTS.PDF"));
        QPushButton* print = nullptr;
        if (c.analyzer)
            print = analyzerShown().Command1;
        else
            print = coefficientsShown(255).PrintButton;
        // Queued before the click, because the dialog it answers opens during the click.
        script.acceptPrintDialog();
        print->click();
        // The recorded dialogs build up across cases: one after the analyzer and two after the
        // coefficient display. The order of the cases therefore matters.
        ASSERT_EQ(script.printDialogs().size(), c.analyzer ? 1u : 2u) << c.name;
        EXPECT_TRUE(script.printDialogs().back().printAccepted) << c.name;
        // Canonical paths compare the dialog's file and the expected file once resolved, whatever
        // form the dialog's path took.
        EXPECT_EQ(QFileInfo(script.printDialogs().back().printDialog.outputFile).canonicalFilePath(),
                  QFileInfo(ownFile).canonicalFilePath())
            << c.name;
        EXPECT_TRUE(script.messageBoxes().empty()) << c.name;
        ASSERT_TRUE(QFile::exists(ownFile)) << c.name;
        // Without poppler only the file's existence is checked; with it, the page count and the
        // printed text are checked as well.
        if (popplerInstalled()) {
            EXPECT_EQ(pdfPages(ownFile), 1) << c.name;
            const QString text = run("pdftotext", {QStringLiteral("-layout"), ownFile, QStringLiteral("-")});
            EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1"))) << c.name;
            EXPECT_TRUE(text.contains(c.analyzer ? QStringLiteral("Spectrum Analyzer Data")
                                                 : QStringLiteral("Coefficient Display Data")))
                << c.name;
            EXPECT_TRUE(text.contains(c.analyzer ? QStringLiteral("3234 Hz") : QStringLiteral("# of Coefs Displayed:")))
                << c.name;
        }
        // Unloading lets the next case load its display fresh.
        ui::Windows::unload(c.analyzer ? "SpecDisp" : "CoefDisp");
    }
    QFile lastJob(pdfPath);
    ASSERT_TRUE(lastJob.open(QIODevice::ReadOnly));
    EXPECT_EQ(lastJob.readAll(), "the report");
}

TEST_F(DisplayPrinting, CancelledDialogPrintsNothingAndShowsNothing)
{
    SpecDisp& analyzer = analyzerShown();
    // Each cancel is queued just before the click whose dialog it answers.
    script.cancelPrintDialog();
    analyzer.Command1->click();
    CoefDisp& coefficients = coefficientsShown(255);
    script.cancelPrintDialog();
    coefficients.PrintButton->click();
    EXPECT_EQ(script.printDialogs().size(), 2u);
    // Not even the file SetUp named, since no job ran.
    EXPECT_FALSE(QFile::exists(pdfPath));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("SPECTRUM.PDF"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("COEFFICIENTS.PDF"))));
    EXPECT_TRUE(script.messageBoxes().empty());
    // No dialog or box came up without a queued answer.
    EXPECT_EQ(script.unscripted(), 0);
}

TEST_F(DisplayPrinting, FailedPrintoutShowsThePrintErrorBox)
{
    struct FailCase {
        const char* name;
        bool analyzer;
        const char* text;
    };
    const FailCase cases[] = {
        {"analyzer", true, "Error printing Spectrum Analyzer, check printer."},
        {"coefficient display", false, "Error printing coefficient display, check printer."},
    };
    // A file the printer cannot write, typed in the dialog.
    const QString unwritable = dir.filePath(QStringLiteral("missing/folder/PRINTOUT.PDF"));
    for (const FailCase& c : cases) {
        QPushButton* print = c.analyzer ? analyzerShown().Command1 : coefficientsShown(255).PrintButton;
        // The dialog is accepted with a path inside folders that do not exist, and the error box
        // that follows is answered with Ok.
        script.acceptPrintDialog(unwritable).answer(ui::MessageAnswer::Ok);
        print->click();
        // The boxes build up across cases, so back() is this case's box.
        ASSERT_FALSE(script.messageBoxes().empty()) << c.name;
        const ui::MessageBoxRequest box = script.messageBoxes().back();
        EXPECT_EQ(box.title, QStringLiteral("Print Error")) << c.name;
        EXPECT_EQ(box.text, QLatin1String(c.text)) << c.name;
        EXPECT_EQ(box.icon, ui::MessageIcon::Critical) << c.name;
        EXPECT_EQ(box.buttons, ui::MessageButtons::Ok) << c.name;
    }
    // Exactly one box for each failing case.
    EXPECT_EQ(script.messageBoxes().size(), 2u);

    // A printout that fails on what the window shows: no zoom option.
    CoefDisp& coefficients = coefficientsShown(255);
    // With no zoom option selected, the printout fails on the window's state even though the
    // printer's file is writable.
    coefficients.ZoomControl.clearAll();
    script.acceptPrintDialog().answer(ui::MessageAnswer::Ok);
    coefficients.PrintButton->click();
    // The third box comes from this failure alone.
    EXPECT_EQ(script.messageBoxes().size(), 3u);
}

// The report with graph tokens printed to PDF through the report printer's
// graph table: the N of every "Page n of N" is the file's page count.
TEST_F(DisplayPrinting, ReportGraphsKeepThePageCount)
{
    // The whole test rests on pdfinfo's page count, so it is skipped rather than half-checked.
    if (!popplerInstalled())
        GTEST_SKIP() << "poppler-utils are not installed";
    Settings.SetupDescriptionText = QStringLiteral("Graphs to PDF");
    // Both bounds are inclusive: 460 points per curve here and 115 points below.
    for (int i = 0; i <= 459; ++i) {
        Settings.HiResCurve(2, i) = -30.0f;
        Settings.SifShape(1, i) = -10.0f;
    }
    for (int i = 0; i <= 114; ++i)
        Settings.SpectralGraphicCurve(1, i) = -20.0f;

    // Thirty numbered lines, each ended by a carriage return, pad the report between the tokens so
    // the graphs fall among pages of text.
    QString body;
    for (int i = 1; i <= 30; ++i)
        body += QStringLiteral("          line %1\r").arg(i);
    struct ReportCase {
        const char* name;
        bool coefficientsShown;
        bool analyzerShown;
        QString report;
        QStringList mustShow;
    };
    // Each case puts the graph tokens in a different order. mustShow lists text the printed graphs
    // must leave in the PDF.
    const ReportCase cases[] = {
        {"curve graphs and the coefficient graph", true, false,
         body + "%SI1\r" + body + "%SG2\r\r%EG1\r" + body + "%CO1\r" + body,
         {"3234 Hz", "# of Coefs Displayed:"}},
        {"curve graphs and the analyzer page", false, true, body + "%SG2\r%EG1\r%SI1\r" + body + "%SA\r",
         {"3234 Hz", "Averager Mode:"}},
    };
    for (const ReportCase& c : cases) {
        // Both displays are unloaded first, so each case has only the windows it asks for.
        ui::Windows::unload("CoefDisp");
        ui::Windows::unload("SpecDisp");
        if (c.coefficientsShown)
            coefficientsShown(255);
        if (c.analyzerShown)
            analyzerShown().DisplayTraceControl.select(0);
        // Removing the file first means pdfPages reads only this case's output.
        QFile::remove(pdfPath);
        {
            // The inner scope ends the printer before the file is read below.
            reports::PainterPagePrinter printer(&ui::currentPrinter());
            ASSERT_TRUE(printer.active()) << c.name;
            ASSERT_TRUE(reports::PrintReport(printer, c.report, false)) << c.name;
        }
        const int pages = pdfPages(pdfPath);
        ASSERT_GT(pages, 1) << c.name;
        const QString text = run("pdftotext", {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
        // Headers must run 1, 2, 3 and so on in order, and each "of N" must equal pdfinfo's page
        // count.
        QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("Page (\\d+) of (\\d+)")).globalMatch(text);
        int headers = 0;
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            ++headers;
            EXPECT_EQ(match.captured(1).toInt(), headers) << c.name;
            EXPECT_EQ(match.captured(2).toInt(), pages) << c.name;
        }
        // At least one header per page is required, with one page allowed to lack one.
        EXPECT_GE(headers, pages - 1) << c.name;
        for (const QString& shown : c.mustShow)
            EXPECT_TRUE(text.contains(shown)) << c.name << " " << shown.toStdString();
    }
}

} // namespace
