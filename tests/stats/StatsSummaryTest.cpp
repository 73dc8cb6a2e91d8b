// The summary of a record on a fixed zone and first weekday: an empty record, the streak (the day that has
// not qualified yet, a gap, a key between two dates that is none, the 3660-day cap), ranking ties, the top
// five, the week from either first weekday, and the chart date of a day when the clocks change.
#include "stats/StatsStore.h"

#include <gtest/gtest.h>

namespace {

const QTimeZone kBerlin("Europe/Berlin");
const QDate kWednesday(2026, 3, 4);

QDateTime noonOf(const QDate &day)
{
    return QDateTime(day, QTime(12, 0), kBerlin);
}

StatsDay dayOfClicks(qint64 clicks)
{
    StatsDay day;
    day.counts.left = clicks;
    return day;
}

void setDay(StatsData &data, const QDate &date, qint64 clicks)
{
    data.days.insert(StatsCalendar::dayKey(date), dayOfClicks(clicks));
}

StatsSummary summaryAt(const StatsData &data, const QDate &today, int firstWeekday = 2)
{
    return StatsStore::summary(data, noonOf(today), StatsCalendar(kBerlin, firstWeekday), 14);
}

} // namespace

TEST(StatsSummary, OfNothingCounted)
{
    const StatsSummary summary = summaryAt(StatsData(), kWednesday);
    ASSERT_EQ(summary.days.size(), 14);
    for (qsizetype i = 0; i < summary.days.size(); ++i) {
        EXPECT_EQ(summary.days[i].counts, StatsCounts());
        EXPECT_EQ(summary.days[i].isToday, i == 13);
    }
    EXPECT_EQ(summary.days.last().key, "2026-03-04");
    EXPECT_EQ(summary.days.first().key, "2026-02-19");
    EXPECT_EQ(summary.streak, 0);
    EXPECT_EQ(summary.streakToGo, 50);
    EXPECT_FALSE(summary.busiestToday);
    EXPECT_TRUE(summary.topApps.isEmpty());
    EXPECT_FALSE(summary.since);
}

TEST(StatsSummary, StreakWaitsForTodayAndEndsAtAGap)
{
    const struct
    {
        const char *what;
        QList<qint64> clicksBack; // today first, then the days before; -1 leaves the day out
        int streak;
        qint64 toGo;
    } cases[] = {
        {"49 today, 3 days before", {49, 50, 60, 70, 10}, 3, 1},
        {"the 50th click today", {50, 50, 60, 70, 10}, 4, 0},
        {"nothing today, 49 yesterday", {0, 49, 80, 80}, 0, 50},
        {"no day today, a gap", {-1, 50, -1, 50, 50}, 1, 50},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StatsData data;
        for (qsizetype back = 0; back < c.clicksBack.size(); ++back) {
            if (c.clicksBack[back] >= 0)
                setDay(data, kWednesday.addDays(-back), c.clicksBack[back]);
        }
        const StatsSummary summary = summaryAt(data, kWednesday);
        EXPECT_EQ(summary.streak, c.streak);
        EXPECT_EQ(summary.streakToGo, c.toGo);
    }

    StatsData long_;
    for (int back = 0; back < 3700; ++back)
        setDay(long_, kWednesday.addDays(-back), 50);
    EXPECT_EQ(summaryAt(long_, kWednesday).streak, 3660);

    // A key sorting between two dates without being one (an edited file) is no gap.
    StatsData noted;
    for (int back = 0; back < 4; ++back)
        setDay(noted, kWednesday.addDays(-back), 50);
    noted.days.insert(QStringLiteral("2026-03-03 note"), dayOfClicks(0));
    EXPECT_EQ(summaryAt(noted, kWednesday).streak, 4);
}

TEST(StatsSummary, RanksByClicksThenId)
{
    StatsData data;
    StatsDay today = dayOfClicks(80);
    today.apps = {{"org.example.b", 40}, {"org.example.a", 40}};
    data.days.insert("2026-03-04", today);
    data.apps = {{"org.example.b", 40}, {"org.example.a", 40}};
    data.since = "2026-03-01";
    StatsSummary summary = summaryAt(data, kWednesday);
    EXPECT_EQ(summary.busiestToday, (StatsAppCount {"org.example.a", 40}));
    EXPECT_EQ(summary.topApps, (QList<StatsAppCount> {{"org.example.a", 40}, {"org.example.b", 40}}));
    EXPECT_EQ(summary.since, noonOf(QDate(2026, 3, 1)));

    for (int i = 0; i < 7; ++i)
        data.apps.insert(QStringLiteral("org.example.%1").arg(i), i);
    EXPECT_EQ(summaryAt(data, kWednesday).topApps.size(), 5);
    data.apps = {{"x", 1}, {"y", 2}, {"z", 3}};
    EXPECT_EQ(summaryAt(data, kWednesday).topApps.size(), 3);
}

TEST(StatsSummary, WeekRunsFromTheFirstWeekdayThroughToday)
{
    StatsData data;
    // Saturday 28 Feb … Wednesday 4 March: 1, 2, 4, 8, 16 clicks; Thursday 5 March (later) 32.
    qint64 clicks = 1;
    for (QDate day(2026, 2, 28); day <= QDate(2026, 3, 5); day = day.addDays(1), clicks *= 2)
        setDay(data, day, clicks);
    EXPECT_EQ(summaryAt(data, kWednesday, 2).week.left, 4 + 8 + 16) << "Monday to Wednesday";
    EXPECT_EQ(summaryAt(data, kWednesday, 1).week.left, 2 + 4 + 8 + 16) << "Sunday to Wednesday";
    const StatsSummary monday = summaryAt(data, QDate(2026, 3, 2), 2);
    EXPECT_EQ(monday.week, monday.today);
}

TEST(StatsSummary, ChartDateStaysInsideADayWhenTheClocksChange)
{
    for (const QDate &change : {QDate(2026, 3, 29), QDate(2026, 10, 25)}) {
        SCOPED_TRACE(change.toString(Qt::ISODate).toStdString());
        const StatsSummary summary = summaryAt(StatsData(), change);
        const StatsSummary::Day &day = summary.days.last();
        EXPECT_EQ(day.key, StatsCalendar::dayKey(change));
        EXPECT_EQ(day.date.toTimeZone(kBerlin).date(), change);
    }
}
