// Scheduler.cpp: the QTimer scheduler and the virtual one.
#include "base/Scheduler.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

QtScheduler::QtScheduler(const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

QtScheduler::~QtScheduler() = default; // the timers are children and go with us

Scheduler::TaskId QtScheduler::after(double seconds, const QObject *context, std::function<void()> fn)
{
    // Ids start at 1 and only grow, so 0 is never handed out and a later call never reuses an
    // earlier id.
    const TaskId id = m_nextId++;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    // Negative delays become 0, and rounding up means a call never fires early: 0.0012 s is 1.2 ms
    // and becomes 2 ms.
    const double ms = std::ceil(std::max(0.0, seconds) * 1000.0);
    // Clamped so the conversion to int cannot overflow; a delay longer than about 24.8 days fires
    // at that limit.
    timer->setInterval(int(std::min(ms, double(std::numeric_limits<int>::max()))));
    m_timers.emplace(id, timer);

    // The guard turns null when `context` is destroyed. `hadContext` tells "no context given",
    // which always runs, from "context destroyed", which skips.
    QPointer<const QObject> guard(context);
    const bool hadContext = context != nullptr;
    connect(timer, &QTimer::timeout, this, [this, id, guard, hadContext, fn = std::move(fn)]() {
        // cancel() removes the entry but only defers the timer's deletion, so a timer may still
        // time out before it goes; the missing entry makes that timeout do nothing.
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            return;
        // The entry goes before fn runs, so isPending(id) is false inside fn and fn may schedule
        // or cancel freely. The timer is deleted later because its signal is still being emitted.
        it->second->deleteLater();
        m_timers.erase(it);
        if (hadContext && !guard)
            return;
        fn();
    });
    timer->start();
    return id;
}

void QtScheduler::cancel(TaskId id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    it->second->deleteLater();
    m_timers.erase(it);
}

bool QtScheduler::isPending(TaskId id) const
{
    return m_timers.count(id) != 0;
}

Scheduler::TaskId VirtualScheduler::after(double seconds, const QObject *context, std::function<void()> fn)
{
    const TaskId id = m_nextId++;
    // The due time is absolute on the virtual clock, so later advance() calls compare it directly
    // with their target.
    m_tasks.emplace(id, Task {m_clock.now() + std::max(0.0, seconds), id, context, context != nullptr, std::move(fn)});
    return id;
}

void VirtualScheduler::cancel(TaskId id)
{
    m_tasks.erase(id);
}

bool VirtualScheduler::isPending(TaskId id) const
{
    return m_tasks.count(id) != 0;
}

double VirtualScheduler::nextDue() const
{
    // -1 serves as "none found"; any pending due time replaces it.
    double best = -1;
    for (const auto &[id, task] : m_tasks)
        if (best < 0 || task.due < best)
            best = task.due;
    return best;
}

void VirtualScheduler::advance(double seconds)
{
    // The target is fixed once, so calls scheduled during this loop run too when they fall due by
    // it.
    const double target = m_clock.now() + std::max(0.0, seconds);
    for (;;) {
        auto next = m_tasks.end();
        // The 1e-12 slack lets a due time reached by a different sum of the same delays still
        // count as reached.
        for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it) {
            // Ids grow with scheduling order, so the first of equal due times is the earliest scheduled.
            if (it->second.due <= target + 1e-12 && (next == m_tasks.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == m_tasks.end())
            break;
        // The task is taken out and erased before it runs, so fn may cancel or schedule without
        // invalidating the iterator, and isPending(id) is already false inside it.
        Task task = std::move(next->second);
        m_tasks.erase(next);
        // The clock only moves forward, even for a task due before a time a test set on the clock
        // by hand.
        m_clock.set(std::max(m_clock.now(), task.due));
        // A task whose context was destroyed still leaves the queue but does not run.
        if (task.hadContext && !task.context)
            continue;
        task.fn();
    }
    // The clock ends at the target even when nothing was due.
    m_clock.set(std::max(m_clock.now(), target));
}
