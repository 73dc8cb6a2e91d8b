// StatsStore.h: the one owner of the statistics record. It adds every counted event and finished recording
// to the day, clock-hour, application, sound and all-time tallies, keeps the record bounded (20-entry
// tallies, 3660 days of counters, 90 days of detail) and saves it on its save thread 10 seconds after the
// first unsaved change. Counting happens on the main thread under one mutex that is never held while
// encoding or touching files: a save works on a copy, which the implicitly shared containers make cheap.
// The store never reads the wall clock: every call carries its instant.
#pragma once

#include "base/Expected.h"
#include "stats/SerialQueue.h"
#include "stats/StatsAppCount.h"
#include "stats/StatsCalendar.h"
#include "stats/StatsData.h"
#include "stats/StatsStorage.h"
#include "stats/StatsSummary.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class StatsStore
{
public:
    // Days of counters kept (today and the 3659 before it) and days of per-application, per-sound and
    // per-hour detail (today and the 89 before it).
    static constexpr int kKeptDays = 3660;
    static constexpr int kDetailDays = 90;

    // Loads the record from `storage` (none: counts in memory only and never saves) and prunes it for
    // `now`; a pruned record is saved `saveDelay` seconds later. Saves run on `io`, a SaveThread when none
    // is given. [main]
    StatsStore(std::unique_ptr<StatsStorage> storage, StatsCalendar calendar, double saveDelay, const QDateTime &now,
        std::unique_ptr<SerialQueue> io = nullptr);
    // Drops the saves that have not come due and waits for one that is running. [main]
    ~StatsStore();
    StatsStore(const StatsStore &) = delete;
    StatsStore &operator=(const StatsStore &) = delete;

    // The day key of an instant, and the instant (noon) of a day key: the key is split at every "-", empty
    // and non-numeric pieces dropped; exactly three numbers must remain, and a day past its month's end
    // rolls over. [any]
    static QString key(const QDateTime &instant, const StatsCalendar &calendar);
    static std::optional<QDateTime> date(const QString &key, const StatsCalendar &calendar);

    // The summary of `data` at `now` with `chartDays` chart days, oldest first, today last. [any]
    static StatsSummary summary(
        const StatsData &data, const QDateTime &now, const StatsCalendar &calendar, int chartDays);
    // The counters of the week containing `date`, from its first day through `through`. [any]
    static StatsCounts weekCounts(
        const StatsData &data, const QDateTime &date, const StatsCalendar &calendar, const QDateTime &through);
    // The run of days passing `counts` that ends at `date`, or at the day before while `date` doesn't pass
    // yet; a missing day ends it; at most 3660 days. [any]
    static int streak(const StatsData &data, const QDateTime &date, const StatsCalendar &calendar,
        const std::function<bool(const StatsDay &)> &counts);
    // Whether a day counts towards the click streak (50 clicks). [any]
    static bool reachesStreak(const StatsDay &day) { return day.counts.clicks() >= StatsSummary::kStreakClicks; }
    // Key → count as a ranked list: most first, equal counts by key ascending. [any]
    static QList<StatsAppCount> ranked(const StatsTally &tally);

    // The summary of the record at `at`, computed under the lock. [main]
    StatsSummary summary(const QDateTime &at, int days) const;
    // A copy of the record, taken under the lock. [any]
    StatsData data() const;
    // Calls fn(const StatsData &, const StatsCalendar &) under the lock, for readers that must not copy
    // (the insights). Keep it short: every press waits for it. [main]
    template <class Fn> auto withData(Fn &&fn) const
    {
        const std::lock_guard lock(m_mutex);
        return fn(m_data, m_calendar);
    }
    bool hasStorage() const { return m_storage != nullptr; } // [any]
    // The whole record as indented JSON in this version's format, for the user's export. [main]
    QByteArray exportJSON() const;
    bool isDirty() const; // [any]
    // Whether a save is scheduled or being written: changes are on their way to the storage. Not after a
    // failed save, which waits for the next change or an explicit save. [any]
    bool savePending() const;
    // Whether the record the last reset left has yet to be saved. [any]
    bool resetPending() const;
    // Called whenever savePending() or resetPending() may have changed: on the main thread when a change
    // schedules a save, on the save thread once a save was tried. Keep it short; never call the store back
    // from it on the save thread. [main]
    void setSaveListener(std::function<void()> listener);

    // Adds one event of `kind`; the application, the sound and the hour are tallied for clicks only. [main]
    void record(StatsKind kind, qint64 amount, const std::optional<QString> &app, const std::optional<QString> &sound,
        const QDateTime &at);
    // Adds one finished recording ending at `at`: seconds below 0 count as 0, applications under 1 second
    // are not tallied. [main]
    void recordRecording(
        qint64 seconds, bool area, bool microphone, qint64 clicks, const StatsTally &apps, const QDateTime &at);
    // Forgets the cached clock hour, so the next event asks the calendar again (midnight, a clock set or a
    // zone change). [main]
    void clearSlotCache();

    // Saves now if anything is unsaved (before sleep or power-off). [main]
    void saveSoon();
    // Saves now if anything is unsaved and returns once the save has finished (at quit). [main]
    void flush();
    // Replaces the record by a fresh one, deletes the old counts kept beside the file and saves it; returns
    // once the save has finished, with its failure. [main]
    Expected<void> reset();

private:
    struct Slot
    {
        qint64 startMs = 0;
        qint64 endMs = 0;
        QString key;
        int hour = 0;
    };

    const Slot &currentSlot(const QDateTime &instant); // lock held
    void pruneLocked(const QDateTime &now); // lock held
    bool markDirty(); // lock held; true when the caller must schedule a save
    void scheduleSave(double delay); // lock not held
    Expected<void> saveIfDirty(); // [save]
    void postSave(); // [main]
    void notifySaveState(); // lock not held

    const std::unique_ptr<StatsStorage> m_storage;
    const double m_saveDelay;

    mutable std::mutex m_mutex; // guards everything below
    StatsData m_data;
    StatsCalendar m_calendar;
    std::optional<Slot> m_slot;
    std::optional<QString> m_prunedFor;
    bool m_dirty = false;
    bool m_saveScheduled = false;
    bool m_saving = false; // a snapshot is being written
    bool m_backupBeforeSave = false;
    bool m_replaceKept = false;
    bool m_removeLeftovers = false;
    std::function<void()> m_saveListener;

    // Tasks queued on the save thread hold this weakly: a store that is gone saves nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::unique_ptr<SerialQueue> m_io; // last: destroyed (and joined) first
};
