// AtomicFile.cpp: temporary file, checked writes, fsync, rename, fsync of the folder.
#include "base/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

namespace {

    Error systemError(int code)
    {
        return Error {QString::fromLocal8Bit(std::strerror(code))};
    }

} // namespace

Expected<void> write(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    QByteArray temp = target + ".XXXXXX"; // leftovers() knows this name
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return systemError(errno);
    // The new contents keep the old file's permissions (a user may have made a file private); a new file
    // gets 0644 (mkstemp makes 0600).
    struct stat old
    {
    };
    ::fchmod(fd, ::stat(target.constData(), &old) == 0 ? old.st_mode & 07777 : 0644);
    const auto fail = [&](int code) -> Expected<void> {
        ::close(fd);
        ::unlink(temp.constData());
        return systemError(code);
    };
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (written == 0)
            return fail(EIO);
        data += written;
        left -= written;
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        return systemError(code);
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        return systemError(code);
    }
    // The rename itself lives in the folder: without syncing it, a crash soon after can bring back the old
    // file (or none) although the caller was told the write succeeded.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

QStringList leftovers(const QString &path)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QRegularExpression name(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(target.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    QStringList found;
    const QStringList candidates = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &candidate : candidates) {
        if (name.match(candidate).hasMatch())
            found.append(folder.absoluteFilePath(candidate));
    }
    return found;
}

} // namespace AtomicFile
