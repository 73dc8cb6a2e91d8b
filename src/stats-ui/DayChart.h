// DayChart.h: the bar chart of the Today card: the clicks of the summary's days (oldest left), today in an
// accent gradient, a hovered past day in the accent, the others faded; over it the hovered day's label (or
// "Last 14 days") and the average of the past days with clicks. Main thread only.
#pragma once

#include "stats-ui/DayColumnsChart.h"
#include "stats/StatsSummary.h"

#include <QList>

class DayChart : public DayColumnsChart
{
    Q_OBJECT

public:
    // A snapshot ignores the pointer.
    explicit DayChart(bool isSnapshot, QWidget *parent = nullptr);

    void setDays(const QList<StatsSummary::Day> &days);
    const QList<StatsSummary::Day> &days() const { return m_days; }

    // The largest day's clicks, at least 1.
    static qint64 peak(const QList<StatsSummary::Day> &days);
    // The mean clicks of the past days that have any (today never counts), the fraction dropped.
    static std::optional<qint64> average(const QList<StatsSummary::Day> &days);
    // "Today: 1,204 clicks", "Wed, Mar 4: 12 clicks", "… 1 click".
    static QString label(const StatsSummary::Day &day);

    static constexpr qreal kBarHeight = 58;

protected:
    void paintEvent(QPaintEvent *event) override;
    void restyle() override;
    std::optional<QString> labelOf(const QString &key) const override;

private:
    QList<StatsSummary::Day> m_days;
};
