// The statistics calendar: clock hours across the changes of the clocks (a skipped and a repeated hour),
// the 1-second fallback, weeks from the first weekday, weekdays counted from Sunday, and the day of an
// instant in the calendar's zone rather than UTC.
#include "stats/StatsCalendar.h"

#include <gtest/gtest.h>

namespace {

const QTimeZone kBerlin("Europe/Berlin");

QDateTime utc(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

} // namespace

TEST(StatsCalendar, HourIntervalFollowsTheClocksAcrossChanges)
{
    const StatsCalendar calendar(kBerlin, 2);
    const struct
    {
        const char *what;
        QDateTime instant, start, end;
        int hour;
    } cases[] = {
        {"ordinary hour", utc(2026, 3, 4, 9, 15), utc(2026, 3, 4, 9, 0), utc(2026, 3, 4, 10, 0), 10},
        // 29 March 2026: 02:00 CET becomes 03:00 CEST at 01:00 UTC.
        {"hour before the skip", utc(2026, 3, 29, 0, 30), utc(2026, 3, 29, 0, 0), utc(2026, 3, 29, 1, 0), 1},
        {"hour after the skip", utc(2026, 3, 29, 1, 30), utc(2026, 3, 29, 1, 0), utc(2026, 3, 29, 2, 0), 3},
        // 25 October 2026: 03:00 CEST becomes 02:00 CET at 01:00 UTC; local 02:xx happens twice.
        {"first 2 o'clock", utc(2026, 10, 25, 0, 30), utc(2026, 10, 25, 0, 0), utc(2026, 10, 25, 1, 0), 2},
        {"second 2 o'clock", utc(2026, 10, 25, 1, 30), utc(2026, 10, 25, 1, 0), utc(2026, 10, 25, 2, 0), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const StatsInterval interval = calendar.hourInterval(c.instant);
        EXPECT_EQ(interval.start, c.start);
        EXPECT_EQ(interval.end, c.end);
        EXPECT_EQ(calendar.hour(c.instant), c.hour);
    }

    const StatsCalendar broken(QTimeZone(), 1);
    const QDateTime instant = utc(2026, 3, 4, 9, 15);
    const StatsInterval interval = broken.hourInterval(instant);
    EXPECT_EQ(interval.start, instant);
    EXPECT_EQ(interval.end, instant.addSecs(1));
}

TEST(StatsCalendar, DaysAndWeeksAreThoseOfItsZoneAndFirstWeekday)
{
    const QDateTime lateUtc = utc(2026, 3, 4, 23, 30); // a Wednesday in UTC, Thursday in Berlin
    const StatsCalendar mondays(kBerlin, 2);
    EXPECT_EQ(mondays.dayKey(lateUtc), "2026-03-05");
    EXPECT_EQ(mondays.weekday(lateUtc), 5);
    const auto week = mondays.weekInterval(lateUtc);
    ASSERT_TRUE(week);
    EXPECT_EQ(week->start, QDateTime(QDate(2026, 3, 2), QTime(0, 0), kBerlin));
    EXPECT_EQ(week->end, QDateTime(QDate(2026, 3, 9), QTime(0, 0), kBerlin));

    const StatsCalendar sundays(QTimeZone::utc(), 1);
    EXPECT_EQ(sundays.dayKey(lateUtc), "2026-03-04");
    const auto sundayWeek = sundays.weekInterval(lateUtc);
    ASSERT_TRUE(sundayWeek);
    EXPECT_EQ(sundayWeek->start, utc(2026, 3, 1, 0, 0));

    const auto later = mondays.addingDays(lateUtc, -3659);
    ASSERT_TRUE(later);
    EXPECT_EQ(mondays.dayKey(*later), "2016-02-27");
}

TEST(StatsCalendar, AsksItsRulesAtEveryUse)
{
    QTimeZone zone = QTimeZone::utc();
    const StatsCalendar calendar([&zone] { return StatsCalendar::Rules {zone, 1}; });
    const QDateTime instant = utc(2026, 3, 4, 23, 30);
    EXPECT_EQ(calendar.dayKey(instant), "2026-03-04");
    zone = kBerlin;
    EXPECT_EQ(calendar.dayKey(instant), "2026-03-05");
    const StatsCalendar fixed = calendar.fixed();
    zone = QTimeZone::utc();
    EXPECT_EQ(fixed.dayKey(instant), "2026-03-05");
}
