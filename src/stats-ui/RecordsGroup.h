// RecordsGroup.h: "Records": the best day, the best hour, the longest streak and the clicks per active hour
// of the last 30 days, in a two-by-two grid with hairlines between the cells. Main thread only.
#pragma once

#include "stats/StatsInsights.h"
#include "theme/SettingsGroup.h"

class RecordCell;

class RecordsGroup : public SettingsGroup
{
    Q_OBJECT

public:
    explicit RecordsGroup(QWidget *parent = nullptr);

    void setInsights(const StatsInsights &insights);

    RecordCell *bestDay() const { return m_bestDay; }
    RecordCell *bestHour() const { return m_bestHour; }
    RecordCell *streak() const { return m_streak; }
    RecordCell *perHour() const { return m_perHour; }

private:
    RecordCell *m_bestDay;
    RecordCell *m_bestHour;
    RecordCell *m_streak;
    RecordCell *m_perHour;
};
