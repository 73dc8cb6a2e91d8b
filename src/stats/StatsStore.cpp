// StatsStore.cpp: counting under the lock, pruning, and the debounced save.
#include "stats/StatsStore.h"

#include "base/Log.h"
#include "stats/SaturatingSum.h"
#include "stats/SaveThread.h"
#include "stats/StatsFile.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

// Loads the record once, marks a record of an older format for a backup copy before its first
// replacement and raises its version, then prunes against `now`. A save is scheduled only if
// pruning changed the record, and only after the lock is released, because scheduleSave calls
// notifySaveState, which locks m_mutex itself.
StatsStore::StatsStore(std::unique_ptr<StatsStorage> storage, StatsCalendar calendar, double saveDelay,
    const QDateTime &now, std::unique_ptr<SerialQueue> io)
    : m_storage(std::move(storage))
    , m_saveDelay(saveDelay)
    , m_calendar(std::move(calendar))
    , m_io(io ? std::move(io) : std::make_unique<SaveThread>())
{
    // Without storage nothing is loaded, and markDirty never asks for a save.
    if (m_storage)
        m_data = m_storage->load();
    // A record of a newer version keeps its number here; only older ones are raised.
    if (m_data.version < StatsData::kCurrentVersion) {
        m_backupBeforeSave = true;
        m_data.version = StatsData::kCurrentVersion;
    }
    bool schedule = false;
    {
        const std::lock_guard lock(m_mutex);
        // The copy shows whether pruning changed anything, so a loaded record that needs no
        // pruning is not written back at once.
        const StatsData before = m_data;
        pruneLocked(now);
        if (!(before == m_data))
            schedule = markDirty();
    }
    if (schedule)
        scheduleSave(m_saveDelay);
}

StatsStore::~StatsStore()
{
    // The save queue is dropped in the body, before any member is destroyed; its queued tasks hold
    // `this`.
    m_io.reset();
}

QString StatsStore::key(const QDateTime &instant, const StatsCalendar &calendar)
{
    return calendar.dayKey(instant);
}

// Splits on '-' and drops empty pieces. Pieces that don't parse as base-10 numbers are skipped
// rather than rejected. Exactly three numbers are required, which the calendar turns into noon of
// that day.
std::optional<QDateTime> StatsStore::date(const QString &key, const StatsCalendar &calendar)
{
    qint64 numbers[3] = {};
    int count = 0;
    for (const QString &piece : key.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 number = piece.toLongLong(&ok, 10);
        if (!ok)
            continue;
        // A fourth number rejects the key.
        if (count == 3)
            return std::nullopt;
        numbers[count++] = number;
    }
    if (count != 3)
        return std::nullopt;
    return calendar.date(numbers[0], numbers[1], numbers[2], 12);
}

StatsSummary StatsStore::summary(const QDateTime &at, int days) const
{
    return withData(
        [&](const StatsData &data, const StatsCalendar &calendar) { return summary(data, at, calendar, days); });
}

StatsData StatsStore::data() const
{
    const std::lock_guard lock(m_mutex);
    return m_data;
}

QByteArray StatsStore::exportJSON() const
{
    // A record read from a newer version's file is exported in this version's layout, so it says so.
    StatsData copy = data();
    copy.version = StatsData::kCurrentVersion;
    return StatsFile::encode(copy, true);
}

bool StatsStore::isDirty() const
{
    const std::lock_guard lock(m_mutex);
    return m_dirty;
}

bool StatsStore::savePending() const
{
    const std::lock_guard lock(m_mutex);
    // Without storage nothing is ever pending; otherwise a save counts as pending while it is
    // queued or being written.
    return m_storage && (m_saveScheduled || m_saving);
}

bool StatsStore::resetPending() const
{
    const std::lock_guard lock(m_mutex);
    // Both flags are set by reset. They stay set until a save that carried them has handled them.
    return m_replaceKept || m_removeLeftovers;
}

void StatsStore::setSaveListener(std::function<void()> listener)
{
    const std::lock_guard lock(m_mutex);
    m_saveListener = std::move(listener);
}

void StatsStore::notifySaveState()
{
    // The listener is copied under the lock and called outside it, so it can call the store's
    // locking accessors such as savePending.
    std::function<void()> listener;
    {
        const std::lock_guard lock(m_mutex);
        listener = m_saveListener;
    }
    if (listener)
        listener();
}

void StatsStore::record(StatsKind kind, qint64 amount, const std::optional<QString> &app,
    const std::optional<QString> &sound, const QDateTime &at)
{
    bool schedule = false;
    {
        const std::lock_guard lock(m_mutex);
        // currentSlot may prune on a new day. It runs before the day's entry is looked up, so the
        // reference below cannot point at an erased entry.
        const Slot &slot = currentSlot(at);
        if (!m_data.since)
            m_data.since = slot.key;
        m_data.allTime.add(kind, amount);

        // operator[] creates the day's entry when it is missing.
        StatsDay &day = m_data.days[slot.key];
        day.counts.add(kind, amount);
        if (isClick(kind)) {
            if (app) {
                StatsTallies::add(day.apps, *app, amount);
                StatsTallies::add(m_data.apps, *app, amount);
            }
            if (sound) {
                StatsTallies::add(day.sounds, *sound, amount);
                StatsTallies::add(m_data.sounds, *sound, amount);
            }
            // A new day, or one whose hour list is not 24 long, gets 24 zeros before slot.hour
            // indexes it.
            if (day.hours.size() != 24)
                day.hours = QList<qint64>(24, 0);
            qint64 &hourClicks = day.hours[slot.hour];
            StatsSum::addTo(hourClicks, amount);
            // With a best of 40, an hour reaching 40 keeps the old best and one reaching 41
            // replaces it. With no best yet, the first hour with at least 1 click becomes the
            // best.
            const qint64 total = hourClicks;
            // An hour that only equals the best keeps the older best.
            if (m_data.bestHour ? total > m_data.bestHour->clicks : total >= 1)
                m_data.bestHour = StatsBestHour {slot.key, slot.hour, total};
        }
        schedule = markDirty();
    }
    if (schedule)
        scheduleSave(m_saveDelay);
}

void StatsStore::recordRecording(
    qint64 seconds, bool area, bool microphone, qint64 clicks, const StatsTally &apps, const QDateTime &at)
{
    using StatsSum::addTo;
    bool schedule = false;
    {
        const std::lock_guard lock(m_mutex);
        const Slot &slot = currentSlot(at);
        if (!m_data.since)
            m_data.since = slot.key;
        // A negative length counts as 0 seconds but still counts as one recording.
        const qint64 s = std::max<qint64>(seconds, 0);

        StatsRecordingDay &day = m_data.days[slot.key].recordings;
        addTo(day.count, 1);
        addTo(day.seconds, s);
        addTo(day.clicks, clicks);

        StatsRecordingTotals &totals = m_data.recordings;
        addTo(totals.count, 1);
        addTo(totals.seconds, s);
        addTo(totals.clicks, clicks);
        totals.longest = std::max(totals.longest, s);
        if (area)
            addTo(totals.area, 1);
        if (microphone)
            addTo(totals.microphone, 1);
        for (auto it = apps.cbegin(); it != apps.cend(); ++it) {
            // Application entries below 1 second are skipped.
            if (*it >= 1)
                StatsTallies::add(totals.apps, it.key(), *it);
        }
        schedule = markDirty();
    }
    if (schedule)
        scheduleSave(m_saveDelay);
}

void StatsStore::clearSlotCache()
{
    const std::lock_guard lock(m_mutex);
    // The next event then recomputes its hour interval, day key and hour, and may prune.
    m_slot.reset();
}

// Expects m_mutex held. An instant inside the cached [startMs, endMs) reuses the cached key and
// hour without asking the calendar.
const StatsStore::Slot &StatsStore::currentSlot(const QDateTime &instant)
{
    const qint64 ms = instant.toMSecsSinceEpoch();
    if (m_slot && m_slot->startMs <= ms && ms < m_slot->endMs)
        return *m_slot;
    const StatsInterval interval = m_calendar.hourInterval(instant);
    m_slot = Slot {interval.start.toMSecsSinceEpoch(), interval.end.toMSecsSinceEpoch(), m_calendar.dayKey(instant),
        m_calendar.hour(instant)};
    // Once per new day; a key before the last pruned one (the clock went back over midnight) does not prune.
    if (!m_prunedFor || m_slot->key > *m_prunedFor)
        pruneLocked(instant);
    return *m_slot;
}

// Erases days older than kKeptDays ending today. For days older than kDetailDays it clears the
// application, sound and hour detail and keeps their counts. Newer days are untouched.
void StatsStore::pruneLocked(const QDateTime &now)
{
    const QDate today = m_calendar.date(now);
    const QDate oldest = today.addDays(-(kKeptDays - 1));
    const QDate detail = today.addDays(-(kDetailDays - 1));
    // An instant the calendar can't place skips pruning and leaves m_prunedFor unset, so the next
    // new slot tries again.
    if (!today.isValid() || !oldest.isValid() || !detail.isValid())
        return;
    // Set before the check below, so a day with nothing to prune is not checked again.
    m_prunedFor = StatsCalendar::dayKey(today);
    const QString oldestKey = StatsCalendar::dayKey(oldest);
    const QString detailKey = StatsCalendar::dayKey(detail);

    // Look before touching: the map is shared with the last save's copy, and writing to it copies it.
    const auto &days = std::as_const(m_data.days);
    const auto detailEnd = days.lowerBound(detailKey);
    // Any entry before oldestKey means something must be erased.
    bool needed = days.cbegin() != days.lowerBound(oldestKey);
    for (auto it = days.lowerBound(oldestKey); !needed && it != detailEnd; ++it)
        needed = !it->apps.isEmpty() || !it->sounds.isEmpty() || !it->hours.isEmpty();
    if (!needed)
        return;

    // Keys are ordered, so the walk ends at the first entry from detailKey on.
    for (auto it = m_data.days.begin(); it != m_data.days.end() && it.key() < detailKey;) {
        if (it.key() < oldestKey) {
            it = m_data.days.erase(it);
            continue;
        }
        if (!it->apps.isEmpty() || !it->sounds.isEmpty()) {
            it->apps.clear();
            it->sounds.clear();
        }
        if (!it->hours.isEmpty())
            it->hours.clear();
        ++it;
    }
}

// Called under the lock. Returns true only for the call that must post the timer; later changes
// ride on that save until saveIfDirty clears m_saveScheduled.
bool StatsStore::markDirty()
{
    m_dirty = true;
    if (m_saveScheduled || !m_storage)
        return false;
    m_saveScheduled = true;
    return true;
}

void StatsStore::scheduleSave(double delay)
{
    // The task holds only a weak pointer to m_alive, so once that shared int is gone the task does
    // nothing.
    m_io->postAfter(delay, [this, alive = std::weak_ptr<int>(m_alive)] {
        if (alive.lock())
            saveIfDirty();
    });
    notifySaveState();
}

void StatsStore::postSave()
{
    // Posted without a delay and without setting m_saveScheduled, so an already scheduled save may
    // later find nothing dirty.
    m_io->post([this, alive = std::weak_ptr<int>(m_alive)] {
        if (alive.lock())
            saveIfDirty();
    });
}

Expected<void> StatsStore::saveIfDirty()
{
    StatsStorage::Save save;
    {
        const std::lock_guard lock(m_mutex);
        // Cleared first, so any change from now on schedules a new save, even one made while this
        // write runs.
        m_saveScheduled = false;
        if (!m_dirty || !m_storage)
            return {};
        save.data = m_data;
        save.backupPending = m_backupBeforeSave;
        save.replaceKept = m_replaceKept;
        save.removeLeftovers = m_removeLeftovers;
        // The write happens outside the lock so recording is not blocked by file work. A failed
        // write sets m_dirty back below.
        m_dirty = false;
        m_saving = true;
    }
    const bool removeLeftovers = save.removeLeftovers;
    const Expected<void> written = m_storage->write(save);
    {
        const std::lock_guard lock(m_mutex);
        m_saving = false;
        // The storage clears backupPending once the copy is made or not needed; only then does the
        // store drop its own flag.
        if (!save.backupPending)
            m_backupBeforeSave = false;
        // Only a snapshot that carried the reset's request can have done it: one taken before the reset
        // must leave the request to the reset's own save.
        if (removeLeftovers && !save.removeLeftovers)
            m_removeLeftovers = false;
        if (!written) {
            // No save is scheduled here. The next change, saveSoon or flush retries the write.
            m_dirty = true;
        } else if (save.replaceKept) {
            // replaceKept is cleared only after a successful write.
            m_replaceKept = false;
        }
    }
    if (!written)
        qCCritical(lcStats).noquote() << QStringLiteral("Could not save stats: %1").arg(written.error().message);
    notifySaveState();
    return written;
}

void StatsStore::saveSoon()
{
    postSave();
}

void StatsStore::flush()
{
    // Runs the save on the queue and waits for it; the result is dropped.
    m_io->postAndWait([this] { saveIfDirty(); });
}

Expected<void> StatsStore::reset()
{
    {
        const std::lock_guard lock(m_mutex);
        m_data = StatsData();
        m_dirty = true;
        m_replaceKept = true;
        m_removeLeftovers = true;
        // The old counts are gone: nothing of them is copied aside before the file is replaced.
        m_backupBeforeSave = false;
    }
    // The user was promised the counts are deleted: wait for the save, so a failure can be shown.
    Expected<void> saved;
    // Returns the save's result, so a failure reaches the caller.
    m_io->postAndWait([this, &saved] { saved = saveIfDirty(); });
    return saved;
}

// --- The summary ---

StatsSummary StatsStore::summary(
    const StatsData &data, const QDateTime &now, const StatsCalendar &anyCalendar, int chartDays)
{
    // One zone for the whole computation.
    const StatsCalendar calendar = anyCalendar.fixed();
    StatsSummary summary;
    // The day and week boundaries all come from this one fixed calendar.
    const QDate todayDate = calendar.date(now);
    const QString todayKey = StatsCalendar::dayKey(todayDate);
    const StatsDay today = data.days.value(todayKey);
    summary.allTime = data.allTime;
    summary.today = today.counts;

    // Oldest day first, with offset 0 being today. A date or start of day the calendar can't give
    // is skipped, so fewer than chartDays entries can result.
    for (int offset = chartDays - 1; offset >= 0; --offset) {
        const QDate date = todayDate.addDays(-offset);
        const std::optional<QDateTime> start = calendar.startOfDay(date);
        if (!date.isValid() || !start)
            continue;
        const QString key = StatsCalendar::dayKey(date);
        // Noon is reached by adding 12 hours to the start of the day. If that time is invalid, the
        // start of the day is used instead.
        const QDateTime noon = start->addSecs(12 * 3600);
        summary.days.append(
            StatsSummary::Day {key, noon.isValid() ? noon : *start, data.days.value(key).counts, offset == 0});
    }
    summary.week = weekCounts(data, now, calendar, now);
    summary.streak = streak(data, now, calendar, StatsStore::reachesStreak);
    // With 30 clicks today this is kStreakClicks − 30, and never below 0.
    summary.streakToGo = std::max<qint64>(0, StatsSum::subtract(StatsSummary::kStreakClicks, today.counts.clicks()));
    if (!today.apps.isEmpty())
        summary.busiestToday = ranked(today.apps).constFirst();
    // Ties keep key order, as ranked sorts stably.
    summary.topApps = ranked(data.apps).mid(0, StatsSummary::kTopApps);
    if (data.since)
        summary.since = StatsStore::date(*data.since, calendar);
    return summary;
}

// Sums the days from the start of the week containing `date` through the day of `through`. Days
// without an entry add nothing, and a `through` before the week's start gives zero counts.
StatsCounts StatsStore::weekCounts(
    const StatsData &data, const QDateTime &date, const StatsCalendar &calendar, const QDateTime &through)
{
    const std::optional<StatsInterval> week = calendar.weekInterval(date);
    if (!week)
        return {};
    const QDate last = calendar.date(through);
    StatsCounts total;
    for (QDate day = calendar.date(week->start); day.isValid() && day <= last; day = day.addDays(1)) {
        const auto found = data.days.constFind(StatsCalendar::dayKey(day));
        if (found != data.days.cend())
            total = total + found->counts;
    }
    return total;
}

int StatsStore::streak(const StatsData &data, const QDateTime &date, const StatsCalendar &calendar,
    const std::function<bool(const StatsDay &)> &counts)
{
    QDate cursor = calendar.date(date);
    auto day = data.days.constFind(StatsCalendar::dayKey(cursor));
    // When today doesn't count yet, the streak is taken from yesterday, so an unfinished today
    // doesn't break it.
    if ((day == data.days.cend() || !counts(*day)) && cursor.addDays(-1).isValid()) {
        cursor = cursor.addDays(-1);
        day = data.days.constFind(StatsCalendar::dayKey(cursor));
    }
    int n = 0;
    while (day != data.days.cend() && counts(*day)) {
        // The streak is capped at kLongestStreak.
        if (++n >= StatsSummary::kLongestStreak)
            return StatsSummary::kLongestStreak;
        cursor = cursor.addDays(-1);
        if (!cursor.isValid())
            break;
        // The day before is usually the entry before; an edited file may hold keys that sort between two dates
        // without being one, so any other entry there sends the walk to the day's own key.
        const QString key = StatsCalendar::dayKey(cursor);
        if (day != data.days.cbegin() && std::prev(day).key() == key)
            --day;
        else
            day = data.days.constFind(key);
    }
    return n;
}

// Lists entries by descending count.
QList<StatsAppCount> StatsStore::ranked(const StatsTally &tally)
{
    QList<StatsAppCount> list;
    list.reserve(tally.size());
    for (auto it = tally.cbegin(); it != tally.cend(); ++it)
        list.append(StatsAppCount {it.key(), *it});
    // The tally is in key order already, so a stable sort by count keeps equal counts by key.
    std::stable_sort(
        list.begin(), list.end(), [](const StatsAppCount &a, const StatsAppCount &b) { return a.clicks > b.clicks; });
    return list;
}
