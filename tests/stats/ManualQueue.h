// ManualQueue.h: a serial queue for tests that runs its tasks only when the test moves its virtual time,
// on the test's own thread. The store under test gets a handle; the queue stays with the test, so it can
// be moved on after the store is gone.
#pragma once

#include "stats/SerialQueue.h"

#include <map>
#include <memory>
#include <utility>

class ManualQueue
{
public:
    // A SerialQueue that forwards to this one; it must not outlive it.
    std::unique_ptr<SerialQueue> handle() { return std::make_unique<Handle>(*this); }

    double now() const { return m_now; }
    std::size_t pendingCount() const { return m_tasks.size(); }

    // Moves time forward by `seconds`, running every task that comes due on the way (tasks they post too).
    void advance(double seconds)
    {
        const double target = m_now + seconds;
        for (auto first = m_tasks.begin(); first != m_tasks.end() && first->first.first <= target;
             first = m_tasks.begin()) {
            m_now = std::max(m_now, first->first.first);
            SerialQueue::Task task = std::move(first->second);
            m_tasks.erase(first);
            task();
        }
        m_now = target;
    }
    void runDue() { advance(0); }

private:
    class Handle final : public SerialQueue
    {
    public:
        explicit Handle(ManualQueue &queue)
            : m_queue(queue)
        {
        }
        void post(Task task) override { m_queue.add(0, std::move(task)); }
        void postAfter(double seconds, Task task) override { m_queue.add(seconds, std::move(task)); }
        void postAndWait(Task task) override
        {
            m_queue.add(0, std::move(task));
            m_queue.runDue();
        }

    private:
        ManualQueue &m_queue;
    };

    void add(double delay, SerialQueue::Task task)
    {
        m_tasks.emplace(std::pair(m_now + delay, m_sequence++), std::move(task));
    }

    double m_now = 0;
    long m_sequence = 0;
    std::map<std::pair<double, long>, SerialQueue::Task> m_tasks;
};
