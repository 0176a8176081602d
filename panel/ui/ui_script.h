// The test script of the panel's blocking user interactions.
//
// While a UiScript object lives it stands in for the operator: every message
// box the panel would show is answered from the script's queue and recorded
// (title, text, icon, buttons, default button), and the end of the program
// that an error trap's Yes asks for is recorded instead of done. Scripts nest:
// a new one takes over and the previous one returns when it is destroyed.
//
//   ui::UiScript script;
//   script.answer(ui::MessageAnswer::No);
//   ... run the procedure ...
//   EXPECT_EQ(script.messageBoxes().at(0).title, "InitSettings_Err");
//
// A box that finds no queued answer is answered with its default button and
// counted in unscripted(), so a test that forgot an answer fails on that
// count instead of hanging.
//
// Other blocking interactions (modal dialog runs, file dialogs, printer
// choice, help) join here as further kinds: each gets its own record fields,
// its own queued answers, and an on... entry point that its ui/ function
// calls while a script is active.
//
// File dialogs (ui/file_dialog.h) take their answers from their own queue:
// chooseFile offers a name, cancelFileDialog presses Cancel. An offered name
// goes through the dialog's checks; a refused one is recorded with the reason
// and the dialog takes the next answer, as it stays open for the operator. A
// dialog that finds no answer is cancelled and counted in unscripted().
// Help (ui/help.h) is recorded, not shown.
//
// Printers (ui/printer.h): the script says which printers are installed
// (installPrinters; until it does, none: the list holds only the PDF File
// entry, as on a machine without printers; an empty list is a machine that
// offers nothing to print on) and answers the printer dialog
// from its queue (acceptPrintDialog, cancelPrintDialog). A dialog that finds
// no answer is cancelled and counted in unscripted(). Both are recorded.
#ifndef PANEL_UI_UI_SCRIPT_H
#define PANEL_UI_UI_SCRIPT_H

#include "ui/file_dialog.h"
#include "ui/help.h"
#include "ui/message_box.h"
#include "ui/printer.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace ui {

enum class InteractionKind { MessageBox, EndProgram, FileDialog, Help, PrinterList, PrintDialog };

// One interaction as it happened, in order.
struct Interaction {
    InteractionKind kind = InteractionKind::MessageBox;
    MessageBoxRequest message;                 // MessageBox
    MessageAnswer answer = MessageAnswer::Ok;  // MessageBox: what the script answered
    bool scripted = true;                      // false: no queued answer, default button used
    FileDialogRequest fileDialog;              // FileDialog
    std::optional<QString> chosenFile;         // FileDialog: the name taken; nothing when cancelled or refused
    QString refusal;                           // FileDialog: why the name offered was refused
    HelpRequest help;                          // Help
    QStringList printers;                      // PrinterList: the names given
    PrintDialogRequest printDialog;            // PrintDialog
    bool printAccepted = false;                // PrintDialog: Print pressed (false: Cancel)
    QString printedTo;                         // PrintDialog: the file name typed before Print, if any
};

class UiScript {
public:
    UiScript();
    ~UiScript();
    UiScript(const UiScript&) = delete;
    UiScript& operator=(const UiScript&) = delete;

    // Queues the answer to the next message box.
    UiScript& answer(MessageAnswer answer);
    // Queues the answers to the next file dialogs.
    UiScript& chooseFile(const QString& path);
    UiScript& cancelFileDialog();
    // The list installedPrinters() gives while the script is in charge,
    // exactly as given.
    UiScript& installPrinters(const QStringList& names);
    // Queues the answers to the next printer dialogs. toFile: the PDF file
    // name the operator types in the dialog before pressing Print (empty:
    // the proposed one is kept).
    UiScript& acceptPrintDialog(const QString& toFile = QString());
    UiScript& cancelPrintDialog();
    // Called with each box before it is answered (for instance to check the
    // program's state at that moment); may be empty.
    std::function<void(const MessageBoxRequest&)> onBox;

    const std::vector<Interaction>& log() const { return log_; }
    std::vector<MessageBoxRequest> messageBoxes() const;
    std::vector<Interaction> fileDialogs() const;
    std::vector<HelpRequest> helpShown() const;
    std::vector<Interaction> printDialogs() const;
    int unscripted() const;
    int pendingAnswers() const { return static_cast<int>(answers_.size()); }
    // How often the program was told to end.
    int endRequests() const;
    void clear();

    // The script in charge, or nullptr when the real windows are shown.
    static UiScript* active();
    // Every different box that any script took since the program started, in
    // order: what a test program made the panel show, for checks of how the
    // boxes read.
    static const std::vector<MessageBoxRequest>& everyBoxTaken();

    // Entry points for the ui/ functions.
    MessageAnswer takeMessageBox(const MessageBoxRequest& request);
    void recordEndProgram();
    std::optional<QString> takeFileDialog(const FileDialogRequest& request);
    void recordHelp(const HelpRequest& request);
    QStringList takePrinterList();
    // Nothing: Cancel; otherwise Print, with the file name typed (empty: none).
    std::optional<QString> takePrintDialog(const PrintDialogRequest& request);

private:
    UiScript* previous_;
    std::deque<MessageAnswer> answers_;
    std::deque<std::optional<QString>> fileAnswers_;
    QStringList printers_{QString::fromLatin1(kPdfFilePrinter)};
    std::deque<std::optional<QString>> printDialogAnswers_;
    std::vector<Interaction> log_;
};

} // namespace ui

#endif
