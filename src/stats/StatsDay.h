// StatsDay.h: everything counted on one calendar day.
#pragma once

#include "stats/StatsCounts.h"
#include "stats/StatsRecordingDay.h"
#include "stats/StatsTally.h"

#include <QList>

struct StatsDay
{
    StatsCounts counts;
    StatsTally apps; // clicks per front application, at most 20 entries
    QList<qint64> hours; // empty, or 24 entries: clicks in clock hour 0 to 23
    StatsTally sounds; // clicks per sound id, at most 20 entries
    StatsRecordingDay recordings;

    friend bool operator==(const StatsDay &, const StatsDay &) = default;
};
