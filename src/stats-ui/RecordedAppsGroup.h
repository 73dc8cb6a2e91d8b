// RecordedAppsGroup.h: "What you recorded": the applications in front while the screen was recorded, by
// recorded time, each with its share of all recorded applications' time, or a placeholder. Main thread only.
#pragma once

#include "stats-ui/ShareListGroup.h"
#include "stats/StatsInsights.h"


class RecordedAppsGroup : public ShareListGroup
{
    Q_OBJECT

public:
    explicit RecordedAppsGroup(QWidget *parent = nullptr);

    // Rebuilds the rows only when the listed applications or their whole changed.
    void setRecording(const StatsInsights::Recording &recording);

private:
    QList<StatsAppCount> m_shown;
    qint64 m_shownTotal = -1;
};
