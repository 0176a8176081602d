/*
 * Runs the main window's menu commands that change no setting directly: a new setup read from the
 * factory defaults file, the description and printer dialogs, a report written or appended to a
 * file, the print-screen hint, the help topics and the About box. connectFileMenus wires each
 * command to its handler through the trapped connection, except the two report-to-file commands.
 * Those use plain connections and swallow their own errors in reportToFile. The report itself
 * comes from whatever SetupReportWriter was registered last; with none registered, a report
 * command stops after the file dialog.
 */
#include "main/file_menus.h"

#include "core/process_state.h"
#include "link/unit_status.h"
#include "main/program_identity.h"
#include "main/ravaza_control.h"
#include "main/report_writer.h"
#include "settings/clamp.h"
#include "main/apply_dsp_setup.h"
#include "settings/dsp_setup.h"
#include "settings/settings.h"
#include "main/setup_dialogs.h"
#include "settings/setup_file.h"
#include "ui/busy.h"
#include "ui/file_dialog.h"
#include "ui/form.h"
#include "ui/help.h"
#include "ui/message_box.h"
#include "ui/trapped_connection.h"

#include <QAction>

namespace {

// Topic numbers handed to ui::showHelp by Help > Contents and the fast start item.
constexpr int kContentsTopic = 1;
constexpr int kFastStartTopic = 3;

// The settings reader keeps the description and the plain caption while the
// settings load; the flag must not outlive the load, whatever happens in it.
class SettingsLoadingScope {
public:
    // SettingsLoading is -1 for the scope's lifetime and 0 afterwards, also when the read throws;
    // the DSP handlers skip their curve and list resets while it is nonzero.
    SettingsLoadingScope() { Settings.SettingsLoading = -1; }
    ~SettingsLoadingScope() { Settings.SettingsLoading = 0; }
    SettingsLoadingScope(const SettingsLoadingScope&) = delete;
    SettingsLoadingScope& operator=(const SettingsLoadingScope&) = delete;
};

// `append` picks the dialog title and the file rules, and whether the report is added to an
// existing file or replaces one.
void reportToFile(RavazaControl& main, bool append)
{
    // Anything that goes wrong from here on, cancelling the dialog included,
    // ends the command without a message.
    try {
        ui::FileDialogRequest request;
        request.title = append ? QStringLiteral("Append Report To File") : QStringLiteral("Print Report To File");
        request.folder = main.CMDialog1.InitDir;
        request.fileName = main.CMDialog1.FileName;
        request.pathMustExist = true;
        request.noReadOnly = true;
        // A new report asks before replacing a file; an appended one needs a file that already
        // exists and never asks.
        request.promptOverwrite = !append;
        request.fileMustExist = append;
        const std::optional<QString> chosen = ui::showSaveFileDialog(request);
        if (!chosen)
            return;
        // The dialog keeps the name for the next report command.
        main.CMDialog1.FileName = *chosen;
        SetupReportWriter* reports = setupReportWriter();
        // The chosen name is already stored, so it stays in the dialog even when no writer is
        // registered.
        if (reports == nullptr)
            return;

        bool written = false;
        {
            const ui::PointerRestore pointer;
            ui::setBusyPointer(true);
            QString report;
            if (reports->BuildSetupReport(report)) {
                const ui::MessageAnswer spacing = ui::messageBox(
                    QStringLiteral("File Single/Double Space"),
                    QStringLiteral("Do you wish for your report to be single-spaced (Yes) or double-spaced (No)?"),
                    ui::MessageButtons::YesNo, ui::MessageIcon::Warning, 1);
                // Any answer but Yes, whatever the box returns, gives double spacing.
                const bool doubleSpaced = spacing != ui::MessageAnswer::Yes;
                written = reports->WriteReportToFile(report, *chosen, append, doubleSpaced);
            } else {
                ui::messageBox(QStringLiteral("Error!"),
                               QStringLiteral("Error generating report.  There may not be enough free memory "
                                              "available. Close any open applications and repeat the operation.  "
                                              "If this problem persists contact ZRD."),
                               ui::MessageButtons::Ok, ui::MessageIcon::Critical);
                // Counted as written, so the build failure shows only its own message and not the
                // file creation error as well.
                written = true;
            }
        }
        // Only a failed WriteReportToFile reaches this message.
        if (!written) {
            ui::messageBox(QStringLiteral("File Creation Error"),
                           QStringLiteral("Error writing to settings file, disk may be full."), ui::MessageButtons::Ok,
                           ui::MessageIcon::Critical);
        }
    } catch (...) {
    }
}

void howToPrintScreens()
{
    ui::messageBox(
        QStringLiteral("How To Print Screens"),
        QStringLiteral(
            "Windows does not allow the user to print screens directly to the printer using the PrintScreen "
            "button.  Instead, bitmap images of screens are copied to the Clipboard memory.  Press PrintScreen to "
            "copy the entire screen, or press Alt+PrintScreen to copy only the currently highlighted window to the "
            "Clipboard.  To print the clipboard contents, load your favorite Word processing software, then (press "
            "Ctrl+V) to paste the Clipboard contents into the editor screen.  Enter additional text if desired, "
            "then select 'Print' from the Write 'File' menu to generate a hardcopy printout."),
        ui::MessageButtons::Ok, ui::MessageIcon::Information);
}

} // namespace

QString helpFilePath()
{
    // Joined with a forward slash, e.g. folder "/opt/panel" gives "/opt/panel/kyvo.html".
    return program::folder() + QStringLiteral("/kyvo.html");
}

void RavazaControl::NewCom_Click()
{
    const ui::MessageAnswer answer = ui::messageBox(
        QStringLiteral("Create New Setup"),
        QStringLiteral("Make sure you have saved your current configuration before creating a new setup.\r"
                       "Setup Recall may require 60 seconds to complete. Do you still wish to create a new setup?"),
        ui::MessageButtons::YesNo, ui::MessageIcon::None, 0);
    // Any answer but Yes leaves the current setup untouched.
    if (answer != ui::MessageAnswer::Yes)
        return;
    // The scope lasts to the end of the handler, so the clamp and the DSP setup below also run
    // with SettingsLoading set.
    const SettingsLoadingScope loading;
    ReadSetupFile(program::factoryDefaultsPath(), 0);
    // The factory file is read like any other setup file, so it is made legal
    // the same way: a damaged copy must not leave a type or list index outside
    // what the windows can show.
    ClampSetupSettings();
    // Unlike the bandwidth and configuration buttons, which pass 0, the new setup runs the DSP
    // setup with the fit.
    const int16_t fit = 1;
    ApplyDSPSetup(fit);
}

void RavazaControl::DescriptCom_Click()
{
    ShowDescriptionDialog();
}

void RavazaControl::PrinterPrintCom_Click()
{
    // Unloaded first, so the printer dialog loads afresh on every use.
    ui::Windows::unload(kPrinterDialogWindow);
    if (ui::Form* dialog = ui::Windows::load(kPrinterDialogWindow))
        dialog->showModal();
}

void RavazaControl::FilePrintCom_Click()
{
    reportToFile(*this, false);
}

void RavazaControl::AppendFilePrintCom_Click()
{
    reportToFile(*this, true);
}

void RavazaControl::PrintScreenCom_Click()
{
    howToPrintScreens();
}

void RavazaControl::HelpPrintScreenCom_Click()
{
    howToPrintScreens();
}

void RavazaControl::HelpContentsCom_Click()
{
    ui::showHelp(kContentsTopic);
}

void RavazaControl::FastStartCom_Click()
{
    ui::showHelp(kFastStartTopic);
}

void RavazaControl::AboutCom_Click()
{
    const QString caption = windowTitle();
    // The three numbers joined with dots: major 3, minor 2 and revision 7 give "3.2.7".
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(program::versionMajor())
                                .arg(program::versionMinor())
                                .arg(program::versionRevision());
    // Caption and version, the legal notice, then the unit's firmware and boot ROM versions as
    // Unit holds them, each on its own line after "\r".
    const QString text = caption + QStringLiteral(" Version ") + version + QStringLiteral("\r") +
                         program::legalNotice() + QStringLiteral("\r") + QStringLiteral("Firmware Version ") +
                         Unit.FirmwareVersion + QStringLiteral("\r") + QStringLiteral("Boot ROM Version ") +
                         Unit.BootRomVersion;
    ui::messageBox(QStringLiteral("About ") + caption, text, ui::MessageButtons::Ok, ui::MessageIcon::Information);
}

void connectFileMenus(RavazaControl& main)
{
    UI_CONNECT_TRAPPED(main.NewCom, &QAction::triggered, &main, NewCom_Click);
    UI_CONNECT_TRAPPED(main.DescriptCom, &QAction::triggered, &main, DescriptCom_Click);
    UI_CONNECT_TRAPPED(main.PrinterPrintCom, &QAction::triggered, &main, PrinterPrintCom_Click);
    // The report-to-file commands end in silence on any error of their own:
    // they have no trap.
    RavazaControl* window = &main;
    // The lambda captures the window pointer; with the window as context object, Qt drops the
    // connection when the window is destroyed.
    QObject::connect(main.FilePrintCom, &QAction::triggered, window, [window] { window->FilePrintCom_Click(); });
    QObject::connect(main.AppendFilePrintCom, &QAction::triggered, window,
                     [window] { window->AppendFilePrintCom_Click(); });
    UI_CONNECT_TRAPPED(main.PrintScreenCom, &QAction::triggered, &main, PrintScreenCom_Click);
    UI_CONNECT_TRAPPED(main.HelpPrintScreenCom, &QAction::triggered, &main, HelpPrintScreenCom_Click);
    UI_CONNECT_TRAPPED(main.HelpContentsCom, &QAction::triggered, &main, HelpContentsCom_Click);
    UI_CONNECT_TRAPPED(main.FastStartCom, &QAction::triggered, &main, FastStartCom_Click);
    UI_CONNECT_TRAPPED(main.AboutCom, &QAction::triggered, &main, AboutCom_Click);
}

namespace {
// Null until a writer registers; the reset registered under "setup report writer" sets it back to
// null.
SetupReportWriter* registeredReportWriter = nullptr;
const core::ResetRegistration reportWriterReset{"setup report writer", [] { registeredReportWriter = nullptr; }};
} // namespace

void registerSetupReportWriter(SetupReportWriter* writer)
{
    // A later call replaces the earlier writer; passing nullptr makes the report commands stop
    // after the file dialog.
    registeredReportWriter = writer;
}

SetupReportWriter* setupReportWriter()
{
    return registeredReportWriter;
}
