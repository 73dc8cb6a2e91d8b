// TodayCard.h: the first card of the Clicks section: today's clicks large, today's scroll notches and drags
// under them, the busiest application in the corner and the chart of the last 14 days, on a box washed with
// the accent from its top-trailing corner. Counts too wide for the card shrink and are then cut, never
// widening it. Main thread only.
#pragma once

#include "stats/StatsSummary.h"

#include <QWidget>

class BusiestApp;
class DayChart;

class TodayCard : public QWidget
{
    Q_OBJECT

public:
    explicit TodayCard(bool isSnapshot, QWidget *parent = nullptr);

    void setSummary(const StatsSummary &summary);
    BusiestApp *busiestApp() const { return m_busiest; }
    DayChart *chart() const { return m_chart; }
    // The count's unit: "click" at exactly 1, else "clicks".
    static QString unit(qint64 clicks);
    // "1,204 scroll notches · 1 drag".
    static QString detail(const StatsCounts &today);


protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_count;
    BusiestApp *m_busiest;
    DayChart *m_chart;
};
