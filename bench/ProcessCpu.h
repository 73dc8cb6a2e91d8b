// ProcessCpu.h: the CPU time another process has used so far, read from /proc, for the benchmarks that
// measure the real program from outside.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <unistd.h>

namespace ProcessCpu {

// User and system seconds of `pid`, or -1 when the process can't be read (it has ended).
inline double seconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The command name in brackets may hold spaces, so the fields are counted from its closing bracket.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / ticks; // utime + stime
}

// The process of the test desktop named `command` (as /proc gives it), such as its X server and compositing
// manager; 0 outside the test desktop.
inline qint64 ofTestDesktop(const QByteArray &command)
{
    for (const QByteArray &pid : qgetenv("ZINNET_TEST_DESKTOP_PIDS").split(' ')) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid)));
        if (pid.toLongLong() > 0 && comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == command)
            return pid.toLongLong();
    }
    return 0;
}

} // namespace ProcessCpu
