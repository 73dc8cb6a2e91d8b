// RecordingStats.h: the Recording section of the Stats tab: the empty state until the first recording, then
// the hero, the week, longest and streak tiles, what was recorded and how. Main thread only.
#pragma once

#include "stats-ui/TileCaption.h"
#include "stats/StatsInsights.h"

#include <QWidget>

class HowYouRecordGroup;
class RecordedAppsGroup;
class RecordingEmpty;
class RecordingHero;
class StatTile;

class RecordingStats : public QWidget
{
    Q_OBJECT

public:
    explicit RecordingStats(bool isSnapshot, QWidget *parent = nullptr);

    void setRecording(const StatsInsights::Recording &recording);
    void setRecorderAvailable(bool available);

    RecordingEmpty *empty() const { return m_empty; }
    RecordingHero *hero() const { return m_hero; }
    StatTile *weekTile() const { return m_week; }
    StatTile *longestTile() const { return m_longest; }
    StatTile *streakTile() const { return m_streak; }
    RecordedAppsGroup *appsGroup() const { return m_apps; }
    HowYouRecordGroup *habitsGroup() const { return m_habits; }
    // The hero, tiles and groups shown once anything was recorded.
    QWidget *full() const { return m_full; }

private:
    RecordingEmpty *m_empty;
    QWidget *m_full;
    RecordingHero *m_hero;
    StatTile *m_week;
    StatTile *m_longest;
    StatTile *m_streak;
    RecordedAppsGroup *m_apps;
    HowYouRecordGroup *m_habits;
};
