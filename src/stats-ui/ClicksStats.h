// ClicksStats.h: the Clicks section of the Stats tab: the Today card, the week, all-time and streak tiles,
// the insight groups and today's split by button. It formats the tiles' texts from the summary and the
// insights it is given each time they change. Main thread only.
#pragma once

#include "stats-ui/TileCaption.h"
#include "stats/StatsInsights.h"
#include "stats/StatsSummary.h"

#include <QWidget>

#include <optional>

class ButtonSplit;
class FactsGroup;
class HeatMapGroup;
class RecordsGroup;
class TopAppsGroup;
class YearGroup;
class QVBoxLayout;
class Settings;
class StatTile;
class TodayCard;

class ClicksStats : public QWidget
{
    Q_OBJECT

public:
    ClicksStats(Settings &settings, bool isSnapshot, QWidget *parent = nullptr);

    void setStats(const StatsSummary &summary, const StatsInsights &insights);

    TodayCard *todayCard() const { return m_today; }
    StatTile *weekTile() const { return m_week; }
    StatTile *allTimeTile() const { return m_allTime; }
    StatTile *streakTile() const { return m_streak; }
    ButtonSplit *buttonSplit() const { return m_split; }
    HeatMapGroup *heatMapGroup() const { return m_heatMap; }
    TopAppsGroup *topAppsGroup() const { return m_topApps; }
    RecordsGroup *recordsGroup() const { return m_records; }
    YearGroup *yearGroup() const { return m_year; }
    FactsGroup *factsGroup() const { return m_facts; }
    // The facts group with its room above; hidden while there is no fact.
    QWidget *factsPlace() const { return m_factsPlace; }

    // "↑ 13% vs last week" in green, "↓ 50% …" in orange, "Same as last week"; none without a change.
    static std::optional<TileCaption> weekCaption(const StatsInsights &insights);
    // "Since Mar 4"; none before the first count.
    static std::optional<TileCaption> allTimeCaption(const StatsSummary &summary);
    // "30 more today", "Best 12" or "50+ clicks a day".
    static TileCaption streakCaption(const StatsSummary &summary, const StatsInsights &insights);

private:
    TodayCard *m_today;
    StatTile *m_week;
    StatTile *m_allTime;
    StatTile *m_streak;
    ButtonSplit *m_split;
    HeatMapGroup *m_heatMap;
    TopAppsGroup *m_topApps;
    RecordsGroup *m_records;
    YearGroup *m_year;
    FactsGroup *m_facts;
    QWidget *m_factsPlace;
};
