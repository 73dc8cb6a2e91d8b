// logind's sleep delay lock, from a stand-in logind on the test desktop's private session bus that hands out
// one end of a pipe per lock and sees it close: taken once however often it is asked for, let go at once, an
// answer that comes after letting go let go as it arrives, a refusal logged once, no bus no harm. Then the
// lock as the program holds it for the statistics: taken when a change waits for its save, held while the
// save brought forward by sleep writes (also when sleep comes right after a click), let go when it is
// written (or failed), and not taken with nothing to write.
#include "platform/SleepInhibitor.h"

#include "../stats/RecordingStorage.h"
#include "base/Scheduler.h"
#include "stats/ClickStats.h"
#include "support/LogCapture.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

const QString kWhy = QStringLiteral("Saving click statistics");

class FakeManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    struct Call
    {
        QStringList arguments;
        int pipe = -1; // the end logind keeps: it reads end-of-file once every copy of the lock is closed
    };

    ~FakeManager() override
    {
        for (const Call &call : std::as_const(calls))
            ::close(call.pipe);
    }

    // Whether every copy of the lock of call `index` is closed.
    bool released(int index) const
    {
        pollfd poller {calls.at(index).pipe, POLLIN, 0};
        if (::poll(&poller, 1, 0) != 1)
            return false;
        char byte = 0;
        return ::read(calls.at(index).pipe, &byte, 1) == 0;
    }

    // Sends the answers held back while `holding` was set, on the stand-in's connection.
    void answerHeld(QDBusConnection &bus)
    {
        for (const auto &[message, lock] : std::as_const(held))
            bus.send(message.createReply(QVariant::fromValue(lock)));
        held.clear();
    }

    QList<Call> calls;
    bool holding = false;
    bool refusing = false;
    QList<std::pair<QDBusMessage, QDBusUnixFileDescriptor>> held;

public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why, const QString &mode)
    {
        if (refusing) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Access denied"));
            return {};
        }
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return {};
        calls.append({{what, who, why, mode}, ends[0]});
        const QDBusUnixFileDescriptor lock(ends[1]); // a copy: the stand-in keeps no writing end
        ::close(ends[1]);
        if (holding) {
            setDelayedReply(true);
            held.append({message(), lock});
            return {};
        }
        return lock;
    }
};

class SleepInhibitorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(logind.isConnected());
        ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
        logind.registerObject(QStringLiteral("/org/freedesktop/login1"), &manager, QDBusConnection::ExportAllSlots);
    }
    void TearDown() override
    {
        logind.unregisterService(QStringLiteral("org.freedesktop.login1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
    }

    bool waitForCalls(qsizetype count) { return QTest::qWaitFor([&] { return manager.calls.size() >= count; }, 5000); }
    bool waitForRelease(int index) { return QTest::qWaitFor([&] { return manager.released(index); }, 5000); }

    QDBusConnection logind = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-logind"));
    FakeManager manager;
};

} // namespace

TEST_F(SleepInhibitorTest, TakesOneDelayLockAndLetsItGoAtOnce)
{
    SleepInhibitor lock(QDBusConnection::sessionBus(), kWhy);
    lock.setHeld(true);
    lock.setHeld(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lock.isHeld(); }, 5000));
    ASSERT_EQ(manager.calls.size(), 1);
    EXPECT_EQ(manager.calls[0].arguments, (QStringList {"sleep", "Zinnet", kWhy, "delay"}));
    lock.setHeld(true);
    QTest::qWait(100);
    EXPECT_EQ(manager.calls.size(), 1) << "asked again while holding it";
    EXPECT_FALSE(manager.released(0));

    lock.setHeld(false);
    EXPECT_FALSE(lock.isHeld());
    EXPECT_TRUE(manager.released(0)) << "let go only later";

    // An answer that comes after letting go is let go as it arrives.
    manager.holding = true;
    lock.setHeld(true);
    ASSERT_TRUE(waitForCalls(2));
    lock.setHeld(false);
    manager.answerHeld(logind);
    EXPECT_TRUE(waitForRelease(1));
    EXPECT_FALSE(lock.isHeld());
}

TEST_F(SleepInhibitorTest, ARefusalOrNoBusHoldsNothing)
{
    manager.refusing = true;
    LogCapture log;
    SleepInhibitor lock(QDBusConnection::sessionBus(), kWhy);
    for (int i = 0; i < 2; ++i) {
        lock.setHeld(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.countStartingWith("zinnet[app] info: logind gives no sleep delay") > 0; }, 5000));
        lock.setHeld(false);
    }
    QTest::qWait(100);
    EXPECT_EQ(log.count(QStringLiteral("zinnet[app] info: logind gives no sleep delay for “%1” (Access denied)").arg(kWhy)), 1);
    EXPECT_FALSE(lock.isHeld());

    SleepInhibitor unconnected(QDBusConnection(QStringLiteral("zinnet-test-no-bus")), kWhy);
    unconnected.setHeld(true);
    EXPECT_FALSE(unconnected.isHeld());
}

// As the program holds it: while the statistics have a save scheduled or being written.
TEST_F(SleepInhibitorTest, HeldWhileTheStatisticsHaveASaveToDo)
{
    auto written = std::make_shared<RecordingStorageLog>();
    written->writeTime = std::chrono::milliseconds(400);
    const QDateTime now(QDate(2026, 3, 4), QTime(10, 0), Qt::UTC);
    VirtualScheduler scheduler;
    ClickStats stats(std::make_unique<StatsStore>(std::make_unique<RecordingStorage>(written),
                         StatsCalendar(QTimeZone::utc(), 2), 600, now),
        scheduler, [now] { return now; });
    stats.isCounting = [] { return true; };
    SleepInhibitor lock(QDBusConnection::sessionBus(), kWhy);
    const auto holdWhileSaving = [&] { lock.setHeld(stats.store().savePending()); };
    QObject::connect(&stats, &ClickStats::saveStateChanged, &lock, holdWhileSaving);
    holdWhileSaving();
    QTest::qWait(100);
    EXPECT_TRUE(manager.calls.isEmpty()) << "locked with nothing to save";

    // A click waits for its save: the lock is taken.
    stats.pressed(Button::Left, QPointF(0, 0), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lock.isHeld(); }, 5000));

    // Sleep is announced: the save comes forward, and the lock holds until it is written.
    stats.store().saveSoon();
    QTest::qWait(150);
    EXPECT_TRUE(lock.isHeld());
    EXPECT_FALSE(manager.released(0)) << "let go in the middle of the write";
    ASSERT_TRUE(waitForRelease(0));
    EXPECT_EQ(written->count(), 1);
    EXPECT_EQ(written->last().allTime.left, 1);

    // Nothing to write: nothing is taken.
    stats.store().saveSoon();
    QTest::qWait(200);
    EXPECT_EQ(manager.calls.size(), 1);

    // Sleep announced right after a click: the save has begun before the click's notice arrives.
    stats.pressed(Button::Left, QPointF(0, 0), 1);
    stats.store().saveSoon();
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the save thread is writing by now
    ASSERT_TRUE(QTest::qWaitFor([&] { return lock.isHeld(); }, 300)) << "no lock for a save being written";
    EXPECT_EQ(written->count(), 1);
    ASSERT_TRUE(waitForRelease(1));
    EXPECT_EQ(written->count(), 2);

    // A save that fails lets go too: the machine must not wait for one that won't come.
    written->failing = true;
    stats.pressed(Button::Left, QPointF(0, 0), 1);
    ASSERT_TRUE(waitForCalls(3));
    stats.store().saveSoon();
    ASSERT_TRUE(waitForRelease(2));
    EXPECT_EQ(written->count(), 3);
    EXPECT_TRUE(stats.store().isDirty());
}

#include "SleepInhibitorTest.moc"
