// EventLoopTime.h: what the on-screen benchmarks share: this process's own CPU time (user and system), and
// running the Qt event loop for a while, so that the real timers and frames of what is measured run meanwhile.
#pragma once

#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

namespace EventLoopTime {

inline double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

inline void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace EventLoopTime
