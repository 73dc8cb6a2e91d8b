// SaturatingSum.h: the one way statistics add up, and come back from floating point. Counts come partly from
// a file the user can edit, so a sum near the 64-bit limits sticks at the limit instead of wrapping (or being
// undefined), and so does a rate or ratio taken back to a whole number. The store, the summary, the insights
// and the views all add and round through these.
#pragma once

#include <QtGlobal>

#include <cmath>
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

// `value` to the nearest whole number, halves away from zero, held at the largest or smallest 64-bit value
// when it lies beyond them; not a number gives 0.
inline qint64 rounded(double value) noexcept
{
    if (std::isnan(value))
        return 0;
    const double r = std::round(value);
    constexpr double kLimit = 9223372036854775808.0; // 2^63, exact as a double
    if (r >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (r < -kLimit)
        return std::numeric_limits<qint64>::min();
    return qint64(r);
}

} // namespace StatsSum
