// File > New, the Report-Generator menu, the help items and the About box,
// through the main window's menu items.
#include "menus_fixture.h"

#include "core/program_info.h"
#include "link/unit_status.h"
#include "main/file_menus.h"
#include "main/program_identity.h"
#include "main/report_writer.h"
#include "settings/settings.h"
#include "settings/setup_file.h"
#include "link/update_driver.h"
#include "settings/type_table.h"
#include "ui/busy.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <stdexcept>

namespace {

// Builds the expected box request; the default button is 0 unless a test gives another.
ui::MessageBoxRequest box(const char* title, const QString& text, ui::MessageButtons buttons, ui::MessageIcon icon,
                          int defaultButton = 0)
{
    return {QString::fromLatin1(title), text, buttons, icon, defaultButton};
}

// Sentences are separated by a bare carriage return, with no line feed.
const QString kNewSetupText = QStringLiteral(
    "Make sure you have saved your current configuration before creating a new setup.\r"
    "Setup Recall may require 60 seconds to complete. Do you still wish to create a new setup?");

// True only if the file opens and every byte is written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// ---------------------------------------------------------------------------
// File > New

class NewSetupTest : public MenusTest {
protected:
    // "Factory Defaults.zrd" in the current folder with a few settings that
    // differ from the factory defaults, and two that are out of range.
    void writeFactoryFile()
    {
        // The first three differ from the factory defaults; the stage filter type of 40 and the
        // trace select of 7 are the out-of-range values.
        Settings.BandwidthIndex = 2;
        Settings.DspStageCount = 2;
        Settings.LimiterThresholdIndex = 3;
        Settings.StageFilterType(1) = 40;
        Settings.TraceSelect = 7;
        Settings.SetupDescriptionText = QStringLiteral("shipped");
        // The file is written from the settings as they stand at this moment.
        ASSERT_TRUE(WriteSetupFile(QString::fromLatin1(program::kFactoryDefaultsName), 0));
        // Factory defaults are restored in memory, so only reading the file can bring back 2, 2
        // and 3.
        InitSettings();
        // An operator's own description and limiter value, which are used to tell what File > New
        // replaces.
        Settings.SetupDescriptionText = QStringLiteral("my own setup");
        Settings.LimiterThresholdIndex = 1;
    }

    // One entry for each update run, in the order they happen.
    std::vector<std::pair<int16_t, int16_t>> updateRuns;  // (mode, SettingsLoading during the run)

    void spyOnUpdateRuns()
    {
        updateRunStandInForTests().UpdateProcessor = [this](int16_t mode) {
            updateRuns.emplace_back(mode, Settings.SettingsLoading);
            ui::setBusyPointer(false);
        };
    }
};

TEST_F(NewSetupTest, NoKeepsEverything)
{
    writeFactoryFile();
    spyOnUpdateRuns();
    script.answer(ui::MessageAnswer::No);
    mainWindow().NewCom->trigger();

    ASSERT_EQ(script.messageBoxes().size(), 1u);
    // The confirmation carries no icon and has default button 0.
    EXPECT_EQ(script.messageBoxes()[0],
              box("Create New Setup", kNewSetupText, ui::MessageButtons::YesNo, ui::MessageIcon::None, 0));
    // No leaves the operator's limiter value of 1 and the in-memory default bandwidth of 0, and
    // nothing is resent.
    EXPECT_EQ(Settings.LimiterThresholdIndex, 1);
    EXPECT_EQ(Settings.BandwidthIndex, 0);
    EXPECT_TRUE(updateRuns.empty());
}

TEST_F(NewSetupTest, YesReadsTheFactoryFileMakesItLegalAndResendsWithTheFit)
{
    writeFactoryFile();
    spyOnUpdateRuns();
    script.answer(ui::MessageAnswer::Yes);
    mainWindow().NewCom->trigger();

    EXPECT_EQ(script.messageBoxes().size(), 1u);
    // These three values can only have come from the factory file.
    EXPECT_EQ(Settings.BandwidthIndex, 2);
    EXPECT_EQ(Settings.DspStageCount, 2);
    EXPECT_EQ(Settings.LimiterThresholdIndex, 3);
    // The damaged items are brought into range before the window shows them.
    EXPECT_EQ(Settings.StageFilterType(1), typeCode(FilterType::TwoChannelAdaptive));
    EXPECT_EQ(mainWindow().FilterCombo(1)->currentIndex(), 0);
    // The out-of-range trace select 7 is brought back to 2.
    EXPECT_EQ(Settings.TraceSelect, 2);
    // The description stays the operator's, and the caption names no file.
    EXPECT_EQ(Settings.SetupDescriptionText, QStringLiteral("my own setup"));
    EXPECT_EQ(mainWindow().windowTitle(), program::title() + QStringLiteral(" Ravaza Control Panel"));
    // The DSP setup with the fit resends everything once, while still loading.
    ASSERT_EQ(updateRuns.size(), 1u);
    // The single run uses mode 2 with SettingsLoading at -1; the flag is back at 0 afterwards.
    EXPECT_EQ(updateRuns[0].first, 2);
    EXPECT_EQ(updateRuns[0].second, -1);
    EXPECT_EQ(Settings.SettingsLoading, 0);
    EXPECT_FALSE(ui::busyPointer());
}

// ---------------------------------------------------------------------------
// Report to a text file

class ReportFileTest : public MenusTest {
protected:
    // One record per write call: its arguments, plus whether the busy pointer was showing at that
    // moment.
    struct Write {
        QString report;
        QString path;
        bool append;
        bool doubleSpaced;
        bool hourglass;
    };
    std::vector<Write> writes;
    int builds = 0;
    bool hourglassWhileBuilding = false;

    // The report module as the menu reaches it.
    struct ReportWriter : SetupReportWriter {
        std::function<bool(QString&)> build;
        std::function<bool(const QString&, const QString&, bool, bool)> write;
        bool BuildSetupReport(QString& report) override { return build(report); }
        bool WriteReportToFile(const QString& report, const QString& path, bool append, bool doubleSpaced) override
        {
            return write(report, path, append, doubleSpaced);
        }
    };
    ReportWriter reportWriter;

    // The writer is unregistered before the base teardown, because it is a member of this fixture
    // and goes away with it.
    void TearDown() override
    {
        registerSetupReportWriter(nullptr);
        MenusTest::TearDown();
    }

    // builds_ and writes_ are the results the build and the write return.
    void installReport(bool builds_ = true, bool writes_ = true)
    {
        reportWriter.build = [this, builds_](QString& report) {
            ++builds;
            // Records the pointer state during the build, for checking that the hourglass already
            // shows.
            hourglassWhileBuilding = ui::busyPointer();
            // A marker text that lets the write's report be matched against what was built.
            report += QStringLiteral("XEB report\r");
            return builds_;
        };
        reportWriter.write = [this, writes_](const QString& report, const QString& path, bool append,
                                             bool doubleSpaced) {
            writes.push_back({report, path, append, doubleSpaced, ui::busyPointer()});
            return writes_;
        };
        registerSetupReportWriter(&reportWriter);
    }

    // A real file is made so that the append dialog's must-exist check passes.
    QString existingFile()
    {
        const QString path = workFolder() + QStringLiteral("/old.txt");
        EXPECT_TRUE(writeFile(path, "earlier report\r\n"));
        return path;
    }

    const QString spacingQuestion =
        QStringLiteral("Do you wish for your report to be single-spaced (Yes) or double-spaced (No)?");
};

TEST_F(ReportFileTest, DialogsAskWithTheirTitlesChecksAndTheLastName)
{
    RavazaControl& main = mainWindow();
    // The dialog starts from the program folder and the SETTINGS.TXT name set here.
    main.CMDialog1.InitDir = programFolder();
    main.CMDialog1.FileName = programFolder() + QStringLiteral("/SETTINGS.TXT");
    installReport();
    const QString first = workFolder() + QStringLiteral("/first.txt");
    const QString appendTo = existingFile();
    // Each command is given a file choice and a spacing answer, consumed in order.
    script.chooseFile(first).answer(ui::MessageAnswer::Yes);
    script.chooseFile(appendTo).answer(ui::MessageAnswer::Yes);

    main.FilePrintCom->trigger();
    main.AppendFilePrintCom->trigger();

    const auto dialogs = script.fileDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    ui::FileDialogRequest toFile;
    toFile.title = QStringLiteral("Print Report To File");
    toFile.folder = programFolder();
    toFile.fileName = programFolder() + QStringLiteral("/SETTINGS.TXT");
    toFile.promptOverwrite = true;
    toFile.pathMustExist = true;
    toFile.noReadOnly = true;
    // Print-to-file asks before overwriting, and requires an existing path and a writable file.
    EXPECT_EQ(dialogs[0].fileDialog, toFile);
    // The second dialog starts from the name chosen in the first.
    ui::FileDialogRequest appending = toFile;
    appending.title = QStringLiteral("Append Report To File");
    appending.fileName = first;
    appending.promptOverwrite = false;
    // Appending does not ask about overwriting but requires the file to exist already.
    appending.fileMustExist = true;
    EXPECT_EQ(dialogs[1].fileDialog, appending);
    // The dialog keeps the last chosen name for the next opening.
    EXPECT_EQ(main.CMDialog1.FileName, appendTo);
    EXPECT_EQ(script.unscripted(), 0);
}

TEST_F(ReportFileTest, SpacingAnswerAndCommandDecideHowTheReportIsWritten)
{
    struct Case {
        bool append;
        ui::MessageAnswer answer;
        bool doubleSpaced;
    };
    // Yes always means single-spaced and No double-spaced, for both writing a new file and
    // appending.
    const Case cases[] = {
        {false, ui::MessageAnswer::Yes, false},
        {false, ui::MessageAnswer::No, true},
        {true, ui::MessageAnswer::Yes, false},
        {true, ui::MessageAnswer::No, true},
    };
    installReport();
    const QString path = existingFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.append << " " << c.doubleSpaced);
        writes.clear();
        // The script is emptied so each case checks only its own box.
        script.clear();
        script.chooseFile(path).answer(c.answer);

        (c.append ? mainWindow().AppendFilePrintCom : mainWindow().FilePrintCom)->trigger();

        ASSERT_EQ(script.messageBoxes().size(), 1u);
        // The spacing question is a Yes/No warning with default button 1.
        EXPECT_EQ(script.messageBoxes()[0], box("File Single/Double Space", spacingQuestion,
                                                ui::MessageButtons::YesNo, ui::MessageIcon::Warning, 1));
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].report, QStringLiteral("XEB report\r"));
        EXPECT_EQ(writes[0].path, path);
        EXPECT_EQ(writes[0].append, c.append);
        EXPECT_EQ(writes[0].doubleSpaced, c.doubleSpaced);
        // The hourglass shows during both the build and the write, and is gone once the command
        // ends.
        EXPECT_TRUE(writes[0].hourglass);
        EXPECT_TRUE(hourglassWhileBuilding);
        EXPECT_FALSE(ui::busyPointer());
    }
}

TEST_F(ReportFileTest, CancellingTheDialogWritesAndShowsNothing)
{
    installReport();
    const QString before = mainWindow().CMDialog1.FileName;
    for (QAction* item : {mainWindow().FilePrintCom, mainWindow().AppendFilePrintCom}) {
        script.cancelFileDialog();
        item->trigger();
    }
    // Cancelling stops before the build and leaves the remembered file name as it was.
    EXPECT_EQ(builds, 0);
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(script.messageBoxes().empty());
    EXPECT_EQ(mainWindow().CMDialog1.FileName, before);
    EXPECT_EQ(script.unscripted(), 0);
}

TEST_F(ReportFileTest, TheDialogRefusesAMissingFileToAppendToOrAMissingFolder)
{
    installReport();
    const QString missing = workFolder() + QStringLiteral("/none.txt");
    const QString noFolder = workFolder() + QStringLiteral("/no such folder/report.txt");
    // The refused choice leaves the dialog open, and the cancel that follows closes it.
    script.chooseFile(missing).cancelFileDialog();
    mainWindow().AppendFilePrintCom->trigger();
    script.chooseFile(noFolder).cancelFileDialog();
    mainWindow().FilePrintCom->trigger();

    const auto dialogs = script.fileDialogs();
    // Each of the two commands records a refused choice followed by the cancel, four entries in
    // all.
    ASSERT_EQ(dialogs.size(), 4u);
    EXPECT_TRUE(dialogs[0].refusal.contains(QStringLiteral("File not found.")));
    EXPECT_FALSE(dialogs[0].chosenFile.has_value());
    EXPECT_TRUE(dialogs[2].refusal.contains(QStringLiteral("The folder does not exist.")));
    EXPECT_EQ(builds, 0);
    EXPECT_TRUE(script.messageBoxes().empty());
    // The refusal does not create the missing file.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(ReportFileTest, WithoutTheReportModuleTheCommandsEndAfterTheDialog)
{
    // A build without the report module: the fresh start registers it.
    registerSetupReportWriter(nullptr);
    const QString path = workFolder() + QStringLiteral("/report.txt");
    script.chooseFile(path);
    mainWindow().FilePrintCom->trigger();
    EXPECT_EQ(script.fileDialogs().size(), 1u);
    EXPECT_TRUE(script.messageBoxes().empty());
    // The chosen name is still remembered, though nothing is built or written.
    EXPECT_EQ(mainWindow().CMDialog1.FileName, path);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(ui::busyPointer());
}

TEST_F(ReportFileTest, BuildAndWriteFailuresAreReportedWithTheNormalPointer)
{
    const QString path = existingFile();
    const auto buildError = box("Error!",
                                QStringLiteral("Error generating report.  There may not be enough free memory "
                                               "available. Close any open applications and repeat the operation.  "
                                               "If this problem persists contact ZRD."),
                                ui::MessageButtons::Ok, ui::MessageIcon::Critical);
    const auto writeError = box("File Creation Error", QStringLiteral("Error writing to settings file, disk may be full."),
                                ui::MessageButtons::Ok, ui::MessageIcon::Critical);

    // The report cannot be built: no question, no write, and that counts as done.
    installReport(false, true);
    script.chooseFile(path);
    mainWindow().FilePrintCom->trigger();
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(script.messageBoxes(), std::vector<ui::MessageBoxRequest>{buildError});
    EXPECT_FALSE(ui::busyPointer());

    // The file cannot be written: the box comes after the pointer is back.
    script.clear();
    installReport(true, false);
    bool hourglassAtError = true;
    // Notes whether the hourglass is still showing at the moment the write error box appears.
    script.onBox = [&](const ui::MessageBoxRequest& request) {
        if (request.title == QStringLiteral("File Creation Error"))
            hourglassAtError = ui::busyPointer();
    };
    script.chooseFile(path).answer(ui::MessageAnswer::Yes);
    mainWindow().AppendFilePrintCom->trigger();
    ASSERT_EQ(script.messageBoxes().size(), 2u);
    // The spacing question comes first, then the write error.
    EXPECT_EQ(script.messageBoxes()[1], writeError);
    EXPECT_FALSE(hourglassAtError);
    EXPECT_FALSE(ui::busyPointer());
}

TEST_F(ReportFileTest, AnErrorEndsTheCommandSilentlyAndGivesThePointerBack)
{
    const QString path = existingFile();
    // An exception from either stage is caught by the command itself.
    for (bool inBuilder : {true, false}) {
        SCOPED_TRACE(inBuilder ? "builder" : "writer");
        script.clear();
        installReport();
        if (inBuilder)
            reportWriter.build = [](QString&) -> bool { throw std::runtime_error("out of memory"); };
        else
            reportWriter.write = [](const QString&, const QString&, bool, bool) -> bool {
                throw std::runtime_error("device gone");
            };
        script.chooseFile(path).answer(ui::MessageAnswer::Yes);
        mainWindow().FilePrintCom->trigger();
        // A throwing build ends the command before the spacing question is asked; a throwing write
        // ends it after.
        EXPECT_EQ(script.messageBoxes().size(), inBuilder ? 0u : 1u);  // only the spacing question
        EXPECT_FALSE(ui::busyPointer());
        // Neither case asks the program to end.
        EXPECT_EQ(script.endRequests(), 0);
    }
}

// ---------------------------------------------------------------------------
// Printer, screens, help, About

TEST_F(MenusTest, PrintToPrinterOpensAFreshCheckPrinterDialogModal)
{
    // Without the report module's dialog nothing happens (the fresh start
    // registers the module's own, taken away here).
    ui::Windows::unregisterWindow(kPrinterDialogWindow);
    // With no printer dialog registered the item does nothing, so the log stays empty.
    mainWindow().PrinterPrintCom->trigger();
    EXPECT_TRUE(standInLog().empty());

    registerStandIn(kPrinterDialogWindow);
    // A dialog already loaded, which the item has to replace.
    ui::Form* earlier = ui::Windows::load(kPrinterDialogWindow);
    std::vector<ui::Form*> shownModal;
    ui::setModalRunner([&](ui::Form& form) { shownModal.push_back(&form); });
    mainWindow().PrinterPrintCom->trigger();

    // The earlier dialog is unloaded, and a new one is loaded and shown modal.
    const std::vector<std::string> expected = {"load ChkPrinterForm", "unload ChkPrinterForm", "load ChkPrinterForm"};
    EXPECT_EQ(standInLog(), expected);
    ASSERT_EQ(shownModal.size(), 1u);
    EXPECT_NE(shownModal[0], earlier);
}

TEST_F(MenusTest, BothPrintScreenItemsShowTheHint)
{
    // The two items show an identical hint box.
    for (QAction* item : {mainWindow().PrintScreenCom, mainWindow().HelpPrintScreenCom})
        item->trigger();
    const auto hint = box(
        "How To Print Screens",
        QStringLiteral(
            "Windows does not allow the user to print screens directly to the printer using the PrintScreen "
            "button.  Instead, bitmap images of screens are copied to the Clipboard memory.  Press PrintScreen to "
            "copy the entire screen, or press Alt+PrintScreen to copy only the currently highlighted window to the "
            "Clipboard.  To print the clipboard contents, load your favorite Word processing software, then (press "
            "Ctrl+V) to paste the Clipboard contents into the editor screen.  Enter additional text if desired, "
            "then select 'Print' from the Write 'File' menu to generate a hardcopy printout."),
        ui::MessageButtons::Ok, ui::MessageIcon::Information);
    EXPECT_EQ(script.messageBoxes(), (std::vector<ui::MessageBoxRequest>{hint, hint}));
}

TEST_F(MenusTest, HelpTopicsOpenTheHelpDocumentOrSayItIsNotInstalled)
{
    RavazaControl& main = mainWindow();
    // Before the help document exists, Contents shows a "not installed" box and opens no help.
    main.HelpContentsCom->trigger();
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0].title, QStringLiteral("Help"));
    EXPECT_TRUE(script.messageBoxes()[0].text.startsWith(QStringLiteral("Help is not installed")));
    EXPECT_TRUE(script.helpShown().empty());

    script.clear();
    const QString document = programFolder() + QStringLiteral("/kyvo.html");
    // The help path is the kyvo.html file in the program folder, which the fixture registers at
    // start-up.
    ASSERT_EQ(helpFilePath(), document);
    ASSERT_TRUE(writeFile(document, "<html></html>"));
    main.HelpContentsCom->trigger();
    main.FastStartCom->trigger();
    // Both items open the same document, Contents with 1 and Fast Start with 3 as the second
    // value.
    const std::vector<ui::HelpRequest> expected = {{document, 1}, {document, 3}};
    EXPECT_EQ(script.helpShown(), expected);
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(MenusTest, AboutShowsCaptionVersionNoticeAndTheUnitsVersions)
{
    RavazaControl& main = mainWindow();
    main.setWindowTitle(program::title() + QStringLiteral(" Ravaza Control Panel"));
    const QString caption = main.windowTitle();
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(program::versionMajor())
                                .arg(program::versionMinor())
                                .arg(program::versionRevision());
    // Checks the program's own version numbers, which the expected text below is built from.
    ASSERT_TRUE(version.startsWith(QStringLiteral("11.26.")));

    // The first About comes before the unit reports any versions, so both read "Unknown".
    main.AboutCom->trigger();
    Unit.FirmwareVersion = QStringLiteral("3.31");
    Unit.BootRomVersion = QStringLiteral("1.02");
    main.AboutCom->trigger();

    const auto about = [&](const char* firmware, const char* bootRom) {
        // The lines are joined by carriage returns; the title is filled in below, after both boxes
        // are built.
        return box("", caption + QStringLiteral(" Version ") + version + QStringLiteral("\r") + program::legalNotice() +
                           QStringLiteral("\rFirmware Version ") + QLatin1String(firmware) +
                           QStringLiteral("\rBoot ROM Version ") + QLatin1String(bootRom),
                   ui::MessageButtons::Ok, ui::MessageIcon::Information);
    };
    auto unknown = about("Unknown", "Unknown");
    auto known = about("3.31", "1.02");
    unknown.title = known.title = QStringLiteral("About ") + caption;
    EXPECT_EQ(script.messageBoxes(), (std::vector<ui::MessageBoxRequest>{unknown, known}));
}

TEST_F(MenusTest, DescriptionItemShowsTheDescriptionDialogModal)
{
    Settings.SetupDescriptionText = QStringLiteral("line one\nline two");
    std::vector<std::string> shown;
    // The runner records only the name of the form that is shown modal.
    ui::setModalRunner([&](ui::Form& form) { shown.emplace_back(form.formName()); });
    mainWindow().DescriptCom->trigger();
    EXPECT_EQ(shown, std::vector<std::string>{"Description"});
}

// Without a script the box is real: its lines, broken by carriage returns,
// show as lines. A timer plays the operator.
TEST(RealAboutBox, ShowsItsFourLinesOnFourLines)
{
    // This test does not use the menus fixture, so it does its own reset and cleanup.
    resetPanelForTest();
    RavazaControl& main = ui::Windows::get<RavazaControl>();
    main.setWindowTitle(QStringLiteral("Panel"));
    // With no script active the message box is a real one.
    ASSERT_EQ(ui::UiScript::active(), nullptr);
    QString shown;
    // The single-shot timer fires only once the box's modal loop is running and takes the part of
    // the operator.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // When no box is showing, the test fails and closes any open box so the trigger can
        // return.
        if (box == nullptr) {
            ADD_FAILURE() << "no message box shown";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* open = qobject_cast<QMessageBox*>(w))
                    open->done(0);
            return;
        }
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    main.AboutCom->trigger();
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(program::versionMajor())
                                .arg(program::versionMinor())
                                .arg(program::versionRevision());
    // In the real box the carriage returns that separate the lines show up as line feeds.
    EXPECT_EQ(shown, QStringLiteral("Panel Version ") + version + QStringLiteral("\n") + program::legalNotice() +
                         QStringLiteral("\nFirmware Version Unknown\nBoot ROM Version Unknown"));
    cleanUpWindows();
}
