// StatsInsights.cpp: one pass over the days of a record, then the rankings, streaks and texts.
#include "stats/StatsInsights.h"

#include "stats/SaturatingSum.h"
#include "stats/StatsFormat.h"
#include "stats/StatsStore.h"
#include "stats/StatsSummary.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

using StatsSum::rounded;

// The fraction dropped, held inside the 64-bit range.
qint64 truncated(double value)
{
    // std::trunc drops the fraction toward zero before rounding: 2.9 gives 2 and -2.9 gives -2.
    return rounded(std::trunc(value));
}

// A fixed one-decimal or whole text with a full stop whatever the user's locale.
QString fixed(double value, int decimals)
{
    // The 'f' format of QString::number ignores the locale.
    return QString::number(value, 'f', decimals);
}

void addInto(StatsTally &total, const StatsTally &more)
{
    // total[key] creates a missing key at 0 before adding to it, so the result has every key of
    // both tallies.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        StatsSum::addTo(total[it.key()], *it);
}

qint64 sum(const StatsTally &tally)
{
    qint64 total = 0;
    for (const qint64 value : tally)
        StatsSum::addTo(total, value);
    return total;
}

// The locale's name of weekday `weekday` (0 Sunday … 6 Saturday), standalone.
QString dayName(const QLocale &locale, int weekday, QLocale::FormatType format)
{
    // QLocale numbers the days Monday 1 to Sunday 7, so 0 (Sunday) maps to 7 and 1 to 6 pass
    // through.
    return locale.standaloneDayName(weekday == 0 ? 7 : weekday, format);
}

int modulo7(qint64 n)
{
    // In C++, % keeps the sign of the dividend, so adding 7 and taking % again brings a negative n
    // into 0 to 6: -3 gives -3, then 4, then 4.
    return int(((n % 7) + 7) % 7);
}

} // namespace

// Accepts only "YYYY-MM-DD" with ASCII digits and returns a count of days in which 1970-01-01 is
// 0. The month must be 1 to 12 and the day 1 to 31, whatever the month.
std::optional<qint64> StatsInsights::dayNumber(const QString &key)
{
    if (key.size() != 10 || key.at(4) != QLatin1Char('-') || key.at(7) != QLatin1Char('-'))
        return std::nullopt;
    // Reads characters [from, to) as a decimal number, or nothing if any of them is not a digit.
    const auto digits = [&key](int from, int to) -> std::optional<qint64> {
        qint64 value = 0;
        for (int i = from; i < to; ++i) {
            const char16_t c = key.at(i).unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const auto year = digits(0, 4), month = digits(5, 7), day = digits(8, 10);
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    // Days from civil: years begin in March, so a leap day is the last of its year.
    const qint64 y = *year - (*month <= 2 ? 1 : 0);
    // Divides by rounding toward negative infinity, so years before 0 fall into the era before it.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yearOfEra = y - era * 400;
    const qint64 dayOfYear = (153 * (*month + (*month > 2 ? -3 : 9)) + 2) / 5 + *day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Traced for 1970-01-01: y is 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080; 4 ×
    // 146097 + 135080 = 719468, and subtracting 719468 gives 0.
    return era * 146097 + dayOfEra - 719468;
}

// Takes the list by value and sorts that copy. Duplicates are skipped, so the same day listed
// twice neither breaks nor lengthens a run: {5, 3, 4, 4, 8} sorts to 3, 4, 4, 5, 8 and gives 3. An
// empty list gives 0.
int StatsInsights::longestRun(QList<qint64> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    int longest = 0, run = 0;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (i > 0 && numbers[i] == numbers[i - 1])
            continue;
        run = i > 0 && numbers[i] == numbers[i - 1] + 1 ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// Makes one pass over the days, filling this week, last week, the year, the last 30 days, the heat
// map and the lists for streaks. Rankings, records, streaks, the recording days, the week's days
// and finally the facts are then built from those results.
StatsInsights StatsInsights::compute(
    const StatsData &data, const QDateTime &now, const StatsCalendar &calendar, double pointsPerNotch)
{
    // One set of rules for the whole computation, even if the zone changes meanwhile.
    const StatsCalendar cal = calendar.fixed();
    StatsInsights result;

    // Today.
    const QDateTime today = cal.startOfDay(now).value_or(now);
    const QString todayKey = cal.dayKey(today);
    // A key that does not parse gives 0 rather than failing the computation.
    const qint64 todayNumber = dayNumber(todayKey).value_or(0);
    result.allTime = data.allTime;
    if (data.since)
        result.since = StatsStore::date(*data.since, cal);
    result.pointsPerNotch = pointsPerNotch;

    // Weekday rows, the first weekday first.
    const int firstWeekday = cal.firstWeekday() - 1; // 0 Sunday
    const QLocale locale;
    for (int i = 0; i < 7; ++i) {
        // Row i shows weekday (firstWeekday + i) % 7, so row 0 is the locale's first day of the
        // week.
        result.heatRows.append(dayName(locale, (firstWeekday + i) % 7, QLocale::NarrowFormat));
        result.heatRowNames.append(dayName(locale, (firstWeekday + i) % 7, QLocale::LongFormat));
    }

    // This week and last.
    const std::optional<StatsInterval> weekInterval = cal.weekInterval(today);
    // Without a week interval, the week starts today.
    qint64 weekStart = todayNumber;
    if (weekInterval)
        weekStart = dayNumber(cal.dayKey(weekInterval->start)).value_or(todayNumber);
    // The number of days of this week before today: with a week starting on Monday and today a
    // Wednesday, this is 2.
    const qint64 elapsed = todayNumber - weekStart;
    const qint64 lastWeekStart = weekStart - 7;

    // The year and the hour.
    result.year = cal.date(today).year();
    // Zero-padded to four digits, for example "0987-", so the prefix lines up with the year part
    // of a day key.
    const QString yearPrefix = QString::asprintf("%04d-", result.year);
    // Clamped so that it can safely index the 24 hours below.
    const int currentHour = std::clamp(cal.hour(now), 0, 23);

    QList<qint64> streakDays, recordingDays;
    StatsTally weekApps, recentApps;
    qint64 comparisonClicks = 0, activeHourClicks = 0;
    std::optional<QString> bestDayKey;
    qint64 bestDayClicks = 0;

    for (auto it = data.days.cbegin(); it != data.days.cend(); ++it) {
        const QString &key = it.key();
        const StatsDay &day = *it;
        const std::optional<qint64> n = dayNumber(key);
        if (!n || *n > todayNumber)
            continue; // not a day, or one still to come
        const qint64 age = todayNumber - *n;
        const qint64 clicks = day.counts.clicks();

        if (clicks > 0)
            ++result.activeDays;
        if (clicks >= StatsSummary::kStreakClicks)
            streakDays.append(*n);
        if (day.recordings.count != 0)
            recordingDays.append(*n);

        // Ties go to the later key; with "YYYY-MM-DD" keys, string order is date order. A day with
        // no clicks is never the best.
        if (clicks >= 1 && (!bestDayKey || clicks > bestDayClicks || (clicks == bestDayClicks && key > *bestDayKey))) {
            bestDayKey = key;
            bestDayClicks = clicks;
        }

        // This week runs from weekStart up to today, since later days were skipped above.
        if (*n >= weekStart) {
            result.week = result.week + day.counts;
            StatsSum::addTo(result.recording.week.count, day.recordings.count);
            StatsSum::addTo(result.recording.week.seconds, day.recordings.seconds);
            StatsSum::addTo(result.recording.week.clicks, day.recordings.clicks);
            addInto(weekApps, day.apps);
        } else if (*n >= lastWeekStart) {
            result.lastWeek = result.lastWeek + day.counts;
            const qint64 offset = *n - lastWeekStart;
            // Weekdays of last week that come before today's weekday are compared whole.
            if (offset < elapsed) {
                result.lastWeekSoFar = result.lastWeekSoFar + day.counts;
                StatsSum::addTo(comparisonClicks, clicks);
            } else if (offset == elapsed) {
                // The same weekday as today: the whole day is "so far", but only its hours up to this one
                // are fair to compare against.
                result.lastWeekSoFar = result.lastWeekSoFar + day.counts;
                // A day without hours is compared whole.
                if (day.hours.size() == 24) {
                    for (int h = 0; h <= currentHour; ++h)
                        StatsSum::addTo(comparisonClicks, day.hours[h]);
                } else {
                    StatsSum::addTo(comparisonClicks, clicks);
                }
            }
        }

        if (key.startsWith(yearPrefix)) {
            result.yearCounts = result.yearCounts + day.counts;
            if (clicks > 0)
                ++result.yearActiveDays;
        }

        // Ages 0 to kRecentDays - 1, so today is included.
        if (age < kRecentDays) {
            result.last30 = result.last30 + day.counts;
            if (!day.apps.isEmpty()) {
                ++result.topAppsDays;
                addInto(recentApps, day.apps);
            }
        }

        if (day.hours.size() == 24) {
            ++result.heatDays;
            // With Sunday as 0, day number 0 is weekday 4. With a week starting on Monday
            // (firstWeekday 1), that day goes to row 3.
            const int weekday = modulo7(*n + 4); // day 0 was a Thursday
            const int row = modulo7(weekday - firstWeekday);
            for (int h = 0; h < 24; ++h) {
                const qint64 v = day.hours[h];
                // Only hours with clicks count: activeHours30 is the number of hour cells with
                // clicks in the last 30 days.
                if (v <= 0)
                    continue;
                StatsSum::addTo(result.heat[row][h], v);
                StatsSum::addTo(result.hourCurve[h], v);
                if (age < kRecentDays) {
                    ++result.activeHours30;
                    StatsSum::addTo(activeHourClicks, v);
                }
            }
        }
    }

    // The busiest cell: the first of the largest, row by row.
    for (int row = 0; row < 7; ++row) {
        for (int h = 0; h < 24; ++h) {
            // The strict comparison keeps the first of equal peaks. If every cell is 0,
            // busiestSlot is never set.
            if (result.heat[row][h] > result.heatPeak) {
                result.heatPeak = result.heat[row][h];
                result.busiestSlot = Slot {row, h, result.heatPeak};
            }
        }
    }

    // Applications.
    result.topApps = StatsStore::ranked(recentApps).mid(0, kTopApps);
    // The total covers every recent app, not only the kTopApps shown, so the shares shown can add
    // up to less than the whole.
    result.topAppsTotal = sum(recentApps);
    if (const QList<StatsAppCount> weekRanked = StatsStore::ranked(weekApps); !weekRanked.isEmpty())
        result.weekTopApp = weekRanked.constFirst();
    if (const QList<StatsAppCount> allRanked = StatsStore::ranked(data.apps); !allRanked.isEmpty())
        result.allTimeTopApp = allRanked.constFirst();

    // Records.
    if (bestDayKey) {
        if (const auto date = StatsStore::date(*bestDayKey, cal))
            result.bestDay = DayRecord {*date, bestDayClicks};
    }
    if (data.bestHour) {
        if (const auto date = StatsStore::date(data.bestHour->day, cal))
            result.bestHour = HourRecord {*date, data.bestHour->hour, data.bestHour->clicks};
    }

    // Streaks.
    result.streak = StatsStore::streak(data, today, cal, &StatsStore::reachesStreak);
    // The best streak is at least the current one.
    result.bestStreak = std::max(result.streak, longestRun(streakDays));
    const auto todayDay = data.days.constFind(todayKey);
    const qint64 todayClicks = todayDay != data.days.cend() ? todayDay->counts.clicks() : 0;
    // Zero once today has reached kStreakClicks.
    result.streakToGo = std::max<qint64>(0, StatsSum::subtract(StatsSummary::kStreakClicks, todayClicks));

    // This week against last, and clicks per active hour.
    if (comparisonClicks >= 1)
        result.weekChange
            = double(StatsSum::subtract(result.week.clicks(), comparisonClicks)) / double(comparisonClicks);
    // Integer division: 95 clicks over 10 active hours gives 9.
    if (result.activeHours30 >= 1)
        result.perActiveHour = activeHourClicks / result.activeHours30;

    // Points to inches at 127 points an inch, inches to metres.
    result.scrollMeters = pointsPerNotch * double(result.allTime.scroll) / 127 * 0.0254;

    // Sounds: the shares of the five favourites, of the whole of every sound.
    result.soundsTotal = sum(data.sounds);
    // No sound shares are listed when nothing was counted, which also avoids dividing by 0.
    if (result.soundsTotal > 0) {
        for (const StatsAppCount &sound : StatsStore::ranked(data.sounds).mid(0, kTopSounds))
            result.sounds.append(
                SoundShare {sound.bundleID, sound.clicks, double(sound.clicks) / double(result.soundsTotal)});
    }

    // Recordings.
    result.recording.totals = data.recordings;
    // Only days up to today were added to recordingDays, because later ones were skipped above.
    result.recording.activeDays = recordingDays.size();
    result.recording.streak
        = StatsStore::streak(data, today, cal, [](const StatsDay &day) { return day.recordings.count != 0; });
    result.recording.bestStreak = std::max(result.recording.streak, longestRun(recordingDays));
    result.recording.topApps = StatsStore::ranked(data.recordings.apps).mid(0, kTopApps);
    // Oldest day first and today last; a day the calendar cannot reach is left out, so the list
    // can be shorter than kRecordingDays.
    for (int offset = kRecordingDays - 1; offset >= 0; --offset) {
        const auto d = cal.addingDays(today, -offset);
        if (!d)
            continue;
        const QString key = cal.dayKey(*d);
        // Noon stands for the day; if adding 12 hours gives an invalid time, the start of the day
        // is used.
        const QDateTime noon = d->addSecs(12 * 3600);
        const auto found = data.days.constFind(key);
        result.recording.days.append(RecordingDay {key, noon.isValid() ? noon : *d,
            found != data.days.cend() ? found->recordings : StatsRecordingDay(), offset == 0});
    }

    // The days of this week.
    if (weekInterval) {
        for (int i = 0; i < 7; ++i) {
            // All seven days of the week, including days still to come, which are marked by *d >
            // today.
            const auto moved = cal.addingDays(weekInterval->start, i);
            const auto d = moved ? cal.startOfDay(*moved) : std::nullopt;
            if (!d)
                continue;
            const QString key = cal.dayKey(*d);
            const QDateTime noon = d->addSecs(12 * 3600);
            const auto found = data.days.constFind(key);
            const bool present = found != data.days.cend();
            result.weekDays.append(WeekDay {key, noon.isValid() ? noon : *d, present ? found->counts.clicks() : 0,
                present ? found->recordings.seconds : 0, key == todayKey, *d > today});
        }
    }

    // Built last, because the facts read allTime, bestHour and scrollMeters from above.
    result.facts = result.makeFacts();
    return result;
}

QList<StatsInsights::Fact> StatsInsights::makeFacts() const
{
    QList<Fact> facts;
    // A rate or ratio: whole from 10 on, else with one decimal.
    const auto figure = [](double value) { return value >= 10 ? QString::number(rounded(value)) : fixed(value, 1); };

    // 60 clicks gives "1.0 a minute"; 600 clicks gives "10".
    if (bestHour && bestHour->clicks >= 60) {
        facts.append(Fact {QStringLiteral("bolt.fill"),
            QStringLiteral("Your busiest hour ever had %1 clicks: %2 a minute.")
                .arg(StatsFormat::number(bestHour->clicks), figure(double(bestHour->clicks) / 60))});
    }
    // For example, 450 left-clicks and 100 right-clicks give "4.5 times".
    if (allTime.right >= 1 && allTime.left >= allTime.right) {
        facts.append(Fact {QStringLiteral("cursorarrow.click.2"),
            QStringLiteral("For every right-click, you left-click %1 times.")
                .arg(figure(double(allTime.left) / double(allTime.right)))});
    }
    const qint64 clicks = allTime.clicks();
    if (allTime.doubles >= 1 && clicks >= 1) {
        // For example, 1000 clicks with 40 double-clicks gives "1 in 25"; the result is never
        // below 1.
        const qint64 n = std::max<qint64>(1, rounded(double(clicks) / double(allTime.doubles)));
        facts.append(Fact {QStringLiteral("cursorarrow.click.badge.clock"),
            QStringLiteral("About 1 in %1 of your clicks is part of a double-click.").arg(n)});
    }
    // Shown only from one minute of dragging on; milliseconds become whole seconds for duration().
    if (allTime.dragMillis >= 60000) {
        facts.append(Fact {QStringLiteral("hand.draw.fill"),
            QStringLiteral("You've spent %1 dragging things around.")
                .arg(StatsFormat::duration(allTime.dragMillis / 1000))});
    }
    if (const auto comparison = scrollComparison(scrollMeters))
        facts.append(Fact {QStringLiteral("arrow.up.and.down"), *comparison});
    return facts;
}

std::optional<QString> StatsInsights::scrollComparison(double meters)
{
    // For example, 1250 m gives 3 laps, 500 m gives "1.5×" the tower, and 250 m gives 2 pitches
    // with the plural "es" from 210 m on. Below 105 m there is no comparison.
    if (meters >= 800)
        return QStringLiteral("Your scrolling would run %1 laps of a 400 m track.")
            .arg(StatsFormat::number(truncated(meters / 400)));
    if (meters >= 330)
        return QStringLiteral("You've scrolled ") + fixed(meters / 330, 1) + QChar(0x00D7)
            + QStringLiteral(" the height of the Eiffel Tower.");
    if (meters >= 105)
        return QStringLiteral("You've scrolled the length of %1 football pitch%2.")
            .arg(truncated(meters / 105))
            .arg(meters >= 210 ? QStringLiteral("es") : QString());
    return std::nullopt;
}

QString StatsInsights::distance(double meters)
{
    // For example, 12345 m gives "12 km", 1234 m gives "1.2 km", 3.7 m gives "3 m" and 0.5 m gives
    // "50 cm".
    if (meters >= 10000)
        return fixed(meters / 1000, 0) + QStringLiteral(" km");
    if (meters >= 1000)
        return fixed(meters / 1000, 1) + QStringLiteral(" km");
    if (meters >= 1)
        return QString::number(truncated(meters)) + QStringLiteral(" m");
    return QString::number(truncated(meters * 100)) + QStringLiteral(" cm");
}
