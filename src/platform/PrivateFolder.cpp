// PrivateFolder.cpp: making and checking the folder with POSIX calls, since Qt's file functions follow links.
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder at `path`, made 0700 if missing; an existing one must be a real directory owned by us.
std::optional<QString> ownFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return std::nullopt;
    if ((info.st_mode & 07777) != 0700 && ::chmod(name.constData(), 0700) != 0)
        return std::nullopt;
    return path;
}

} // namespace

namespace PrivateFolder {

std::optional<QString> ensure(const QString &runtimeName, const QString &tempPrefix)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return ownFolder(runtime + QLatin1Char('/') + runtimeName);
    return ownFolder(QDir::tempPath() + QLatin1Char('/') + tempPrefix + QLatin1Char('-') + QString::number(::getuid()));
}

} // namespace PrivateFolder
