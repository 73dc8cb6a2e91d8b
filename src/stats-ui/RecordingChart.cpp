// RecordingChart.cpp: the recorded time of each day and its label.
#include "stats-ui/RecordingChart.h"

#include "stats-ui/ChartColumn.h"
#include "stats-ui/StatsDates.h"
#include "stats/StatsFormat.h"
#include "theme/Theme.h"

#include <QPainter>

RecordingChart::RecordingChart(bool isSnapshot, QWidget *parent)
    : DayColumnsChart(isSnapshot, parent)
{
}

qint64 RecordingChart::peak(const QList<StatsInsights::RecordingDay> &days)
{
    qint64 most = 0;
    for (const StatsInsights::RecordingDay &day : days)
        most = std::max(most, day.value.seconds);
    // Kept at least 1 so restyle's division never divides by zero. With all days at 0 seconds the
    // peak is 1 and every bar is empty.
    return std::max<qint64>(most, 1);
}

QString RecordingChart::label(const StatsInsights::RecordingDay &day)
{
    const QString name = day.isToday ? QStringLiteral("Today") : StatsDates::weekdayDayMonth(day.date);
    // The count alone decides "no recordings", whatever the seconds hold.
    if (day.value.count < 1)
        return name + QStringLiteral(": no recordings");
    return name + QStringLiteral(": ") + StatsFormat::duration(day.value.seconds) + QStringLiteral(", ")
        + StatsFormat::recordings(day.value.count, StatsFormat::Digits::Plain);
}

// Looks a hovered key up among the current days. It gives nullopt when the key isn't one of them.
std::optional<QString> RecordingChart::labelOf(const QString &key) const
{
    for (const StatsInsights::RecordingDay &day : m_days) {
        if (day.key == key)
            return label(day);
    }
    return std::nullopt;
}

void RecordingChart::setDays(const QList<StatsInsights::RecordingDay> &days)
{
    // An equal list skips re-placing the columns.
    if (days == m_days)
        return;
    m_days = days;
    QStringList keys;
    for (const StatsInsights::RecordingDay &day : days)
        keys.append(day.key);
    // Columns are placed in the days' order. restyle relies on that order, pairing column i with
    // day i.
    placeColumns(keys, kBarHeight);
}

void RecordingChart::restyle()
{
    const qint64 most = peak(m_days);
    const QList<ChartColumn *> columns = this->columns();
    // The loop is bounded by both sizes, so a difference between the columns and the days never
    // indexes past either list.
    for (qsizetype i = 0; i < m_days.size() && i < columns.size(); ++i) {
        const StatsInsights::RecordingDay &day = m_days.at(i);
        ChartColumn::Look look;
        // Each bar is a share of the longest day. With a peak of 600 s, a 150 s day gives 0.25; a
        // day with no seconds gives 0.
        look.fraction = day.value.seconds >= 1 ? double(day.value.seconds) / double(most) : 0;
        // The hovered day's key is compared on each restyle, so a change of hover needs a restyle
        // to recolour the bars.
        look.fill = day.isToday || hovered() == day.key ? StatsCharts::record() : StatsCharts::recordPast();
        look.initial = StatsCharts::initial(day.date);
        look.initialBold = day.isToday;
        look.initialColor = day.isToday ? StatsCharts::record() : Theme::text(Theme::TextRole::Secondary).withOpacity(0.8);
        columns.at(i)->setLook(look);
        columns.at(i)->setLabel(label(day));
    }
    update();
}

void RecordingChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Only the heading is painted here; the bars come from the columns styled in restyle.
    paintHeading(painter);
}
