/*
 * Builds the temporary folders that window tests run in and makes one the current folder; each
 * object restores the previous current folder, and ProgramFolders the program path, when it goes.
 */
#include "folders.h"

#include "main/program_identity.h"

#include <QDir>

namespace {

// An ordinary user must pass through a work folder (see ReadOnlyFolder).
QString passable(const QTemporaryDir& dir)
{
    setMode(dir.path(), 0755);
    return dir.path();
}

bool makeFolders(const QTemporaryDir& root, const QStringList& names)
{
    if (!root.isValid())
        return false;
    for (const QString& name : names) {
        if (!QDir(root.path()).mkpath(name))
            return false;
    }
    return true;
}

} // namespace

EnteredFolder::EnteredFolder(const QString& folder)
    : previous_(QDir::currentPath()), entered_(!folder.isEmpty() && QDir::setCurrent(folder))
{
}

EnteredFolder::~EnteredFolder()
{
    QDir::setCurrent(previous_);
}

WorkFolder::WorkFolder(const QString& pattern)
    : dir_(pattern.isEmpty() ? QTemporaryDir() : QTemporaryDir(pattern)), current_(passable(dir_))
{
}

ProgramFolders::ProgramFolders()
    : made_(makeFolders(root_, {QStringLiteral("bin"), QStringLiteral("work")})),
      current_(made_ ? workFolder() : QString())
{
    program::setExecutablePathForTests(programFolder() + QStringLiteral("/XEB-III"));
}

ProgramFolders::~ProgramFolders()
{
    program::setExecutablePathForTests(QString());
}
