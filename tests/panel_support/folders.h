// The folders a window test runs in: a temporary folder that is the current
// folder of the process while it lives, alone (WorkFolder) or as the work
// folder beside a folder standing for the program's own (ProgramFolders).
#ifndef TESTS_PANEL_SUPPORT_FOLDERS_H
#define TESTS_PANEL_SUPPORT_FOLDERS_H

#include "ordinary_user.h"

#include <QString>
#include <QDir>
#include <QTemporaryDir>

// The current folder of the process is `folder` while an EnteredFolder
// lives; the one before comes back after.
class EnteredFolder {
public:
    explicit EnteredFolder(const QString& folder);
    ~EnteredFolder();
    EnteredFolder(const EnteredFolder&) = delete;
    EnteredFolder& operator=(const EnteredFolder&) = delete;

    bool entered() const { return entered_; }

private:
    QString previous_;
    bool entered_ = false;
};

class WorkFolder {
public:
    // pattern: as QTemporaryDir takes it; empty for its default.
    explicit WorkFolder(const QString& pattern = QString());

    bool entered() const { return dir_.isValid() && current_.entered(); }
    QString path() const { return QDir::cleanPath(dir_.path()); }

private:
    QTemporaryDir dir_;
    EnteredFolder current_;
};

// <temporary>/bin holds the program's path (program::executablePath());
// <temporary>/work is the current folder.
class ProgramFolders {
public:
    ProgramFolders();
    ~ProgramFolders();
    ProgramFolders(const ProgramFolders&) = delete;
    ProgramFolders& operator=(const ProgramFolders&) = delete;

    bool ready() const { return made_ && current_.entered(); }
    QString programFolder() const { return root_.path() + QStringLiteral("/bin"); }
    QString workFolder() const { return root_.path() + QStringLiteral("/work"); }

private:
    QTemporaryDir root_;
    bool made_ = false;
    EnteredFolder current_;
};

#endif
