// The one place where the updater talks to the user outside its pages: the
// fatal message box, the file-open dialog and the beep. The program uses the Qt
// implementation; tests install a script that answers and records.
#ifndef UPDATER_DIALOGS_H
#define UPDATER_DIALOGS_H

#include <QString>

class QWidget;

namespace romwright {

struct OpenFileRequest {
    // Pairs of description and patterns, joined by '|':
    // "Firmware Files (*.fwr)|*.fwr|All Files (*.*)|*.*".
    QString filter;
    // Preset file name (a bare name is looked for in the current folder).
    QString fileName;
    // Ask for no read-only check box.
    bool hideReadOnly = false;
};

struct OpenFileResult {
    bool ok = false;   // false: the dialog itself failed
    QString fileName;  // the chosen file with its full path; empty when cancelled
};

class Dialogs {
public:
    enum class Icon { Critical, Warning, Information };

    virtual ~Dialogs() = default;
    // A message box with an OK button; returns when it is closed.
    virtual void message(QWidget* parent, const QString& title, const QString& text, Icon icon) = 0;
    virtual OpenFileResult openFile(QWidget* parent, const OpenFileRequest& request) = 0;
    // The system beep; `page` is the page that sounds it.
    virtual void beep(QWidget* page) = 0;
};

class QtDialogs final : public Dialogs {
public:
    void message(QWidget* parent, const QString& title, const QString& text, Icon icon) override;
    OpenFileResult openFile(QWidget* parent, const OpenFileRequest& request) override;
    void beep(QWidget* page) override;
};

// The '|'-separated filter as Qt's file dialog takes it. A pattern "*.*" becomes
// "*", which on Linux also matches names without a dot.
QString qtFileFilter(const QString& filter);

} // namespace romwright

#endif
