// StatsAppCount.h: one row of a ranked list of applications (or of sounds, whose id then stands in
// bundleID). Lists rank by clicks, most first, then by id in ascending order.
#pragma once

#include <QString>

struct StatsAppCount
{
    QString bundleID;
    qint64 clicks = 0;

    friend bool operator==(const StatsAppCount &, const StatsAppCount &) = default;
};
