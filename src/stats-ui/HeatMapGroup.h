// HeatMapGroup.h: "When you click": the heat map of clicks by weekday and hour over the days that kept hourly
// counts, the busiest slot and the legend under it, or a placeholder until a day of clicking. Main thread
// only.
#pragma once

#include "stats/StatsInsights.h"
#include "theme/SettingsGroup.h"

#include <optional>

class GroupHeader;
class HeatMap;
class TextLabel;

class HeatMapGroup : public SettingsGroup
{
    Q_OBJECT

public:
    explicit HeatMapGroup(bool isSnapshot, QWidget *parent = nullptr);

    void setInsights(const StatsInsights &insights);

    HeatMap *heatMap() const { return m_map; }
    TextLabel *placeholder() const { return m_placeholder; }
    QString busiestText() const { return m_busiest; }

    // "Today", "Last 5 days", "Last 2 weeks"; none before the first day of hourly counts.
    static std::optional<QString> detail(qint64 days);
    // "Busiest: Tuesdays, 2 PM–3 PM"; empty without a busiest slot.
    static QString busiestLine(const StatsInsights &insights);

private:
    GroupHeader *m_header;
    TextLabel *m_placeholder;
    QWidget *m_grid;
    HeatMap *m_map;
    QWidget *m_busiestLine;
    QString m_busiest;
};
