// StatsPercent.h: percentages of the statistics views and the share image, taken from whole numbers. Working
// in floating point loses exact values (29 of 100 is 28.999… after the division, 57 of 200 rounds to 28), so
// every view that writes "<n>%" of a count goes through here.
#pragma once

#include <QtGlobal>

namespace StatsPercent {

// ⌊100 · part ÷ whole⌋: 29 of 100 is 29, 999 of 1000 is 99. 0 when whole is not above 0 or part is below 0.
qint64 truncated(qint64 part, qint64 whole);
// 100 · part ÷ whole to the nearest, halves up: 57 of 200 is 29, 426 of 1000 is 43. 0 in the same cases.
qint64 rounded(qint64 part, qint64 whole);

} // namespace StatsPercent
