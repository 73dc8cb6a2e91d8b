// StatsInsights.h: the larger view of the statistics that the insight groups and the share image show:
// the weekday-by-hour heat map and hour curve, top applications of the last 30 days, records and streaks,
// this week against last week, the last 30 days, the year, the scroll distance, favourite sounds, fun facts,
// the screen-recording figures and the days of this week. A plain value computed in one pass over a record;
// no clock but the `now` it is given, no files, no settings.
#pragma once

#include "stats/StatsAppCount.h"
#include "stats/StatsCalendar.h"
#include "stats/StatsCounts.h"
#include "stats/StatsData.h"
#include "stats/StatsRecordingDay.h"
#include "stats/StatsRecordingTotals.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct StatsInsights
{
    // A cell of the heat map: row (index into heatRows) and clock hour.
    struct Slot
    {
        int row = 0;
        int hour = 0;
        qint64 clicks = 0;
        friend bool operator==(const Slot &, const Slot &) = default;
    };
    struct DayRecord
    {
        QDateTime date; // noon of the day
        qint64 clicks = 0;
        friend bool operator==(const DayRecord &, const DayRecord &) = default;
    };
    struct HourRecord
    {
        QDateTime date; // noon of the day
        int hour = 0;
        qint64 clicks = 0;
        friend bool operator==(const HourRecord &, const HourRecord &) = default;
    };
    struct SoundShare
    {
        QString id;
        qint64 clicks = 0;
        double share = 0; // of the clicks of all sounds, 0 to 1
        friend bool operator==(const SoundShare &, const SoundShare &) = default;
    };
    // One sentence with the name of the symbol shown beside it.
    struct Fact
    {
        QString symbol;
        QString text;
        friend bool operator==(const Fact &, const Fact &) = default;
    };
    struct WeekDay
    {
        QString key;
        QDateTime date; // noon of the day
        qint64 clicks = 0;
        qint64 recordingSeconds = 0;
        bool isToday = false;
        bool isFuture = false;
        friend bool operator==(const WeekDay &, const WeekDay &) = default;
    };
    struct RecordingDay
    {
        QString key;
        QDateTime date; // noon of the day
        StatsRecordingDay value;
        bool isToday = false;
        friend bool operator==(const RecordingDay &, const RecordingDay &) = default;
    };
    struct Recording
    {
        StatsRecordingTotals totals;
        StatsRecordingDay week; // this week's recordings
        QList<RecordingDay> days; // the 14 days ending today, oldest first
        int streak = 0; // days in a row with a recording
        int bestStreak = 0;
        qint64 activeDays = 0;
        QList<StatsAppCount> topApps; // seconds in front while recording, at most 5, ranked
        friend bool operator==(const Recording &, const Recording &) = default;
    };

    static constexpr int kTopApps = 5;
    static constexpr int kTopSounds = 5;
    static constexpr int kRecentDays = 30;
    static constexpr int kRecordingDays = 14;
    static constexpr double kDefaultPointsPerNotch = 70;

    QList<QList<qint64>> heat = QList<QList<qint64>>(7, QList<qint64>(24, 0)); // [row][hour]
    QStringList heatRows; // very short weekday names, the first weekday first
    QStringList heatRowNames; // full weekday names in the same order
    qint64 heatDays = 0; // days with hourly counts
    qint64 heatPeak = 0;
    std::optional<Slot> busiestSlot;
    QList<qint64> hourCurve = QList<qint64>(24, 0);
    QList<StatsAppCount> topApps; // of the last 30 days
    qint64 topAppsTotal = 0; // every application's clicks of the last 30 days
    qint64 topAppsDays = 0; // days of the last 30 with application counts
    std::optional<StatsAppCount> weekTopApp;
    std::optional<StatsAppCount> allTimeTopApp;
    std::optional<DayRecord> bestDay;
    std::optional<HourRecord> bestHour;
    int streak = 0;
    int bestStreak = 0;
    qint64 streakToGo = 0;
    StatsCounts week; // this week's first day through today
    StatsCounts lastWeekSoFar; // last week through the same weekday as today
    StatsCounts lastWeek;
    std::optional<double> weekChange; // 0.25: a quarter more than last week up to this hour
    StatsCounts last30;
    qint64 activeHours30 = 0;
    std::optional<qint64> perActiveHour;
    int year = 0;
    StatsCounts yearCounts;
    qint64 yearActiveDays = 0;
    StatsCounts allTime;
    std::optional<QDateTime> since; // noon of the first day counted
    qint64 activeDays = 0;
    double scrollMeters = 0;
    double pointsPerNotch = kDefaultPointsPerNotch;
    QList<SoundShare> sounds; // at most 5
    qint64 soundsTotal = 0; // clicks of all sounds, the shares' whole: views take exact percentages from it
    QList<Fact> facts;
    Recording recording;
    QList<WeekDay> weekDays;

    friend bool operator==(const StatsInsights &, const StatsInsights &) = default;

    // The insights of `data` at `now`, with scroll distances at `pointsPerNotch` trackpad points a notch.
    static StatsInsights compute(
        const StatsData &data, const QDateTime &now, const StatsCalendar &calendar, double pointsPerNotch);

    // Days from 1970-01-01 to the day a key names: exactly "YYYY-MM-DD" in ASCII digits, month 1 to 12,
    // day 1 to 31 (a day past its month's end rolls over); none otherwise. No calendar involved.
    static std::optional<qint64> dayNumber(const QString &key);
    // The longest run of consecutive numbers (repeats neither extend nor break one); 0 for none.
    static int longestRun(QList<qint64> numbers);
    // The fun facts of this value's best hour, all-time counts and scroll distance, at most five.
    QList<Fact> makeFacts() const;
    // The scroll distance against well-known lengths, from 105 m on.
    static std::optional<QString> scrollComparison(double meters);
    // Metres as "50 cm", "999 m", "1.0 km" or "123 km".
    static QString distance(double meters);
};
