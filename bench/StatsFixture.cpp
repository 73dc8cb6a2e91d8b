// StatsFixture.cpp: builds the ten-year record.
#include "StatsFixture.h"

#include "stats/StatsStore.h"

#include <random>

namespace StatsFixture {

// A fixed day, so day keys, detail ranges and the streak end are the same on every run.
QDate today()
{
    return QDate(2026, 3, 4);
}

QDateTime now()
{
    return QDateTime(today(), QTime(10, 30), Qt::UTC);
}

StatsCalendar calendar()
{
    return StatsCalendar(QTimeZone::utc(), 2);
}

// Walks the days oldest first up to today(), filling each with random counts and adding them to
// the all-time tallies as it goes, so those tallies always equal the sum of the days.
StatsData tenYears(unsigned seed)
{
    std::mt19937 random(seed);
    // Draws inclusively from the one shared generator; the order of calls fixes the record for a
    // seed, so reordering any draw changes the data.
    auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    QStringList apps, sounds;
    for (int i = 0; i < 20; ++i) {
        apps << QStringLiteral("org.example.app%1").arg(i, 2, 10, QLatin1Char('0'));
        sounds << QStringLiteral("sound%1").arg(i, 2, 10, QLatin1Char('0'));
    }

    StatsData data;
    // Starts kKeptDays - 1 days back, so the loop covers exactly kKeptDays days ending at today().
    const QDate first = today().addDays(-(StatsStore::kKeptDays - 1));
    data.since = StatsCalendar::dayKey(first);
    for (int back = StatsStore::kKeptDays - 1; back >= 0; --back) {
        const QDate date = today().addDays(-back);
        StatsDay day;
        day.counts = StatsCounts {between(200, 4000), between(10, 400), between(0, 40), between(50, 3000),
            between(5, 200), between(10, 300), between(1000, 600000)};
        // Only the newest kDetailDays days get hours, apps and sounds.
        if (back < StatsStore::kDetailDays) {
            day.hours = QList<qint64>(24, 0);
            const qint64 clicks = day.counts.clicks();
            for (int h = 0; h < 24; ++h)
                day.hours[h] = clicks / 24 + (h < clicks % 24 ? 1 : 0);
            for (int i = 0; i < 20; ++i) {
                day.apps.insert(apps[i], between(1, 300));
                day.sounds.insert(sounds[i], between(1, 300));
            }
        }
        // back 0 is a multiple of 3, so today always has a recording.
        if (back % 3 == 0)
            day.recordings = StatsRecordingDay {1, between(5, 900), between(0, 300)};
        const QString key = StatsCalendar::dayKey(date);
        data.allTime = data.allTime + day.counts;
        data.recordings.count += day.recordings.count;
        data.recordings.seconds += day.recordings.seconds;
        data.recordings.clicks += day.recordings.clicks;
        data.recordings.longest = std::max(data.recordings.longest, day.recordings.seconds);
        data.days.insert(key, day);
    }
    for (int i = 0; i < 20; ++i) {
        data.apps.insert(apps[i], between(1000, 900000));
        data.sounds.insert(sounds[i], between(1000, 900000));
        data.recordings.apps.insert(apps[i], between(60, 90000));
    }
    // Integer division: 1220 recordings give 406 area and 305 microphone.
    data.recordings.area = data.recordings.count / 3;
    data.recordings.microphone = data.recordings.count / 4;
    data.bestHour = StatsBestHour {StatsCalendar::dayKey(today().addDays(-40)), 14, 2400};
    return data;
}

} // namespace StatsFixture
