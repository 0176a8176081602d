/*
 * Stands in for the operator while a script object lives. The constructor links the new script in
 * front of the file-level pointer and the destructor restores the one it replaced, so active()
 * names the newest living script. Each take... entry point pops the front of its own queue, falls
 * back to a cancel or to the box's default button when that queue is empty, and appends to the
 * log. The record... entry points only append. The query methods filter or count that log by kind.
 * A process-wide list, held apart from every script, gathers each distinct message box taken.
 */
#include "ui/ui_script.h"

#include <QFileInfo>

#include <algorithm>

namespace ui {
namespace {
// The newest living script; each script keeps the one it replaced in previous_. Scripts are
// expected to end in reverse order of creation, as stack objects do, so that current is only ever
// restored to a script that still lives.
UiScript* current = nullptr;

// A function-local static, built on first use; it outlives every script and is untouched by
// clear().
std::vector<MessageBoxRequest>& boxesTaken()
{
    static std::vector<MessageBoxRequest> taken;
    return taken;
}
} // namespace

UiScript::UiScript() : previous_(current)
{
    current = this;
}

UiScript::~UiScript()
{
    current = previous_;
}

UiScript* UiScript::active()
{
    return current;
}

UiScript& UiScript::answer(MessageAnswer answer)
{
    answers_.push_back(answer);
    return *this;
}

UiScript& UiScript::chooseFile(const QString& path)
{
    // emplace_back(path) queues an engaged optional and cancelFileDialog an empty one, so names
    // and cancels share one queue and are used in the order given.
    fileAnswers_.emplace_back(path);
    return *this;
}

UiScript& UiScript::cancelFileDialog()
{
    fileAnswers_.emplace_back(std::nullopt);
    return *this;
}

UiScript& UiScript::installPrinters(const QStringList& names)
{
    // Replaces rather than appends: the list starts as the single PDF entry, and an empty list
    // given here stays empty.
    printers_ = names;
    return *this;
}

UiScript& UiScript::acceptPrintDialog(const QString& toFile)
{
    // An empty toFile still means Print; only an empty optional means Cancel.
    printDialogAnswers_.push_back(toFile);
    return *this;
}

UiScript& UiScript::cancelPrintDialog()
{
    printDialogAnswers_.push_back(std::nullopt);
    return *this;
}

std::vector<Interaction> UiScript::printDialogs() const
{
    std::vector<Interaction> dialogs;
    for (const Interaction& i : log_) {
        if (i.kind == InteractionKind::PrintDialog)
            dialogs.push_back(i);
    }
    return dialogs;
}

std::vector<Interaction> UiScript::fileDialogs() const
{
    std::vector<Interaction> dialogs;
    for (const Interaction& i : log_) {
        if (i.kind == InteractionKind::FileDialog)
            dialogs.push_back(i);
    }
    return dialogs;
}

std::vector<HelpRequest> UiScript::helpShown() const
{
    std::vector<HelpRequest> shown;
    for (const Interaction& i : log_) {
        if (i.kind == InteractionKind::Help)
            shown.push_back(i.help);
    }
    return shown;
}

std::vector<MessageBoxRequest> UiScript::messageBoxes() const
{
    std::vector<MessageBoxRequest> boxes;
    for (const Interaction& i : log_) {
        if (i.kind == InteractionKind::MessageBox)
            boxes.push_back(i.message);
    }
    return boxes;
}

int UiScript::unscripted() const
{
    // Counts records of any kind whose scripted flag was cleared: boxes answered by default and
    // file or print dialogs cancelled for lack of an answer. Refused file names are not counted,
    // since they came from the queue.
    return static_cast<int>(std::count_if(log_.begin(), log_.end(), [](const Interaction& i) { return !i.scripted; }));
}

int UiScript::endRequests() const
{
    return static_cast<int>(std::count_if(log_.begin(), log_.end(),
                                          [](const Interaction& i) { return i.kind == InteractionKind::EndProgram; }));
}

// Leaves printers_, onBox, previous_ and the process-wide box list as they are.
void UiScript::clear()
{
    answers_.clear();
    fileAnswers_.clear();
    printDialogAnswers_.clear();
    log_.clear();
}

const std::vector<MessageBoxRequest>& UiScript::everyBoxTaken()
{
    return boxesTaken();
}

MessageAnswer UiScript::takeMessageBox(const MessageBoxRequest& request)
{
    std::vector<MessageBoxRequest>& taken = boxesTaken();
    // Keeps only the first of equal requests, so the list holds each distinct box once, in the
    // order first seen.
    if (std::find(taken.begin(), taken.end(), request) == taken.end())
        taken.push_back(request);
    // Runs before the answer is chosen and before this box is logged.
    if (onBox)
        onBox(request);
    Interaction record;
    record.kind = InteractionKind::MessageBox;
    record.message = request;
    if (answers_.empty()) {
        record.scripted = false;
        // With no queued answer, the box's own buttons and default button decide the answer.
        record.answer = answerAt(request.buttons, request.defaultButton);
    } else {
        record.answer = answers_.front();
        answers_.pop_front();
    }
    log_.push_back(record);
    return record.answer;
}

void UiScript::recordEndProgram()
{
    Interaction record;
    record.kind = InteractionKind::EndProgram;
    log_.push_back(record);
}

std::optional<QString> UiScript::takeFileDialog(const FileDialogRequest& request)
{
    // Loops because a refused name leaves the dialog open, and each pass consumes one answer and
    // logs one record. For example, with the queue {"bad", "good"} and "bad" refused, two records
    // are logged and the absolute path of "good" is returned.
    for (;;) {
        Interaction record;
        record.kind = InteractionKind::FileDialog;
        record.fileDialog = request;
        if (fileAnswers_.empty()) {
            record.scripted = false;
            log_.push_back(record);
            // Out of answers: the dialog counts as cancelled and unscripted, even after refused
            // names earlier in this same call.
            return std::nullopt;
        }
        const std::optional<QString> offered = fileAnswers_.front();
        fileAnswers_.pop_front();
        if (offered) {
            // An empty refusal means accepted; the name is then stored as made absolute by
            // QFileInfo.
            record.refusal = fileDialogRefusal(request, *offered);
            if (record.refusal.isEmpty())
                record.chosenFile = QFileInfo(*offered).absoluteFilePath();
        }
        log_.push_back(record);
        // Cancel returns nullopt, since chosenFile was never set. An accepted name returns its
        // absolute path, and a refusal goes round again.
        if (!offered || record.refusal.isEmpty())
            return record.chosenFile;
    }
}

void UiScript::recordHelp(const HelpRequest& request)
{
    Interaction record;
    record.kind = InteractionKind::Help;
    record.help = request;
    log_.push_back(record);
}

} // namespace ui

namespace ui {

QStringList UiScript::takePrinterList()
{
    Interaction record;
    record.kind = InteractionKind::PrinterList;
    record.printers = printers_;
    log_.push_back(record);
    // Logged on every call, so the log shows each time the list was asked for.
    return printers_;
}

std::optional<QString> UiScript::takePrintDialog(const PrintDialogRequest& request)
{
    Interaction record;
    record.kind = InteractionKind::PrintDialog;
    record.printDialog = request;
    std::optional<QString> answer;
    if (printDialogAnswers_.empty()) {
        // No answer: the dialog is cancelled, with answer left empty and printAccepted false.
        record.scripted = false;
    } else {
        answer = printDialogAnswers_.front();
        printDialogAnswers_.pop_front();
        record.printAccepted = answer.has_value();
        // Print with no typed name is stored as an empty printedTo.
        record.printedTo = answer.value_or(QString());
    }
    log_.push_back(record);
    return answer;
}

} // namespace ui
