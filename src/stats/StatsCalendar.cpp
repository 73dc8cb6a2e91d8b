// StatsCalendar.cpp: day, hour and week arithmetic in a time zone.
#include "stats/StatsCalendar.h"

#include <QLocale>

#include <algorithm>

namespace {

// Qt counts Monday 1 … Sunday 7; the statistics count Sunday 1 … Saturday 7.
int designWeekday(int qtDay)
{
    // Maps Qt's Monday 1 … Sunday 7 onto Sunday 1 … Saturday 7: Monday 1 gives 1 % 7 + 1 = 2,
    // Saturday 6 gives 7, Sunday 7 gives 0 + 1 = 1.
    return qtDay % 7 + 1;
}

} // namespace

// Only m_fixed is set, so rules() returns these values and never calls the empty m_source.
StatsCalendar::StatsCalendar(const QTimeZone &zone, int firstWeekday)
    : m_fixed(Rules {zone, firstWeekday})
{
}

StatsCalendar::StatsCalendar(std::function<Rules()> rules)
    : m_source(std::move(rules))
{
}

StatsCalendar StatsCalendar::current()
{
    // The lambda reads the system zone and the locale each time it is called, so every rules()
    // call sees the settings of that moment.
    return StatsCalendar([] { return Rules {QTimeZone::systemTimeZone(), designWeekday(QLocale().firstDayOfWeek())}; });
}

StatsCalendar::Rules StatsCalendar::rules() const
{
    // A fixed calendar answers from its stored rules; otherwise the source is asked again on every
    // call.
    return m_fixed ? *m_fixed : m_source();
}

StatsCalendar StatsCalendar::fixed() const
{
    // Reads the rules once and freezes them, so a zone change during a long computation can't
    // split it between two zones.
    const Rules r = rules();
    return StatsCalendar(r.zone, r.firstWeekday);
}

QDateTime StatsCalendar::inZone(const QDateTime &instant, const QTimeZone &zone)
{
    // An invalid zone falls back to UTC, so days and hours are then UTC ones.
    return zone.isValid() ? instant.toTimeZone(zone) : instant.toUTC();
}

QString StatsCalendar::dayKey(const QDate &date)
{
    if (!date.isValid())
        return QStringLiteral("0000-00-00");
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // Years outside 0…9999 go through asprintf, which may write a sign or more digits; inside that
    // range the digits are built by hand, 2026-03-05 giving
    // '2','0','2','6','-','0','3','-','0','5'.
    if (year < 0 || year > 9999)
        return QString::asprintf("%04d-%02d-%02d", year, month, day);
    // Written by hand: keys are made for every day a summary or a streak looks at.
    const char16_t text[10] = {
        char16_t(u'0' + year / 1000),
        char16_t(u'0' + year / 100 % 10),
        char16_t(u'0' + year / 10 % 10),
        char16_t(u'0' + year % 10),
        u'-',
        char16_t(u'0' + month / 10),
        char16_t(u'0' + month % 10),
        u'-',
        char16_t(u'0' + day / 10),
        char16_t(u'0' + day % 10),
    };
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

QString StatsCalendar::dayKey(const QDateTime &instant) const
{
    return dayKey(date(instant));
}

QDate StatsCalendar::date(const QDateTime &instant) const
{
    return inZone(instant, rules().zone).date();
}

int StatsCalendar::hour(const QDateTime &instant) const
{
    return std::clamp(inZone(instant, rules().zone).time().hour(), 0, 23);
}

int StatsCalendar::weekday(const QDateTime &instant) const
{
    return designWeekday(date(instant).dayOfWeek());
}

std::optional<QDateTime> StatsCalendar::startOfDay(const QDate &day) const
{
    const QTimeZone zone = rules().zone;
    // With no valid zone the day starts at UTC midnight; an invalid day gives an invalid start and
    // so none.
    const QDateTime start = zone.isValid() ? day.startOfDay(zone) : day.startOfDay(Qt::UTC);
    if (!start.isValid())
        return std::nullopt;
    return start;
}

std::optional<QDateTime> StatsCalendar::startOfDay(const QDateTime &instant) const
{
    return startOfDay(date(instant));
}

std::optional<QDateTime> StatsCalendar::addingDays(const QDateTime &instant, int days) const
{
    // Adds calendar days in the zone, keeping the clock time rather than adding 24-hour spans.
    const QDateTime moved = inZone(instant, rules().zone).addDays(days);
    if (!moved.isValid())
        return std::nullopt;
    return moved;
}

std::optional<QDateTime> StatsCalendar::date(qint64 year, qint64 month, qint64 day, int hour) const
{
    // Far beyond any real record; keeps the arithmetic below inside int.
    constexpr qint64 kLimit = 1'000'000;
    if (month < 1 || month > 12 || year < -kLimit || year > kLimit || day < -kLimit || day > kLimit)
        return std::nullopt;
    const QDate first(int(year), int(month), 1);
    if (!first.isValid())
        return std::nullopt;
    // Counting from the 1st lets days past the month's end roll over: February 2026 with day 31 is
    // 1 February plus 30 days, 3 March.
    const QDate date = first.addDays(day - 1);
    const QTimeZone zone = rules().zone;
    const QTime time(std::clamp(hour, 0, 23), 0);
    const QDateTime result = zone.isValid() ? QDateTime(date, time, zone) : QDateTime(date, time, Qt::UTC);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

StatsInterval StatsCalendar::hourInterval(const QDateTime &instant) const
{
    const StatsInterval fallback {instant, instant.addSecs(1)};
    const QTimeZone zone = rules().zone;
    if (!zone.isValid() || !instant.isValid())
        return fallback;
    // Cut the local time to its hour under the offset in force at the instant, so that a repeated hour
    // after the clocks go back is told apart from the first one.
    const qint64 ms = instant.toMSecsSinceEpoch();
    const qint64 offsetMs = qint64(zone.offsetFromUtc(instant)) * 1000;
    const qint64 local = ms + offsetMs;
    constexpr qint64 kHourMs = 3'600'000;
    // Floors to the hour even for times before 1970: local -1 ms gives ((-1 % H) + H) % H = H - 1,
    // so localStart is -H rather than 0.
    const qint64 localStart = local - ((local % kHourMs) + kHourMs) % kHourMs;
    qint64 start = localStart - offsetMs;
    qint64 end = start + kHourMs;
    // A change of the clocks inside the hour ends (or begins) it early.
    const QTimeZone::OffsetData previous = zone.previousTransition(QDateTime::fromMSecsSinceEpoch(ms + 1, Qt::UTC));
    if (previous.atUtc.isValid()) {
        const qint64 at = previous.atUtc.toMSecsSinceEpoch();
        if (at > start && at <= ms)
            start = at;
    }
    const QTimeZone::OffsetData next = zone.nextTransition(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
    if (next.atUtc.isValid()) {
        const qint64 at = next.atUtc.toMSecsSinceEpoch();
        // Only a transition strictly after the instant and before the hour's end shortens the
        // hour.
        if (at > ms && at < end)
            end = at;
    }
    // If the offsets gave an interval that misses the instant, the 1-second fallback is used
    // instead.
    if (!(start <= ms && ms < end))
        return fallback;
    return {QDateTime::fromMSecsSinceEpoch(start, Qt::UTC), QDateTime::fromMSecsSinceEpoch(end, Qt::UTC)};
}

std::optional<StatsInterval> StatsCalendar::weekInterval(const QDateTime &instant) const
{
    const Rules r = rules();
    const QDate day = date(instant);
    // Days since the first weekday: a Wednesday (4) with weeks from Monday (2) gives back 2, so
    // the week runs Monday to the next Monday.
    const int back = (designWeekday(day.dayOfWeek()) - r.firstWeekday + 7) % 7;
    const auto start = startOfDay(day.addDays(-back));
    const auto end = startOfDay(day.addDays(7 - back));
    if (!start || !end)
        return std::nullopt;
    return StatsInterval {*start, *end};
}
