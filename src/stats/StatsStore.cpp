// StatsStore.cpp: counting under the lock, pruning, and the debounced save.
#include "stats/StatsStore.h"

#include "platform/Log.h"
#include "stats/SaturatingSum.h"
#include "stats/SaveThread.h"

#include <QStringList>

StatsStore::StatsStore(std::unique_ptr<StatsStorage> storage, StatsCalendar calendar, double saveDelay,
    const QDateTime &now, std::unique_ptr<SerialQueue> io)
    : m_storage(std::move(storage))
    , m_saveDelay(saveDelay)
    , m_calendar(std::move(calendar))
    , m_io(io ? std::move(io) : std::make_unique<SaveThread>())
{
    if (m_storage)
        m_data = m_storage->load();
    if (m_data.version < StatsData::kCurrentVersion) {
        m_backupBeforeSave = true;
        m_data.version = StatsData::kCurrentVersion;
    }
    bool schedule = false;
    {
        const std::lock_guard lock(m_mutex);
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
    m_io.reset();
}

QString StatsStore::key(const QDateTime &instant, const StatsCalendar &calendar)
{
    return calendar.dayKey(instant);
}

std::optional<QDateTime> StatsStore::date(const QString &key, const StatsCalendar &calendar)
{
    qint64 numbers[3] = {};
    int count = 0;
    for (const QString &piece : key.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 number = piece.toLongLong(&ok, 10);
        if (!ok)
            continue;
        if (count == 3)
            return std::nullopt;
        numbers[count++] = number;
    }
    if (count != 3)
        return std::nullopt;
    return calendar.date(numbers[0], numbers[1], numbers[2], 12);
}

StatsData StatsStore::data() const
{
    const std::lock_guard lock(m_mutex);
    return m_data;
}

bool StatsStore::isDirty() const
{
    const std::lock_guard lock(m_mutex);
    return m_dirty;
}

void StatsStore::record(StatsKind kind, qint64 amount, const std::optional<QString> &app,
    const std::optional<QString> &sound, const QDateTime &at)
{
    bool schedule = false;
    {
        const std::lock_guard lock(m_mutex);
        const Slot &slot = currentSlot(at);
        if (!m_data.since)
            m_data.since = slot.key;
        m_data.allTime.add(kind, amount);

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
            if (day.hours.size() != 24)
                day.hours = QList<qint64>(24, 0);
            qint64 &hourClicks = day.hours[slot.hour];
            StatsSum::addTo(hourClicks, amount);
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
    m_slot.reset();
}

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

void StatsStore::pruneLocked(const QDateTime &now)
{
    const QDate today = m_calendar.date(now);
    const QDate oldest = today.addDays(-(kKeptDays - 1));
    const QDate detail = today.addDays(-(kDetailDays - 1));
    if (!today.isValid() || !oldest.isValid() || !detail.isValid())
        return;
    m_prunedFor = StatsCalendar::dayKey(today);
    const QString oldestKey = StatsCalendar::dayKey(oldest);
    const QString detailKey = StatsCalendar::dayKey(detail);

    // Look before touching: the map is shared with the last save's copy, and writing to it copies it.
    const auto &days = std::as_const(m_data.days);
    const auto detailEnd = days.lowerBound(detailKey);
    bool needed = days.cbegin() != days.lowerBound(oldestKey);
    for (auto it = days.lowerBound(oldestKey); !needed && it != detailEnd; ++it)
        needed = !it->apps.isEmpty() || !it->sounds.isEmpty() || !it->hours.isEmpty();
    if (!needed)
        return;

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
    m_io->postAfter(delay, [this, alive = std::weak_ptr<int>(m_alive)] {
        if (alive.lock())
            saveIfDirty();
    });
}

void StatsStore::postSave()
{
    m_io->post([this, alive = std::weak_ptr<int>(m_alive)] {
        if (alive.lock())
            saveIfDirty();
    });
}

void StatsStore::saveIfDirty()
{
    StatsStorage::Save save;
    {
        const std::lock_guard lock(m_mutex);
        m_saveScheduled = false;
        if (!m_dirty || !m_storage)
            return;
        save.data = m_data;
        save.backupPending = m_backupBeforeSave;
        save.replaceKept = m_replaceKept;
        m_dirty = false;
    }
    const Expected<void> written = m_storage->write(save);
    {
        const std::lock_guard lock(m_mutex);
        if (!save.backupPending)
            m_backupBeforeSave = false;
        if (!written)
            m_dirty = true;
        else if (save.replaceKept)
            m_replaceKept = false;
    }
    if (!written)
        qCCritical(lcStats).noquote() << QStringLiteral("Could not save stats: %1").arg(written.error().message);
}

void StatsStore::saveSoon()
{
    postSave();
}

void StatsStore::flush()
{
    m_io->postAndWait([this] { saveIfDirty(); });
}

void StatsStore::reset()
{
    {
        const std::lock_guard lock(m_mutex);
        m_data = StatsData();
        m_dirty = true;
        m_replaceKept = true;
    }
    postSave();
}
