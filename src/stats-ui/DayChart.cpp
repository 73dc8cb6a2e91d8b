// DayChart.cpp: the clicks of each day, their labels and the average of the past days.
#include "stats-ui/DayChart.h"

#include "stats-ui/ChartColumn.h"
#include "stats-ui/StatsDates.h"
#include "stats/StatsFormat.h"
#include "theme/Theme.h"

#include <QPainter>

namespace {

QString clicksText(qint64 clicks)
{
    // Only exactly 1 is singular; 0 reads "0 clicks".
    return clicks == 1 ? QStringLiteral("1 click") : StatsFormat::number(clicks) + QStringLiteral(" clicks");
}

} // namespace

DayChart::DayChart(bool isSnapshot, QWidget *parent)
    : DayColumnsChart(isSnapshot, parent)
{
}

qint64 DayChart::peak(const QList<StatsSummary::Day> &days)
{
    qint64 most = 0;
    for (const StatsSummary::Day &day : days)
        most = std::max(most, day.counts.clicks());
    // At least 1, so restyle's division never divides by zero: when every day has 0 clicks, the
    // peak is 1 and every fraction is 0.
    return std::max<qint64>(most, 1);
}

std::optional<qint64> DayChart::average(const QList<StatsSummary::Day> &days)
{
    qint64 sum = 0;
    qint64 count = 0;
    for (const StatsSummary::Day &day : days) {
        // Today and days without clicks are left out of the average. Integer division truncates:
        // past days of 100 and 51 give 151 / 2 = 75.
        if (day.isToday || day.counts.clicks() < 1)
            continue;
        sum = StatsSum::add(sum, day.counts.clicks());
        ++count;
    }
    // With no past day that has clicks, paintEvent paints the heading with an empty text.
    if (count == 0)
        return std::nullopt;
    return sum / count;
}

QString DayChart::label(const StatsSummary::Day &day)
{
    const QString when = day.isToday ? QStringLiteral("Today") : StatsDates::weekdayDayMonth(day.date);
    return when + QStringLiteral(": ") + clicksText(day.counts.clicks());
}

std::optional<QString> DayChart::labelOf(const QString &key) const
{
    for (const StatsSummary::Day &day : m_days) {
        // The first day with this key gives the label; an unknown key gives none.
        if (day.key == key)
            return label(day);
    }
    return std::nullopt;
}

void DayChart::setDays(const QList<StatsSummary::Day> &days)
{
    // Equal days change nothing, so the columns are not placed again.
    if (days == m_days)
        return;
    m_days = days;
    QStringList keys;
    for (const StatsSummary::Day &day : days)
        keys.append(day.key);
    placeColumns(keys, kBarHeight);
}

void DayChart::restyle()
{
    const qint64 most = peak(m_days);
    const QList<ChartColumn *> columns = this->columns();
    // Bounded by both lists, in case the columns and the days differ in count.
    for (qsizetype i = 0; i < m_days.size() && i < columns.size(); ++i) {
        const StatsSummary::Day &day = m_days.at(i);
        const qint64 clicks = day.counts.clicks();
        ChartColumn::Look look;
        // For example, 30 clicks against a peak of 120 give 0.25 of the full height. Today always
        // takes the gradient, even while hovered; a hovered past day takes the accent at 0.6.
        look.fraction = clicks >= 1 ? double(clicks) / double(most) : 0;
        if (day.isToday)
            look.gradient = true;
        else if (hovered() == day.key)
            look.fill = Theme::accent().withOpacity(0.6);
        else
            look.fill = StatsCharts::pastBar();
        look.initial = StatsCharts::initial(day.date);
        look.initialBold = day.isToday;
        look.initialColor = day.isToday ? Theme::accent() : Theme::text(Theme::TextRole::Secondary).withOpacity(0.8);
        columns.at(i)->setLook(look);
        columns.at(i)->setLabel(label(day));
    }
    // The widget itself is repainted too, so the heading follows.
    update();
}

void DayChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const std::optional<qint64> mean = average(m_days);
    paintHeading(
        painter, mean ? QStringLiteral("Avg ") + StatsFormat::number(*mean) + QStringLiteral(" a day") : QString());
}
