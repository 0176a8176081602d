// Replacing a file without ever destroying the copy already on disk.
//
// The new contents go to a temporary file in the same folder (so the final step
// is a rename within one file system), are flushed to the disk and only then
// renamed over the old name. Any failure on the way - the folder refuses the
// temporary file, a write fails part way, the disk is full, the rename is
// refused - removes the temporary file and leaves the previous file exactly as
// it was. A file that exists but may not be written is not replaced either.
//
// Every file the panel rewrites as a whole goes through here: the working
// settings and setup files, curve memories, report files written afresh.
#ifndef PANEL_CORE_SAFE_FILE_H
#define PANEL_CORE_SAFE_FILE_H

#include <QByteArrayView>
#include <QString>

namespace core {

// Writes contents to path (relative paths name a file in the current folder),
// creating the file or replacing it whole. True only when every byte reached
// the final name; false leaves whatever was at path untouched. The replaced
// file's permissions carry over to the new one.
bool replaceFileContents(const QString& path, QByteArrayView contents);

// Whether replaceFileContents could replace path now: the folder takes a new
// file beside it and an existing file may be written. Proves it the way the
// replacement would start, and leaves whatever is at path untouched.
bool canReplaceFile(const QString& path);

} // namespace core

#endif
