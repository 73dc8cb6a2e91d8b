// SaturatingSum.h: the one way statistics add up. Counts come partly from a file the user can edit, so a
// sum near the 64-bit limits sticks at the limit instead of wrapping (or being undefined). The store, the
// summary, the insights and the views all add through these.
#pragma once

#include <QtGlobal>

#include <limits>

namespace StatsSum {

// a + b, held at the largest or smallest 64-bit value when it would pass it.
constexpr qint64 add(qint64 a, qint64 b) noexcept
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

// a - b, held at the limits like add.
constexpr qint64 subtract(qint64 a, qint64 b) noexcept
{
    qint64 difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference))
        return difference;
    return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

// Adds `amount` to `total` in place.
constexpr void addTo(qint64 &total, qint64 amount) noexcept
{
    total = add(total, amount);
}

} // namespace StatsSum
