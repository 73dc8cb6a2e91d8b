// SerialQueue.h: a queue that runs tasks one at a time, in order, away from the caller: the statistics
// save runs on one. Tasks posted for later run when their delay has passed, on a steady clock. The
// program uses SaveThread; tests use a queue that runs in virtual time.
#pragma once

#include <functional>

class SerialQueue
{
public:
    using Task = std::function<void()>;

    virtual ~SerialQueue() = default;

    // Runs `task` after the tasks posted before it. [any]
    virtual void post(Task task) = 0;
    // Runs `task` once `seconds` have passed (then in order of due time). Destroying the queue drops it
    // if it has not run. [any]
    virtual void postAfter(double seconds, Task task) = 0;
    // Runs `task` after the tasks posted before it and returns once it has run. Never called from a task
    // of this queue. [any other thread than the queue's]
    virtual void postAndWait(Task task) = 0;
};
