// The surroundings of a dialog test: a temporary folder that is the current
// folder of the process while a WorkFolder lives, and no window left over.
#ifndef TESTS_SETUP_DIALOGS_WORK_FOLDER_H
#define TESTS_SETUP_DIALOGS_WORK_FOLDER_H

#include "ordinary_user.h"
#include "ui/form.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

class WorkFolder {
public:
    // pattern: as QTemporaryDir takes it; empty for its default.
    explicit WorkFolder(const QString& pattern = QString())
        : dir_(pattern.isEmpty() ? QTemporaryDir() : QTemporaryDir(pattern)), previous_(QDir::currentPath())
    {
        // An ordinary user must pass through it (see ReadOnlyFolder).
        setMode(dir_.path(), 0755);
        entered_ = dir_.isValid() && QDir::setCurrent(dir_.path());
    }
    ~WorkFolder() { QDir::setCurrent(previous_); }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool entered() const { return entered_; }
    QString path() const { return QDir::cleanPath(dir_.path()); }

private:
    QTemporaryDir dir_;
    QString previous_;
    bool entered_ = false;
};

// Ends the test's modal runner and destroys every window it left.
inline void forgetWindows()
{
    ui::setModalRunner({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::Windows::resetForTests();
}

#endif
