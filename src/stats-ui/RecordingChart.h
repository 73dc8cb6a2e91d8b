// RecordingChart.h: the bar chart of the recording hero: the recorded time of the last 14 days, today and the
// hovered day in the recording red, the others faded; over it the hovered day's label or "Last 14 days".
// Main thread only.
#pragma once

#include "stats-ui/DayColumnsChart.h"
#include "stats/StatsInsights.h"

class RecordingChart : public DayColumnsChart
{
    Q_OBJECT

public:
    explicit RecordingChart(bool isSnapshot, QWidget *parent = nullptr);

    void setDays(const QList<StatsInsights::RecordingDay> &days);

    // The longest day's seconds, at least 1.
    static qint64 peak(const QList<StatsInsights::RecordingDay> &days);
    // "Today: no recordings", "Wed, Mar 4: 12 min, 2 recordings".
    static QString label(const StatsInsights::RecordingDay &day);

    static constexpr qreal kBarHeight = 46;

protected:
    void paintEvent(QPaintEvent *event) override;
    void restyle() override;
    std::optional<QString> labelOf(const QString &key) const override;

private:
    QList<StatsInsights::RecordingDay> m_days;
};
