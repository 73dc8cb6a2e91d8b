// Virtual-time scheduling, which every timer test relies on: order, cancellation, contexts, nesting;
// and the real scheduler firing once on the event loop.
#include "base/Scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <vector>

TEST(VirtualScheduler, RunsCallsInDueOrderWithTheClockAtTheirTime)
{
    // The clock starts at 10.0, so the calls fall due at 10.3, 10.1 and 10.1; advance(0.2) stops
    // at 10.2 and runs only the two due at 10.1.
    VirtualScheduler scheduler(10.0);
    std::vector<std::pair<int, double>> ran;
    scheduler.after(0.3, nullptr, [&] { ran.emplace_back(3, scheduler.now()); });
    scheduler.after(0.1, nullptr, [&] { ran.emplace_back(1, scheduler.now()); });
    scheduler.after(0.1, nullptr, [&] { ran.emplace_back(2, scheduler.now()); }); // same time: scheduling order
    scheduler.advance(0.2);
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0].first, 1);
    EXPECT_EQ(ran[1].first, 2);
    // Each call sees now() at its own due time, 10.1, not at the end of the advance.
    EXPECT_DOUBLE_EQ(ran[0].second, 10.1);
    EXPECT_DOUBLE_EQ(scheduler.now(), 10.2);
    scheduler.advance(1);
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_DOUBLE_EQ(ran[2].second, 10.3);
    EXPECT_DOUBLE_EQ(scheduler.now(), 11.2);
}

TEST(VirtualScheduler, CallsScheduledByCallsRunInTheSameAdvance)
{
    VirtualScheduler scheduler;
    int ticks = 0;
    // The call schedules itself again, so in advance(0.55) it runs at 0.1, 0.2, 0.3, 0.4 and 0.5
    // for five ticks, and the one due at 0.6 stays pending.
    std::function<void()> tick = [&] {
        ++ticks;
        scheduler.after(0.1, nullptr, tick);
    };
    scheduler.after(0.1, nullptr, tick);
    scheduler.advance(0.55);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(scheduler.pendingCount(), 1u);
}

TEST(VirtualScheduler, CancelAndDeadContextsDropCalls)
{
    VirtualScheduler scheduler;
    int ran = 0;
    Scheduler::TaskId id = scheduler.after(0.1, nullptr, [&] { ++ran; });
    EXPECT_TRUE(scheduler.isPending(id));
    // cancelAndClear cancels the call and also sets the caller's id to zero.
    scheduler.cancelAndClear(id);
    EXPECT_EQ(id, 0u);
    auto *context = new QObject;
    scheduler.after(0.1, context, [&] { ++ran; });
    // The context is deleted before the advance, so its call is dropped; only the zero-delay call
    // adds to ran, giving 10.
    delete context;
    scheduler.after(0, nullptr, [&] { ran += 10; });
    scheduler.advance(1);
    EXPECT_EQ(ran, 10);
    scheduler.cancel(12345); // unknown ids are ignored
}

TEST(QtScheduler, FiresOnceAfterTheDelayAndHonoursCancel)
{
    SystemClock clock;
    QtScheduler scheduler(clock);
    int fired = 0;
    double firedAt = 0;
    const double start = scheduler.now();
    scheduler.after(0.03, nullptr, [&] {
        ++fired;
        firedAt = scheduler.now();
    });
    const Scheduler::TaskId cancelled = scheduler.after(0.01, nullptr, [&] { fired += 100; });
    scheduler.cancel(cancelled);
    QElapsedTimer waited;
    waited.start();
    // Waits in 50 ms slices, for at most 5 s, until the first call fires.
    while (fired == 0 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // One more pass lets any second firing, or the cancelled call, show in the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);
    // 0.029 rather than 0.03 leaves a millisecond of slack.
    EXPECT_GE(firedAt - start, 0.029);
}
