// StatsSummary.h: the small view of the statistics published at all times: today, the chart days, this
// week, all time, today's busiest application, the top applications, the 50-click streak and what today
// still needs for it, and the first day counted. StatsStore::summary builds it from a record; the tray's
// today line and the statistics views read it.
#pragma once

#include "stats/StatsAppCount.h"
#include "stats/StatsCounts.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct StatsSummary
{
    // One day of the chart, named by its day key.
    struct Day
    {
        QString key;
        QDateTime date; // noon of the day (its start plus 12 hours)
        StatsCounts counts;
        bool isToday = false;

        friend bool operator==(const Day &, const Day &) = default;
    };

    // Clicks a day needs to count towards the streak, and the longest streak told.
    static constexpr qint64 kStreakClicks = 50;
    static constexpr int kLongestStreak = 3660;
    static constexpr int kTopApps = 5;

    StatsCounts today;
    StatsCounts week;
    StatsCounts allTime;
    QList<Day> days;
    std::optional<StatsAppCount> busiestToday;
    QList<StatsAppCount> topApps;
    int streak = 0;
    qint64 streakToGo = 0;
    std::optional<QDateTime> since;

    friend bool operator==(const StatsSummary &, const StatsSummary &) = default;
};
