// StatsCharts.cpp: the shared chart colours, made once, and the weekday initial.
#include "stats-ui/StatsCharts.h"

#include "theme/Theme.h"

#include <QLocale>

namespace {

// Takes the colour by value and returns the changed copy; the caller's colour stays as it was.
QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace

namespace StatsCharts {

// Each colour is built on its first call and kept, so it reflects the accent as it was at that
// moment.
const DynamicColor &pastBar()
{
    static const DynamicColor c
        = Theme::dynamic(withAlpha(Theme::accentNS(), 0.3), withAlpha(Theme::accentNS(), 0.42));
    return c;
}

const QColor &recordNS()
{
    static const QColor c = QColor::fromRgbF(1.0f, 0.3f, 0.33f, 1.0f);
    return c;
}

const DynamicColor &record()
{
    static const DynamicColor c(recordNS());
    return c;
}

const DynamicColor &recordPast()
{
    static const DynamicColor c = Theme::dynamic(withAlpha(recordNS(), 0.3), withAlpha(recordNS(), 0.42));
    return c;
}

QString initial(const QDateTime &instant, const StatsCalendar &calendar)
{
    const int weekday = calendar.weekday(instant); // 1 Sunday … 7 Saturday
    // Outside 1…7 there is no weekday, and the result is an empty string.
    if (weekday < 1 || weekday > 7)
        return {};
    // QLocale numbers days 1 Monday … 7 Sunday, so Sunday (1) becomes 7 and the rest drop by one:
    // Wednesday, 4 here, becomes 3.
    return QLocale().standaloneDayName(weekday == 1 ? 7 : weekday - 1, QLocale::NarrowFormat);
}

bool Hover::enter(const QString &key)
{
    // Entering the day that is already hovered changes nothing and reports false.
    if (isSnapshot || m_key == key)
        return false;
    m_key = key;
    return true;
}

bool Hover::leave(const QString &key)
{
    if (isSnapshot || m_key != key)
        return false;
    m_key.reset();
    return true;
}

} // namespace StatsCharts
