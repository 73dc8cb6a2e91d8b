// ClicksStats.cpp: the section's children in their order, and the tiles' captions.
#include "stats-ui/ClicksStats.h"

#include "theme/GroupHeader.h"
#include "theme/SettingsGroup.h"
#include "theme/Theme.h"
#include "stats-ui/ButtonSplit.h"
#include "stats-ui/FactsGroup.h"
#include "stats-ui/HeatMapGroup.h"
#include "stats-ui/RecordsGroup.h"
#include "stats-ui/StatTile.h"
#include "stats-ui/StatsPane.h"
#include "stats-ui/StatsDates.h"
#include "stats-ui/TodayCard.h"
#include "stats-ui/TopAppsGroup.h"
#include "stats-ui/YearGroup.h"
#include "stats/StatsFormat.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kSpacing = 10; // the pane's
constexpr int kGroupGap = 6; // further above each group

} // namespace

// m_factsPlace is not set here; the body assigns it before the setStats call that uses it.
ClicksStats::ClicksStats(Settings &settings, bool isSnapshot, QWidget *parent)
    : QWidget(parent)
    , m_today(new TodayCard(isSnapshot))
    , m_week(new StatTile(QStringLiteral("calendar"), Theme::accent(), QStringLiteral("This week")))
    , m_allTime(new StatTile(QStringLiteral("sum"), Theme::system(Theme::SystemColor::Purple), QStringLiteral("All time")))
    , m_streak(new StatTile(QStringLiteral("flame.fill"), Theme::orange(), QStringLiteral("Streak")))
    , m_split(new ButtonSplit(settings))
    , m_heatMap(new HeatMapGroup(isSnapshot))
    , m_topApps(new TopAppsGroup)
    , m_records(new RecordsGroup)
    , m_year(new YearGroup)
    , m_facts(new FactsGroup)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    column->addWidget(m_today);
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    // Equal stretch factors of 1 share the row's width evenly among the three tiles.
    for (StatTile *tile : {m_week, m_allTime, m_streak})
        tiles->addWidget(tile, 1);
    column->addLayout(tiles);
    column->addWidget(StatsPane::withRoomAbove(kGroupGap, m_heatMap));
    column->addWidget(StatsPane::withRoomAbove(kGroupGap, m_topApps));
    // Only the ButtonSplit is kept as a member; its group is reachable only through the layout.
    auto *split = new SettingsGroup(new GroupHeader(QStringLiteral("Today by button"), QStringLiteral("In your ripple colours")));
    split->addRow(m_split);
    column->addWidget(StatsPane::withRoomAbove(kGroupGap, split));
    column->addWidget(StatsPane::withRoomAbove(kGroupGap, m_records));
    column->addWidget(StatsPane::withRoomAbove(kGroupGap, m_year));
    m_factsPlace = StatsPane::withRoomAbove(kGroupGap, m_facts);
    column->addWidget(m_factsPlace);
    // Starting from an empty summary and insights gives every child its no-data state from the
    // start, and hides the facts place.
    setStats(StatsSummary(), StatsInsights());
}

void ClicksStats::setStats(const StatsSummary &summary, const StatsInsights &insights)
{
    m_today->setSummary(summary);
    m_week->setValue(StatsFormat::number(summary.week.clicks()), QStringLiteral("clicks"));
    m_week->setCaption(weekCaption(insights));
    m_allTime->setValue(StatsFormat::number(summary.allTime.clicks()), QStringLiteral("clicks"));
    m_allTime->setCaption(allTimeCaption(summary));
    // Only a streak of exactly 1 takes "day"; 0 and anything above 1 take "days".
    m_streak->setValue(QString::number(summary.streak), summary.streak == 1 ? QStringLiteral("day") : QStringLiteral("days"));
    m_streak->setCaption(streakCaption(summary, insights));
    m_split->setCounts(summary.today);
    m_heatMap->setInsights(insights);
    // The top apps are judged against the current UTC instant, taken anew on each call.
    m_topApps->setInsights(insights, QDateTime::currentDateTimeUtc());
    m_records->setInsights(insights);
    m_year->setInsights(insights);
    m_facts->setFacts(insights.facts);
    m_factsPlace->setVisible(!insights.facts.isEmpty());
}

std::optional<TileCaption> ClicksStats::weekCaption(const StatsInsights &insights)
{
    if (!insights.weekChange)
        return std::nullopt;
    const double change = *insights.weekChange;
    // The change is a fraction, rounded to whole percent: 0.004 gives 0.4, which rounds to 0 and
    // reads "Same as last week"; -0.5 gives 50, shown in orange.
    const double percent = std::round(std::abs(change) * 100);
    if (percent == 0)
        return TileCaption {QStringLiteral("Same as last week"), std::nullopt};
    // The sign of the unrounded change picks the colour: green for a rise, orange for a fall.
    return TileCaption {StatsFormat::weekChange(change), change > 0 ? Theme::green() : Theme::orange()};
}

std::optional<TileCaption> ClicksStats::allTimeCaption(const StatsSummary &summary)
{
    if (!summary.since)
        return std::nullopt;
    return TileCaption {QStringLiteral("Since ") + StatsDates::dayMonth(*summary.since), std::nullopt};
}

TileCaption ClicksStats::streakCaption(const StatsSummary &summary, const StatsInsights &insights)
{
    // With a streak running and clicks still needed today, for example streak 3 and streakToGo 30,
    // the caption is "30 more today". Otherwise a best streak of at least 1 shows as "Best 12",
    // and with neither the day's goal is shown.
    if (summary.streak >= 1 && summary.streakToGo >= 1)
        return {QString::number(summary.streakToGo) + QStringLiteral(" more today"), std::nullopt};
    if (insights.bestStreak >= 1)
        return {QStringLiteral("Best ") + QString::number(insights.bestStreak), std::nullopt};
    return {QStringLiteral("50+ clicks a day"), std::nullopt};
}
