// StatsCalendar.h: the calendar of the statistics: which day and clock hour an instant falls in, where days
// and weeks begin, adding days. A value of a time zone and a first weekday; the program's calendar follows
// the system's zone and the locale's first weekday, read afresh at every use, so a zone change takes
// effect at once. Pure QtCore; instants are QDateTime values in any time zone or offset.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>

// A half-open span of time [start, end).
struct StatsInterval
{
    QDateTime start;
    QDateTime end;

    bool contains(const QDateTime &instant) const { return start <= instant && instant < end; }
    friend bool operator==(const StatsInterval &, const StatsInterval &) = default;
};

class StatsCalendar
{
public:
    // What a calendar reads its days from. Weekdays count as in the design: 1 Sunday, 2 Monday … 7 Saturday.
    struct Rules
    {
        QTimeZone zone;
        int firstWeekday = 1;
    };

    // A calendar fixed to a zone and a first weekday (1 Sunday … 7 Saturday).
    StatsCalendar(const QTimeZone &zone, int firstWeekday);
    // A calendar that asks `rules` at every use (tests count the calls through it).
    explicit StatsCalendar(std::function<Rules()> rules);
    // The system's zone and the default locale's first weekday, read at every use.
    static StatsCalendar current();

    // The rules in force now, and a calendar fixed to them: for long computations that must not see a
    // zone change half way.
    Rules rules() const;
    StatsCalendar fixed() const;

    // "%04d-%02d-%02d" of the instant's calendar day.
    QString dayKey(const QDateTime &instant) const;
    static QString dayKey(const QDate &date);
    // The instant's calendar day and clock hour (0 to 23) in this calendar's zone.
    QDate date(const QDateTime &instant) const;
    int hour(const QDateTime &instant) const;
    // Weekday of the instant: 1 Sunday … 7 Saturday.
    int weekday(const QDateTime &instant) const;
    int firstWeekday() const { return rules().firstWeekday; }

    // Start of the instant's day (midnight, or the first moment of the day where a change of clocks
    // skips midnight).
    std::optional<QDateTime> startOfDay(const QDateTime &instant) const;
    std::optional<QDateTime> startOfDay(const QDate &date) const;
    // The same clock time `days` calendar days later (earlier when negative).
    std::optional<QDateTime> addingDays(const QDateTime &instant, int days) const;
    // year-month-day at `hour`:00, a day past its month's end rolling into the next month (2026-02-31 is
    // 3 March); none for a month outside 1…12 or a date the calendar can't form.
    std::optional<QDateTime> date(qint64 year, qint64 month, qint64 day, int hour) const;
    // The clock hour around the instant, right across changes of the clocks; a 1-second interval from the
    // instant when none can be formed (an invalid zone).
    StatsInterval hourInterval(const QDateTime &instant) const;
    // The calendar week (from the first weekday) around the instant.
    std::optional<StatsInterval> weekInterval(const QDateTime &instant) const;

private:
    static QDateTime inZone(const QDateTime &instant, const QTimeZone &zone);

    std::optional<Rules> m_fixed;
    std::function<Rules()> m_source;
};
