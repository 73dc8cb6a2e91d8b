// StatsBestHour.h: the busiest clock hour ever.
#pragma once

#include <QString>

struct StatsBestHour
{
    QString day; // day key
    int hour = 0; // 0 to 23
    qint64 clicks = 0;

    friend bool operator==(const StatsBestHour &, const StatsBestHour &) = default;
};
