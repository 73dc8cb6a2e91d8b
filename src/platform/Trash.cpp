// Trash.cpp: the home trash made when missing, and the move into it.
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

Error systemError(int code)
{
    return Error {QString::fromLocal8Bit(std::strerror(code))};
}

} // namespace

Expected<void> Trash::ensureHomeTrash()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString trash = dataHome + QStringLiteral("/Trash");
    // An existing folder needs nothing more.
    if (QFileInfo(trash).isDir())
        return {};
    // mkpath makes the data home and any missing parents.
    if (!QDir().mkpath(dataHome))
        return Error {QStringLiteral("The trash folder can't be made in %1.").arg(dataHome)};
    // 0700 keeps the trash to the user; EEXIST is tolerated, since another process may make it
    // between the check and here.
    if (::mkdir(QFile::encodeName(trash).constData(), 0700) != 0 && errno != EEXIST)
        return systemError(errno);
    // A plain file named Trash also yields EEXIST, so the folder is checked again and such a file
    // fails with ENOTDIR.
    if (!QFileInfo(trash).isDir())
        return systemError(ENOTDIR);
    return {};
}

Expected<void> Trash::move(const QString &path)
{
    if (const Expected<void> ready = ensureHomeTrash(); !ready)
        return ready;
    QFile file(path);
    // On failure the reason is Qt's errorString for the file.
    if (!file.moveToTrash())
        return Error {file.errorString()};
    return {};
}
