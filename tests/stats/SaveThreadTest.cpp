// The real save thread: its order (delayed tasks by due time, waits returning after their task), that
// destroying it drops what has not come due, and the store under load: the main thread counts 200,000
// events while a slow writer saves again and again, and the last flush writes exactly the record in memory.
// Run under ThreadSanitizer by hand (see the README); these tests sleep only to let real time pass.
#include "RecordingStorage.h"

#include "stats/SaveThread.h"
#include "stats/StatsStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

TEST(SaveThread, RunsInOrderAndDropsWhatHasNotComeDueWhenDestroyed)
{
    std::vector<int> order;
    std::atomic<int> late {0};
    {
        SaveThread thread;
        thread.postAfter(0.03, [&] { order.push_back(3); });
        thread.postAfter(0.01, [&] { order.push_back(2); });
        thread.post([&] { order.push_back(1); });
        thread.postAfter(30, [&] { ++late; });
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        thread.postAndWait([&] { order.push_back(4); });
        EXPECT_EQ(order, (std::vector<int> {1, 2, 3, 4}));
    }
    EXPECT_EQ(late.load(), 0);
}

TEST(SaveThread, StoreUnderLoadFlushesTheRecordInMemory)
{
    auto log = std::make_shared<RecordingStorageLog>();
    log->writeTime = std::chrono::microseconds(300);
    const QTimeZone zone("Europe/Berlin");
    StatsStore store(std::make_unique<RecordingStorage>(log), StatsCalendar(zone, 2), 0.0005,
        QDateTime(QDate(2026, 3, 4), QTime(9, 0), zone));
    const QDateTime start(QDate(2026, 3, 4), QTime(9, 0), Qt::UTC);
    const QString apps[] = {"org.example.a", "org.example.b", "org.example.c"};
    for (int i = 0; i < 200'000; ++i) {
        const QDateTime when = start.addSecs(i * 7); // about 16 days, crossing hours and midnights
        store.record(i % 5 == 0 ? StatsKind::Scroll : StatsKind::Left, 1, apps[i % 3], QStringLiteral("pop"), when);
        if (i % 20'000 == 0)
            store.recordRecording(i % 50, true, false, 1, {{apps[i % 3], 3}}, when);
    }
    store.flush();
    EXPECT_GT(log->count(), 3) << "the writer never ran alongside the counting";
    const StatsData inMemory = store.data();
    EXPECT_EQ(log->last(), inMemory);
    EXPECT_EQ(inMemory.allTime.left, 160'000);
    EXPECT_EQ(inMemory.allTime.scroll, 40'000);
    EXPECT_FALSE(store.isDirty());
}
