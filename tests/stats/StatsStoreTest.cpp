// The statistics store on a fixed zone, in virtual time: which calendar work a press costs (one lookup per
// clock hour, one prune per new day), what each kind of event tallies, the best hour, recordings, pruning
// at its limits (also when the clock goes back), and the save cycle (one write 10 s after the first change,
// retries only after a new change or an explicit save, flush, a pruning creation, no location, a store
// that is gone). The real save thread is tested in SaveThreadTest.
#include "ManualQueue.h"
#include "RecordingStorage.h"

#include "stats/StatsStore.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// The one zone both the calendar and the test's times use, so a day key follows Berlin midnight.
const QTimeZone kZone("Europe/Berlin");

QDateTime at(const QDate &day, const QTime &time)
{
    // The store is given UTC instants, as from a real clock, and must map them back to Berlin days
    // itself.
    return QDateTime(day, time, kZone).toUTC();
}

// Wednesday 4 March 2026, before the spring clock change, so Berlin is UTC+1 throughout.
const QDate kDay(2026, 3, 4);

class StatsStoreTest : public testing::Test
{
protected:
    // A calendar on Berlin time that counts how often it is consulted.
    StatsCalendar countingCalendar()
    {
        // Each call to the rules function counts, so a test can see how often the store turns to
        // its calendar.
        return StatsCalendar([this] {
            ++calendarCalls;
            return StatsCalendar::Rules {kZone, 2};
        });
    }

    std::unique_ptr<StatsStore> makeStore(
        StatsData loaded = {}, const QDateTime &now = at(kDay, QTime(9, 0)), bool withStorage = true)
    {
        // Without storage the store gets a null storage and has no location to save to.
        std::unique_ptr<StatsStorage> storage;
        if (withStorage)
            storage = std::make_unique<RecordingStorage>(log, std::move(loaded));
        // The save tests expect the first write 10 s after a change, matching the 10.0 given here.
        // Timed work goes onto the manual queue and runs only when a test advances it.
        return std::make_unique<StatsStore>(std::move(storage), countingCalendar(), 10.0, now, queue.handle());
    }

    void click(
        StatsStore &store, const QDateTime &when, const char *app = "org.example.editor", const char *sound = "pop")
    {
        // One left press, counted against both an app and a sound.
        store.record(StatsKind::Left, 1, QString::fromLatin1(app), QString::fromLatin1(sound), when);
    }

    int calendarCalls = 0;
    ManualQueue queue;
    // Shared with the storage, so the writes can still be read after a store and its storage are
    // destroyed.
    std::shared_ptr<RecordingStorageLog> log = std::make_shared<RecordingStorageLog>();
};

} // namespace

TEST_F(StatsStoreTest, ConsultsTheCalendarOncePerClockHourAndPrunesOncePerDay)
{
    auto store = makeStore();
    click(*store, at(kDay, QTime(10, 5)));
    // The first press in hour 10 may consult the calendar. The next one in that hour must reuse
    // what it learned.
    const int afterFirst = calendarCalls;
    click(*store, at(kDay, QTime(10, 59, 59)));
    EXPECT_EQ(calendarCalls, afterFirst) << "a second press in the same hour asked the calendar";

    // 23:59:59.9 and 00:00:00.1 fall on two days.
    click(*store, at(kDay, QTime(23, 59, 59, 900)));
    click(*store, at(kDay.addDays(1), QTime(0, 0, 0, 100)));
    const StatsData data = store->data();
    EXPECT_EQ(data.days.value("2026-03-04").hours.at(23), 1);
    EXPECT_EQ(data.days.value("2026-03-05").hours.at(0), 1);
    EXPECT_EQ(data.days.value("2026-03-05").counts.left, 1);

    // A day of detail 89 days before the new day stays; the new day pruned it once.
    const int beforeNextHour = calendarCalls;
    click(*store, at(kDay.addDays(1), QTime(1, 0)));
    // The cost of a new clock hour on a day already seen serves as the baseline.
    const int perHour = calendarCalls - beforeNextHour;
    const int beforeNextDay = calendarCalls;
    click(*store, at(kDay.addDays(2), QTime(0, 30)));
    // A new day also prunes, and that costs more calendar calls than a new hour alone.
    EXPECT_GT(calendarCalls - beforeNextDay, perHour) << "a new day did not prune";
}

TEST_F(StatsStoreTest, TalliesOnlyClicksPerAppSoundAndHour)
{
    auto store = makeStore();
    const QDateTime ten = at(kDay, QTime(10, 0));
    store->record(StatsKind::Scroll, 1, QStringLiteral("org.example.editor"), QStringLiteral("pop"), ten);
    store->record(StatsKind::Drags, 1, QStringLiteral("org.example.editor"), QStringLiteral("pop"), ten);
    store->record(StatsKind::Doubles, 1, QStringLiteral("org.example.editor"), QStringLiteral("pop"), ten);
    // DragMillis carries no app or sound, and adds its milliseconds instead of 1.
    store->record(StatsKind::DragMillis, 1500, std::nullopt, std::nullopt, ten);
    StatsData data = store->data();
    // Scroll, drags and doubles sit in the fourth to sixth counters, and dragMillis in the
    // seventh. None of these is a click.
    EXPECT_EQ(data.allTime, (StatsCounts {0, 0, 0, 1, 1, 1, 1500}));
    const StatsDay day = data.days.value("2026-03-04");
    EXPECT_EQ(day.counts, data.allTime);
    // These kinds fill no hour, app or sound tally: only clicks are broken down.
    EXPECT_TRUE(day.apps.isEmpty() && day.sounds.isEmpty() && day.hours.isEmpty());
    EXPECT_TRUE(data.apps.isEmpty() && data.sounds.isEmpty());
    EXPECT_FALSE(data.bestHour);
    EXPECT_EQ(data.since, "2026-03-04") << "any event starts the record";

    // A right press without an app fills the hour and the sound but leaves the apps empty.
    store->record(StatsKind::Right, 1, std::nullopt, QStringLiteral("pop"), ten);
    data = store->data();
    EXPECT_EQ(data.days.value("2026-03-04").hours.at(10), 1);
    EXPECT_EQ(data.sounds.value("pop"), 1);
    EXPECT_TRUE(data.apps.isEmpty());
}

TEST_F(StatsStoreTest, BestHourIsReplacedOnlyByALargerHour)
{
    auto store = makeStore();
    click(*store, at(kDay, QTime(9, 10)));
    // The first click sets the best hour: day, hour 9, count 1.
    EXPECT_EQ(store->data().bestHour, (StatsBestHour {"2026-03-04", 9, 1}));
    click(*store, at(kDay, QTime(9, 20)));
    click(*store, at(kDay, QTime(11, 0)));
    click(*store, at(kDay, QTime(11, 1)));
    // Hour 11 has reached 2, equal to hour 9, and the best stays at hour 9.
    EXPECT_EQ(store->data().bestHour, (StatsBestHour {"2026-03-04", 9, 2})) << "an equal hour replaced the best";
    click(*store, at(kDay, QTime(11, 2)));
    // The third click at 11 makes a strictly larger hour, which replaces the best.
    EXPECT_EQ(store->data().bestHour, (StatsBestHour {"2026-03-04", 11, 3}));
}

TEST_F(StatsStoreTest, RecordsRecordingsWithoutNegativeTimeOrShortApps)
{
    auto store = makeStore();
    const QDateTime ten = at(kDay, QTime(10, 0));
    // -5 seconds counts as 0, so the day's seconds are 0 + 40. An app with 0 seconds is left out
    // of the app tally.
    store->recordRecording(-5, true, false, 3, {{"org.example.editor", 0}, {"org.example.browser", 12}}, ten);
    store->recordRecording(40, false, true, 2, {{"org.example.browser", 30}}, ten);
    const StatsData data = store->data();
    // Two recordings, 40 seconds and 3 + 2 = 5 clicks. Recording clicks stay out of the day's
    // counters.
    EXPECT_EQ(data.days.value("2026-03-04").recordings, (StatsRecordingDay {2, 40, 5}));
    EXPECT_EQ(data.days.value("2026-03-04").counts, StatsCounts());
    const StatsRecordingTotals &totals = data.recordings;
    EXPECT_EQ(totals.count, 2);
    EXPECT_EQ(totals.seconds, 40);
    EXPECT_EQ(totals.clicks, 5);
    EXPECT_EQ(totals.longest, 40);
    // Each recording set a different one of the two flags, so each total is 1.
    EXPECT_EQ(totals.area, 1);
    EXPECT_EQ(totals.microphone, 1);
    // The browser's two entries add up: 12 + 30 = 42.
    EXPECT_EQ(totals.apps, (StatsTally {{"org.example.browser", 42}}));
    EXPECT_EQ(data.since, "2026-03-04");
}

TEST_F(StatsStoreTest, PrunesCountersAfter3660DaysAndDetailAfter90)
{
    auto dayWithDetail = [] {
        StatsDay day;
        day.counts.left = 1;
        day.apps.insert("org.example.editor", 1);
        day.sounds.insert("pop", 1);
        day.hours = QList<qint64>(24, 0);
        day.hours[3] = 1;
        return day;
    };
    StatsData loaded;
    // Days just at and just inside each limit: 3660 and 3659 days back for whole days, 90 and 89
    // for detail.
    for (int back : {3660, 3659, 90, 89})
        loaded.days.insert(StatsCalendar::dayKey(kDay.addDays(-back)), dayWithDetail());

    // Creating the store prunes the loaded record against kDay.
    auto store = makeStore(loaded, at(kDay, QTime(9, 0)));
    StatsData data = store->data();
    EXPECT_FALSE(data.days.contains(StatsCalendar::dayKey(kDay.addDays(-3660))));
    EXPECT_TRUE(data.days.contains(StatsCalendar::dayKey(kDay.addDays(-3659))));
    const StatsDay old = data.days.value(StatsCalendar::dayKey(kDay.addDays(-90)));
    // At 90 days back, apps, sounds and hours are dropped, but the counters stay.
    EXPECT_TRUE(old.apps.isEmpty() && old.sounds.isEmpty() && old.hours.isEmpty());
    EXPECT_EQ(old.counts.left, 1);
    EXPECT_EQ(data.days.value(StatsCalendar::dayKey(kDay.addDays(-89))), dayWithDetail());

    // The next day moves the limits on by one day.
    click(*store, at(kDay.addDays(1), QTime(8, 0)));
    data = store->data();
    EXPECT_FALSE(data.days.contains(StatsCalendar::dayKey(kDay.addDays(-3659))));
    EXPECT_TRUE(data.days.value(StatsCalendar::dayKey(kDay.addDays(-89))).hours.isEmpty());

    // Back over midnight: the earlier day counts, and costs the calendar no more than a new hour.
    int before = calendarCalls;
    // A new hour on the current day sets the per-hour baseline.
    click(*store, at(kDay.addDays(1), QTime(9, 0)));
    const int perHour = calendarCalls - before;
    before = calendarCalls;
    // Going back to the previous day's 23:00 is a new hour for the store. It must not count as a
    // new day that prunes.
    click(*store, at(kDay, QTime(23, 0)));
    EXPECT_EQ(calendarCalls - before, perHour) << "a clock set back over midnight pruned";
    // The press counts on 4 March, the day its time falls on, not on the newest day.
    EXPECT_EQ(store->data().days.value("2026-03-04").counts.left, 1);
}

TEST_F(StatsStoreTest, SavesOnce10SecondsAfterTheFirstChange)
{
    auto store = makeStore();
    click(*store, at(kDay, QTime(10, 0)));
    // The 50 clicks come at 4 s. They must not restart the delay, which runs from the first
    // change.
    queue.advance(4);
    for (int i = 0; i < 50; ++i)
        click(*store, at(kDay, QTime(10, 1)));
    // At 9.9 s nothing is written yet. At 10.1 s exactly one write holds all 51 clicks.
    queue.advance(5.9);
    EXPECT_EQ(log->count(), 0);
    queue.advance(0.2);
    ASSERT_EQ(log->count(), 1);
    EXPECT_EQ(log->last().allTime.left, 51);
    EXPECT_EQ(log->last(), store->data());
    EXPECT_FALSE(store->isDirty());
    // Once the write succeeded the store is clean, and no timer writes again.
    queue.advance(60);
    EXPECT_EQ(log->count(), 1) << "nothing changed, yet it saved again";
}

TEST_F(StatsStoreTest, AfterAFailedSaveWritesOnlyOnANewChangeOrAnExplicitSave)
{
    LogCapture captured;
    auto store = makeStore();
    // The write is attempted, counted by the log, and fails. The store stays dirty and reports the
    // error once.
    log->failing = true;
    click(*store, at(kDay, QTime(10, 0)));
    queue.advance(10);
    ASSERT_EQ(log->count(), 1);
    EXPECT_TRUE(store->isDirty());
    EXPECT_EQ(captured.count("zinnet[stats] error: Could not save stats: the disk is full"), 1);
    // A failed save is not retried on a timer.
    queue.advance(100);
    EXPECT_EQ(log->count(), 1) << "a failed save was retried on its own";

    log->failing = false;
    // A new change schedules the next attempt as usual.
    click(*store, at(kDay, QTime(10, 1)));
    queue.advance(10);
    EXPECT_EQ(log->count(), 2);
    EXPECT_FALSE(store->isDirty());

    // Each explicit way saves whatever is unsaved, at once.
    const struct
    {
        const char *what;
        std::function<void()> save;
    } ways[] = {
        {"saveSoon", [&] { store->saveSoon(); }},
        {"flush", [&] { store->flush(); }},
        {"reset", [&] { store->reset(); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        log->failing = true;
        click(*store, at(kDay, QTime(11, 0)));
        queue.advance(10);
        const auto failedWrites = log->count();
        log->failing = false;
        way.save();
        queue.runDue();
        EXPECT_EQ(log->count(), failedWrites + 1);
        EXPECT_FALSE(store->isDirty());
    }
    // reset is the last way run, so the last write is an empty record, flagged to replace the one
    // kept.
    EXPECT_EQ(log->last(), StatsData()) << "reset saved something else than a fresh record";
    EXPECT_TRUE(log->writes.last().replaceKept);
}

TEST_F(StatsStoreTest, FlushReturnsAfterItsWrite)
{
    auto store = makeStore();
    // flush on a clean store writes nothing.
    store->flush();
    EXPECT_EQ(log->count(), 0) << "flush wrote a record with nothing new";
    click(*store, at(kDay, QTime(10, 0)));
    // flush writes at once, without the queue being advanced.
    store->flush();
    EXPECT_EQ(log->count(), 1);
    // The save flush made leaves nothing dirty, so the pending delay writes nothing more.
    queue.advance(10);
    EXPECT_EQ(log->count(), 1) << "the scheduled save wrote what flush had saved";
}

TEST_F(StatsStoreTest, CreationThatPrunesOrUpgradesSavesAsItShould)
{
    StatsData old;
    // 4000 days back is beyond the 3660-day limit, so creating the store prunes it.
    old.days.insert(StatsCalendar::dayKey(kDay.addDays(-4000)), StatsDay {StatsCounts {1}});
    auto pruned = makeStore(old);
    // Pruning at creation counts as a change and is saved on the usual 10 s delay.
    queue.advance(9.9);
    EXPECT_EQ(log->count(), 0);
    queue.advance(0.1);
    ASSERT_EQ(log->count(), 1);
    EXPECT_TRUE(log->last().days.isEmpty());
    // The first store is destroyed. The log is shared, so the next store's writes continue the
    // count from 1.
    pruned.reset();

    // A first-format record that needs no pruning waits for a change, then asks for its backup.
    StatsData first;
    first.version = 1;
    auto upgraded = makeStore(first);
    // Loading raises the version in memory. Without pruning that is no change, so nothing is
    // written for 60 s.
    EXPECT_EQ(upgraded->data().version, 2);
    queue.advance(60);
    EXPECT_EQ(log->count(), 1);
    click(*upgraded, at(kDay, QTime(10, 0)));
    queue.advance(10);
    ASSERT_EQ(log->count(), 2);
    // The first write after the upgrade asks for a backup. The write after that must not.
    EXPECT_TRUE(log->writes.last().backupPending);
    click(*upgraded, at(kDay, QTime(10, 0)));
    queue.advance(10);
    EXPECT_FALSE(log->writes.last().backupPending) << "the backup was asked for again after it was made";
}

TEST_F(StatsStoreTest, NeverSavesWithoutALocationOrOnceGone)
{
    // No storage: flush and saveSoon have nothing to write to, yet the store still counts in
    // memory.
    auto memoryOnly = makeStore({}, at(kDay, QTime(9, 0)), false);
    click(*memoryOnly, at(kDay, QTime(10, 0)));
    memoryOnly->flush();
    memoryOnly->saveSoon();
    queue.advance(60);
    EXPECT_EQ(memoryOnly->data().allTime.left, 1);
    EXPECT_EQ(log->count(), 0);

    auto store = makeStore();
    click(*store, at(kDay, QTime(10, 0)));
    store->saveSoon();
    click(*store, at(kDay, QTime(10, 0)));
    // Destroyed while a save is pending on the queue: the queued work must not write for a store
    // that is gone.
    store.reset();
    queue.advance(60);
    EXPECT_EQ(log->count(), 0) << "a store that is gone still saved";
}
