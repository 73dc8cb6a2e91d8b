// SaveThread.h: the statistics' save thread, one of the few threads of the program: a serial queue on a
// worker thread of its own, so that encoding and writing the file never hold up a click. Owned by the
// statistics store; destroying it drops the delayed tasks that have not come due, runs those already due,
// and joins the thread.
#pragma once

#include "stats/SerialQueue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

class SaveThread final : public SerialQueue
{
public:
    SaveThread(); // [main]
    ~SaveThread() override; // [main]
    SaveThread(const SaveThread &) = delete;
    SaveThread &operator=(const SaveThread &) = delete;

    void post(Task task) override; // [any]
    void postAfter(double seconds, Task task) override; // [any]
    void postAndWait(Task task) override; // [any but save]

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    void run(); // [save]
    void takeDue(); // mutex held: moves the delayed tasks that came due to the ready ones

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_ready;
    std::multimap<TimePoint, Task> m_delayed;
    bool m_stopping = false;
    std::thread m_thread; // last: starts once everything above exists
};
