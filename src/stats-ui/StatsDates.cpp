// StatsDates.cpp: each text is the locale's best pattern for a set of fields, in the calendar's zone.
#include "stats-ui/StatsDates.h"

#include "base/SkeletonDateFormat.h"

#include <QLocale>

namespace StatsDates {

namespace {

    QString format(const QDateTime &instant, const char *skeleton, const StatsCalendar &calendar)
    {
        return SkeletonDateFormat::format(instant, QString::fromLatin1(skeleton), QLocale(), calendar.rules().zone);
    }

} // namespace

QString hour(int hour, const StatsCalendar &calendar)
{
    // Any day shows the hour; one far from changes of the clocks, with hours past 23 carried into the next.
    const int h = hour < 0 ? 0 : hour;
    const auto instant = calendar.date(2001, 1, 1 + h / 24, h % 24);
    const QString text = instant ? format(*instant, "j", calendar) : QString();
    return text.isEmpty() ? QStringLiteral("%1:00").arg(hour) : text;
}

QString dayMonth(const QDateTime &instant, const StatsCalendar &calendar)
{
    return format(instant, "MMMd", calendar);
}

QString weekdayDayMonth(const QDateTime &instant, const StatsCalendar &calendar)
{
    return format(instant, "MMMEd", calendar);
}

QString abbreviatedDate(const QDateTime &instant, const StatsCalendar &calendar)
{
    return format(instant, "yMMMd", calendar);
}

QString longDate(const QDateTime &instant, const StatsCalendar &calendar)
{
    return format(instant, "yMMMMd", calendar);
}

} // namespace StatsDates
