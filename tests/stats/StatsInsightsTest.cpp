// The insights of a record on a fixed zone and first weekday: the empty record, days that don't count, the
// best day, heat rows for either first weekday and the busiest cell, this week against last up to the
// hour, active hours, scroll metres, sound shares, the streak's clicks to go; day numbers and runs; the fun
// facts' exact sentences and distances.
#include "stats/StatsInsights.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// A fixed zone and "now" at Wednesday 4 March 2026, 10:30, make every expectation below
// independent of the machine's clock and zone. With Monday first, this week runs from 2 to 8
// March.
const QTimeZone kInsightsZone("Europe/Berlin");
const QDate kInsightsWednesday(2026, 3, 4);
const QDateTime kWednesdayMorning(kInsightsWednesday, QTime(10, 30), kInsightsZone);

// Computes over a calendar in the fixed zone. The heat-row test shows that firstWeekday 2 puts
// Monday in row 0 and 1 puts Sunday there. The last argument, 70, equals the pointsPerNotch of a
// default StatsInsights.
StatsInsights insightsOf(const StatsData &data, int firstWeekday = 2, const QDateTime &now = kWednesdayMorning)
{
    return StatsInsights::compute(data, now, StatsCalendar(kInsightsZone, firstWeekday), 70);
}

// Builds a day whose clicks are all left clicks. Given an hour, the 24-entry hour list holds them
// all in that hour; without one, the hour list stays empty.
StatsDay clicksAt(qint64 clicks, int hour = -1)
{
    StatsDay day;
    day.counts.left = clicks;
    if (hour >= 0) {
        day.hours = QList<qint64>(24, 0);
        day.hours[hour] = clicks;
    }
    return day;
}

// The canonical key of a date. Hand-written keys in another form, such as "2026-3-4", are not
// accepted by the computation.
QString key(const QDate &date)
{
    return StatsCalendar::dayKey(date);
}

} // namespace

TEST(StatsInsights, OfNothingCounted)
{
    // The default locale is set only around the computation, so the row letters and names come out
    // in English. It is then reset to C so later tests are unaffected.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    const StatsInsights insights = insightsOf({});
    QLocale::setDefault(QLocale::c());

    // With nothing recorded, each of the 7×24 heat cells is zero and each optional result stays
    // empty.
    EXPECT_EQ(insights.heat, QList<QList<qint64>>(7, QList<qint64>(24, 0)));
    EXPECT_EQ(insights.heatRows.value(0), QStringLiteral("M"));
    EXPECT_EQ(insights.heatRowNames.value(0), QStringLiteral("Monday"));
    EXPECT_EQ(insights.heatRowNames.value(6), QStringLiteral("Sunday"));
    EXPECT_FALSE(insights.busiestSlot);
    EXPECT_EQ(insights.heatPeak, 0);
    EXPECT_EQ(insights.streak, 0);
    EXPECT_EQ(insights.bestStreak, 0);
    // Implies a daily target of 50 clicks: with nothing yet today, all 50 are to go; the 30-click
    // day further down leaves 20.
    EXPECT_EQ(insights.streakToGo, 50);
    EXPECT_FALSE(insights.weekChange);
    EXPECT_FALSE(insights.perActiveHour);
    EXPECT_EQ(insights.year, 2026);
    EXPECT_TRUE(insights.sounds.isEmpty());
    EXPECT_TRUE(insights.facts.isEmpty());

    // The week strip holds seven days from the first weekday, each dated at noon in the zone.
    // Today is index 2 and the four after it are in the future.
    ASSERT_EQ(insights.weekDays.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const StatsInsights::WeekDay &day = insights.weekDays[i];
        EXPECT_EQ(day.key, key(QDate(2026, 3, 2).addDays(i))); // Monday 2 March first
        EXPECT_EQ(day.date, QDateTime(QDate(2026, 3, 2).addDays(i), QTime(12, 0), kInsightsZone));
        EXPECT_EQ(day.isToday, i == 2);
        EXPECT_EQ(day.isFuture, i > 2);
        EXPECT_EQ(day.clicks, 0);
    }
    // The recording history covers 14 days, 19 February to 4 March, ending today, each with an
    // empty value.
    ASSERT_EQ(insights.recording.days.size(), 14);
    EXPECT_EQ(insights.recording.days.first().key, key(kInsightsWednesday.addDays(-13)));
    EXPECT_EQ(insights.recording.days.last().key, key(kInsightsWednesday));
    EXPECT_TRUE(insights.recording.days.last().isToday);
    EXPECT_FALSE(insights.recording.days.first().isToday);
    for (const auto &day : insights.recording.days)
        EXPECT_EQ(day.value, StatsRecordingDay());

    // The empty value differs from a computed one over nothing.
    const StatsInsights empty;
    // A default-constructed StatsInsights has streakToGo 0 and year 0, while compute over no data
    // gives 50 and 2026, so the two compare unequal.
    EXPECT_EQ(empty.streakToGo, 0);
    EXPECT_EQ(empty.year, 0);
    EXPECT_EQ(empty.pointsPerNotch, 70);
    EXPECT_EQ(empty.hourCurve, QList<qint64>(24, 0));
    EXPECT_NE(empty, insights);
}

TEST(StatsInsights, FutureDaysAndNonKeysCountForNothing)
{
    StatsData data;
    // 10 March lies after now, and "2026-3-4" lacks zero padding. Neither may count anywhere, not
    // even as an active day or in the year's totals.
    data.days.insert(QStringLiteral("2026-03-10"), clicksAt(500, 9));
    data.days.insert(QStringLiteral("2026-3-4"), clicksAt(500, 9));
    const StatsInsights insights = insightsOf(data);
    EXPECT_EQ(insights.activeDays, 0);
    EXPECT_EQ(insights.heatDays, 0);
    EXPECT_FALSE(insights.bestDay);
    EXPECT_EQ(insights.week, StatsCounts());
    EXPECT_EQ(insights.yearCounts, StatsCounts());
}

TEST(StatsInsights, BestDayTiesGoToTheLaterDay)
{
    StatsData data;
    // 1 and 20 February tie at 300 clicks and the later one is expected to win; 10 February's 299
    // loses. No two of these days are consecutive, so the best streak is 1.
    data.days.insert(key(QDate(2026, 2, 1)), clicksAt(300));
    data.days.insert(key(QDate(2026, 2, 20)), clicksAt(300));
    data.days.insert(key(QDate(2026, 2, 10)), clicksAt(299));
    const StatsInsights insights = insightsOf(data);
    ASSERT_TRUE(insights.bestDay);
    EXPECT_EQ(insights.bestDay->date, QDateTime(QDate(2026, 2, 20), QTime(12, 0), kInsightsZone));
    EXPECT_EQ(insights.bestDay->clicks, 300);
    EXPECT_EQ(insights.activeDays, 3);
    EXPECT_EQ(insights.bestStreak, 1);
}

TEST(StatsInsights, HeatRowsFollowTheFirstWeekday)
{
    StatsData data;
    data.days.insert(key(QDate(2026, 3, 1)), clicksAt(30, 9)); // a Sunday
    // 1 March 2026 is a Sunday. With Monday first (2) it lands in the last row, 6; with Sunday
    // first (1) it lands in row 0. The heat cell and the busiest slot follow the same row.
    for (const auto &[firstWeekday, row] : {std::pair {2, 6}, std::pair {1, 0}}) {
        SCOPED_TRACE(firstWeekday);
        const StatsInsights insights = insightsOf(data, firstWeekday);
        EXPECT_EQ(insights.heat[row][9], 30);
        ASSERT_TRUE(insights.busiestSlot);
        EXPECT_EQ(*insights.busiestSlot, (StatsInsights::Slot {row, 9, 30}));
        EXPECT_EQ(insights.hourCurve[9], 30);
        EXPECT_EQ(insights.heatDays, 1);
    }

    // Two cells at the peak: the smaller row wins, then the smaller hour.
    data.days.insert(key(QDate(2026, 2, 24)), clicksAt(30, 15)); // Tuesday, row 1
    data.days.insert(key(QDate(2026, 2, 25)), clicksAt(30, 4)); // Wednesday, row 2
    data.days.insert(key(QDate(2026, 2, 17)), clicksAt(30, 20)); // Tuesday, row 1, later hour
    // Row 6 at 9:00, row 2 at 4:00, and row 1 at 15:00 and 20:00 all hold 30. The smallest row is
    // 1, and within it the smaller hour is 15.
    EXPECT_EQ(*insightsOf(data).busiestSlot, (StatsInsights::Slot {1, 15, 30}));
}

TEST(StatsInsights, ThisWeekAgainstLastWeekUpToTheHour)
{
    StatsData data;
    // This week so far is only today's 120 clicks, made at 9:00.
    data.days.insert(key(kInsightsWednesday), clicksAt(120, 9));
    data.days.insert(key(QDate(2026, 2, 23)), clicksAt(50)); // last Monday
    data.days.insert(key(QDate(2026, 2, 24)), clicksAt(50));
    StatsDay lastWednesday = clicksAt(100);
    lastWednesday.hours = QList<qint64>(24, 0);
    lastWednesday.hours[0] = 15;
    lastWednesday.hours[10] = 25; // through 10:59: 40
    lastWednesday.hours[11] = 60;
    data.days.insert(key(QDate(2026, 2, 25)), lastWednesday);
    data.days.insert(key(QDate(2026, 2, 27)), clicksAt(1000)); // last Friday: after "so far"

    const StatsInsights insights = insightsOf(data);
    // The change uses last week up to the same hour: Monday 50 + Tuesday 50 + last Wednesday's
    // hours 0 through 10 (40) = 140, so (120 − 140) / 140 ≈ −0.143. The 60 at 11:00 falls after
    // 10:30 and is left out.
    ASSERT_TRUE(insights.weekChange);
    EXPECT_NEAR(*insights.weekChange, (120.0 - 140.0) / 140.0, 1e-12);
    // lastWeekSoFar itself takes whole days through the matching weekday, 50 + 50 + 100 = 200.
    // lastWeek adds Friday's 1000 for 1200.
    EXPECT_EQ(insights.lastWeekSoFar.clicks(), 200);
    EXPECT_EQ(insights.lastWeek.clicks(), 1200);
    EXPECT_EQ(insights.week.clicks(), 120);

    // Nothing in the part of last week that compares: no change.
    data.days.remove(key(QDate(2026, 2, 23)));
    data.days.remove(key(QDate(2026, 2, 24)));
    data.days.remove(key(QDate(2026, 2, 25)));
    // Only Friday is left, and nothing falls before 10:30 on the matching Wednesday, so there is
    // no base to divide by and no change.
    EXPECT_FALSE(insightsOf(data).weekChange);
}

TEST(StatsInsights, ActiveHoursScrollSoundsAndClicksToGo)
{
    StatsData data;
    StatsDay today = clicksAt(30);
    today.hours = QList<qint64>(24, 0);
    today.hours[8] = 10;
    today.hours[9] = 20;
    // A day three days back with 31 clicks, all at 14:00.
    StatsDay earlier = clicksAt(31, 14);
    data.days.insert(key(kInsightsWednesday), today);
    data.days.insert(key(kInsightsWednesday.addDays(-3)), earlier);
    data.days.insert(key(kInsightsWednesday.addDays(-40)), clicksAt(999, 10)); // heat, but not active hours
    data.allTime.scroll = 10000;
    data.sounds = {{QStringLiteral("a"), 60}, {QStringLiteral("b"), 30}, {QStringLiteral("c"), 10}};

    StatsInsights insights = insightsOf(data);
    // Active hours are the hour cells with clicks in the last 30 days: 8:00 and 9:00 today plus
    // 14:00 three days back make 3. 61 clicks over 3 hours is 20.33, cut to 20 per hour. The day
    // 40 days back still counts in heatDays.
    EXPECT_EQ(insights.activeHours30, 3);
    EXPECT_EQ(insights.perActiveHour, 20);
    EXPECT_EQ(insights.heatDays, 3);
    // 10000 scroll units are expected to give 140 m under this calendar and the 70 passed to
    // compute.
    EXPECT_NEAR(insights.scrollMeters, 140, 1e-9);
    // Today's 30 clicks leave 20 of the 50.
    EXPECT_EQ(insights.streakToGo, 20);
    ASSERT_EQ(insights.sounds.size(), 3);
    // Each share is the sound's count over the total of 100.
    EXPECT_EQ(insights.sounds[0], (StatsInsights::SoundShare {QStringLiteral("a"), 60, 0.6}));
    EXPECT_DOUBLE_EQ(insights.sounds[1].share, 0.3);
    EXPECT_DOUBLE_EQ(insights.sounds[2].share, 0.1);

    // Seven sounds: five shown, the shares still of all seven.
    data.sounds.insert(QStringLiteral("d"), 5);
    data.sounds.insert(QStringLiteral("e"), 4);
    data.sounds.insert(QStringLiteral("f"), 3);
    data.sounds.insert(QStringLiteral("g"), 2);
    // Raising today to 70 clicks passes the 50-click target, so nothing is left to go.
    data.days[key(kInsightsWednesday)].counts.left = 70;
    insights = insightsOf(data);
    // 60 + 30 + 10 + 5 + 4 + 3 + 2 = 114, so the fifth listed share is 4 / 114.
    EXPECT_EQ(insights.soundsTotal, 114);
    ASSERT_EQ(insights.sounds.size(), 5);
    EXPECT_DOUBLE_EQ(insights.sounds[4].share, 4.0 / 114);
    EXPECT_EQ(insights.streakToGo, 0);
}

TEST(StatsInsights, DayNumbersAndRuns)
{
    // Day numbers count from 1970-01-01. A day past the month's end but no higher than 31 rolls
    // over: 31 February 2026 is 3 March, 20515. Day 32, month 0 or 13, unpadded or non-digit
    // parts, other separators and the empty key give no number.
    const struct
    {
        const char *key;
        std::optional<qint64> number;
    } cases[] = {
        {"1970-01-01", 0},
        {"2026-03-05", 20517},
        {"1969-12-31", -1},
        {"2026-02-31", 20515},
        {"2026-03-03", 20515},
        {"2000-02-29", 11016},
        {"2026-3-05", std::nullopt},
        {"2026-13-01", std::nullopt},
        {"2026-00-01", std::nullopt},
        {"2026-01-32", std::nullopt},
        {"2026-01-0x", std::nullopt},
        {"2026/01/01", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(StatsInsights::dayNumber(QString::fromLatin1(c.key)), c.number);
    }
    // Finds the longest run of consecutive numbers in an unsorted list with duplicates: 3, 4 and 5
    // make 3, with the repeated 4 counted once.
    EXPECT_EQ(StatsInsights::longestRun({5, 3, 4, 4, 9}), 3);
    EXPECT_EQ(StatsInsights::longestRun({}), 0);
    EXPECT_EQ(StatsInsights::longestRun({7}), 1);
}

TEST(StatsInsights, FactsInTheirExactWords)
{
    // Runs one setter on a default StatsInsights and collects its facts' texts, so each case shows
    // only the fact its fields trigger.
    const auto factsOf = [](auto &&set) {
        StatsInsights insights;
        set(insights);
        QStringList texts;
        for (const auto &fact : insights.makeFacts())
            texts.append(fact.text);
        return texts;
    };
    const auto bestHour = [](qint64 clicks) {
        // Only the click count reaches the sentence; the hour 10 and the null date do not appear
        // in it.
        return [clicks](StatsInsights &i) { i.bestHour = StatsInsights::HourRecord {QDateTime(), 10, clicks}; };
    };
    const auto leftRight = [](qint64 left, qint64 right) {
        return [=](StatsInsights &i) {
            i.allTime.left = left;
            i.allTime.right = right;
        };
    };
    const auto doubles = [](qint64 clicks, qint64 doubles) {
        return [=](StatsInsights &i) {
            i.allTime.other = clicks;
            i.allTime.doubles = doubles;
        };
    };
    const auto dragging = [](qint64 millis) { return [=](StatsInsights &i) { i.allTime.dragMillis = millis; }; };
    const auto scrolled = [](double meters) { return [=](StatsInsights &i) { i.scrollMeters = meters; }; };

    // Under 60 clicks in the best hour give no fact. 60 gives 1.0 a minute with one decimal; 1234
    // gives 20.57, shown whole as 21.
    EXPECT_EQ(factsOf(bestHour(59)), QStringList());
    EXPECT_EQ(factsOf(bestHour(60)), QStringList {"Your busiest hour ever had 60 clicks: 1.0 a minute."});
    EXPECT_EQ(factsOf(bestHour(1234)), QStringList {"Your busiest hour ever had 1,234 clicks: 21 a minute."});
    // 500 over 100 is 5.0, and 15 shows no decimal. There is no fact when left-clicks don't
    // outnumber right-clicks or when there are no right-clicks.
    EXPECT_EQ(factsOf(leftRight(500, 100)), QStringList {"For every right-click, you left-click 5.0 times."});
    EXPECT_EQ(factsOf(leftRight(100, 200)), QStringList());
    EXPECT_EQ(factsOf(leftRight(100, 0)), QStringList());
    EXPECT_EQ(factsOf(leftRight(1500, 100)), QStringList {"For every right-click, you left-click 15 times."});
    // 1000 clicks over 30 double-clicks is 33.3, shown as 1 in 33. With more doubles than clicks,
    // the ratio is held at 1 in 1.
    EXPECT_EQ(factsOf(doubles(1000, 30)), QStringList {"About 1 in 33 of your clicks is part of a double-click."});
    EXPECT_EQ(factsOf(doubles(10, 30)), QStringList {"About 1 in 1 of your clicks is part of a double-click."});
    // The dragging fact starts at a full minute, 60000 ms.
    EXPECT_EQ(factsOf(dragging(59999)), QStringList());
    EXPECT_EQ(factsOf(dragging(60000)), QStringList {"You've spent 1 min dragging things around."});
    // The distance picks one comparison: football pitches from 105 m, singular or plural; the
    // tower ratio from 330 m (799 / 330 ≈ 2.42 shows as 2.4); and laps from 800 m.
    EXPECT_EQ(factsOf(scrolled(104.9)), QStringList());
    EXPECT_EQ(factsOf(scrolled(105)), QStringList {"You've scrolled the length of 1 football pitch."});
    EXPECT_EQ(factsOf(scrolled(210)), QStringList {"You've scrolled the length of 2 football pitches."});
    EXPECT_EQ(factsOf(scrolled(330)),
        QStringList {QString::fromUtf8("You've scrolled 1.0× the height of the Eiffel Tower.")});
    EXPECT_EQ(factsOf(scrolled(799)),
        QStringList {QString::fromUtf8("You've scrolled 2.4× the height of the Eiffel Tower.")});
    EXPECT_EQ(factsOf(scrolled(800)), QStringList {"Your scrolling would run 2 laps of a 400 m track."});

    StatsInsights all;
    bestHour(60)(all);
    leftRight(500, 100)(all);
    // With 500 left and 100 right clicks, 6 doubles trigger the double-click fact too, so all five
    // facts appear and their symbols come in this order.
    all.allTime.doubles = 6;
    dragging(60000)(all);
    scrolled(105)(all);
    QStringList symbols;
    for (const auto &fact : all.makeFacts())
        symbols.append(fact.symbol);
    EXPECT_EQ(symbols,
        (QStringList {"bolt.fill", "cursorarrow.click.2", "cursorarrow.click.badge.clock", "hand.draw.fill",
            "arrow.up.and.down"}));
}

TEST(StatsInsights, DistancesInCentimetresMetresAndKilometres)
{
    // Under 1 m the text is whole centimetres. Under 1 km it is whole metres, cut rather than
    // rounded (999.9 gives 999). Under 10 km it has one decimal, so 9999 m shows as 10.0 km. From
    // 10 km it is whole kilometres: 123456 gives 123.
    const struct
    {
        double meters;
        const char *text;
    } cases[] = {
        {0.5, "50 cm"},
        {0.004, "0 cm"},
        {1, "1 m"},
        {999.9, "999 m"},
        {1000, "1.0 km"},
        {9999, "10.0 km"},
        {10000, "10 km"},
        {123456, "123 km"},
    };
    // Fixed formats never take the decimal comma of the user's numeric locale.
    const QByteArray saved = qgetenv("LC_ALL");
    // The environment, the C library locale and Qt's default locale all become German, so the
    // check holds whichever one formatting reads. All three are set back afterwards, with the
    // saved LC_ALL restored.
    qputenv("LC_ALL", "de_DE.UTF-8");
    std::setlocale(LC_ALL, "");
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.meters);
        EXPECT_EQ(StatsInsights::distance(c.meters), QString::fromLatin1(c.text));
    }
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
    qputenv("LC_ALL", saved);
}
