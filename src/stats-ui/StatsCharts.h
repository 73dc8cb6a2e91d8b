// StatsCharts.h: what the statistics charts share: their colours (past days' bars, the recording red and its
// faded form), the weekday initial under a column, and the hover rule of a day column. Main thread only.
#pragma once

#include "stats/StatsCalendar.h"
#include "theme/DynamicColor.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace StatsCharts {

// Bars of past days in the day chart: the accent at 0.3 (light) or 0.42 (dark).
const DynamicColor &pastBar();
// The recording red, the same in both appearances, as a plain colour and as a theme colour.
const QColor &recordNS();
const DynamicColor &record();
// Bars of past days in the recording chart: the recording red at 0.3 (light) or 0.42 (dark).
const DynamicColor &recordPast();

// The weekday initial under a column: the locale's very short standalone name of the instant's weekday in
// the calendar ("W" in English).
QString initial(const QDateTime &instant, const StatsCalendar &calendar = StatsCalendar::current());

// The day under the pointer of a chart of day columns. Entering a column hovers its day; leaving one clears
// the hover only while it is still that day, so a leave reported after the next column's enter keeps the
// newer day. A snapshot (a still picture of the pane) ignores the pointer.
class Hover
{
public:
    const std::optional<QString> &key() const { return m_key; }
    bool isSnapshot = false;

    // Both report whether the hovered day changed.
    bool enter(const QString &key);
    bool leave(const QString &key);

private:
    std::optional<QString> m_key;
};

} // namespace StatsCharts
