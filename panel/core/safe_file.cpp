#include "core/safe_file.h"

#include <QSaveFile>

namespace core {

bool replaceFileContents(const QString& path, QByteArrayView contents)
{
    if (path.isEmpty())
        return false;
    // QSaveFile writes to a temporary file beside the target and renames it
    // over the target on commit; without commit its destructor removes the
    // temporary file. Writing straight into the target when the folder refuses
    // new files would defeat the point, so that fallback stays off.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint64 size = contents.size();
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.write(contents.data() + done, size - done);
        if (n <= 0) {
            file.cancelWriting();
            return false;
        }
        done += n;
    }
    return file.commit();
}

bool canReplaceFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.cancelWriting();
    return true;
}

} // namespace core
