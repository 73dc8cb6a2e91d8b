// RunningProcesses.cpp: a walk over /proc with openat, so that a process ending between the listing and the
// read costs one failed open and nothing else.
#include "platform/RunningProcesses.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <memory>

namespace RunningProcesses {

namespace {

    struct DirCloser
    {
        void operator()(DIR *dir) const { closedir(dir); }
    };

    // Accepts only non-empty names made wholly of digits, so /proc entries such as "self" or "sys"
    // are skipped: "123" passes, while "" and "12a" fail.
    bool isProcessId(const char *name)
    {
        if (!*name)
            return false;
        for (const char *c = name; *c; ++c) {
            if (!std::isdigit(static_cast<unsigned char>(*c)))
                return false;
        }
        return true;
    }

} // namespace

QSet<QString> commandNames(uid_t uid, const QString &procRoot)
{
    QSet<QString> names;
    // A procRoot that is missing or cannot be opened gives an empty set, not an error.
    std::unique_ptr<DIR, DirCloser> proc(opendir(QFile::encodeName(procRoot).constData()));
    if (!proc)
        return names;
    // Each later stat and open is relative to this descriptor, so every pid entry is resolved
    // inside procRoot.
    const int procFd = dirfd(proc.get());
    while (const dirent *entry = readdir(proc.get())) {
        if (!isProcessId(entry->d_name))
            continue;
        struct stat info
        {
        };
        // The owner of the pid directory decides whose process it is. A process that ended since
        // readdir makes fstatat fail and is skipped.
        if (fstatat(procFd, entry->d_name, &info, 0) != 0 || info.st_uid != uid)
            continue;
        const QByteArray commPath = QByteArray(entry->d_name) + "/comm";
        const int fd = openat(procFd, commPath.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A single read of up to 64 bytes takes the whole name; an empty or failed read passes the
        // process over.
        char buffer[64];
        const ssize_t length = read(fd, buffer, sizeof buffer);
        close(fd);
        if (length <= 0)
            continue;
        QByteArray comm(buffer, int(length));
        // The trailing newline is chopped, and a name left empty is not inserted. Processes
        // sharing a name collapse into one entry of the set.
        if (comm.endsWith('\n'))
            comm.chop(1);
        if (!comm.isEmpty())
            names.insert(QString::fromUtf8(comm));
    }
    return names;
}

QSet<QString> commandNamesOfThisUser()
{
    return commandNames(getuid());
}

} // namespace RunningProcesses
