// TopAppsGroup.h: "Top apps": the applications clicked in most over the last 30 days, each with its share of
// every application click of those days and a bar against the first, or a placeholder. Main thread only.
#pragma once

#include "stats-ui/ShareListGroup.h"
#include "stats/StatsInsights.h"

class GroupHeader;

class TopAppsGroup : public ShareListGroup
{
    Q_OBJECT

public:
    explicit TopAppsGroup(QWidget *parent = nullptr);

    // The insights at `now` (for the header's detail).
    void setInsights(const StatsInsights &insights, const QDateTime &now);

    // "Since Mar 4" while counting began less than 29 days ago, else "Last 30 days".
    static QString detail(const std::optional<QDateTime> &since, const QDateTime &now);

    static constexpr qint64 kRecentSeconds = 2505600; // 29 days

private:
    GroupHeader *m_header;
    QList<StatsAppCount> m_shown;
    qint64 m_shownTotal = -1;
};
