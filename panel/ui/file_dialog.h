// The save dialog of the main window's common dialog: the one way the panel
// asks the operator for a file name to write.
//
// The dialog starts in a folder with a name preset, and checks the name the
// operator gives before it closes: a check that fails explains itself in a
// warning box and leaves the dialog open for another name (or Cancel). While a
// test script is installed (ui/ui_script.h) the script offers the names
// instead, each checked the same way, and records what the dialog was asked.
#ifndef PANEL_UI_FILE_DIALOG_H
#define PANEL_UI_FILE_DIALOG_H

#include <QString>

#include <optional>

namespace ui {

struct FileDialogRequest {
    QString title;
    QString folder;    // where the dialog starts
    QString fileName;  // the name preset in it (a full path names its own folder)
    bool promptOverwrite = false;  // ask before an existing file is chosen
    bool pathMustExist = false;    // the chosen file's folder must exist
    bool fileMustExist = false;    // the chosen file must exist
    bool noReadOnly = false;       // refuse a read-only file, or one in a folder that cannot be written

    bool operator==(const FileDialogRequest&) const = default;
};

// The chosen file as an absolute path, or nothing when the operator cancelled.
std::optional<QString> showSaveFileDialog(const FileDialogRequest& request);

// Why the dialog refuses path under the request's checks (the text of its
// warning box), or an empty text when it takes it. The overwrite question is
// not a refusal: it is asked only of a name that passed these checks.
QString fileDialogRefusal(const FileDialogRequest& request, const QString& path);

} // namespace ui

#endif
