// The folder for the files a fuzz target writes and reads, removed when the
// program ends. In memory where the machine has such a place: the panel's
// writers sync what they write, and on a disk that would set the pace of the
// whole run.
#ifndef TESTS_FUZZ_SCRATCH_FOLDER_H
#define TESTS_FUZZ_SCRATCH_FOLDER_H

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace fuzzscratch {

inline const QTemporaryDir& folder()
{
    static const QTemporaryDir dir(
        (QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
        QStringLiteral("/xeb-fuzz-XXXXXX"));
    return dir;
}

inline QString pathOf(const QString& name)
{
    return QDir(folder().path()).filePath(name);
}

} // namespace fuzzscratch

#endif
