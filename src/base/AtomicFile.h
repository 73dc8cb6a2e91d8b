// AtomicFile.h: replaces a file's contents all at once: the bytes go to a temporary file in the same
// folder, are flushed to disk and renamed over the target, so a failed write (a full disk, a file-size
// limit, a folder that can't be written) leaves the earlier file exactly as it was.
#pragma once

#include "base/Expected.h"

#include <QByteArray>
#include <QString>

namespace AtomicFile {

// Fails with the system's description of what went wrong.
Expected<void> write(const QString &path, const QByteArray &bytes);

} // namespace AtomicFile
