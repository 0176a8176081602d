/*
 * Asks the operator for a file name to write. While a script is active, the script answers
 * instead. Otherwise a Qt save dialog opens at the request's folder and preset name, and its
 * accept step runs fileDialogRefusal on the chosen file. A refusal is shown in a warning box and
 * the dialog stays open. The result is the chosen file as an absolute path, or nothing on cancel.
 */
#include "ui/file_dialog.h"

#include "ui/message_box.h"
#include "ui/ui_script.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace ui {
namespace {

// Qt's own dialog rather than the desktop's, so that every check below is
// made the same way on every desktop.
class SaveDialog : public QFileDialog {
public:
    explicit SaveDialog(const FileDialogRequest& request) : request_(request)
    {
        setOption(QFileDialog::DontUseNativeDialog, true);
        setAcceptMode(QFileDialog::AcceptSave);
        // A file that must exist is one to append to: nothing asks before it
        // is chosen.
        setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // Qt asks before overwriting unless told not to, so this flag is the inverse of
        // promptOverwrite.
        setOption(QFileDialog::DontConfirmOverwrite, !request.promptOverwrite);
        setWindowTitle(request.title);
        setNameFilters({QStringLiteral("All Files (*)")});
        const QFileInfo preset(request.fileName);
        // A preset with its own folder, such as /data/run.log, starts in /data with run.log
        // selected; a relative name is taken inside the request's folder.
        if (preset.isAbsolute()) {
            setDirectory(preset.absolutePath());
            selectFile(preset.fileName());
        } else {
            setDirectory(request.folder);
            selectFile(request.fileName);
        }
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        // A selected folder skips the checks and goes straight to Qt's own accept.
        if (!files.isEmpty() && !QFileInfo(files.first()).isDir()) {
            const QString refusal = fileDialogRefusal(request_, files.first());
            if (!refusal.isEmpty()) {
                messageBox(request_.title, refusal, MessageButtons::Ok, MessageIcon::Warning);
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    FileDialogRequest request_;
};

} // namespace

QString fileDialogRefusal(const FileDialogRequest& request, const QString& path)
{
    const QFileInfo file(path);
    // The checks run in order, so a missing folder is reported before a missing file.
    const QFileInfo folder(file.absolutePath());
    if (request.pathMustExist && !folder.isDir())
        return path + QStringLiteral("\nThe folder does not exist.\nPlease verify the correct path was given.");
    if (request.fileMustExist && !file.exists())
        return path + QStringLiteral("\nFile not found.\nPlease verify the correct file name was given.");
    if (request.noReadOnly && ((file.exists() && !file.isWritable()) || (folder.isDir() && !folder.isWritable())))
        return path + QStringLiteral("\nThe file is read-only or in a folder that cannot be written.\n"
                                     "Please choose another file.");
    return {};
}

std::optional<QString> showSaveFileDialog(const FileDialogRequest& request)
{
    if (UiScript* script = UiScript::active())
        return script->takeFileDialog(request);

    SaveDialog dialog(request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return QFileInfo(files.first()).absoluteFilePath();
}

} // namespace ui
