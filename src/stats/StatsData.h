// StatsData.h: the whole statistics record, as the store holds it and the file keeps it. A plain value:
// the store keeps its limits (20-entry tallies, pruned days) and the file reader repairs what it can.
// Every container is implicitly shared, so copying a record (the save's snapshot) is cheap and the first
// change after it pays for the copy of what it touches.
#pragma once

#include "stats/StatsBestHour.h"
#include "stats/StatsCounts.h"
#include "stats/StatsDay.h"
#include "stats/StatsRecordingTotals.h"
#include "stats/StatsTally.h"

#include <QMap>
#include <QString>

#include <optional>

struct StatsData
{
    static constexpr int kCurrentVersion = 2;

    int version = kCurrentVersion;
    std::optional<QString> since; // day key of the first event ever counted
    StatsCounts allTime;
    StatsTally apps; // at most 20 entries
    StatsTally sounds; // at most 20 entries
    std::optional<StatsBestHour> bestHour;
    StatsRecordingTotals recordings;
    QMap<QString, StatsDay> days; // by day key, so in date order

    friend bool operator==(const StatsData &, const StatsData &) = default;
};
