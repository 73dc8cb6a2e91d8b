// The record's value types: day keys and their order, reading a day key back (rolling over, rejecting),
// the counters' sums (one counter, all seven, held at both 64-bit limits) and the capped tally's eviction.
#include "stats/SaturatingSum.h"
#include "stats/StatsCalendar.h"
#include "stats/StatsCounts.h"
#include "stats/StatsData.h"
#include "stats/StatsStore.h"
#include "stats/StatsTally.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The two 64-bit limits, so the sums below can be checked at the top and at the bottom of the
// range.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

StatsCalendar berlin()
{
    // Berlin time, with 2 as the first weekday: with 2, StatsSummaryTest's week runs from Monday.
    return StatsCalendar(QTimeZone("Europe/Berlin"), 2);
}

} // namespace

TEST(StatsDayKey, IsZeroPaddedAndSortsAsDates)
{
    const StatsCalendar calendar = berlin();
    const QDateTime march5(QDate(2026, 3, 5), QTime(0, 30), QTimeZone("Europe/Berlin"));
    // The key comes from a UTC instant, so the store must turn it back into the calendar's local
    // date before formatting.
    const QString key = StatsStore::key(march5.toUTC(), calendar);
    EXPECT_EQ(key, "2026-03-05"); // 23:30 UTC the day before: the calendar's zone decides
    // Zero padding makes plain string order match date order: "02" sorts before "03" at the month.
    // An unpadded "2026-3-05" would sort after "2026-12-01", because '3' is greater than '1'.
    EXPECT_LT(QStringLiteral("2026-02-28"), key);
    EXPECT_LT(key, QStringLiteral("2026-12-01"));
}

TEST(StatsDayKey, ReadsBackAsNoonOrNone)
{
    const StatsCalendar calendar = berlin();
    const QTimeZone zone("Europe/Berlin");
    // Each key with the day whose Berlin noon it should read back as. 31 February rolls on by
    // three days to 3 March, because 2026 has a 28-day February. Month 0, month 13, a key with too
    // few parts and one with four numeric parts read back as none. A key with an empty or
    // non-numeric middle part still reads as 5 March.
    const struct
    {
        const char *key;
        QDate noonOf; // invalid: none
    } cases[] = {
        {"2026-03-05", QDate(2026, 3, 5)},
        {"2026-03", QDate()},
        {"2026-x-03-05", QDate(2026, 3, 5)},
        {"2026--03-05", QDate(2026, 3, 5)},
        {"2026-02-31", QDate(2026, 3, 3)},
        {"2026-13-01", QDate()},
        {"2026-00-01", QDate()},
        {"2026-03-05-07", QDate()},
        {"", QDate()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // The key is rebuilt as a QString on each pass so that the store sees Qt strings, as it
        // does when reading a saved record.
        const auto date = StatsStore::date(QString::fromLatin1(c.key), calendar);
        if (!c.noonOf.isValid()) {
            EXPECT_FALSE(date.has_value());
            continue;
        }
        // ASSERT rather than EXPECT: the next line dereferences the optional.
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(*date, QDateTime(c.noonOf, QTime(12, 0), zone));
    }
}

TEST(StatsCounts, AddsOneCounterOrAllSevenAndSaturates)
{
    StatsCounts counts;
    // Adding to one kind must touch only its own counter, so the result equals a record with
    // dragMillis alone set.
    counts.add(StatsKind::DragMillis, 1400);
    StatsCounts onlyDrag;
    onlyDrag.dragMillis = 1400;
    EXPECT_EQ(counts, onlyDrag);

    // Braces fill the seven counters in declaration order, and dragMillis is the seventh.
    const StatsCounts a {1, 2, 3, 4, 5, 6, 7};
    const StatsCounts b {10, 20, 30, 40, 50, 60, 70};
    EXPECT_EQ(a + b, (StatsCounts {11, 22, 33, 44, 55, 66, 77}));
    // clicks() sums the first three counters: 1 + 2 + 3 = 6.
    EXPECT_EQ(a.clicks(), 6);

    // Sums that would overflow stop at the limit on their own side. Sums with mixed signs cannot
    // overflow and come out exact: kMax + kMin = -1.
    const struct
    {
        qint64 start, amount, sum;
    } sums[] = {
        {kMax - 1, 1, kMax},
        {kMax - 1, 5, kMax},
        {kMax, kMax, kMax},
        {kMin + 1, -1, kMin},
        {kMin + 1, -5, kMin},
        {kMin, kMin, kMin},
        {kMax, kMin, -1},
        {kMax, -kMax, 0},
    };
    for (const auto &s : sums) {
        SCOPED_TRACE(testing::Message() << s.start << " + " << s.amount);
        StatsCounts one;
        one.scroll = s.start;
        one.add(StatsKind::Scroll, s.amount);
        EXPECT_EQ(one.scroll, s.sum);
        // The same row again through operator+, on all seven counters at once.
        StatsCounts all {s.start, s.start, s.start, s.start, s.start, s.start, s.start};
        const StatsCounts more {s.amount, s.amount, s.amount, s.amount, s.amount, s.amount, s.amount};
        EXPECT_EQ(all + more, (StatsCounts {s.sum, s.sum, s.sum, s.sum, s.sum, s.sum, s.sum}));
    }
    // Three counters of kMax still sum to kMax in clicks(), not to a wrapped value.
    EXPECT_EQ((StatsCounts {kMax, kMax, kMax}).clicks(), kMax);
}

TEST(StatsTally, FullTallyEvictsSmallestSortingLastAndNewcomerInherits)
{
    StatsTally tally;
    // Padding to two digits keeps the 17 names in numeric order: app.high00 … app.high16, with
    // counts 10 … 26.
    for (int i = 0; i < 17; ++i)
        tally.insert(QStringLiteral("app.high%1").arg(i, 2, 10, QLatin1Char('0')), 10 + i);
    tally.insert("app.five", 5);
    tally.insert("app.three.a", 3);
    tally.insert("app.three.b", 3);
    // 17 + 3 entries fill the tally, so kCapacity is 20.
    ASSERT_EQ(tally.size(), StatsTallies::kCapacity);

    // The smallest count is 3, held by two entries. Of those, the one that sorts last goes, and
    // the newcomer takes its count: 3 + 1 = 4.
    StatsTallies::add(tally, "app.new", 1);
    EXPECT_EQ(tally.size(), StatsTallies::kCapacity);
    EXPECT_FALSE(tally.contains("app.three.b"));
    EXPECT_EQ(tally.value("app.three.a"), 3);
    EXPECT_EQ(tally.value("app.new"), 4);

    // The tally saturates like the counters: 5 + kMax stays at kMax.
    StatsTallies::add(tally, "app.five", kMax);
    EXPECT_EQ(tally.value("app.five"), kMax);
}

TEST(StatsData, DefaultsAreEqualUntilSomethingIsCounted)
{
    StatsData a;
    const StatsData b;
    EXPECT_EQ(a, b);
    a.allTime.add(StatsKind::Left, 1);
    EXPECT_NE(a, b);
}
