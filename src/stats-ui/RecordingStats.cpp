// RecordingStats.cpp: the section's two states and the tiles' texts.
#include "stats-ui/RecordingStats.h"

#include "stats-ui/HowYouRecordGroup.h"
#include "stats-ui/RecordedAppsGroup.h"
#include "stats-ui/RecordingEmpty.h"
#include "stats-ui/RecordingHero.h"
#include "stats-ui/StatTile.h"
#include "stats-ui/StatsCharts.h"
#include "stats/StatsFormat.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Builds both states in one column, the empty state above the full one; setRecording keeps only
// one of them visible. Each tile gets its symbol, tint and title here, and the layouts take
// ownership of every child.
RecordingStats::RecordingStats(bool isSnapshot, QWidget *parent)
    : QWidget(parent)
    , m_empty(new RecordingEmpty)
    , m_full(new QWidget)
    , m_hero(new RecordingHero(isSnapshot))
    , m_week(new StatTile(QStringLiteral("calendar"), StatsCharts::record(), QStringLiteral("This week")))
    , m_longest(new StatTile(QStringLiteral("ruler"), Theme::system(Theme::SystemColor::Purple), QStringLiteral("Longest")))
    , m_streak(new StatTile(QStringLiteral("flame.fill"), Theme::orange(), QStringLiteral("Streak")))
    , m_apps(new RecordedAppsGroup)
    , m_habits(new HowYouRecordGroup)
{
    // No margins or spacing, because only one of the two states shows at a time and it should fill
    // the column on its own.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_empty);
    column->addWidget(m_full);
    auto *full = new QVBoxLayout(m_full);
    full->setContentsMargins(0, 0, 0, 0);
    full->setSpacing(10); // the pane's
    full->addWidget(m_hero);
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    // Each tile has stretch 1, so the three tiles split the row's width equally.
    for (StatTile *tile : {m_week, m_longest, m_streak})
        tiles->addWidget(tile, 1);
    full->addLayout(tiles);
    full->addSpacing(6);
    full->addWidget(m_apps);
    full->addSpacing(6);
    full->addWidget(m_habits);
    // Applies a default Recording so the visibility of the two states is settled from the start,
    // not only after the first real update.
    setRecording(StatsInsights::Recording());
}

void RecordingStats::setRecorderAvailable(bool available)
{
    m_empty->setRecorderAvailable(available);
}

void RecordingStats::setRecording(const StatsInsights::Recording &recording)
{
    const StatsRecordingTotals &totals = recording.totals;
    // The state depends only on whether there is at least one recording. With none, the early
    // return leaves the full widgets holding whatever they last showed.
    const bool any = totals.count > 0;
    m_empty->setVisible(!any);
    m_full->setVisible(any);
    if (!any)
        return;
    m_hero->setRecording(recording);
    m_week->setValue(StatsFormat::duration(recording.week.seconds), QString());
    m_week->setCaption(TileCaption {StatsFormat::recordings(recording.week.count, StatsFormat::Digits::Plain), std::nullopt});
    m_longest->setValue(StatsFormat::duration(totals.longest), QString());
    // The average is total seconds divided by the count, in integer division: 3 recordings
    // totalling 1000 s give 333 s. The max with 1 keeps the divisor above zero.
    m_longest->setCaption(TileCaption {
        QStringLiteral("Average ") + StatsFormat::duration(totals.seconds / std::max<qint64>(totals.count, 1)), std::nullopt});
    // Only a streak of exactly 1 takes "day"; 0 and everything above take "days".
    m_streak->setValue(QString::number(recording.streak), recording.streak == 1 ? QStringLiteral("day") : QStringLiteral("days"));
    m_streak->setCaption(TileCaption {QStringLiteral("Best ") + QString::number(recording.bestStreak), std::nullopt});
    m_apps->setRecording(recording);
    m_habits->setRecording(recording);
}
