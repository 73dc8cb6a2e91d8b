// StatsCounts.h: the seven counters of a day or of all time. A plain value; every sum saturates
// (StatsSum), since the counts may come from an edited file.
#pragma once

#include "stats/SaturatingSum.h"
#include "stats/StatsKind.h"

#include <QtGlobal>

struct StatsCounts
{
    qint64 left = 0;
    qint64 right = 0;
    qint64 other = 0;
    qint64 scroll = 0;
    qint64 drags = 0;
    qint64 doubles = 0;
    qint64 dragMillis = 0;

    // Clicks are presses only: scroll notches, drags and double-clicks never count as clicks.
    qint64 clicks() const { return StatsSum::add(StatsSum::add(left, right), other); }

    // The counter a kind selects.
    qint64 &counter(StatsKind kind);
    qint64 counter(StatsKind kind) const { return const_cast<StatsCounts *>(this)->counter(kind); }

    // Adds a signed amount to the counter of `kind`.
    void add(StatsKind kind, qint64 amount) { StatsSum::addTo(counter(kind), amount); }

    bool isZero() const { return *this == StatsCounts(); }

    friend StatsCounts operator+(const StatsCounts &a, const StatsCounts &b);
    friend bool operator==(const StatsCounts &, const StatsCounts &) = default;
};
