// StatsPercent.cpp: the two divisions in 128-bit integers, so no count overflows the product.
#include "stats/StatsPercent.h"

#include <limits>

namespace {

qint64 clamped(__int128 value)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    return value > most ? most : qint64(value);
}

} // namespace

namespace StatsPercent {

qint64 truncated(qint64 part, qint64 whole)
{
    if (whole <= 0 || part < 0)
        return 0;
    return clamped(__int128(part) * 100 / whole);
}

qint64 rounded(qint64 part, qint64 whole)
{
    if (whole <= 0 || part < 0)
        return 0;
    return clamped((__int128(part) * 200 + whole) / (__int128(whole) * 2));
}

} // namespace StatsPercent
