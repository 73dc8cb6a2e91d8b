// AtomicFile.h: replaces a file's contents all at once: the bytes go to a temporary file in the same
// folder, are flushed to disk and renamed over the target, so a failed write (a full disk, a file-size
// limit, a folder that can't be written) leaves the earlier file exactly as it was.
#pragma once

#include "base/Expected.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace AtomicFile {

// Fails with the system's description of what went wrong.
Expected<void> write(const QString &path, const QByteArray &bytes);
// The temporary files that writes to `path` left behind when their process was killed before the rename
// (regular files named after it: its name, a dot and six letters or digits), as absolute paths.
QStringList leftovers(const QString &path);

} // namespace AtomicFile
