// RecordingHero.h: the first card of the Recording section: the total recorded time, the count of recordings
// and clicks on camera, the clicks a minute while recording, and the chart of the last 14 days, on a box
// washed with the recording red from its top-trailing corner. Figures too wide for the card shrink and are
// then cut, in their own column. Main thread only.
#pragma once

#include "stats/StatsInsights.h"

#include <QWidget>

class RecordingChart;

class RecordingHero : public QWidget
{
    Q_OBJECT

public:
    explicit RecordingHero(bool isSnapshot, QWidget *parent = nullptr);

    void setRecording(const StatsInsights::Recording &recording);
    RecordingChart *chart() const { return m_chart; }

    // "–" under a minute of recording; from 10 up the rounded figure, grouped as counts are ("1,240"), below it
    // one decimal ("9.3").
    static QString clicksPerMinute(qint64 seconds, qint64 clicks);
    // "3 recordings · 1,240 clicks on camera".
    static QString countsLine(const StatsRecordingTotals &totals);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_top;
    RecordingChart *m_chart;
};
