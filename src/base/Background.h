// Background.h: runs a piece of work on Qt's global thread pool and hands its result back on the main
// thread, for answers that read files (scans, movie facts, posters) and must not hold up the interface.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <memory>

namespace Background {

// Calls `work()` on a pool thread, then `done(result)` on the main thread unless `context` (may be null)
// was destroyed meanwhile. Both must be copyable. [main]
template <class Work, class Done> void run(const QObject *context, Work work, Done done)
{
    // The guard travels through the pool thread but is only read on the main thread.
    const auto guard = std::make_shared<QPointer<const QObject>>(context);
    const bool hasContext = context != nullptr;
    QThreadPool::globalInstance()->start([guard, hasContext, work, done] {
        auto result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, hasContext, done, result] {
                if (!hasContext || *guard)
                    done(result);
            },
            Qt::QueuedConnection);
    });
}

} // namespace Background
