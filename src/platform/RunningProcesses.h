// RunningProcesses.h: which programs run now, read from /proc: the command name (/proc/<pid>/comm) of each
// process of one user. Linux sends no notice when a program starts or ends, so callers look again when they
// need to know. Pure (POSIX and QtCore); main thread or any other.
#pragma once

#include <QSet>
#include <QString>

#include <sys/types.h>

namespace RunningProcesses {

// The command names of the processes that `uid` owns (by default the calling user) under `procRoot`.
// Processes that end while it reads, or whose files can't be read, are passed over.
QSet<QString> commandNames(uid_t uid, const QString &procRoot = QStringLiteral("/proc"));
QSet<QString> commandNamesOfThisUser();

} // namespace RunningProcesses
