// SaveThread.cpp: a condition-variable queue with delayed tasks.
#include "stats/SaveThread.h"

#include <QtGlobal>

#include <future>

SaveThread::SaveThread()
    : m_thread([this] { run(); })
{
}

SaveThread::~SaveThread()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_delayed.clear();
    }
    m_wake.notify_one();
    m_thread.join();
}

void SaveThread::post(Task task)
{
    {
        const std::lock_guard lock(m_mutex);
        // What came due before this task goes first, even if the thread has not woken to it yet.
        takeDue();
        m_ready.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void SaveThread::takeDue()
{
    const auto now = std::chrono::steady_clock::now();
    while (!m_delayed.empty() && m_delayed.begin()->first <= now) {
        m_ready.push_back(std::move(m_delayed.begin()->second));
        m_delayed.erase(m_delayed.begin());
    }
}

void SaveThread::postAfter(double seconds, Task task)
{
    const auto due = std::chrono::steady_clock::now()
        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_delayed.emplace(due, std::move(task));
    }
    m_wake.notify_one();
}

void SaveThread::postAndWait(Task task)
{
    Q_ASSERT(std::this_thread::get_id() != m_thread.get_id());
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    post([&task, &done] {
        task();
        done.set_value();
    });
    finished.wait();
}

void SaveThread::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Delayed tasks that came due join the ready ones in order of their due time.
        takeDue();
        if (!m_ready.empty()) {
            Task task = std::move(m_ready.front());
            m_ready.pop_front();
            lock.unlock();
            task();
            task = nullptr; // whatever the task holds goes here, outside the lock
            lock.lock();
            continue;
        }
        if (m_stopping)
            return;
        if (m_delayed.empty())
            m_wake.wait(lock);
        else {
            // A copy: the wait reads the time again after waking, and by then the destructor may have
            // cleared the map that held it.
            const TimePoint due = m_delayed.begin()->first;
            m_wake.wait_until(lock, due);
        }
    }
}
