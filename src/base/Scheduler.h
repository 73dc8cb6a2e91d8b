// Scheduler.h: one-shot delays on the main thread, and the clock they are measured on.
// Every timer of the program goes through a Scheduler so that tests can run in virtual time:
// production code gets a QtScheduler (QTimer on the system's monotonic clock), tests a VirtualScheduler
// that only moves when told to.
#pragma once

#include "base/Clock.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class Scheduler
{
public:
    // Identifies one scheduled call; 0 is never handed out, so it can mean "nothing scheduled".
    using TaskId = std::uint64_t;

    virtual ~Scheduler() = default;

    virtual const Clock &clock() const = 0;
    double now() const { return clock().now(); }

    // Calls fn once, on the main thread, `seconds` from now (0 or less: on the next turn of the event
    // loop), unless it is cancelled first or `context` is destroyed first. [main]
    virtual TaskId after(double seconds, const QObject *context, std::function<void()> fn) = 0;
    // Forgets a scheduled call; ids that already ran, were cancelled or are 0 are ignored. [main]
    virtual void cancel(TaskId id) = 0;
    virtual bool isPending(TaskId id) const = 0;

    // Cancels `id` and sets it to 0, the common end of a stored timer. [main]
    void cancelAndClear(TaskId &id)
    {
        cancel(id);
        id = 0;
    }
};

// The production scheduler: a precise single-shot QTimer per call.
class QtScheduler final : public QObject, public Scheduler
{
public:
    explicit QtScheduler(const Clock &clock, QObject *parent = nullptr);
    ~QtScheduler() override;

    const Clock &clock() const override { return m_clock; }
    TaskId after(double seconds, const QObject *context, std::function<void()> fn) override;
    void cancel(TaskId id) override;
    bool isPending(TaskId id) const override;

private:
    const Clock &m_clock;
    TaskId m_nextId = 1;
    std::map<TaskId, QObject *> m_timers;
};

// A clock that stands still until a test moves it.
class VirtualClock final : public Clock
{
public:
    explicit VirtualClock(double start = 1000.0) : m_now(start) { }
    double now() const override { return m_now; }
    void set(double seconds) { m_now = seconds; }

private:
    double m_now;
};

// Scheduler in virtual time for tests and offline tools: calls run only inside advance()/runDue(),
// in order of their due time (then of scheduling), with the clock set to each call's due time.
class VirtualScheduler final : public Scheduler
{
public:
    explicit VirtualScheduler(double start = 1000.0) : m_clock(start) { }

    const Clock &clock() const override { return m_clock; }
    VirtualClock &virtualClock() { return m_clock; }
    TaskId after(double seconds, const QObject *context, std::function<void()> fn) override;
    void cancel(TaskId id) override;
    bool isPending(TaskId id) const override;

    // Moves the clock forward by `seconds`, running every call that falls due on the way,
    // including calls scheduled by those calls.
    void advance(double seconds);
    // Runs the calls that are due now (those scheduled with a delay of 0 among them).
    void runDue() { advance(0); }
    std::size_t pendingCount() const { return m_tasks.size(); }
    // Due time of the earliest pending call, or a negative number when none is pending.
    double nextDue() const;

private:
    struct Task {
        double due;
        TaskId id;
        QPointer<const QObject> context;
        bool hadContext;
        std::function<void()> fn;
    };

    VirtualClock m_clock;
    TaskId m_nextId = 1;
    std::map<TaskId, Task> m_tasks;
};
