// The real save thread: its order (delayed tasks by due time, waits returning after their task), that
// destroying it drops what has not come due, the store under load: the main thread counts 200,000 events
// while a slow writer saves again and again, and the last flush writes exactly the record in memory; and a
// reset made while an earlier save is being written, which must still delete the old counts beside the file.
// Run under ThreadSanitizer by hand (see the README); these tests sleep only to let real time pass.
#include "RecordingStorage.h"

#include "stats/SaveThread.h"
#include "stats/StatsFile.h"
#include "stats/StatsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// A one-way door between two threads.
class Gate
{
public:
    void open()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// The statistics file, whose first write opens `entered` and then waits until `release` opens.
class HeldFile final : public StatsStorage
{
public:
    HeldFile(const QString &path, Gate &entered, Gate &release)
        : m_file(path)
        , m_entered(entered)
        , m_release(release)
    {
    }
    StatsData load() override { return m_file.load(); }
    Expected<void> write(Save &save) override
    {
        if (m_writes++ == 0) {
            m_entered.open();
            m_release.wait();
        }
        return m_file.write(save);
    }

private:
    StatsFile m_file;
    Gate &m_entered;
    Gate &m_release;
    int m_writes = 0;
};

// The real save thread, which lets `release` open when the main thread first waits for a task (the reset
// waits for its own save): by then the reset has been made.
class ReleasingThread final : public SerialQueue
{
public:
    explicit ReleasingThread(Gate &release)
        : m_release(release)
    {
    }
    void post(Task task) override { m_thread.post(std::move(task)); }
    void postAfter(double seconds, Task task) override { m_thread.postAfter(seconds, std::move(task)); }
    void postAndWait(Task task) override
    {
        m_release.open();
        m_thread.postAndWait(std::move(task));
    }

private:
    Gate &m_release;
    SaveThread m_thread;
};

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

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

TEST(SaveThread, AResetDuringAHeldSaveStillDeletesTheOldCounts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stats.json"));
    writeAll(path, R"({"version":1,"allTime":{"left":5}})");
    writeAll(dir.filePath(QStringLiteral("stats-unreadable-1772600000.json")), "old counts");
    const QTimeZone zone = QTimeZone::utc();
    const QDateTime now(QDate(2026, 3, 4), QTime(10, 0), zone);
    Gate entered, release;
    StatsStore store(std::make_unique<HeldFile>(path, entered, release), StatsCalendar(zone, 2), 600, now,
        std::make_unique<ReleasingThread>(release));

    // The first save (of a first-format file: it backs it up) waits to write while the user resets.
    store.record(StatsKind::Left, 1, std::nullopt, std::nullopt, now);
    store.saveSoon();
    entered.wait();
    const Expected<void> reset = store.reset();
    EXPECT_TRUE(reset) << reset.error().message.toStdString();
    store.flush();

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("stats.json")})
        << "the backup and the set-aside file outlived the reset";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), R"({"allTime":{},"apps":{},"days":{},"version":2})");
}
