// StatsDates.h: the dates and clock hours of the statistics views, in the user's locale and the statistics
// calendar's zone. Main thread only.
#pragma once

#include "stats/StatsCalendar.h"

#include <QDateTime>
#include <QString>

namespace StatsDates {

// A clock hour as the locale writes it: "2 PM" in a 12-hour locale, "14" in a 24-hour one. 24 reads as hour
// 0 (the heat map names the hour after 23 this way). When no date can be formed, the digits and ":00".
QString hour(int hour, const StatsCalendar &calendar = StatsCalendar::current());
// Day and abbreviated month: "Mar 4" / "4 Mar".
QString dayMonth(const QDateTime &instant, const StatsCalendar &calendar = StatsCalendar::current());
// The same with the abbreviated weekday: "Wed, Mar 4" / "Wed, 4 Mar".
QString weekdayDayMonth(const QDateTime &instant, const StatsCalendar &calendar = StatsCalendar::current());
// The abbreviated date: "Mar 4, 2026" / "4 Mar 2026".
QString abbreviatedDate(const QDateTime &instant, const StatsCalendar &calendar = StatsCalendar::current());
// Day, full month and year: "March 4, 2026" / "4 March 2026".
QString longDate(const QDateTime &instant, const StatsCalendar &calendar = StatsCalendar::current());

} // namespace StatsDates
